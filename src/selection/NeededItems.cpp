/*
 * Collects an item together with everything its definition needs, directly or through other items,
 * and adds the whole set to a selection. The names come from the shared entries of a definition,
 * plus the types of array members with explicit bounds. The closure treats its result list as a
 * work queue: each item found is appended and later examined itself. A set of keys stops repeated
 * names and circular references.
 */
#include "selection/NeededItems.h"

#include "language/ItemRecord.h"
#include "selection/SharedItems.h"

#include <QSet>
#include <array>
#include <optional>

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

// The category's digit and the lower-cased name, written into `key` so that one buffer
// serves every name.
void keyOf(int category, const QString& name, QString& key)
{
    key.resize(0);
    // Category 2 and "RECT" give "2rect". The digit keeps equal names of different categories
    // apart.
    key += QChar(u'0' + category);
    key += name.toLower();
}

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

QList<StoredItem> NeededItemsClosure(const ItemStore& store, int category, const QString& name)
{
    return NeededItemsClosure(StoreItems(store), category, name);
}

QList<StoredItem> NeededItemsClosure(const ItemSource& store, int category, const QString& name)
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
        // Guards the two arrays; LookUpItem then rejects the category itself.
        if (category < 0 || category >= CategoryCount)
            return false;
        std::optional<bool>& known = ordered[size_t(category)];
        // The first 64 lookups of a category do not pay for a check of all its names. The 65th
        // makes it, and the answer, true or false, is kept for the rest of the run.
        if (!known && ++lookups[size_t(category)] > FewLookups)
            known = NamesInOrder(store, category);
        return known.value_or(false);
    };
    QString key;
    // The starting item is marked first, so a definition that leads back to it does not add it
    // again.
    keyOf(first->category, first->name, key);
    QSet<QString> taken{key};
    items.append(*first);
    // The size is read anew in each round, so items appended below are visited too. An index stays
    // valid while the list grows, where an iterator would not.
    for (qsizetype next = 0; next < items.size(); ++next) {
        // Copied: the list grows below.
        const StoredItem item = items.at(next);
        const QList<NeededName> names = NeededNames(item.category, item.definition);
        taken.reserve(taken.size() + names.size());
        for (const NeededName& needed : names) {
            keyOf(needed.category, needed.name, key);
            if (taken.contains(key))
                continue;
            // Marked before the lookup, so a name that the store lacks is searched for only once.
            // If A needs B and B needs A, the loop ends after two items.
            taken.insert(key);
            if (const std::optional<StoredItem> found =
                    LookUpItem(store, needed.category, needed.name, inOrder(needed.category)))
                items.append(*found);
        }
    }
    return items;
}

int AddWithNeeded(Selection& selection, const ItemStore& store, int category, const QString& name,
                  AddVariant variant)
{
    return AddWithNeeded(selection, StoreItems(store), category, name, variant);
}

int AddWithNeeded(Selection& selection, const ItemSource& store, int category, const QString& name,
                  AddVariant variant)
{
    const QList<StoredItem> items = NeededItemsClosure(store, category, name);
    QList<Selection::Item> adds;
    adds.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const StoredItem& item = items.at(i);
        // The closure puts the requested item first, so index 0 gets the caller's variant and the
        // items it needs are added as shared ones.
        adds.append({item.category, item.name, item.definition, i == 0 ? variant : AddVariant::SharedItems});
    }
    // Everything is handed over in one call. For an item that is not in the store the list is
    // empty.
    return selection.AddToSelection(adds);
}
