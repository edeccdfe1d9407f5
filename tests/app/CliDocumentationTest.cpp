// quillory-cli's manual page and bash completion against the program itself: every command
// and flag that `quillory-cli --help` lists is documented and completed, so a new one cannot
// go out undocumented.
#include "app/CliRun.h"
#include "common/TestRegistry.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

struct Command {
    QString name;
    QStringList flags;
};

// The commands of the usage text: its lines "  name ARGS [--flag ...]".
QList<Command> listedCommands()
{
    const CliRun run = runCli({u"--help"_s});
    QList<Command> commands;
    static const QRegularExpression flag(u"--[a-z][a-z0-9-]*"_s);
    for (const QString& line : QString::fromUtf8(run.out).split(u'\n')) {
        if (!line.startsWith(u"  "_s))
            continue;
        Command command{line.trimmed().section(u' ', 0, 0), {}};
        if (command.name == u"quillory-cli")
            continue; // the second line of the usage, not a command
        for (const QRegularExpressionMatch& m : flag.globalMatch(line))
            command.flags.append(m.captured());
        commands.append(command);
    }
    return commands;
}

QString text(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The manual page with roff's font changes and escaped hyphens taken out.
QString manualText()
{
    QString page = text(QStringLiteral(QUILLORY_DIST "/man/quillory-cli.1.in"));
    page.replace(u"\\-"_s, u"-"_s);
    static const QRegularExpression fonts(u"\\\\f[BIR]"_s);
    return page.remove(fonts);
}

} // namespace

class CliDocumentationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCommandIsDocumentedAndCompleted()
    {
        const QList<Command> commands = listedCommands();
        QVERIFY(commands.size() >= 11);
        const QString manual = manualText();
        const QString completion = text(QStringLiteral(QUILLORY_DIST "/completion/quillory-cli"));
        QVERIFY(!manual.isEmpty() && !completion.isEmpty());
        static const QRegularExpression commandList(u"local commands=\"([^\"]*)\""_s);
        const QStringList completed = commandList.match(completion).captured(1).split(u' ');
        for (const Command& command : commands) {
            // Each command heads an entry of COMMANDS: ".TP" and a line that begins with it.
            const QRegularExpression entry(u"\\.TP\\n(\\.BI? )?"_s + command.name + u"\\b"_s);
            QVERIFY2(manual.contains(entry), qPrintable(command.name + u" has no entry"_s));
            QVERIFY2(completed.contains(command.name), qPrintable(command.name + u" is not completed"_s));
            for (const QString& flag : command.flags) {
                QVERIFY2(manual.contains(flag), qPrintable(command.name + u' ' + flag + u" undocumented"_s));
                QVERIFY2(completion.contains(flag),
                         qPrintable(command.name + u' ' + flag + u" not completed"_s));
            }
        }
        for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n", ".B 4\n"})
            QVERIFY2(manual.contains(QLatin1String(status)), status);
    }
};

QUILLORY_TEST(CliDocumentationTest);
#include "CliDocumentationTest.moc"
