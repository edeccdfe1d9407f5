// quillory-cli show DB CATEGORY [NAME]: an item's declaration text and its shared items,
// as showing it in its category list builds them.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "selection/ItemLookup.h"
#include "selection/SharedItems.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Usage = QStringLiteral("show DB CATEGORY [NAME] [--json]");

struct Shown {
    QString name;
    QString text;
    QList<ItemEntry> shared;
};

Shown show(int category, const QString& name, const QString& definition)
{
    ItemList shared;
    Shown shown;
    shown.name = name;
    shown.text = ShowItem(category, name, definition, shared);
    shown.shared = shared.entries();
    return shown;
}

QJsonObject toJson(const Shown& shown)
{
    QJsonArray shared;
    for (const ItemEntry& e : shown.shared)
        shared.append(QJsonArray{e.icon, e.text});
    return QJsonObject{{QStringLiteral("name"), shown.name},
                       {QStringLiteral("text"), shown.text},
                       {QStringLiteral("shared"), shared}};
}

QString toPlain(const Shown& shown)
{
    QString text = shown.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text += u'\n';
    for (const ItemEntry& e : shown.shared)
        text += QStringLiteral("  shared ") + QString::number(e.icon) + u' ' + e.text + u'\n';
    return text;
}

QString jsonLine(const QJsonDocument& document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact)) + u'\n';
}

int runShow(const cli::Arguments& args)
{
    if (args.positional.size() != 2 && args.positional.size() != 3)
        return cli::usageError(QStringLiteral("usage: ") + Usage);
    const int category = cli::parseCategory(args.positional.at(1));
    if (category < 0)
        return cli::usageError(QStringLiteral("unknown category: ") + args.positional.at(1));
    ItemStore store;
    if (const std::optional<int> failed = cli::loadDatabase(args.positional.at(0), store))
        return *failed;

    if (args.positional.size() == 3) {
        const std::optional<StoredItem> item = LookUpItem(store, category, args.positional.at(2));
        if (!item) {
            cli::err(QStringLiteral("no such item: ") + args.positional.at(2) + u'\n');
            return cli::NotFound;
        }
        const Shown shown = show(category, item->name, item->definition);
        cli::out(args.json ? jsonLine(QJsonDocument(toJson(shown))) : toPlain(shown));
        return cli::Success;
    }

    QJsonArray all;
    QString plain;
    for (int i = 0; i < store.count(category); ++i) {
        const Shown shown =
            show(category, store.Names[size_t(category)].at(i), store.definition(category, i));
        if (args.json)
            all.append(toJson(shown));
        else
            plain += toPlain(shown);
    }
    cli::out(args.json ? jsonLine(QJsonDocument(all)) : plain);
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("show"), cli::CommandInfo{Usage, {}, {}, runShow});

} // namespace
