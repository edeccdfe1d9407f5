#pragma once
// Loading the database that the show and generate commands read.
#include "store/ItemStore.h"

#include <QString>
#include <optional>

namespace cli {

// Reads the database file into the store. On failure the message goes to standard
// error and the result is the exit status: 1 no such file, 3 unreadable, 2 not a
// database (the window's format message).
std::optional<int> loadDatabaseForSelection(const QString& path, ItemStore& store);

} // namespace cli
