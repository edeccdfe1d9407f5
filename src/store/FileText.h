#pragma once
// Whole-file reading and writing through the ANSI code page; every file access of the
// program goes through here.
#include "platform/CodePage.h"

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringView>
#include <optional>
#include <string_view>

inline const QString ReadErrorMessage = QStringLiteral("Chyba pri čítaní zo súboru.");
inline const QString WriteErrorMessage = QStringLiteral("Chyba pri zápise do súboru.");

// The whole file as text, or nullopt when it could not be opened (the caller shows
// ReadErrorMessage). A file whose size cannot be determined reads as "".
std::optional<QString> ReadFileText(const QString& path);

// Replaces the file atomically with the text; false when it could not be written (the
// caller shows WriteErrorMessage) and then the old file is whole.
bool WriteFileText(const QString& path, const QString& text);

// The same write for a text made piece by piece: each piece is converted as it comes and
// the bytes go out in blocks, so the whole text never exists at once, neither as text
// nor as bytes. Nothing of the old file changes before commit().
class FileTextWriter {
public:
    explicit FileTextWriter(const QString& path);

    void write(QStringView text);
    // Bytes that are already in the code page, written as they are.
    void writeBytes(std::string_view bytes);
    // A byte that is the same in every code page: the separators, CR and LF.
    void writeAscii(char byte)
    {
        if (used_ == qsizetype(sizeof buffer_))
            flush();
        buffer_[used_++] = byte;
    }

    // True when the whole text is in the file.
    bool commit();

private:
    void flush();

    QSaveFile file_;
    CodePage::Converter converter_;
    bool failed_ = false;
    qsizetype used_ = 0;
    char buffer_[1 << 16];
};
