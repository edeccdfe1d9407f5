#pragma once
// Finding a named item of the open database for the lists that hold names only (the
// shared items, the search results, the command line). A name whose item is gone (it
// was deleted, or another database was loaded) finds nothing, and nothing is read
// outside the store.
#include "selection/ItemList.h"
#include "selection/Selection.h"
#include "store/ItemSource.h"
#include "store/ItemStore.h"

#include <optional>

struct StoredItem {
    int category = -1;
    int index = -1;
    QString name; // as stored
    QString definition;
};

// Looks the name up with FindItemIndex; among names equal ignoring case, the one with
// exactly this spelling is taken when there is one.
// `inOrder`: the caller knows the category's names to be in order (NamesInOrder), and
// the same item is found in log n comparisons.
std::optional<StoredItem> LookUpItem(const ItemSource& items, int category, const QString& name,
                                     bool inOrder = false);
// The index LookUpItem takes, or -1.
int LookUpItemIndex(const ItemSource& items, int category, const QString& name, bool inOrder = false);
std::optional<StoredItem> LookUpItem(const ItemStore& store, int category, const QString& name);

// The text of a stored item, after its shared items were resolved into `shared`;
// nullopt and `shared` untouched when the item is not in the store.
std::optional<QString> ShowStoredItem(const ItemStore& store, int category, const QString& name,
                                      ItemList& shared);

// Adds the stored item under `name` with its stored definition; false when the item is
// not in the store or already selected.
bool AddStoredItem(Selection& selection, const ItemStore& store, int category, const QString& name,
                   AddVariant variant);

// Clicking a shared-items entry: its item's text and the record that a following add
// takes. The shared list itself is not rebuilt.
struct SharedItemShown {
    enum Status { Shown, NotInDatabase, UnsupportedIcon } status = UnsupportedIcon;
    QString text;   // when Shown
    QString record; // when Shown: digit, code 0, the entry's text, code 0, definition
};
SharedItemShown ShowSharedEntry(const ItemStore& store, const ItemEntry& entry);

// The messages the window shows for the two failures.
QString SharedItemMissingMessage(const QString& entryText);
QString UnsupportedIconMessage();
