// quillory-cli find DB CATEGORY FRAGMENT: the quick find of the main window.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "app/cli/CliOutput.h"
#include "search/QuickFind.h"

namespace {

int runFind(const cli::Arguments& args)
{
    if (args.positional.size() != 3)
        return cli::usageError(QStringLiteral("usage: find DB CATEGORY FRAGMENT"));
    const int category = cli::parseCategory(args.positional.at(1));
    if (category < 0)
        return cli::usageError(QStringLiteral("unknown category: ") + args.positional.at(1));

    ItemStore& store = cli::keptStore();
    if (const auto failed = cli::loadDatabase(args.positional.at(0), store))
        return *failed;

    // An empty fragment finds nothing: the window's find does not run for it.
    const QStringList found = QuickFind(store, category, args.positional.at(2)).value_or(QStringList());
    // Each name goes out as it is: a stored name is never copied to be appended to.
    cli::Output out;
    if (args.json) {
        out.ascii("[");
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (i > 0)
                out.ascii(",");
            out.jsonString(found.at(i));
        }
        out.ascii("]\n");
    } else {
        for (const QString& name : found) {
            out.text(name);
            out.ascii("\n");
        }
    }
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("find"),
                                     {QStringLiteral("find DB CATEGORY FRAGMENT"), {}, {}, runFind});

} // namespace
