// quillory-cli show DB CATEGORY [NAME]: an item's declaration text and its shared items,
// as showing it in its category list builds them.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "app/cli/CliOutput.h"
#include "selection/ItemLookup.h"
#include "selection/SharedItems.h"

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

// The object as QJsonDocument writes it: compact, the keys in their sorted order.
void printJson(cli::Output& out, const Shown& shown)
{
    out.ascii("{\"name\":");
    out.jsonString(shown.name);
    out.ascii(",\"shared\":");
    out.iconNamePairs(shown.shared, [](const auto& entry) { return entry.text; });
    out.ascii(",\"text\":");
    out.jsonString(shown.text);
    out.ascii("}");
}

// The text with LF line ends, then one line per shared item.
void printPlain(cli::Output& out, const Shown& shown)
{
    const QStringView text(shown.text);
    qsizetype run = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n') {
            out.text(text.sliced(run, i - run));
            run = i + 1;
        }
    }
    out.text(text.sliced(run));
    out.ascii("\n");
    for (const ItemEntry& e : shown.shared) {
        out.ascii("  shared ");
        out.number(e.icon);
        out.ascii(" ");
        out.text(e.text);
        out.ascii("\n");
    }
}

int runShow(const cli::Arguments& args)
{
    if (args.positional.size() != 2 && args.positional.size() != 3)
        return cli::usageError(QStringLiteral("usage: ") + Usage);
    const int category = cli::parseCategory(args.positional.at(1));
    if (category < 0)
        return cli::usageError(QStringLiteral("unknown category: ") + args.positional.at(1));
    int status = cli::Success;
    const std::unique_ptr<ItemSource> items =
        cli::openDatabase(args.positional.at(0), status, args.positional.size() == 3);
    if (!items)
        return status;

    if (args.positional.size() == 3) {
        const std::optional<StoredItem> item = LookUpItem(*items, category, args.positional.at(2));
        if (!item) {
            cli::err(QStringLiteral("no such item: ") + args.positional.at(2) + u'\n');
            return cli::NotFound;
        }
        const Shown shown = show(category, item->name, item->definition);
        cli::Output out;
        if (args.json) {
            printJson(out, shown);
            out.ascii("\n");
        } else {
            printPlain(out, shown);
        }
        return cli::Success;
    }

    // Each item goes out as soon as it is shown, so that a category of any size costs
    // the memory of one item.
    cli::Output out;
    if (args.json)
        out.ascii("[");
    const qsizetype count = items->count(category);
    for (qsizetype i = 0; i < count; ++i) {
        const Shown shown = show(category, items->name(category, i), items->definition(category, i));
        if (i % 4096 == 4095)
            items->passed(category, i - 4095, i + 1);
        if (args.json) {
            if (i > 0)
                out.ascii(",");
            printJson(out, shown);
        } else {
            printPlain(out, shown);
        }
    }
    if (args.json)
        out.ascii("]\n");
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("show"), cli::CommandInfo{Usage, {}, {}, runShow});

} // namespace
