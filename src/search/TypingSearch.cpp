#include "search/TypingSearch.h"

#include "search/TextCase.h"

namespace {

// The first n characters of the entry, lower-cased, compared with t (whose length is
// n) as strings are compared: <0, 0, >0. A shorter entry is its whole self.
int comparePrefix(const QString& entry, const QString& t)
{
    const qsizetype n = t.size();
    const qsizetype len = qMin(entry.size(), n);
    const QChar* e = entry.constData();
    const QChar* k = t.constData();
    for (qsizetype i = 0; i < len; ++i) {
        const char16_t a = search::lowerChar(e[i].unicode());
        const char16_t b = k[i].unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    return len < n ? -1 : 0;
}

} // namespace

int TypingSearchIndex(const QStringList& entries, const QString& typed)
{
    const QString t = search::lowerText(typed);
    const qsizetype count = entries.size();
    if (t.isEmpty() || count == 0)
        return -1;

    qsizetype step = count / 100;
    if (step == 0)
        step = 1;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= count - 1; i += step) {
        // An index past the last entry stands for the empty text, which is below t.
        if (comparePrefix(entries.at(i), t) <= 0 && i + step < count &&
            comparePrefix(entries.at(i + step), t) >= 0) {
            start = i;
            break;
        }
    }
    if (start < 0)
        start = count - step;
    const qsizetype end = qMin(start + step, count - 1);

    // First entry of start..end whose beginning is not below t.
    qsizetype low = start;
    qsizetype high = end + 1;
    while (low < high) {
        const qsizetype mid = low + (high - low) / 2;
        if (comparePrefix(entries.at(mid), t) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    if (low <= end && comparePrefix(entries.at(low), t) == 0)
        return int(low);
    return -1;
}
