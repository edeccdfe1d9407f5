#include "store/ItemStore.h"

#include <QHash>
#include <algorithm>
#include <cmath>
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

std::function<void(const QString&)>& nameListener()
{
    static std::function<void(const QString&)> listener;
    return listener;
}

// The merge keys: the lower-cased name, code 27, the 1-based position as decimal text.
// All keys live in one buffer. The sort compares eight units at a time packed into two
// integers held in the key itself, so that it rarely reaches into the buffer.
struct MergeKey {
    quint64 head0;
    quint64 head1;
    quint32 offset;
    quint32 length;
    quint32 nameLength;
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
        char16_t digits[12];
        int count = 0;
        for (unsigned value = unsigned(position + 1); value != 0 || count == 0; value /= 10)
            digits[count++] = char16_t(u'0' + value % 10);
        const size_t offset = units_.size();
        const size_t length = size_t(name.size()) + 1 + size_t(count);
        units_.resize(offset + length);
        char16_t* out = units_.data() + offset;
        const QChar* in = name.constData();
        bool escape = false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            escape = escape || in[i].unicode() == 27;
            *out++ = lowerUnit(in[i]).unicode();
        }
        *out++ = 27;
        while (count > 0)
            *out++ = digits[--count];
        keys_.push_back(MergeKey{0, 0, quint32(offset), quint32(length), quint32(name.size()), position});
        return escape;
    }

    void sort() { sortRange(keys_.begin(), keys_.end(), 0); }

    std::u16string_view text(const MergeKey& key) const
    {
        return std::u16string_view(units_.data() + key.offset, key.length);
    }

    // Whether two keys hold the same lower-cased name.
    bool sameName(const MergeKey& a, const MergeKey& b) const
    {
        if (a.nameLength != b.nameLength)
            return false;
        return text(a).substr(0, a.nameLength) == text(b).substr(0, b.nameLength);
    }

    const std::vector<MergeKey>& keys() const { return keys_; }

private:
    static constexpr quint32 HeadUnits = 8;
    using Iterator = std::vector<MergeKey>::iterator;

    // Heads from unit `from` on; a key that ends earlier is padded with 0, which orders
    // it before every longer key with the same units, as the whole keys would be.
    void fillHeads(Iterator begin, Iterator end, quint32 from) const
    {
        for (Iterator key = begin; key != end; ++key) {
            const char16_t* text = units_.data() + key->offset;
            quint64 head[2] = {0, 0};
            for (quint32 i = 0; i < HeadUnits; ++i) {
                const quint32 at = from + i;
                const quint64 unit = at < key->length ? text[at] : 0;
                head[i / 4] |= unit << (16 * (3 - i % 4));
            }
            key->head0 = head[0];
            key->head1 = head[1];
        }
    }

    // Sorts by eight units at a time; keys whose units agree so far are sorted again by
    // the next eight. Keys are unique (each ends with its own position), so runs end.
    void sortRange(Iterator begin, Iterator end, quint32 from)
    {
        if (end - begin < 2)
            return;
        fillHeads(begin, end, from);
        std::sort(begin, end, [](const MergeKey& a, const MergeKey& b) {
            return a.head0 != b.head0 ? a.head0 < b.head0 : a.head1 < b.head1;
        });
        for (Iterator run = begin; run != end;) {
            Iterator runEnd = run + 1;
            bool longer = run->length > from + HeadUnits;
            while (runEnd != end && runEnd->head0 == run->head0 && runEnd->head1 == run->head1) {
                longer = longer || runEnd->length > from + HeadUnits;
                ++runEnd;
            }
            if (runEnd - run > 1) {
                if (longer) {
                    sortRange(run, runEnd, from + HeadUnits);
                } else {
                    // Only a key holding code 0 gets here; compare the whole texts.
                    std::sort(run, runEnd, [this](const MergeKey& a, const MergeKey& b) { return text(a) < text(b); });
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
        units += size_t(nameAt(i).size()) + 8;
    merge.reserve(size_t(newCount + oldCount), units);
    bool nameHoldsEscape = false;
    for (qsizetype i = 0; i < newCount + oldCount; ++i) {
        const QString& name = nameAt(i);
        // An empty name cannot be an item: it would be written before the first index.
        if (name.isEmpty())
            continue;
        nameHoldsEscape = merge.add(name, int(i)) || nameHoldsEscape;
    }
    merge.sort();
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

    QStringList names;
    QStringList definitions;
    names.reserve(qsizetype(keys.size()));
    definitions.reserve(qsizetype(keys.size()));
    for (size_t k = 0; k < keys.size(); ++k) {
        if (!keep[k])
            continue;
        const qsizetype i = keys[k].position;
        if (i < newCount) {
            names.append(newNames.at(i));
            definitions.append(i < newDefinitions.size() ? newDefinitions.at(i) : QString());
        } else {
            const qsizetype j = i - newCount;
            names.append(std::move(oldNames[j]));
            definitions.append(j < oldDefinitions.size() ? std::move(oldDefinitions[j]) : QString());
        }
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
