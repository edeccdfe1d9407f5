#include "search/TypingSearch.h"

#include "platform/TextCase.h"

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
    for (qsizetype i = 0; i <= count - 1; i += step) {
        // An index past the last entry stands for the empty text, which is below t.
        if (TextCase::comparePrefix(entries.at(i), t) <= 0 && i + step < count &&
            TextCase::comparePrefix(entries.at(i + step), t) >= 0) {
            start = i;
            break;
        }
    }
    if (start < 0)
        start = count - step;

    for (qsizetype j = start; j < count; ++j)
        if (TextCase::comparePrefix(entries.at(j), t) == 0)
            return int(j);
    return -1;
}
