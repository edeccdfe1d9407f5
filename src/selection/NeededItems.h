#pragma once
// Adding an item with everything it needs: the items its declaration names, the items
// those name in turn, and so on, as far as the database holds them.
#include "selection/ItemLookup.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QList>

// The names an item needs as (category, name) pairs: what showing it lists as its shared
// items, and for a type also the member types after bounds written with "To", which the
// shared items leave out.
struct NeededName {
    int category = -1;
    QString name;
};
QList<NeededName> NeededNames(int category, const QString& definition);

// The item itself first, then every item it needs transitively, breadth first, each
// once (names compared ignoring case); names the database lacks are passed over and a
// cycle ends where it meets an item already taken. Empty when the item is not stored.
QList<StoredItem> NeededItemsClosure(const ItemSource& items, int category, const QString& name);
QList<StoredItem> NeededItemsClosure(const ItemStore& store, int category, const QString& name);

// Adds the item in `variant` and then its needed items in the shared-items variant, so
// that the item's own entry stays the selected one; the number of entries added.
int AddWithNeeded(Selection& selection, const ItemSource& items, int category, const QString& name,
                  AddVariant variant);
int AddWithNeeded(Selection& selection, const ItemStore& store, int category, const QString& name,
                  AddVariant variant);
