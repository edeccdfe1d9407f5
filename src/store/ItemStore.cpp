#include "store/ItemStore.h"

#include "platform/TextCase.h"
#include "product/Product.h"
#include "store/MergeOrder.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace {

std::u16string_view view(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), size_t(text.size()));
}

std::function<void(const QString&)>& nameListener()
{
    static std::function<void(const QString&)> listener;
    return listener;
}

} // namespace

MergePlaces PlaceMergedItems(const QStringList& newNames, const QStringList& oldNames)
{
    const qsizetype newCount = newNames.size();
    const qsizetype oldCount = oldNames.size();
    auto nameAt = [&](qsizetype i) -> const QString& {
        return i < newCount ? newNames.at(i) : oldNames.at(i - newCount);
    };

    const MergeOrder order = SortMergeItems(newNames, oldNames);
    const std::vector<qint32>& keys = order.positions;
    const bool nameHoldsEscape = order.nameHoldsEscape;

    std::vector<char> keep(keys.size(), 1);
    if (nameHoldsEscape) {
        // A name holding code 27 can put other keys between equal names; look at all keys.
        QHash<QString, int> seen;
        for (size_t k = keys.size(); k-- > 0;) {
            const QString& name = nameAt(keys[k]);
            if (seen.contains(name))
                keep[k] = 0;
            else
                seen.insert(name, 1);
        }
    } else {
        // Names equal including case are equal lower-cased, so they lie in one run of keys
        // with the same lower-cased name; keep the last of each within its run.
        for (size_t runStart = 0; runStart < keys.size();) {
            size_t runEnd = runStart + 1;
            while (runEnd < keys.size() && TextCase::equal(nameAt(keys[runStart]), nameAt(keys[runEnd])))
                ++runEnd;
            if (runEnd - runStart == 2) {
                if (nameAt(keys[runStart]) == nameAt(keys[runStart + 1]))
                    keep[runStart] = 0;
            } else if (runEnd - runStart > 2) {
                QHash<QString, int> seen;
                for (size_t k = runEnd; k-- > runStart;) {
                    const QString& name = nameAt(keys[k]);
                    if (seen.contains(name))
                        keep[k] = 0;
                    else
                        seen.insert(name, 1);
                }
            }
            runStart = runEnd;
        }
    }

    // Each kept item's place in the result; the items are then visited in their own
    // order, which is the order they lie in memory more often than the sorted one.
    MergePlaces result;
    result.place.assign(size_t(newCount + oldCount), -1);
    for (size_t k = 0; k < keys.size(); ++k)
        if (keep[k])
            result.place[size_t(keys[k])] = result.count++;
    return result;
}

namespace {

// Merges one category: the new items and then (when kept) the present ones.
void mergeCategory(QStringList& storeNames, QStringList& storeDefinitions, const QStringList& newNames,
                   const QStringList& newDefinitions, bool keepOld)
{
    // The present items are moved out, and later moved into place, not copied.
    QStringList oldNames;
    QStringList oldDefinitions;
    if (keepOld) {
        oldNames = std::move(storeNames);
        oldDefinitions = std::move(storeDefinitions);
    }
    storeNames = QStringList();
    storeDefinitions = QStringList();
    const qsizetype newCount = newNames.size();
    const qsizetype oldCount = oldNames.size();
    const MergePlaces merged = PlaceMergedItems(newNames, oldNames);
    const std::vector<qint32>& place = merged.place;
    const qint32 count = merged.count;

    // Nothing new, nothing dropped and nothing moved (a merge of an empty text into a
    // store in order): the present lists are the result as they stand.
    if (newCount == 0 && count == oldCount && oldDefinitions.size() == oldCount) {
        bool inPlace = true;
        for (qsizetype j = 0; j < oldCount && inPlace; ++j)
            inPlace = place[size_t(j)] == qint32(j);
        if (inPlace) {
            storeNames = std::move(oldNames);
            storeDefinitions = std::move(oldDefinitions);
            return;
        }
    }

    // The names are placed first and the old names list let go before the definitions
    // list is made: at most three of the four lists are alive at once.
    QStringList names(count);
    QString* nameOut = names.data();
    for (qsizetype i = 0; i < newCount; ++i)
        if (const qint32 at = place[size_t(i)]; at >= 0)
            nameOut[at] = newNames.at(i);
    for (qsizetype j = 0; j < oldCount; ++j)
        if (const qint32 at = place[size_t(newCount + j)]; at >= 0)
            nameOut[at] = std::move(oldNames[j]);
    storeNames = std::move(names);
    oldNames = QStringList();

    QStringList definitions(count);
    QString* definitionOut = definitions.data();
    for (qsizetype i = 0; i < std::min(newCount, newDefinitions.size()); ++i)
        if (const qint32 at = place[size_t(i)]; at >= 0)
            definitionOut[at] = newDefinitions.at(i);
    for (qsizetype j = 0; j < std::min(oldCount, oldDefinitions.size()); ++j)
        if (const qint32 at = place[size_t(newCount + j)]; at >= 0)
            definitionOut[at] = std::move(oldDefinitions[j]);
    storeDefinitions = std::move(definitions);
}

} // namespace

QString ItemStore::definition(int category, int index) const
{
    if (category < 0 || category >= CategoryCount)
        return QString();
    const QStringList& list = Definitions[size_t(category)];
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

void ItemStore::clear()
{
    for (int c = 0; c < CategoryCount; ++c) {
        Names[size_t(c)].clear();
        Definitions[size_t(c)].clear();
    }
}

ItemStore& Store()
{
    static ItemStore store;
    return store;
}

void SetDatabaseNameListener(std::function<void(const QString&)> listener)
{
    nameListener() = std::move(listener);
}

int FindItemIndex(const QString& name, const QStringList& names)
{
    const QString key = TextCase::lowered(name);
    const qsizetype lower = 0;
    const qsizetype upper = names.size() - 1;
    if (upper == -1)
        return -1;
    qsizetype step = qsizetype(std::lround(std::sqrt(double(upper - lower))));
    if (step == 0)
        step = 1;
    qsizetype end = upper;
    for (qsizetype i = lower; i <= upper; i += step) {
        if (TextCase::compare(names.at(i), key) > 0) {
            end = i;
            break;
        }
    }
    const qsizetype start = std::max(end - step, lower);
    for (qsizetype i = start; i <= end; ++i) {
        if (TextCase::compare(names.at(i), key) == 0)
            return int(i);
    }
    return -1;
}

void SortStrings(QStringList& values)
{
    // A stable sort gives the insertion sort's result: ascending by code units, equal
    // values in their original order.
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return view(a) < view(b); });
}

int ArrayUpperBound(const QStringList& values)
{
    return int(values.size()) - 1;
}

void RemoveArrayItem(QStringList& values, int index)
{
    if (index < 0 || index >= values.size())
        return;
    values.removeAt(index);
}

void MergeItems(ItemStore& store, const NewItems& items, bool keepOld)
{
    for (int c = 0; c < CategoryCount; ++c) {
        const size_t k = size_t(c);
        mergeCategory(store.Names[k], store.Definitions[k], items.Names[k], items.Definitions[k], keepOld);
    }
}

void SetCurrentDatabaseName(ItemStore& store, const QString& name)
{
    store.CurrentDatabaseName = name;
    if (nameListener())
        nameListener()(name);
}

QString GetCurrentDatabaseName(const ItemStore& store)
{
    return store.CurrentDatabaseName;
}

QString WindowTitleFor(const QString& databaseName)
{
    return databaseName + QStringLiteral(" - " QUILLORY_PRODUCT);
}
