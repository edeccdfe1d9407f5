#include "selection/NeededItems.h"

#include "language/ItemRecord.h"
#include "platform/TextCase.h"
#include "selection/SharedItems.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace {

// "a(0 To 3) As RECT": the member's type stands after the bounds, where the shared
// items do not look.
void appendTypesAfterBounds(const QString& definition, QList<NeededName>& names)
{
    for (const QString& member : ItemRecord::splitType(definition).members) {
        if (member.startsWith(u'\''))
            continue;
        // The example splits into "a(0", "To", "3)", "As", "RECT". "To" as the second word marks
        // such a member, and the search for "As" starts at the third.
        const QStringList words = member.simplified().split(u' ');
        if (words.size() < 2 || words.at(1) != u"To")
            continue;
        // The bound k + 1 keeps the word after "As" inside the list; an apostrophe ends the
        // search, since the rest is a comment.
        for (qsizetype k = 2; k + 1 < words.size() && !words.at(k).startsWith(u'\''); ++k) {
            if (words.at(k) == u"As" && !IsBuiltInTypeName(words.at(k + 1))) {
                names.append({Types, words.at(k + 1)});
                break;
            }
        }
    }
}

// The (category, name) pairs taken so far, names compared ignoring case: the keys are
// kept back to back in one buffer and found through a table of their offsets, so that a
// long closure does not allocate a text per name.
class TakenNames {
public:
    // False when the pair was taken before; otherwise takes it.
    bool take(int category, QStringView name)
    {
        m_key.resize(size_t(name.size()) + 1);
        m_key[0] = char16_t(u'0' + category);
        for (qsizetype i = 0; i < name.size(); ++i)
            m_key[size_t(i) + 1] = TextCase::lower(name[i].unicode());
        const QStringView key(m_key.data(), qsizetype(m_key.size()));
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        const quint32 hash = quint32(qHash(key));
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = m_slots[i];
            if (slot.offset == Empty) {
                slot = Slot{hash, quint32(m_units.size())};
                const auto size = quint32(key.size());
                m_units.push_back(char16_t(size & 0xFFFF));
                m_units.push_back(char16_t(size >> 16));
                m_units.insert(m_units.end(), m_key.begin(), m_key.end());
                ++m_count;
                return true;
            }
            if (slot.hash == hash && keyAt(slot.offset) == key)
                return false;
        }
    }

    // Room for `count` more pairs without growing.
    void reserve(size_t count)
    {
        while ((m_count + count) * 2 > m_slots.size())
            grow();
    }

private:
    static constexpr quint32 Empty = 0xFFFFFFFF;
    struct Slot {
        quint32 hash = 0;
        quint32 offset = Empty; // of the key's two length units in m_units
    };

    QStringView keyAt(quint32 offset) const
    {
        const quint32 size = quint32(m_units[offset]) | quint32(m_units[offset + 1]) << 16;
        return QStringView(m_units.data() + offset + 2, qsizetype(size));
    }

    void grow()
    {
        std::vector<Slot> slots(std::max<size_t>(64, m_slots.size() * 2));
        const size_t mask = slots.size() - 1;
        for (const Slot& slot : m_slots) {
            if (slot.offset == Empty)
                continue;
            size_t i = slot.hash & mask;
            while (slots[i].offset != Empty)
                i = (i + 1) & mask;
            slots[i] = slot;
        }
        m_slots = std::move(slots);
    }

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    std::vector<char16_t> m_units; // each key: its length (low and high unit), then its units
    std::vector<char16_t> m_key;
};

} // namespace

QList<NeededName> NeededNames(int category, const QString& definition)
{
    const QList<ItemEntry> shared = SharedEntries(category, definition);
    QList<NeededName> names;
    names.reserve(shared.size());
    for (const ItemEntry& entry : shared) {
        // Icons 1 to 3 map to categories 0 to 2; entries with another icon or no text name nothing
        // that could be looked up.
        if (entry.icon >= 1 && entry.icon <= 3 && !entry.text.isEmpty())
            names.append({entry.icon - 1, entry.text});
    }
    // The result may hold a name twice; the closure sorts that out with its keys.
    if (category == Types)
        appendTypesAfterBounds(definition, names);
    return names;
}

namespace {

// `kept`: the store whose lists `store` reads, when it is one; its definitions are then
// asked for from memory a few items ahead of their turn.
QList<StoredItem> closureOf(const ItemSource& store, const ItemStore* kept, int category, const QString& name)
{
    QList<StoredItem> items;
    const std::optional<StoredItem> first = LookUpItem(store, category, name);
    if (!first)
        return items;
    // After a few lookups in a category its order is checked once; in order, the rest
    // are found by halving.
    constexpr int FewLookups = 64;
    std::array<int, CategoryCount> lookups{};
    std::array<std::optional<bool>, CategoryCount> ordered;
    auto inOrder = [&](int category) {
        if (category < 0 || category >= CategoryCount)
            return false;
        std::optional<bool>& known = ordered[size_t(category)];
        if (!known && ++lookups[size_t(category)] > FewLookups)
            known = NamesInOrder(store, category);
        return known.value_or(false);
    };
    TakenNames taken;
    taken.take(first->category, first->name);
    items.append(*first);
    constexpr qsizetype Ahead = 4;
    for (qsizetype next = 0; next < items.size(); ++next) {
        if (kept && next + Ahead < items.size()) {
            const StoredItem& later = items.at(next + Ahead);
            const QStringList& definitions = kept->Definitions[size_t(later.category)];
            if (later.index < definitions.size())
                __builtin_prefetch(definitions.at(later.index).constData());
        }
        // An item's definition is read when its turn comes, not when it is found, so that
        // a long closure reads each definition once while it is at hand.
        StoredItem& item = items[next];
        if (next > 0)
            item.definition = store.definition(item.category, item.index);
        const QList<NeededName> names = NeededNames(item.category, item.definition);
        if (next == 0) {
            items.reserve(names.size() + 1);
            taken.reserve(size_t(names.size()));
        }
        for (const NeededName& needed : names) {
            if (!taken.take(needed.category, needed.name))
                continue;
            const int index = LookUpItemIndex(store, needed.category, needed.name, inOrder(needed.category));
            if (index >= 0)
                items.append(
                    StoredItem{needed.category, index, store.name(needed.category, index), QString()});
        }
    }
    return items;
}

int addWithNeeded(Selection& selection, const ItemSource& store, const ItemStore* kept, int category,
                  const QString& name, AddVariant variant)
{
    QList<StoredItem> items = closureOf(store, kept, category, name);
    QList<Selection::Item> adds;
    adds.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        StoredItem& item = items[i];
        adds.append({item.category, std::move(item.name), std::move(item.definition),
                     i == 0 ? variant : AddVariant::SharedItems});
    }
    items.clear();
    return selection.AddToSelection(adds);
}

} // namespace

QList<StoredItem> NeededItemsClosure(const ItemStore& store, int category, const QString& name)
{
    return closureOf(StoreItems(store), &store, category, name);
}

QList<StoredItem> NeededItemsClosure(const ItemSource& store, int category, const QString& name)
{
    return closureOf(store, nullptr, category, name);
}

int AddWithNeeded(Selection& selection, const ItemStore& store, int category, const QString& name,
                  AddVariant variant)
{
    return addWithNeeded(selection, StoreItems(store), &store, category, name, variant);
}

int AddWithNeeded(Selection& selection, const ItemSource& store, int category, const QString& name,
                  AddVariant variant)
{
    return addWithNeeded(selection, store, nullptr, category, name, variant);
}
