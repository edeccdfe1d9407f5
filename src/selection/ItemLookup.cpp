/*
 * Turns a category and a name into the stored item, then shows it, adds it to the selection or
 * says why it can't. Each lookup goes through LookUpItemIndex, which settles the index; LookUpItem
 * then reads the name and definition at that index, and its callers hand them on to ShowItem,
 * AddToSelection or MakeSelectionRecord. Nothing is kept between calls.
 */
#include "selection/ItemLookup.h"

#include "language/DeclarationText.h"
#include "platform/TextCase.h"
#include "selection/SharedItems.h"

int LookUpItemIndex(const ItemSource& items, int category, const QString& name, bool inOrder)
{
    if (category < 0 || category >= CategoryCount)
        return -1;
    int index = inOrder ? FindItemIndexInOrder(name, items, category) : FindItemIndex(name, items, category);
    // The index is held against the category's count before a name is read at it, so -1 and an
    // index past the end both stop here.
    const qsizetype count = items.count(category);
    if (index < 0 || index >= count)
        return -1;
    QString buffer;
    // The search may land on a spelling that differs in case. With abc, Abc, ABC at 4, 5, 6 and a
    // hit at 4, looking for ABC walks forward to 6; when no spelling matches exactly, the hit
    // itself is kept.
    if (items.probeName(category, index, buffer) != name) {
        // Names equal ignoring case stand next to each other.
        for (int i = index - 1; i >= 0 && TextCase::equal(items.probeName(category, i, buffer), name); --i) {
            if (items.probeName(category, i, buffer) == name)
                index = i;
        }
        for (int i = index + 1; i < count && TextCase::equal(items.probeName(category, i, buffer), name);
             ++i) {
            if (items.probeName(category, i, buffer) == name) {
                index = i;
                break;
            }
        }
    }
    return index;
}

std::optional<StoredItem> LookUpItem(const ItemSource& items, int category, const QString& name, bool inOrder)
{
    const int index = LookUpItemIndex(items, category, name, inOrder);
    if (index < 0)
        return std::nullopt;
    return StoredItem{category, index, items.name(category, index), items.definition(category, index)};
}

std::optional<StoredItem> LookUpItem(const ItemStore& store, int category, const QString& name)
{
    return LookUpItem(StoreItems(store), category, name);
}

std::optional<QString> ShowStoredItem(const ItemStore& store, int category, const QString& name,
                                      ItemList& shared)
{
    const std::optional<StoredItem> item = LookUpItem(store, category, name);
    if (!item)
        return std::nullopt;
    return ShowItem(category, item->name, item->definition, shared);
}

bool AddStoredItem(Selection& selection, const ItemStore& store, int category, const QString& name,
                   AddVariant variant)
{
    const std::optional<StoredItem> item = LookUpItem(store, category, name);
    if (!item)
        return false;
    // The entry takes the spelling asked for, which can differ in case from the stored name.
    return selection.AddToSelection(category, name, item->definition, variant);
}

SharedItemShown ShowSharedEntry(const ItemStore& store, const ItemEntry& entry)
{
    SharedItemShown shown;
    // Icon 2 leaves with the status the struct starts with, UnsupportedIcon; icons 1 and 3 become
    // categories 0 and 2.
    if (entry.icon != 1 && entry.icon != 3)
        return shown;
    const int category = entry.icon - 1;
    const std::optional<StoredItem> item = LookUpItem(store, category, entry.text);
    if (!item) {
        shown.status = SharedItemShown::NotInDatabase;
        return shown;
    }
    shown.status = SharedItemShown::Shown;
    shown.text = DeclarationText(category, entry.text, item->definition);
    shown.record = MakeSelectionRecord(category, entry.text, item->definition);
    return shown;
}

QString SharedItemMissingMessage(const QString& entryText)
{
    return QStringLiteral("Položka '") + entryText + QStringLiteral("' nie je v databáze.");
}

QString UnsupportedIconMessage()
{
    return QStringLiteral("Fatal error.\r\nRozhranie nepodporuje túto funkciu.");
}
