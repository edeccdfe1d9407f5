#pragma once
// Lower-casing as the search does it: the plain per-character mapping of each 16-bit
// unit, so a text and its lower-cased form always have the same length.
#include <QChar>
#include <QString>
#include <QStringView>

namespace search {

inline char16_t lowerChar(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    const char32_t lowered = QChar::toLower(char32_t(c));
    return lowered > 0xFFFF ? c : char16_t(lowered);
}

inline QString lowerText(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(lowerChar(text[i].unicode()));
    return result;
}

// Appends the lower-cased text to a buffer that the caller reuses between items.
inline void appendLower(QString& buffer, QStringView text)
{
    const qsizetype start = buffer.size();
    buffer.resize(start + text.size());
    QChar* out = buffer.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(lowerChar(text[i].unicode()));
}

} // namespace search
