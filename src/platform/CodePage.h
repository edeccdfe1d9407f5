#pragma once
// The ANSI code page: single-byte text at the edges (files, the registry). Every byte
// value maps to one UTF-16 unit and back, so files round-trip byte for byte.
#include <QByteArray>
#include <QString>

namespace CodePage {

// Names such as "windows-1250"; false when the name is not a supported code page.
bool setOverride(const QString& name);
void clearOverride();

// The code page in use: the override, else QUILLORY_CODEPAGE from the environment,
// else the one the user's locale implies.
QString currentName();

// The code page a locale name (such as "sk_SK" or "ru") implies.
QString nameForLocale(const QString& localeName);

bool isSupported(const QString& name);

QString toUnicode(const QByteArray& bytes);
QByteArray fromUnicode(const QString& text);

struct Table;

// The conversions of one code page, the one in use when it is made, for texts that are
// converted piece by piece (a big file read or written in blocks).
class Converter {
public:
    Converter();

    // One unit per byte. `out` may overlap `in` when `in` lies at least `size` bytes
    // above the start of `out`: a text can be read into the upper half of its own buffer
    // and widened there.
    void decode(const char* in, qsizetype size, char16_t* out) const;

    // One byte per unit, a pair of surrogates one '?'; returns the bytes written (at
    // most `size`). A piece should not end between the two units of a pair.
    qsizetype encode(const char16_t* in, qsizetype size, char* out) const;

private:
    const Table* table_;
};

} // namespace CodePage
