#pragma once
// Whole-file reading and writing through the ANSI code page; every file access of the
// program goes through here.
#include <QString>
#include <optional>

inline const QString ReadErrorMessage = QStringLiteral("Chyba pri čítaní zo súboru.");
inline const QString WriteErrorMessage = QStringLiteral("Chyba pri zápise do súboru.");

// The whole file as text, or nullopt when it could not be opened (the caller shows
// ReadErrorMessage). A file whose size cannot be determined reads as "".
std::optional<QString> ReadFileText(const QString& path);

// Replaces the file atomically with the text; false when it could not be written (the
// caller shows WriteErrorMessage) and then the old file is whole.
bool WriteFileText(const QString& path, const QString& text);
