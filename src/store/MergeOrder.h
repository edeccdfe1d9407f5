#pragma once
// The order of the merge's keys (the lower-cased name, code 27, the 1-based position as
// decimal text), as positions into the new-then-present items. The present items of a
// store loaded from its file or merged before are normally in key order already: then,
// when the new ones are few, only those are sorted, and the present ones join them
// without keys of their own.
#include <QStringList>
#include <vector>

struct MergeOrder {
    std::vector<qint32> positions; // empty names are left out: they cannot be items
    bool nameHoldsEscape = false;  // a name holds code 27, which can part equal names
};

MergeOrder SortMergeItems(const QStringList& newNames, const QStringList& presentNames);
