#pragma once
// Reading the database file a command works on, with the one set of exit statuses:
// 1 no such file, 3 unreadable, 2 not a database (the window's format message).
#include "store/DatabaseFile.h"
#include "store/DatabaseView.h"
#include "store/ItemStore.h"

#include <QString>
#include <optional>

namespace cli {

// The parsed database; nullopt after the message went to standard error, with the
// exit status in `status`.
std::optional<ParsedDatabase> readDatabase(const QString& path, int& status);

// The file mapped for a lookup (a file too big to map is loaded whole), with the same
// messages and statuses as readDatabase; nullptr after the message went to standard error.
// `forLookups`: the command looks up a few items by name, through the file's lookup index
// in the user's cache folder (made by the first such command).
std::unique_ptr<ItemSource> openDatabase(const QString& path, int& status, bool forLookups = false);

// Reads the file into the store; nullopt when loaded, else the exit status.
std::optional<int> loadDatabase(const QString& path, ItemStore& store);

// The store a command works on. It is never freed: the process ends when the command
// returns, and taking a big database apart item by item would only cost time.
ItemStore& keptStore();

} // namespace cli
