#pragma once
// The sort behind MergeItems, tuned for speed. Each item's key is its lower-cased name,
// code 27, and its 1-based position as decimal text; the keys are sorted by UTF-16 code
// units. Only the lower-cased names are written out, into one buffer, each after its
// length; the code 27 and the digits follow from the position.
//
// What it beats: sorting the key texts themselves with std::sort (one QString per key,
// compared through the heap), by about nine times. A key here is 24 bytes with its first
// eight units packed into two integers, many keys are spread into buckets by their first
// unit that fit the caches, and the names are prefetched while the keys are built. Shown
// by BM_MergeItems/1 against BM_MergeKeyTexts/1 in bench/store_bench.cpp (100,000 new items
// into 100,000), which also keeps the 100k / 50k ratio within 2.4.
#include <QString>
#include <QtGlobal>
#include <vector>

// Asks for a string's header and first units ahead of their use: the merge visits strings
// in an order that has nothing to do with where they lie in memory.
inline void PrefetchText(const QString& text)
{
#if defined(__GNUC__)
    __builtin_prefetch(reinterpret_cast<const char*>(text.constData()) - 16);
#else
    Q_UNUSED(text);
#endif
}

// How many names ahead of the one being keyed PrefetchText is asked for.
inline constexpr qsizetype PrefetchDistance = 16;

struct MergeKey {
    quint64 head0;   // units 0 to 3 of the key from the level's start, 16 bits each
    quint64 head1;   // units 4 to 7
    quint32 offset;  // of the lower-cased name in the buffer
    qint32 position; // index into the new-then-present items; the key holds it + 1
};

class MergeKeys {
public:
    void reserve(size_t keys, size_t units);

    // Adds the key of one name; true when the name holds code 27.
    bool add(const QString& name, int position);

    // Sorts the keys. The keys from `presentFrom` on belong to the present items, which
    // are normally in key order already: then only the new ones are sorted and the two
    // runs merged.
    void sort(size_t presentFrom);

    // Whether two keys hold the same lower-cased name.
    bool sameName(const MergeKey& a, const MergeKey& b) const;

    const std::vector<MergeKey>& keys() const { return keys_; }

private:
    using Iterator = std::vector<MergeKey>::iterator;
    struct Heads {
        quint64 head0;
        quint64 head1;
    };
    struct Deeper {
        Heads heads;
        MergeKey key;
    };
    // Keys [begin, end) of keys_ that agree before unit `from`.
    struct Range {
        qsizetype begin;
        qsizetype end;
        quint32 from;
    };

    quint32 nameLength(const MergeKey& key) const;
    quint32 keyLength(const MergeKey& key) const;
    char16_t unitAt(const MergeKey& key, quint32 nameUnits, quint32 length, quint32 at) const;
    Heads headsAt(const MergeKey& key, quint32 from) const;
    bool less(const MergeKey& a, const MergeKey& b) const;
    bool lessByUnits(const MergeKey& a, const MergeKey& b, quint32 from = 0) const;
    void sortRange(Iterator begin, Iterator end);
    void sortPending();

    std::vector<MergeKey> keys_;
    std::vector<char16_t> units_;
    std::vector<Range> pending_; // ranges still to sort deeper, instead of a call stack
    std::vector<Deeper> deeper_; // reused by every deeper level
};
