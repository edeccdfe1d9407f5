// quillory-cli generate DB [--scope Private|Public] [--ptrsafe] [--with-needed] ITEM ...:
// the generated text of a selection made of the given items, added in order as the
// category lists add them (with --with-needed, each with everything it needs).
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "selection/CodeGeneration.h"
#include "selection/ItemLookup.h"
#include "selection/NeededItems.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Usage = QStringLiteral(
    "generate DB [--scope Private|Public] [--ptrsafe] [--with-needed] CATEGORY:NAME ... [--json]");

int runGenerate(const cli::Arguments& args)
{
    if (args.positional.isEmpty())
        return cli::usageError(QStringLiteral("usage: ") + Usage);
    const QString scope = args.value(QStringLiteral("--scope"), QStringLiteral("Private"));
    if (scope != u"Private" && scope != u"Public")
        return cli::usageError(QStringLiteral("the scope is Private or Public: ") + scope);

    struct Wanted {
        int category;
        QString name;
    };
    QList<Wanted> wanted;
    for (qsizetype i = 1; i < args.positional.size(); ++i) {
        const QString& item = args.positional.at(i);
        const qsizetype colon = item.indexOf(u':');
        const int category = colon < 0 ? -1 : cli::parseCategory(item.left(colon));
        if (category < 0)
            return cli::usageError(QStringLiteral("an item is CATEGORY:NAME: ") + item);
        wanted.append({category, item.mid(colon + 1)});
    }

    ItemStore store;
    if (const std::optional<int> failed = cli::loadDatabase(args.positional.at(0), store))
        return *failed;
    Selection selection;
    for (const Wanted& w : wanted) {
        const std::optional<StoredItem> item = LookUpItem(store, w.category, w.name);
        if (!item) {
            cli::err(QStringLiteral("no such item: ") + w.name + u'\n');
            return cli::NotFound;
        }
        if (args.has(QStringLiteral("--with-needed")))
            AddWithNeeded(selection, store, w.category, item->name, AddVariant::Main);
        else
            selection.AddToSelection(w.category, item->name, item->definition, AddVariant::Main);
    }
    const QString text = CreateSelect(selection, scope, args.has(QStringLiteral("--ptrsafe")));
    if (args.json)
        cli::out(
            QString::fromUtf8(
                QJsonDocument(QJsonObject{{QStringLiteral("text"), text}}).toJson(QJsonDocument::Compact)) +
            u'\n');
    else
        cli::out(text);
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("generate"),
                                     cli::CommandInfo{
                                         Usage,
                                         {QStringLiteral("--scope")},
                                         {QStringLiteral("--ptrsafe"), QStringLiteral("--with-needed")},
                                         runGenerate});

} // namespace
