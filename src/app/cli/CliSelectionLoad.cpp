/*
 * Checks that the path exists, reads it and moves the parsed database into the store, which stays
 * untouched on failure.
 */
#include "app/cli/CliSelectionLoad.h"

#include "app/cli/CliCommand.h"
#include "store/DatabaseFile.h"

#include <QFileInfo>

namespace cli {

std::optional<int> loadDatabaseForSelection(const QString& path, ItemStore& store)
{
    if (!QFileInfo::exists(path)) {
        err(QStringLiteral("no such file: ") + path + u'\n');
        return NotFound;
    }
    LoadResult loaded = ReadDatabaseFile(path);
    // Tested before the missing database, since it decides between status 3 and 2.
    if (loaded.readFailed) {
        err(loaded.errorMessage + u'\n');
        return FileError;
    }
    if (!loaded.database) {
        err(loaded.errorMessage + u'\n');
        return Usage;
    }
    ApplyParsedDatabase(store, std::move(*loaded.database), path);
    return std::nullopt;
}

} // namespace cli
