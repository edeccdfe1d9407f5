#pragma once
// Letter case as the program ignores it everywhere: the plain per-character lower-casing
// of each 16-bit unit (a unit whose lower case would need two units stays as it is), so a
// text and its lower-cased form have the same length, and comparisons of lower-cased
// texts go by code units. Lower-casing twice gives the same as once, so a text may be
// compared with one that is lower-cased already.
#include <QChar>
#include <QString>
#include <QStringView>

namespace TextCase {

inline char16_t lower(char16_t c)
{
    if (c < 128)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    const char32_t lowered = QChar::toLower(char32_t(c));
    return lowered > 0xFFFF ? c : char16_t(lowered);
}

inline QString lowered(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(lower(text[i].unicode()));
    return result;
}

// Ordinal comparison of the lower-cased texts, without building them: <0, 0, >0.
inline int compare(QStringView a, QStringView b)
{
    const qsizetype n = qMin(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t p = lower(x[i]);
        const char16_t q = lower(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

inline bool equal(QStringView a, QStringView b)
{
    return a.size() == b.size() && compare(a, b) == 0;
}

// The first prefix.size() units of the text (the whole text when it is shorter), compared
// as compare() does with the prefix.
inline int comparePrefix(QStringView text, QStringView prefix)
{
    return compare(text.first(qMin(text.size(), prefix.size())), prefix);
}

} // namespace TextCase
