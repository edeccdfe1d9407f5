#include "search/TypingSearch.h"

#include "platform/TextCase.h"

namespace {

// Whether the entry begins with t, which is lower-cased already.
bool beginsWith(const QString& entry, const QString& t)
{
    const qsizetype n = t.size();
    if (entry.size() < n)
        return false;
    const QChar* e = entry.constData();
    const QChar* k = t.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (TextCase::lower(e[i].unicode()) != k[i].unicode())
            return false;
    return true;
}

} // namespace

int TypingSearchIndex(const QStringList& entries, const QString& typed)
{
    const QString t = TextCase::lowered(typed);
    const qsizetype count = entries.size();
    if (t.isEmpty() || count == 0)
        return -1;

    qsizetype step = count / 100;
    if (step == 0)
        step = 1;
    qsizetype start = -1;
    // Each probe's entry i + step is the next probe's entry i: compared once.
    int below = TextCase::comparePrefix(entries.at(0), t);
    for (qsizetype i = 0; i <= count - 1; i += step) {
        // An index past the last entry stands for the empty text, which is below t.
        if (i + step >= count)
            break;
        const int next = TextCase::comparePrefix(entries.at(i + step), t);
        if (below <= 0 && next >= 0) {
            start = i;
            break;
        }
        below = next;
    }
    if (start < 0)
        start = count - step;

    for (qsizetype j = start; j < count; ++j)
        if (beginsWith(entries.at(j), t))
            return int(j);
    return -1;
}
