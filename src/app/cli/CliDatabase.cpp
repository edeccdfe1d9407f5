/*
 * Turns a database path into something a command can work on, or into a message on standard error
 * plus an exit status. Lookups go through a mapped view, and a file too large for that falls back
 * to the full parse, wrapped so that callers see the same ItemSource either way. Loading into a
 * store uses that same parse, so both routes report failures alike.
 */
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
    // Moved explicitly because a member of a local is not moved implicitly: a plain return would
    // copy the whole parsed database.
    return std::move(loaded.database);
}

namespace {

// A database read whole into a store of its own.
class LoadedItems final : public ItemSource {
public:
    explicit LoadedItems(ParsedDatabase&& parsed)
    {
        ApplyParsedDatabase(store_, std::move(parsed), QString());
    }

    QString databaseName() const override { return items_.databaseName(); }
    qsizetype count(int category) const override { return items_.count(category); }
    QString name(int category, qsizetype index) const override { return items_.name(category, index); }
    QString definition(int category, qsizetype index) const override
    {
        return items_.definition(category, index);
    }
    QStringView nameView(int category, qsizetype index, QString& buffer) const override
    {
        return items_.nameView(category, index, buffer);
    }
    QStringView definitionView(int category, qsizetype index, QString& buffer) const override
    {
        return items_.definitionView(category, index, buffer);
    }

private:
    ItemStore store_;
    // Declared after store_, which it refers to, so the store is built first and destroyed last.
    StoreItems items_{store_};
};

} // namespace

std::unique_ptr<ItemSource> openDatabase(const QString& path, int& status, bool forLookups)
{
    if (!QFileInfo::exists(path)) {
        err(QStringLiteral("no such file: ") + path + u'\n');
        status = NotFound;
        return nullptr;
    }
    // Kept in a named local because open receives a pointer into it, or null when no lookup is
    // planned.
    const std::optional<LookupIndexOptions> lookups =
        forLookups ? std::optional(LookupIndexOptions::standard()) : std::nullopt;
    DatabaseView::Opened opened = DatabaseView::open(path, lookups ? &*lookups : nullptr);
    // Tested before the missing view, so size alone leads to a full read, not an error exit;
    // readDatabase then sets the status.
    if (opened.tooLarge) {
        std::optional<ParsedDatabase> database = readDatabase(path, status);
        if (!database)
            return nullptr;
        return std::make_unique<LoadedItems>(std::move(*database));
    }
    if (!opened.view) {
        err(opened.readFailed ? opened.errorMessage + u' ' + path + u'\n' : opened.errorMessage + u'\n');
        status = opened.readFailed ? FileError : Usage;
        return nullptr;
    }
    status = Success;
    return std::move(opened.view);
}

// A value means failure: a missing file gives 1 and leaves the store untouched.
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
    // A static pointer has no destructor to run at exit, and every call gets the same store.
    static ItemStore* const store = new ItemStore;
    return *store;
}

} // namespace cli
