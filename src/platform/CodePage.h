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

} // namespace CodePage
