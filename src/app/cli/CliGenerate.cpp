// quillory-cli generate DB [--scope Private|Public] [--ptrsafe] [--with-needed] ITEM ...:
// the generated text of a selection made of the given items, added in order as the
// category lists add them (with --with-needed, each with everything it needs).
#include "app/cli/CliGenerate.h"

#include "app/cli/CliDatabase.h"
#include "selection/CodeGeneration.h"
#include "selection/ItemLookup.h"
#include "selection/NeededItems.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace cli {

// Turns CATEGORY:NAME words from the command line into generated declaration text. Parsing yields
// a SelectionRequest; selectionOf opens the database, looks up each requested item and fills a
// Selection, and CreateSelect turns that into text. Both generateSelectionText overloads share
// this path and differ only in where the scope comes from and whether declared names are passed
// along. Failures travel back as an empty result, with the exit status in an out parameter that
// runGenerate returns.
QStringList selectionFlags()
{
    return {QStringLiteral("--ptrsafe"), QStringLiteral("--with-needed")};
}

// Words before firstItem are left to the caller. If no words follow, the request is still
// returned, with an empty item list.
std::optional<SelectionRequest> parseSelectionRequest(const Arguments& args, qsizetype firstItem)
{
    SelectionRequest request;
    request.scope = args.value(QStringLiteral("--scope"), QStringLiteral("Private"));
    if (request.scope != u"Private" && request.scope != u"Public") {
        usageError(QStringLiteral("the scope is Private or Public: ") + request.scope);
        return std::nullopt;
    }
    request.ptrSafe = args.has(QStringLiteral("--ptrsafe"));
    request.withNeeded = args.has(QStringLiteral("--with-needed"));
    for (qsizetype i = firstItem; i < args.positional.size(); ++i) {
        const QString& item = args.positional.at(i);
        // Only the first colon separates, so a name may hold colons itself: for "C:a:b" the
        // category word is "C" and the name "a:b". A word without a colon gets category -1 and
        // ends in the same usage error as an unknown category.
        const qsizetype colon = item.indexOf(u':');
        const int category = colon < 0 ? -1 : parseCategory(item.left(colon));
        if (category < 0) {
            usageError(QStringLiteral("an item is CATEGORY:NAME: ") + item);
            return std::nullopt;
        }
        request.items.append({category, item.mid(colon + 1)});
    }
    return request;
}

namespace {

std::unique_ptr<Selection> selectionOf(const QString& database, const SelectionRequest& request, int& status)
{
    const std::unique_ptr<ItemSource> store = openDatabase(database, status, true);
    if (!store)
        return nullptr;
    auto selection = std::make_unique<Selection>();
    for (const SelectionRequest::Item& wanted : request.items) {
        // One missing item drops the whole selection, so no partial text is generated. Further
        // down, the name from the found item is added, not the one typed.
        const std::optional<StoredItem> item = LookUpItem(*store, wanted.category, wanted.name);
        if (!item) {
            err(QStringLiteral("no such item: ") + wanted.name + u'\n');
            status = NotFound;
            return nullptr;
        }
        if (request.withNeeded)
            AddWithNeeded(*selection, *store, wanted.category, item->name, AddVariant::Main);
        else
            selection->AddToSelection(wanted.category, item->name, item->definition, AddVariant::Main);
    }
    status = Success;
    return selection;
}

} // namespace

std::optional<QString> generateSelectionText(const QString& database, const SelectionRequest& request,
                                             int& status)
{
    const std::unique_ptr<Selection> selection = selectionOf(database, request, status);
    if (!selection)
        return std::nullopt;
    return CreateSelect(*selection, request.scope, request.ptrSafe);
}

std::optional<SelectText> generateSelectionText(const QString& database, const SelectionRequest& request,
                                                const QString& scope, const DeclaredNames& declared,
                                                int& status)
{
    const std::unique_ptr<Selection> selection = selectionOf(database, request, status);
    if (!selection)
        return std::nullopt;
    // The scope parameter takes the place of request.scope, which is not read on this path.
    return CreateSelect(*selection, scope, request.ptrSafe, declared);
}

} // namespace cli

namespace {

// This is the help text; cli::Usage, returned below, is an exit status, so the qualifier matters.
const QString Usage = QStringLiteral(
    "generate DB [--scope Private|Public] [--ptrsafe] [--with-needed] CATEGORY:NAME ... [--json]");

int runGenerate(const cli::Arguments& args)
{
    if (args.positional.isEmpty())
        return cli::usageError(QStringLiteral("usage: ") + Usage);
    // Items start at 1 because positional 0 is the database path.
    const std::optional<cli::SelectionRequest> request = cli::parseSelectionRequest(args, 1);
    if (!request)
        return cli::Usage;
    int status = cli::Success;
    const std::optional<QString> text = cli::generateSelectionText(args.positional.at(0), *request, status);
    if (!text)
        return status;
    // The JSON form ends with a line feed, while plain text goes out exactly as generated.
    if (args.json)
        cli::out(
            QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("text"), *text}}).toJson(QJsonDocument::Compact)) +
            u'\n');
    else
        cli::out(*text);
    return cli::Success;
}

// Must stay below Usage: objects in one source file are initialised in order of definition, and
// this one reads that string. "--scope" is listed apart from the flags because it takes a value.
const cli::Registration
    registration(QStringLiteral("generate"),
                 cli::CommandInfo{Usage, {QStringLiteral("--scope")}, cli::selectionFlags(), runGenerate});

} // namespace
