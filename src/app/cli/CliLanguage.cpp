// quillory-cli parse, import and export: the declaration language's commands.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "app/cli/CliOutput.h"

#include "language/DeclarationText.h"
#include "language/ExportDatabase.h"
#include "language/ImportDeclarations.h"
#include "language/SourceParser.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseName.h"
#include "store/FileText.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace cli {

namespace {

// Indexed by category number, so the order must match the store's categories. It is also
// alphabetical, which the JSON written by hand in runParse relies on.
const std::array<QString, CategoryCount> CategoryKeys{QStringLiteral("constants"), QStringLiteral("declares"),
                                                      QStringLiteral("types")};

void printJson(const QJsonObject& object)
{
    out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n');
}

// Reads a source file as the window's reader does; on failure the exit status.
std::optional<QString> readSource(const QString& path, int& status)
{
    if (!QFileInfo::exists(path)) {
        err(QStringLiteral("no such file: ") + path + u'\n');
        status = NotFound;
        return std::nullopt;
    }
    const SourceFileText file = ReadSourceFile(path);
    if (!file.text) {
        err(file.errorMessage + u' ' + path + u'\n');
        status = FileError;
    }
    // On success status is left alone, so callers set it to Success beforehand. On failure text is
    // empty and the same return serves both cases.
    return file.text;
}

int runParse(const Arguments& args)
{
    if (args.positional.size() != 1)
        return usageError(QStringLiteral("usage: parse FILE"));
    int status = Success;
    const std::optional<QString> text = readSource(args.positional.at(0), status);
    if (!text)
        return status;
    const NewItems items = ParseSourceText(*text);

    if (args.json) {
        // As QJsonDocument writes the object: compact, the keys in their sorted order.
        Output json;
        for (int category = 0; category < CategoryCount; ++category) {
            const QStringList& names = items.Names[size_t(category)];
            const QStringList& definitions = items.Definitions[size_t(category)];
            // Each round after the first closes the previous category's list before opening its
            // own, and the last list is closed after the loop. A source without declarations gives
            // {"constants":[],"declares":[],"types":[]}.
            json.ascii(category ? "],\"" : "{\"");
            json.text(CategoryKeys[size_t(category)]);
            json.ascii("\":[");
            for (qsizetype i = 0; i < names.size(); ++i) {
                json.ascii(i ? ",[" : "[");
                json.jsonString(names.at(i));
                json.ascii(",");
                json.jsonString(definitions.at(i));
                json.ascii("]");
            }
        }
        json.ascii("]}\n");
        return Success;
    }
    // For each category a line with its count, such as "types: 2", followed by its declarations.
    // The report is collected whole and written once.
    QString report;
    for (int category = 0; category < CategoryCount; ++category) {
        const QStringList& names = items.Names[size_t(category)];
        report +=
            CategoryKeys[size_t(category)] + QStringLiteral(": ") + QString::number(names.size()) + u'\n';
        for (qsizetype i = 0; i < names.size(); ++i)
            report +=
                DeclarationText(category, names.at(i), items.Definitions[size_t(category)].at(i)) + u'\n';
    }
    out(report);
    return Success;
}

// Each count sits at its category's number, because printCounts reads the array both by named
// category and by loop index.
std::array<qsizetype, CategoryCount> countsOf(const ItemSource& items)
{
    return {items.count(Constants), items.count(Declares), items.count(Types)};
}

void printCounts(const Arguments& args, const QString& databasePath,
                 const std::array<qsizetype, CategoryCount>& count)
{
    if (args.json) {
        QJsonObject counts;
        for (int category = 0; category < CategoryCount; ++category)
            counts.insert(CategoryKeys[size_t(category)], qint64(count[size_t(category)]));
        printJson(counts);
    } else {
        // One arg with every value: a path holding "%1" stays a path.
        out(QStringLiteral("%1: %2 constants, %3 declares, %4 types\n")
                .arg(databasePath, QString::number(count[Constants]), QString::number(count[Declares]),
                     QString::number(count[Types])));
    }
}

// Takes one of three routes. If the database exists and old items are kept, the file is either
// copied unchanged or merged straight from its mapping. Otherwise, with --replace, a new database
// or a file too large to map, everything goes through the kept store and is written from there.
// Each route ends by printing the counts.
int runImport(const Arguments& args)
{
    if (args.positional.size() != 2)
        return usageError(QStringLiteral("usage: import DB FILE [--replace] [--name NAME]"));
    const QString databasePath = args.positional.at(0);
    const QString sourcePath = args.positional.at(1);

    const bool keepOld = !args.has(QStringLiteral("--replace"));
    // Asked once, before anything is written, so the later branches agree on whether the database
    // is new.
    const bool present = QFileInfo::exists(databasePath);
    std::optional<NewItems> items;
    if (present && keepOld) {
        // The file is looked at before it is loaded: when the source declares nothing and
        // a load and save would give the same bytes, the import is a copy of the file.
        int status = Success;
        // The database is opened before the source is read, so if both are bad the database's
        // error is the one reported.
        std::unique_ptr<ItemSource> view = openDatabase(databasePath, status);
        if (!view)
            return status;
        const std::optional<QString> text = readSource(sourcePath, status);
        if (!text)
            return status;
        items = text->isEmpty() ? NewItems() : ParseSourceText(*text);
        // Null when openDatabase had to load the file whole. Neither shortcut applies then, and
        // control falls through to the store below.
        const auto* file = dynamic_cast<const DatabaseView*>(view.get());
        if (items->totalCount() == 0 && file && file->savesAsItIs()) {
            FileTextWriter writer(databasePath);
            const std::string_view bytes = file->bytes();
            constexpr size_t Chunk = size_t(1) << 22;
            // Copies in pieces of 4 MiB and tells the view which range is done with after each. A
            // file of 10,000,000 bytes takes three steps, at 0, 4194304 and 8388608, the last with
            // 1,611,392 bytes; substr and std::min both stop at the end of the file.
            for (size_t at = 0; at < bytes.size(); at += Chunk) {
                writer.writeBytes(bytes.substr(at, Chunk));
                file->passedBytes(qsizetype(at), qsizetype(std::min(bytes.size(), at + Chunk)));
            }
            if (!writer.commit())
                return writeFailure(WriteErrorMessage + u' ' + databasePath, databasePath);
            // The counts come from the view even after the commit, so it has to outlive the
            // writer's work.
            printCounts(args, databasePath, countsOf(*view));
            return Success;
        }
        if (file) {
            // Only the names are loaded; each present definition goes from the file to
            // the new file as it is written.
            std::array<qsizetype, CategoryCount> counts{};
            // The mapping is the source of this write, so view must stay open until it returns.
            // The counts to print are filled in by the call.
            if (!WriteMergedDatabaseFile(databasePath, *file, *items, counts))
                return writeFailure(WriteErrorMessage + u' ' + databasePath, databasePath);
            printCounts(args, databasePath, counts);
            return Success;
        }
    }

    // The view from the block above is already closed here, so a database loaded whole there is
    // not held in memory a second time.
    ItemStore& store = keptStore();
    if (present) {
        if (const std::optional<int> failed = loadDatabase(databasePath, store))
            return *failed;
    } else {
        // A new database exists only in the store until the write at the end, so an unreadable
        // source leaves no file behind. Without --name, "api.v2.db" proposes "api.v2", since only
        // the last suffix is dropped. For an existing database --name has no effect.
        store.CurrentDatabaseFile = databasePath;
        // The name as New and Rename take it: the file's separators never reach it.
        SetCurrentDatabaseName(store,
                               DatabaseNameFromInput(args.value(QStringLiteral("--name"),
                                                                QFileInfo(databasePath).completeBaseName())));
    }
    // Already filled when the block above parsed the source and fell through; the source is then
    // not read a second time.
    if (!items) {
        int status = Success;
        const std::optional<QString> text = readSource(sourcePath, status);
        if (!text)
            return status;
        items = text->isEmpty() ? NewItems() : ParseSourceText(*text);
    }
    // keepOld is false only with --replace, and this call is where that choice takes effect for an
    // existing database.
    ImportNewItems(store, *items, keepOld);

    if (!WriteDatabaseFile(databasePath, store))
        return writeFailure(WriteErrorMessage + u' ' + databasePath, databasePath);
    printCounts(args, databasePath, countsOf(StoreItems(store)));
    return Success;
}

int runExport(const Arguments& args)
{
    if (args.positional.size() != 2)
        return usageError(QStringLiteral("usage: export DB OUT [--ptrsafe]"));
    const QString databasePath = args.positional.at(0);
    int status = Success;
    const std::unique_ptr<ItemSource> items = openDatabase(databasePath, status);
    if (!items)
        return status;
    // A failed export is reported against the output path, not the database, and exits with
    // FileError.
    if (!ExportDatabase(*items, args.positional.at(1), args.has(QStringLiteral("--ptrsafe"))))
        return writeFailure(WriteErrorMessage + u' ' + args.positional.at(1), args.positional.at(1));
    return Success;
}

const Registration parseCommand(QStringLiteral("parse"), {QStringLiteral("parse FILE"), {}, {}, runParse});
// --name is listed as taking a value and --replace as a plain flag. The value therefore does not
// count among the positional words, of which runImport demands exactly two.
const Registration importCommand(QStringLiteral("import"),
                                 {QStringLiteral("import DB FILE [--replace] [--name NAME]"),
                                  {QStringLiteral("--name")},
                                  {QStringLiteral("--replace")},
                                  runImport});
const Registration exportCommand(QStringLiteral("export"), {QStringLiteral("export DB OUT [--ptrsafe]"),
                                                            {},
                                                            {QStringLiteral("--ptrsafe")},
                                                            runExport});

} // namespace

} // namespace cli
