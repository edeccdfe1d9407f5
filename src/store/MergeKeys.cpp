#include "store/MergeKeys.h"

#include "platform/TextCase.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr quint32 HeadUnits = 8;
constexpr quint32 Powers[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// Many keys are first spread by their first unit, and each group is sorted on its own:
// the groups fit in the processor's caches where the whole would not.
constexpr qsizetype BucketThreshold = 4096;

quint32 digitCount(const MergeKey& key)
{
    quint32 digits = 1;
    while (digits < 10 && quint32(key.position + 1) >= Powers[digits])
        ++digits;
    return digits;
}

// A type of its own rather than a function pointer, so that the sorts inline it.
struct HeadLess {
    bool operator()(const MergeKey& a, const MergeKey& b) const
    {
        return a.head0 != b.head0 ? a.head0 < b.head0 : a.head1 < b.head1;
    }
};

void sortInBuckets(std::vector<MergeKey>::iterator begin, std::vector<MergeKey>::iterator end)
{
    std::vector<quint32> start(65537, 0);
    for (auto key = begin; key != end; ++key)
        ++start[size_t(key->head0 >> 48) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<quint32> next(start.begin(), start.end() - 1);
    std::vector<MergeKey> spread(size_t(end - begin));
    for (auto key = begin; key != end; ++key)
        spread[next[size_t(key->head0 >> 48)]++] = *key;
    std::copy(spread.begin(), spread.end(), begin);
    for (size_t b = 0; b + 1 < start.size(); ++b)
        if (start[b + 1] - start[b] > 1)
            std::sort(begin + start[b], begin + start[b + 1], HeadLess());
}

} // namespace

void MergeKeys::reserve(size_t keys, size_t units)
{
    keys_.reserve(keys);
    units_.reserve(units);
}

bool MergeKeys::add(const QString& name, int position)
{
    const size_t offset = units_.size() + 2;
    units_.resize(offset + size_t(name.size()));
    units_[offset - 2] = char16_t(quint32(name.size()) >> 16);
    units_[offset - 1] = char16_t(quint32(name.size()) & 0xFFFF);
    char16_t* out = units_.data() + offset;
    const QChar* in = name.constData();
    bool escape = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = TextCase::lower(in[i].unicode());
        escape = escape || unit == 27;
        out[i] = unit;
    }
    MergeKey key{0, 0, quint32(offset), position};
    const Heads heads = headsAt(key, 0);
    key.head0 = heads.head0;
    key.head1 = heads.head1;
    keys_.push_back(key);
    return escape;
}

void MergeKeys::sort(size_t presentFrom)
{
    const Iterator present = keys_.begin() + qsizetype(presentFrom);
    bool inOrder = true;
    for (Iterator key = present; inOrder && key != keys_.end() && key + 1 != keys_.end(); ++key)
        inOrder = less(*key, *(key + 1));
    if (!inOrder || present == keys_.begin()) {
        sortRange(keys_.begin(), keys_.end());
        return;
    }
    sortRange(keys_.begin(), present);
    std::vector<MergeKey> merged;
    merged.reserve(keys_.size());
    std::merge(keys_.begin(), present, present, keys_.end(), std::back_inserter(merged),
               [this](const MergeKey& a, const MergeKey& b) { return less(a, b); });
    keys_ = std::move(merged);
}

bool MergeKeys::sameName(const MergeKey& a, const MergeKey& b) const
{
    const quint32 length = nameLength(a);
    if (length != nameLength(b))
        return false;
    return std::equal(units_.data() + a.offset, units_.data() + a.offset + length, units_.data() + b.offset);
}

inline quint32 MergeKeys::nameLength(const MergeKey& key) const
{
    return (quint32(units_[key.offset - 2]) << 16) | units_[key.offset - 1];
}

inline quint32 MergeKeys::keyLength(const MergeKey& key) const
{
    return nameLength(key) + 1 + digitCount(key);
}

// Unit `at` of a key of `length` units whose name has `nameUnits` units.
inline char16_t MergeKeys::unitAt(const MergeKey& key, quint32 nameUnits, quint32 length, quint32 at) const
{
    if (at < nameUnits)
        return units_[key.offset + at];
    if (at == nameUnits)
        return 27;
    return char16_t(u'0' + (quint32(key.position + 1) / Powers[length - 1 - at]) % 10);
}

// Heads from unit `from` on; a key that ends earlier is padded with 0, which orders it
// before every longer key with the same units, as the whole keys would be.
inline MergeKeys::Heads MergeKeys::headsAt(const MergeKey& key, quint32 from) const
{
    const quint32 nameUnits = nameLength(key);
    const quint32 length = nameUnits + 1 + digitCount(key);
    quint64 head[2] = {0, 0};
    for (quint32 i = 0; i < HeadUnits; ++i) {
        const quint32 at = from + i;
        const quint64 unit = at < length ? unitAt(key, nameUnits, length, at) : 0;
        head[i / 4] |= unit << (16 * (3 - i % 4));
    }
    return Heads{head[0], head[1]};
}

// Key order, for keys whose heads hold their first eight units.
inline bool MergeKeys::less(const MergeKey& a, const MergeKey& b) const
{
    if (a.head0 != b.head0)
        return a.head0 < b.head0;
    if (a.head1 != b.head1)
        return a.head1 < b.head1;
    return lessByUnits(a, b, HeadUnits);
}

// Key order, given that the keys agree before unit `from`.
inline bool MergeKeys::lessByUnits(const MergeKey& a, const MergeKey& b, quint32 from) const
{
    const quint32 an = nameLength(a), al = keyLength(a);
    const quint32 bn = nameLength(b), bl = keyLength(b);
    // The names' units straight from the buffer, the rest as it follows.
    const char16_t* x = units_.data() + a.offset;
    const char16_t* y = units_.data() + b.offset;
    quint32 at = from;
    for (; at < std::min(an, bn); ++at)
        if (x[at] != y[at])
            return x[at] < y[at];
    for (; at < std::min(al, bl); ++at) {
        const char16_t p = unitAt(a, an, al, at);
        const char16_t q = unitAt(b, bn, bl, at);
        if (p != q)
            return p < q;
    }
    return al < bl;
}

// Sorts by the first eight units; keys that agree on them are sorted further by the next
// eight, and so on. The keys keep the heads of their first eight units.
void MergeKeys::sortRange(Iterator begin, Iterator end)
{
    if (end - begin < 2)
        return;
    if (end - begin > BucketThreshold)
        sortInBuckets(begin, end);
    else
        std::sort(begin, end, HeadLess());
    pending_.clear();
    for (Iterator run = begin; run != end;) {
        Iterator runEnd = run + 1;
        while (runEnd != end && runEnd->head0 == run->head0 && runEnd->head1 == run->head1)
            ++runEnd;
        if (runEnd - run > 1)
            pending_.push_back(Range{run - keys_.begin(), runEnd - keys_.begin(), HeadUnits});
        run = runEnd;
    }
    sortPending();
}

// Sorts each pending range of keys that agree before its unit `from`, eight units a level.
// Keys are unique (each ends with its own position), so the levels end; a range whose keys
// agree on the next eight units too goes back on the list, as names that agree on many
// units would take a level each. The deeper heads are kept beside the keys, which keep
// their first ones.
void MergeKeys::sortPending()
{
    while (!pending_.empty()) {
        const Range range = pending_.back();
        pending_.pop_back();
        const Iterator first = keys_.begin() + range.begin;
        const Iterator last = keys_.begin() + range.end;
        bool longer = false;
        for (Iterator key = first; key != last && !longer; ++key)
            longer = keyLength(*key) > range.from;
        if (!longer) {
            // Only a name holding code 0 gets here; compare unit by unit.
            std::sort(first, last,
                      [this](const MergeKey& a, const MergeKey& b) { return lessByUnits(a, b); });
            continue;
        }
        deeper_.clear();
        for (Iterator key = first; key != last; ++key)
            deeper_.push_back(Deeper{headsAt(*key, range.from), *key});
        std::sort(deeper_.begin(), deeper_.end(), [](const Deeper& a, const Deeper& b) {
            return a.heads.head0 != b.heads.head0 ? a.heads.head0 < b.heads.head0
                                                  : a.heads.head1 < b.heads.head1;
        });
        for (size_t i = 0; i < deeper_.size(); ++i)
            *(first + qsizetype(i)) = deeper_[i].key;
        // Runs at this depth, found from the kept heads.
        for (size_t i = 0; i < deeper_.size();) {
            size_t j = i + 1;
            while (j < deeper_.size() && deeper_[j].heads.head0 == deeper_[i].heads.head0 &&
                   deeper_[j].heads.head1 == deeper_[i].heads.head1)
                ++j;
            if (j - i > 1)
                pending_.push_back(
                    Range{range.begin + qsizetype(i), range.begin + qsizetype(j), range.from + HeadUnits});
            i = j;
        }
    }
}
