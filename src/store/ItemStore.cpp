#include "store/ItemStore.h"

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

// Lower-cases one UTF-16 unit at a time, as the lookup and the merge keys do.
QChar lowerUnit(QChar c)
{
    if (c.unicode() < 0x80)
        return (c.unicode() >= u'A' && c.unicode() <= u'Z') ? QChar(c.unicode() + 32) : c;
    return c.toLower();
}

// Compares the lower-cased `text` with an already lower-cased key, by code units.
int compareLowered(const QString& text, std::u16string_view key)
{
    const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(key.size()));
    const QChar* data = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = lowerUnit(data[i]).unicode();
        const char16_t b = key[size_t(i)];
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (text.size() == qsizetype(key.size()))
        return 0;
    return text.size() < qsizetype(key.size()) ? -1 : 1;
}

QString lowered(const QString& text)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = lowerUnit(in[i]);
    return result;
}

// Asks for a string's header and first units ahead of their use: the merge visits
// strings in an order that has nothing to do with where they lie in memory.
inline void prefetchAddress(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

inline void prefetch(const QString& text)
{
    prefetchAddress(reinterpret_cast<const char*>(text.constData()) - 16);
}

constexpr qsizetype PrefetchDistance = 16;

std::function<void(const QString&)>& nameListener()
{
    static std::function<void(const QString&)> listener;
    return listener;
}

// The merge keys: the lower-cased name, code 27, the 1-based position as decimal text.
// Only the lower-cased names are written out, into one buffer, each after its length;
// the code 27 and the digits follow from the position. The sort compares eight units
// at a time packed into two integers held in the key itself, so that it rarely reaches
// into the buffer. A key is 24 bytes, as the merge of a big database is memory-bound.
struct MergeKey {
    quint64 head0;
    quint64 head1;
    quint32 offset;  // of the lower-cased name in the buffer
    qint32 position; // index into the new-then-present items; the key holds it + 1
};

class MergeKeys {
public:
    void reserve(size_t keys, size_t units)
    {
        keys_.reserve(keys);
        units_.reserve(units);
    }

    // Adds the key of one name; true when the name holds code 27.
    bool add(const QString& name, int position)
    {
        const size_t offset = units_.size() + 2;
        units_.resize(offset + size_t(name.size()));
        units_[offset - 2] = char16_t(quint32(name.size()) >> 16);
        units_[offset - 1] = char16_t(quint32(name.size()) & 0xFFFF);
        char16_t* out = units_.data() + offset;
        const QChar* in = name.constData();
        bool escape = false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t unit = lowerUnit(in[i]).unicode();
            escape = escape || unit == 27;
            out[i] = unit;
        }
        MergeKey key{0, 0, quint32(offset), position};
        setHeads(key, 0);
        keys_.push_back(key);
        return escape;
    }

    // Sorts the keys. The keys from `presentFrom` on belong to the present items, which
    // are normally in key order already: then only the new ones are sorted and the two
    // runs merged.
    void sort(size_t presentFrom)
    {
        const Iterator present = keys_.begin() + qsizetype(presentFrom);
        bool inOrder = true;
        for (Iterator key = present; inOrder && key != keys_.end() && key + 1 != keys_.end(); ++key)
            inOrder = less(*key, *(key + 1));
        if (!inOrder || present == keys_.begin()) {
            sortRange(keys_.begin(), keys_.end(), 0);
            return;
        }
        sortRange(keys_.begin(), present, 0);
        for (Iterator key = keys_.begin(); key != present; ++key)
            setHeads(*key, 0);
        std::vector<MergeKey> merged;
        merged.reserve(keys_.size());
        std::merge(keys_.begin(), present, present, keys_.end(), std::back_inserter(merged),
                   [this](const MergeKey& a, const MergeKey& b) { return less(a, b); });
        keys_ = std::move(merged);
    }

    // Whether two keys hold the same lower-cased name.
    bool sameName(const MergeKey& a, const MergeKey& b) const
    {
        const quint32 length = nameLength(a);
        if (length != nameLength(b))
            return false;
        return std::equal(units_.data() + a.offset, units_.data() + a.offset + length,
                          units_.data() + b.offset);
    }

    const std::vector<MergeKey>& keys() const { return keys_; }

private:
    static constexpr quint32 HeadUnits = 8;
    static constexpr quint32 Powers[10] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};
    using Iterator = std::vector<MergeKey>::iterator;

    quint32 nameLength(const MergeKey& key) const
    {
        return (quint32(units_[key.offset - 2]) << 16) | units_[key.offset - 1];
    }

    static quint32 digitCount(const MergeKey& key)
    {
        quint32 digits = 1;
        while (digits < 10 && quint32(key.position + 1) >= Powers[digits])
            ++digits;
        return digits;
    }

    quint32 keyLength(const MergeKey& key) const { return nameLength(key) + 1 + digitCount(key); }

    // Unit `at` of a key of `length` units whose name has `nameUnits` units.
    char16_t unitAt(const MergeKey& key, quint32 nameUnits, quint32 length, quint32 at) const
    {
        if (at < nameUnits)
            return units_[key.offset + at];
        if (at == nameUnits)
            return 27;
        return char16_t(u'0' + (quint32(key.position + 1) / Powers[length - 1 - at]) % 10);
    }

    // Heads from unit `from` on; a key that ends earlier is padded with 0, which orders
    // it before every longer key with the same units, as the whole keys would be.
    void setHeads(MergeKey& key, quint32 from) const
    {
        const quint32 nameUnits = nameLength(key);
        const quint32 length = nameUnits + 1 + digitCount(key);
        quint64 head[2] = {0, 0};
        for (quint32 i = 0; i < HeadUnits; ++i) {
            const quint32 at = from + i;
            const quint64 unit = at < length ? unitAt(key, nameUnits, length, at) : 0;
            head[i / 4] |= unit << (16 * (3 - i % 4));
        }
        key.head0 = head[0];
        key.head1 = head[1];
    }

    // Key order, for keys whose heads hold their first eight units.
    bool less(const MergeKey& a, const MergeKey& b) const
    {
        if (a.head0 != b.head0)
            return a.head0 < b.head0;
        if (a.head1 != b.head1)
            return a.head1 < b.head1;
        return lessByUnits(a, b);
    }

    bool lessByUnits(const MergeKey& a, const MergeKey& b) const
    {
        const quint32 an = nameLength(a), al = keyLength(a);
        const quint32 bn = nameLength(b), bl = keyLength(b);
        for (quint32 at = 0; at < std::min(al, bl); ++at) {
            const char16_t p = unitAt(a, an, al, at);
            const char16_t q = unitAt(b, bn, bl, at);
            if (p != q)
                return p < q;
        }
        return al < bl;
    }

    // Sorts by eight units at a time; keys whose units agree so far are sorted again by
    // the next eight. Keys are unique (each ends with its own position), so runs end.
    void sortRange(Iterator begin, Iterator end, quint32 from)
    {
        if (end - begin < 2)
            return;
        if (from > 0)
            for (Iterator key = begin; key != end; ++key)
                setHeads(*key, from);
        std::sort(begin, end, [](const MergeKey& a, const MergeKey& b) {
            return a.head0 != b.head0 ? a.head0 < b.head0 : a.head1 < b.head1;
        });
        for (Iterator run = begin; run != end;) {
            Iterator runEnd = run + 1;
            while (runEnd != end && runEnd->head0 == run->head0 && runEnd->head1 == run->head1)
                ++runEnd;
            if (runEnd - run > 1) {
                bool longer = false;
                for (Iterator key = run; key != runEnd && !longer; ++key)
                    longer = keyLength(*key) > from + HeadUnits;
                if (longer) {
                    sortRange(run, runEnd, from + HeadUnits);
                } else {
                    // Only a name holding code 0 gets here; compare unit by unit.
                    std::sort(run, runEnd,
                              [this](const MergeKey& a, const MergeKey& b) { return lessByUnits(a, b); });
                }
            }
            run = runEnd;
        }
    }

    std::vector<MergeKey> keys_;
    std::vector<char16_t> units_;
};

// Merges one category: the new items and then (when kept) the present ones. Of names
// equal including case only the one whose key sorts last stays.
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
    auto nameAt = [&](qsizetype i) -> const QString& {
        return i < newCount ? newNames.at(i) : oldNames.at(i - newCount);
    };

    MergeKeys merge;
    size_t units = 0;
    for (qsizetype i = 0; i < newCount + oldCount; ++i)
        units += size_t(nameAt(i).size()) + 2;
    merge.reserve(size_t(newCount + oldCount), units);
    bool nameHoldsEscape = false;
    size_t presentFrom = 0;
    for (qsizetype i = 0; i < newCount + oldCount; ++i) {
        if (i == newCount)
            presentFrom = merge.keys().size();
        if (i + PrefetchDistance < newCount + oldCount)
            prefetch(nameAt(i + PrefetchDistance));
        const QString& name = nameAt(i);
        // An empty name cannot be an item: it would be written before the first index.
        if (name.isEmpty())
            continue;
        nameHoldsEscape = merge.add(name, int(i)) || nameHoldsEscape;
    }
    if (oldCount == 0)
        presentFrom = merge.keys().size();
    merge.sort(presentFrom);
    const std::vector<MergeKey>& keys = merge.keys();

    std::vector<char> keep(keys.size(), 1);
    if (nameHoldsEscape) {
        // A name holding code 27 can put other keys between equal names; look at all keys.
        QHash<QString, int> seen;
        for (size_t k = keys.size(); k-- > 0;) {
            const QString& name = nameAt(keys[k].position);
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
            while (runEnd < keys.size() && merge.sameName(keys[runStart], keys[runEnd]))
                ++runEnd;
            if (runEnd - runStart == 2) {
                if (nameAt(keys[runStart].position) == nameAt(keys[runStart + 1].position))
                    keep[runStart] = 0;
            } else if (runEnd - runStart > 2) {
                QHash<QString, int> seen;
                for (size_t k = runEnd; k-- > runStart;) {
                    const QString& name = nameAt(keys[k].position);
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
    std::vector<qint32> place(size_t(newCount + oldCount), -1);
    qint32 count = 0;
    for (size_t k = 0; k < keys.size(); ++k)
        if (keep[k])
            place[size_t(keys[k].position)] = count++;
    QStringList names(count);
    QStringList definitions(count);
    QString* nameOut = names.data();
    QString* definitionOut = definitions.data();
    for (qsizetype i = 0; i < newCount; ++i) {
        const qint32 at = place[size_t(i)];
        if (at < 0)
            continue;
        nameOut[at] = newNames.at(i);
        if (i < newDefinitions.size())
            definitionOut[at] = newDefinitions.at(i);
    }
    for (qsizetype j = 0; j < oldCount; ++j) {
        const qint32 at = place[size_t(newCount + j)];
        if (at < 0)
            continue;
        nameOut[at] = std::move(oldNames[j]);
        if (j < oldDefinitions.size())
            definitionOut[at] = std::move(oldDefinitions[j]);
    }
    storeNames = std::move(names);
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
    const QString key = lowered(name);
    const std::u16string_view keyView = view(key);
    const qsizetype lower = 0;
    const qsizetype upper = names.size() - 1;
    if (upper == -1)
        return -1;
    qsizetype step = qsizetype(std::lround(std::sqrt(double(upper - lower))));
    if (step == 0)
        step = 1;
    qsizetype end = upper;
    for (qsizetype i = lower; i <= upper; i += step) {
        if (compareLowered(names.at(i), keyView) > 0) {
            end = i;
            break;
        }
    }
    const qsizetype start = std::max(end - step, lower);
    for (qsizetype i = start; i <= end; ++i) {
        if (compareLowered(names.at(i), keyView) == 0)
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
    return databaseName + QStringLiteral(" - Quillory 3.0");
}
