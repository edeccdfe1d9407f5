#pragma once
// The export of a whole database as one Basic module.
#include "store/ItemSource.h"
#include "store/ItemStore.h"

#include <QString>

// Every item's declaration text, constants then declares then types in store order,
// joined by CR LF with no break after the last; "" for a database without items. With
// `ptrSafe` the Declares read "Declare PtrSafe ...".
QString ExportDatabaseText(const ItemStore& store, bool ptrSafe = false);

// Writes that text to the file, replacing it whole; false when it could not be written
// (the window then shows WriteErrorMessage). An empty database writes an empty file.
bool ExportDatabase(const ItemStore& store, const QString& path, bool ptrSafe = false);

// The same file from any source of items, which are converted a batch at a time.
bool ExportDatabase(const ItemSource& items, const QString& path, bool ptrSafe = false);
