/*
 * Checks the path, reads the file and moves the parsed database into the store, which stays
 * untouched when either earlier step fails.
 */
#include "app/cli/CliSearchLoad.h"

#include "app/cli/CliCommand.h"
#include "store/DatabaseFile.h"

#include <QFileInfo>

namespace cli {

std::optional<int> loadSearchDatabase(const QString& path, ItemStore& store)
{
    // A directory fails this test too.
    if (!QFileInfo(path).isFile()) {
        err(QStringLiteral("no such file: ") + path + u'\n');
        return NotFound;
    }
    LoadResult loaded = ReadDatabaseFile(path);
    if (!loaded.database) {
        err(loaded.errorMessage + u'\n');
        return FileError;
    }
    ApplyParsedDatabase(store, std::move(*loaded.database), path);
    return std::nullopt;
}

} // namespace cli
