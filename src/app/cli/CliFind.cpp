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

    int status = cli::Success;
    const std::unique_ptr<ItemSource> items = cli::openDatabase(args.positional.at(0), status);
    if (!items)
        return status;

    // An empty fragment finds nothing: the window's find does not run for it.
    const std::vector<qsizetype> found =
        QuickFindIndexes(*items, category, args.positional.at(2)).value_or(std::vector<qsizetype>());
    // Each name goes out as it is converted: the names found are never held.
    cli::Output out;
    QString buffer;
    if (args.json) {
        out.ascii("[");
        for (size_t i = 0; i < found.size(); ++i) {
            if (i > 0)
                out.ascii(",");
            out.jsonString(items->nameView(category, found[i], buffer));
            if (i % 4096 == 4095)
                items->passed(category, found[i - 4095], found[i] + 1);
        }
        out.ascii("]\n");
    } else {
        for (size_t i = 0; i < found.size(); ++i) {
            out.text(items->nameView(category, found[i], buffer));
            out.ascii("\n");
            if (i % 4096 == 4095)
                items->passed(category, found[i - 4095], found[i] + 1);
        }
    }
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("find"),
                                     {QStringLiteral("find DB CATEGORY FRAGMENT"), {}, {}, runFind});

} // namespace
