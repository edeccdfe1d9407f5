#include "app/cli/CliDatabase.h"

#include "app/cli/CliCommand.h"

#include <QFileInfo>

namespace cli {

std::optional<ParsedDatabase> readDatabase(const QString& path, int& status)
{
    if (!QFileInfo::exists(path)) {
        err(QStringLiteral("no such file: ") + path + u'\n');
        status = NotFound;
        return std::nullopt;
    }
    LoadResult loaded = ReadDatabaseFile(path);
    if (!loaded.database) {
        // A file error names the file; a format refusal is the window's message alone.
        err(loaded.readFailed ? loaded.errorMessage + u' ' + path + u'\n' : loaded.errorMessage + u'\n');
        status = loaded.readFailed ? FileError : Usage;
        return std::nullopt;
    }
    status = Success;
    return std::move(loaded.database);
}

std::optional<int> loadDatabase(const QString& path, ItemStore& store)
{
    int status = Success;
    std::optional<ParsedDatabase> database = readDatabase(path, status);
    if (!database)
        return status;
    ApplyParsedDatabase(store, std::move(*database), path);
    return std::nullopt;
}

ItemStore& keptStore()
{
    static ItemStore* const store = new ItemStore;
    return *store;
}

} // namespace cli
