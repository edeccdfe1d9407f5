#include "store/ItemSource.h"

#include "platform/TextCase.h"

#include <algorithm>
#include <cmath>

int FindItemIndex(const QString& name, const ItemSource& items, int category)
{
    if (items.knownOrder(category).value_or(false))
        return FindItemIndexInOrder(name, items, category);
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
        if (TextCase::compare(items.probeName(category, i, buffer), key) > 0) {
            end = i;
            break;
        }
    }
    const qsizetype start = std::max(end - step, lower);
    for (qsizetype i = start; i <= end; ++i) {
        if (TextCase::compare(items.probeName(category, i, buffer), key) == 0)
            return int(i);
    }
    return -1;
}

bool NamesInOrder(const ItemSource& items, int category)
{
    if (const std::optional<bool> known = items.knownOrder(category))
        return *known;
    QString a;
    QString b;
    const qsizetype count = items.count(category);
    for (qsizetype i = 1; i < count; ++i) {
        if (TextCase::compare(items.nameView(category, i - 1, a), items.nameView(category, i, b)) > 0)
            return false;
        items.passed(category, i - 1, i);
    }
    return true;
}

int FindItemIndexInOrder(const QString& name, const ItemSource& items, int category)
{
    const QString key = TextCase::lowered(name);
    const qsizetype upper = items.count(category) - 1;
    if (upper == -1)
        return -1;
    qsizetype step = qsizetype(std::lround(std::sqrt(double(upper))));
    if (step == 0)
        step = 1;
    QString buffer;
    auto compareAt = [&](qsizetype i) {
        return TextCase::compare(items.probeName(category, i, buffer), key);
    };
    // The first probe (a multiple of step) whose name is greater than the key: in order,
    // the probes before it are not, and the ones after it are as well.
    qsizetype low = 0;
    qsizetype high = upper / step + 1; // probes low..high-1 are left
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (compareAt(middle * step) > 0)
            high = middle;
        else
            low = middle + 1;
    }
    const qsizetype end = low <= upper / step ? low * step : upper;
    const qsizetype start = std::max<qsizetype>(end - step, 0);
    // The first name from start to end that is not below the key; it is the first equal
    // one if any is.
    qsizetype first = start;
    qsizetype last = end + 1;
    while (first < last) {
        const qsizetype middle = first + (last - first) / 2;
        if (compareAt(middle) < 0)
            first = middle + 1;
        else
            last = middle;
    }
    return first <= end && compareAt(first) == 0 ? int(first) : -1;
}
