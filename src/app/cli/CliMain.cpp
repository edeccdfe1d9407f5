/*
 * Turns the process arguments into one command run and returns its exit status. The second word
 * picks the command from the registered table, and that command's own option lists decide how the
 * later words are sorted into an Arguments object, which goes to its run function. A usage error
 * returns before the command has started.
 */
#include "app/cli/CliMain.h"

#include "app/cli/CliCommand.h"
#include "platform/CodePage.h"
#include "product/ProgramInfo.h"

namespace cli {

namespace {

QString usageText()
{
    QString text = QStringLiteral("usage: quillory-cli COMMAND [ARGS] [--json] [--codepage NAME]\n"
                                  "       quillory-cli --help | --version\n");
    for (const auto& [name, info] : commands())
        text += QStringLiteral("  ") + info.usage + u'\n';
    text += QStringLiteral("exit status: 0 success, 1 no such item or file, 2 bad usage or refusal, "
                           "3 a file could not be read or written, 4 check found differences\n");
    return text + QStringLiteral("See quillory-cli(1).\n");
}

} // namespace

int runMain(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return usageError(usageText().trimmed());
    const QString name = arguments.at(1);
    if (arguments.size() == 2 && name == u"--help") {
        out(usageText());
        return Success;
    }
    if (arguments.size() == 2 && name == u"--version") {
        out(VersionLine("quillory-cli") + u'\n');
        return Success;
    }
    const auto command = commands().find(name);
    if (command == commands().end())
        return usageError(QStringLiteral("unknown command: ") + name + u'\n' + usageText().trimmed());
    const CommandInfo& info = command->second;

    Arguments parsed;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& word = arguments.at(i);
        if (word == u"--json") {
            parsed.json = true;
        } else if (word == u"--codepage") {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("--codepage needs a name"));
            // The increment consumes the value here, so a value that itself begins with -- is not
            // read as an option. The override is set during parsing and so is in place before the
            // command runs.
            const QString page = arguments.at(++i);
            if (!CodePage::setOverride(page))
                return usageError(QStringLiteral("unknown code page: ") + page);
        } else if (info.valueOptions.contains(word)) {
            if (i + 1 >= arguments.size())
                return usageError(word + QStringLiteral(" needs a value"));
            parsed.options[word] = arguments.at(++i);
        } else if (info.flagOptions.contains(word)) {
            // A flag has no value; its key in the options is what records it.
            parsed.options[word] = QString();
        } else if (word.startsWith(QStringLiteral("--"))) {
            return usageError(QStringLiteral("unknown option: ") + word + QStringLiteral("\nusage: ") +
                              info.usage);
        } else {
            // Words with a single dash land here too. For "search db --name T --json" this leaves
            // "db" as the one positional.
            parsed.positional.append(word);
        }
    }
    return info.run(parsed);
}

} // namespace cli
