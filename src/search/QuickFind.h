#pragma once
// The quick find of the main window: the names of one category that contain a typed
// fragment, wildcards in it keeping their meaning.
#include "store/ItemSource.h"
#include "store/ItemStore.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The pattern the find uses: "*" + the lower-cased fragment + "*".
QString QuickFindPattern(const QString& fragment);

// Every name (lower-cased) that matches the fragment's pattern, as stored, in the
// order of the list.
QStringList QuickFind(const QStringList& names, const QString& fragment);

// The find over a category of the store. nullopt when the fragment is empty: the find
// does nothing then and the found list keeps its entries. A category outside 0..2 gives
// an empty list.
std::optional<QStringList> QuickFind(const ItemStore& store, int category, const QString& fragment);

// The same find over any source, as the indexes of the names found, ascending; the
// names are never held as texts. nullopt for an empty fragment, as above.
std::optional<std::vector<qsizetype>> QuickFindIndexes(const ItemSource& items, int category,
                                                       const QString& fragment);
