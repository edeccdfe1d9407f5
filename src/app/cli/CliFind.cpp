// quillory-cli find DB CATEGORY FRAGMENT: the quick find of the main window.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "search/QuickFind.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

int runFind(const cli::Arguments& args)
{
    if (args.positional.size() != 3)
        return cli::usageError(QStringLiteral("usage: find DB CATEGORY FRAGMENT"));
    const int category = cli::parseCategory(args.positional.at(1));
    if (category < 0)
        return cli::usageError(QStringLiteral("unknown category: ") + args.positional.at(1));

    ItemStore store;
    if (const auto failed = cli::loadDatabase(args.positional.at(0), store))
        return *failed;

    // An empty fragment finds nothing: the window's find does not run for it.
    const QStringList found = QuickFind(store, category, args.positional.at(2)).value_or(QStringList());
    if (args.json) {
        cli::out(QString::fromUtf8(
                     QJsonDocument(QJsonArray::fromStringList(found)).toJson(QJsonDocument::Compact)) +
                 u'\n');
    } else {
        for (const QString& name : found)
            cli::out(name + u'\n');
    }
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("find"),
                                     {QStringLiteral("find DB CATEGORY FRAGMENT"), {}, {}, runFind});

} // namespace
