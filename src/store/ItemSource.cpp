#include "store/ItemSource.h"

#include "platform/TextCase.h"

#include <algorithm>
#include <cmath>

int FindItemIndex(const QString& name, const ItemSource& items, int category)
{
    const QString key = TextCase::lowered(name);
    const qsizetype lower = 0;
    const qsizetype upper = items.count(category) - 1;
    if (upper == -1)
        return -1;
    qsizetype step = qsizetype(std::lround(std::sqrt(double(upper - lower))));
    if (step == 0)
        step = 1;
    QString buffer;
    qsizetype end = upper;
    for (qsizetype i = lower; i <= upper; i += step) {
        if (TextCase::compare(items.nameView(category, i, buffer), key) > 0) {
            end = i;
            break;
        }
    }
    const qsizetype start = std::max(end - step, lower);
    for (qsizetype i = start; i <= end; ++i) {
        if (TextCase::compare(items.nameView(category, i, buffer), key) == 0)
            return int(i);
    }
    return -1;
}
