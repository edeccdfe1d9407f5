#pragma once
// The hive file on disk. Reads need no lock, since every write replaces the whole file
// at once; a change reads, changes and writes the file while holding a lock file beside
// it, so that writers in other processes lose no value.
#include "settings/RegistryHive.h"

#include <functional>

namespace HiveFile {

// The hive in the file; a missing or unreadable file gives an empty hive, and a file of
// which nothing can be read as a hive is set aside first.
RegistryHive load(const QString& path);

// Runs `change` on the current hive under the lock and writes the result when it
// returns true. False when the lock could not be had or the file not be written.
bool update(const QString& path, const std::function<bool(RegistryHive&)>& change);

// The name a broken hive is moved to: "<hive>.broken-<UTC time>".
QString setAsideName(const QString& path);

} // namespace HiveFile
