#include "store/MergeOrder.h"

#include "platform/TextCase.h"
#include "store/MergeKeys.h"

#include <charconv>
#include <cstring>

namespace {

constexpr char16_t Escape = 27;

// The position as the key writes it, 1-based, compared as text: "10" before "9".
bool positionLess(qint32 a, qint32 b)
{
    char x[12], y[12];
    const char* xEnd = std::to_chars(x, x + sizeof x, a + 1).ptr;
    const char* yEnd = std::to_chars(y, y + sizeof y, b + 1).ptr;
    const size_t n = size_t(std::min(xEnd - x, yEnd - y));
    const int order = std::memcmp(x, y, n);
    return order != 0 ? order < 0 : (xEnd - x) < (yEnd - y);
}

// Key order of two items whose names hold no code 27, without building their keys.
bool keyLess(QStringView a, qint32 aPosition, QStringView b, qint32 bPosition)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (x[i] == y[i])
            continue;
        const char16_t p = TextCase::lower(x[i]);
        const char16_t q = TextCase::lower(y[i]);
        if (p != q)
            return p < q;
    }
    // The shorter name goes on with code 27, which the longer one's next unit is not.
    if (a.size() < b.size())
        return Escape < TextCase::lower(y[n]);
    if (a.size() > b.size())
        return TextCase::lower(x[n]) < Escape;
    return positionLess(aPosition, bPosition);
}

// The first eight units of an item's key packed as MergeKey holds them (a shorter key
// padded with 0), so that a present item meets the sorted new keys mostly on these.
struct Heads {
    quint64 head0;
    quint64 head1;
};

Heads keyHeads(QStringView name, qint32 position)
{
    char digits[12];
    const qsizetype digitCount = std::to_chars(digits, digits + sizeof digits, position + 1).ptr - digits;
    const qsizetype length = name.size() + 1 + digitCount;
    quint64 head[2] = {0, 0};
    for (qsizetype i = 0; i < 8 && i < length; ++i) {
        const quint64 unit = i < name.size()    ? TextCase::lower(name[i].unicode())
                             : i == name.size() ? Escape
                                                : char16_t(digits[i - name.size() - 1]);
        head[i / 4] |= unit << (16 * (3 - i % 4));
    }
    return Heads{head[0], head[1]};
}

bool holdsEscape(const QString& name)
{
    return QStringView(name).contains(QChar(Escape));
}

// Whether the present items, at positions from `first` on, are in key order with no
// name holding code 27; empty names do not count.
bool inKeyOrder(const QStringList& names, qint32 first)
{
    qsizetype previous = -1;
    for (qsizetype j = 0; j < names.size(); ++j) {
        const QString& name = names.at(j);
        if (name.isEmpty())
            continue;
        if (holdsEscape(name))
            return false;
        if (previous >= 0 && !keyLess(names.at(previous), first + qint32(previous), name, first + qint32(j)))
            return false;
        previous = j;
    }
    return true;
}

// Sorts the keys of the names at positions `first` on (and `more` after them) with the
// tuned sort; false when a name holds code 27.
struct Keyed {
    MergeKeys keys;
    bool escape = false;
};

void addKeys(Keyed& keyed, const QStringList& names, qint32 first)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i + PrefetchDistance < names.size())
            PrefetchText(names.at(i + PrefetchDistance));
        const QString& name = names.at(i);
        if (!name.isEmpty())
            keyed.escape = keyed.keys.add(name, first + qint32(i)) || keyed.escape;
    }
}

size_t keyUnits(const QStringList& names)
{
    size_t units = 0;
    for (const QString& name : names)
        units += size_t(name.size()) + 2;
    return units;
}

MergeOrder positionsOf(const Keyed& keyed)
{
    MergeOrder order;
    order.nameHoldsEscape = keyed.escape;
    order.positions.reserve(keyed.keys.keys().size());
    for (const MergeKey& key : keyed.keys.keys())
        order.positions.push_back(key.position);
    return order;
}

} // namespace

MergeOrder SortMergeItems(const QStringList& newNames, const QStringList& presentNames)
{
    const qint32 newCount = qint32(newNames.size());
    // Joining costs a look at both names where their heads agree; with many new items
    // the keys of all, compared within one buffer, are faster.
    const bool fewNew = qsizetype(newCount) * 4 <= presentNames.size();
    if (fewNew && !presentNames.isEmpty() && inKeyOrder(presentNames, newCount)) {
        Keyed fresh;
        fresh.keys.reserve(size_t(newCount), keyUnits(newNames));
        addKeys(fresh, newNames, 0);
        if (!fresh.escape) {
            fresh.keys.sort(fresh.keys.keys().size());
            // The sorted new items and the present ones, joined in key order.
            const std::vector<MergeKey>& sorted = fresh.keys.keys();
            MergeOrder order;
            order.positions.reserve(sorted.size() + size_t(presentNames.size()));
            size_t i = 0;
            for (qsizetype j = 0; j < presentNames.size(); ++j) {
                const QString& present = presentNames.at(j);
                if (present.isEmpty())
                    continue;
                const qint32 position = newCount + qint32(j);
                const Heads heads = keyHeads(present, position);
                auto newFirst = [&](const MergeKey& key) {
                    if (key.head0 != heads.head0)
                        return key.head0 < heads.head0;
                    if (key.head1 != heads.head1)
                        return key.head1 < heads.head1;
                    return keyLess(newNames.at(key.position), key.position, present, position);
                };
                while (i < sorted.size() && newFirst(sorted[i]))
                    order.positions.push_back(sorted[i++].position);
                order.positions.push_back(position);
            }
            for (; i < sorted.size(); ++i)
                order.positions.push_back(sorted[i].position);
            return order;
        }
    }
    Keyed all;
    all.keys.reserve(size_t(newCount + presentNames.size()), keyUnits(newNames) + keyUnits(presentNames));
    addKeys(all, newNames, 0);
    const size_t presentFrom = all.keys.keys().size();
    addKeys(all, presentNames, newCount);
    all.keys.sort(presentNames.isEmpty() ? all.keys.keys().size() : presentFrom);
    return positionsOf(all);
}
