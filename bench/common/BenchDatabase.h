#pragma once
// The one generated database of the benchmarks: names and definitions of the shapes a
// real declaration database holds, 70% constants, 20% Declares and 10% types, with the
// same items for the same size and seed.
#include "store/ItemStore.h"

#include <QByteArray>

namespace bench {

// `items` items in the store's order, unique names, as loading their file leaves them;
// the database is named "Benchmark database" and belongs to no file.
ItemStore GenerateDatabase(int items, quint32 seed = 20261218);

// The same items as new ones, in the order the generator made them (not sorted), as an
// import delivers them. Names that `apart` holds (ignoring case) are passed over, so that
// every item is new to that store.
NewItems GenerateItems(int items, quint32 seed = 20261218, const ItemStore* apart = nullptr);

// The bytes of the .api file that Save writes for the store (windows-1252).
QByteArray DatabaseBytes(const ItemStore& store);

// Writes those bytes to `path`; false when the file cannot be written.
bool WriteDatabase(const ItemStore& store, const QString& path);

} // namespace bench
