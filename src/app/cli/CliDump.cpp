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
void printJson(Output& out, const ItemStore& store)
{
    constexpr auto replaced = Output::LoneSurrogate::Replaced;
    out.ascii("{\"name\": ");
    out.jsonString(store.CurrentDatabaseName, replaced);
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = store.Names[size_t(k)];
        out.ascii(", \"");
        out.ascii(CategoryWords[k]);
        out.ascii("\": [");
        for (qsizetype i = 0; i < names.size(); ++i) {
            out.ascii(i ? ", [" : "[");
            out.jsonString(names.at(i), replaced);
            out.ascii(", ");
            out.jsonString(store.definition(k, int(i)), replaced);
            out.ascii("]");
        }
        out.ascii("]");
    }
    out.ascii("}\n");
}

void printPlain(Output& out, const ItemStore& store)
{
    out.ascii("name: ");
    readable(out, store.CurrentDatabaseName);
    out.ascii("\n");
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = store.Names[size_t(k)];
        out.ascii(CategoryWords[k]);
        out.ascii(" (");
        out.number(names.size());
        out.ascii("):\n");
        for (qsizetype i = 0; i < names.size(); ++i) {
            out.ascii("  ");
            readable(out, names.at(i));
            out.ascii(" = ");
            readable(out, store.definition(k, int(i)));
            out.ascii("\n");
        }
    }
}

int runDump(const cli::Arguments& args)
{
    if (args.positional.size() != 1)
        return cli::usageError(QStringLiteral("usage: dump DB [--json] [--codepage NAME]"));
    ItemStore& store = cli::keptStore();
    if (const std::optional<int> failed = cli::loadDatabase(args.positional.first(), store))
        return *failed;
    Output out;
    if (args.json)
        printJson(out, store);
    else
        printPlain(out, store);
    return cli::Success;
}

const cli::Registration registration(QStringLiteral("dump"),
                                     cli::CommandInfo{QStringLiteral("dump DB [--json]"), {}, {}, runDump});

} // namespace
