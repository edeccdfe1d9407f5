// quillory-cli dump DB: loads a database as the window would and prints it.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "app/cli/CliOutput.h"
#include "store/DatabaseFile.h"

namespace {

using cli::Output;

constexpr std::string_view CategoryWords[CategoryCount] = {"constants", "declares", "types"};

// Field characters and other controls as \xNN, so a definition stays on one line.
void readable(Output& out, QStringView text)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'\\')
            continue;
        out.text(text.sliced(run, i - run));
        if (c == u'\\') {
            out.ascii("\\\\");
        } else {
            const char escape[] = {'\\', 'x', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 0xF]};
            out.ascii(std::string_view(escape, 4));
        }
        run = i + 1;
    }
    out.text(text.sliced(run));
}

// In the documented order: name first, then the categories in store order. The strings
// are written as QString::toUtf8 wrote the whole document.
// Calls item(category, index, name, definition) for every item in store order; the
// file's pages are let go behind it.
template <typename Item> void forEachItem(const ItemSource& items, Item item)
{
    constexpr qsizetype Stretch = 4096;
    QString name;
    QString definition;
    for (int k = 0; k < CategoryCount; ++k) {
        const qsizetype count = items.count(k);
        for (qsizetype i = 0; i < count; ++i) {
            item(k, i, items.nameView(k, i, name), items.definitionView(k, i, definition));
            if (i % Stretch == Stretch - 1)
                items.passed(k, i + 1 - Stretch, i + 1);
        }
    }
}

// The categories' heads and tails around item(out, k, i) for each item.
template <typename Item> void printJsonItems(Output& out, const ItemSource& items, Item item)
{
    int open = -1;
    for (int k = 0; k < CategoryCount; ++k) {
        const qsizetype count = items.count(k);
        for (qsizetype i = 0; i < count; ++i) {
            for (; open < k; ++open) {
                if (open >= 0)
                    out.ascii("]");
                out.ascii(", \"");
                out.ascii(CategoryWords[open + 1]);
                out.ascii("\": [");
            }
            out.ascii(i ? ", [" : "[");
            item(k, i);
            out.ascii("]");
            if (i % 4096 == 4095)
                items.passed(k, i - 4095, i + 1);
        }
    }
    for (; open < CategoryCount - 1; ++open) {
        if (open >= 0)
            out.ascii("]");
        out.ascii(", \"");
        out.ascii(CategoryWords[open + 1]);
        out.ascii("\": [");
    }
    out.ascii("]}\n");
}

void printJson(Output& out, const ItemSource& items)
{
    constexpr auto replaced = Output::LoneSurrogate::Replaced;
    out.ascii("{\"name\": ");
    out.jsonString(items.databaseName(), replaced);
    if (const auto* view = dynamic_cast<const DatabaseView*>(&items)) {
        // Straight from the file's bytes: a byte's JSON form is looked up, not converted.
        char16_t units[256];
        view->units(units);
        const Output::JsonBytes table(units);
        printJsonItems(out, items, [&](int k, qsizetype i) {
            out.jsonString(view->nameBytes(k, i), table);
            out.ascii(", ");
            out.jsonString(view->definitionBytes(k, i), table);
        });
        return;
    }
    QString name;
    QString definition;
    printJsonItems(out, items, [&](int k, qsizetype i) {
        out.jsonString(items.nameView(k, i, name), replaced);
        out.ascii(", ");
        out.jsonString(items.definitionView(k, i, definition), replaced);
    });
}

void printPlain(Output& out, const ItemSource& items)
{
    out.ascii("name: ");
    readable(out, items.databaseName());
    out.ascii("\n");
    int open = -1;
    auto heading = [&](int k) {
        out.ascii(CategoryWords[k]);
        out.ascii(" (");
        out.number(items.count(k));
        out.ascii("):\n");
    };
    forEachItem(items, [&](int k, qsizetype, QStringView name, QStringView definition) {
        for (; open < k; ++open)
            heading(open + 1);
        out.ascii("  ");
        readable(out, name);
        out.ascii(" = ");
        readable(out, definition);
        out.ascii("\n");
    });
    for (; open < CategoryCount - 1; ++open)
        heading(open + 1);
}

int runDump(const cli::Arguments& args)
{
    if (args.positional.size() != 1)
        return cli::usageError(QStringLiteral("usage: dump DB [--json] [--codepage NAME]"));
    int status = cli::Success;
    const std::unique_ptr<ItemSource> items = cli::openDatabase(args.positional.first(), status);
    if (!items)
        return status;
    Output out;
    if (args.json)
        printJson(out, *items);
    else
        printPlain(out, *items);
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("dump"),
                                     cli::CommandInfo{QStringLiteral("dump DB [--json]"), {}, {}, runDump});

} // namespace
