#pragma once
// The shared items of an item: the further constants and types that its declaration
// names, found textually one level deep and listed as written.
#include "selection/ItemList.h"

#include <QString>

// Rebuilds `shared` with the names (icon 1) that a constant's value refers to.
void CreateShared_Const(const QString& value, ItemList& shared);
// Rebuilds `shared` with the type names (icon 3) after "As" in a Declare's definition.
void CreateShared_Declare(const QString& definition, ItemList& shared);
// Rebuilds `shared` with the constants (icon 1) and types (icon 3) that a Type's members
// use as fixed string lengths, array bounds and member types.
void CreateShared_Type(const QString& definition, ItemList& shared);

// Basic's own type names, which are never items: the keywords, and those the keyword
// list of the colouring lacks (Single, Date, Object, Decimal, LongLong, LongPtr).
bool IsBuiltInTypeName(const QString& word);

// True when the text's first character is "&", "-" or a decimal digit.
bool IsNumber(const QString& text);

// What showing an item does besides drawing it: the matching CreateShared_ call with the
// part of the stored definition it takes (a constant's value, the whole definition
// otherwise). A category outside 0..2 only empties the list.
void ResolveSharedItems(int category, const QString& definition, ItemList& shared);
// The entries ResolveSharedItems puts in the list, without a list to hold them.
QList<ItemEntry> SharedEntries(int category, const QString& definition);

// The item's declaration text, after its shared items were resolved into `shared`.
QString ShowItem(int category, const QString& name, const QString& definition, ItemList& shared);
