#pragma once
// Loading the database that the find and search commands work on.
#include "store/ItemStore.h"

#include <QString>
#include <optional>

namespace cli {

// Reads the database file into the store. On failure the message goes to standard
// error and the result is the exit status: 1 no such file, 3 unreadable or not a
// database.
std::optional<int> loadSearchDatabase(const QString& path, ItemStore& store);

} // namespace cli
