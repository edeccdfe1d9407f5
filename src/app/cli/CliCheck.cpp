// quillory-cli check DB TARGET [--ptrsafe] and upgrade DB TARGET [--ptrsafe] [--vba7]
// [--dry-run]: a project's (or one module's) own Declares and Types held against the
// database, and the wrong ones rewritten to the database's form.
#include "app/cli/CliCommand.h"
#include "app/cli/CliDatabase.h"
#include "check/DeclarationCheck.h"
#include "check/DeclarationUpgrade.h"
#include "check/UnifiedDiff.h"
#include "project/BasicProject.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using DeclarationCheck::Finding;
using DeclarationCheck::Severity;

const QString CheckUsage = QStringLiteral("check DB TARGET [--ptrsafe] [--json]");
const QString UpgradeUsage = QStringLiteral("upgrade DB TARGET [--ptrsafe] [--vba7] [--dry-run] [--json]");

// A module of the target as it was read. codeLines and statements are derived from module, so they
// describe the text before an upgrade.
struct TargetModule {
    QString file; // as printed and written
    CodeModuleFile module;
    QStringList codeLines;
    QList<ModuleStatement> statements;

    int fileLine(int codeLine) const { return module.fileLine(codeLine + 1); }
};

// The modules of TARGET: a project's code components, or the one module file.
std::optional<int> readTarget(const QString& target, QList<TargetModule>& modules)
{
    auto add = [&](const QString& file, const CodeModuleFile& module) {
        TargetModule m{file, module, module.codeLines(), {}};
        m.statements = ReadModuleStatements(m.codeLines);
        modules.append(std::move(m));
    };
    // The ending decides how the target is read, in either case: Main.VBP is a project, and a name
    // without that ending is taken as a single module file.
    if (target.endsWith(QStringLiteral(".vbp"), Qt::CaseInsensitive)) {
        BasicProject::Failure failure = BasicProject::Failure::None;
        const std::optional<BasicProject> project = BasicProject::read(target, &failure);
        if (!project) {
            // A missing project and an unreadable one end in different exit statuses, so a calling
            // script can tell them apart.
            if (failure == BasicProject::Failure::Missing) {
                cli::err(QStringLiteral("no such project: ") + target + u'\n');
                return cli::NotFound;
            }
            cli::err(QStringLiteral("cannot read the project: ") + target + u'\n');
            return cli::FileError;
        }
        for (const ProjectComponent& component : project->components()) {
            // This test comes first, so a component without code is passed over even when it has
            // no module; only a code component lacking one is an error.
            if (!component.hasCode())
                continue;
            if (!component.module) {
                cli::err(QStringLiteral("cannot read the module file: ") + component.file + u'\n');
                return cli::FileError;
            }
            add(component.file, *component.module);
        }
        // No value means that reading succeeded. A value is the exit status the command has to end
        // with.
        return std::nullopt;
    }
    if (!QFileInfo::exists(target)) {
        cli::err(QStringLiteral("no such file: ") + target + u'\n');
        return cli::NotFound;
    }
    const std::optional<CodeModuleFile> module = CodeModuleFile::read(target);
    if (!module) {
        cli::err(QStringLiteral("cannot read the module file: ") + target + u'\n');
        return cli::FileError;
    }
    add(target, *module);
    return std::nullopt;
}

// What both commands read first: the database, the target and the project's own names.
struct Session {
    QList<TargetModule> modules;
    std::optional<DeclarationCheck::DatabaseIndex> database;
    DeclarationCheck::ProjectDeclarations project;
};

// Prepares the session in the order the steps depend on: arguments, database, target modules,
// index, project names. A returned value is the exit status to end with; without one, the session
// is ready for use.
std::optional<int> openSession(const cli::Arguments& args, const QString& usage, bool ptrSafe,
                               Session& session)
{
    if (args.positional.size() != 2)
        return cli::usageError(QStringLiteral("usage: ") + usage);
    ItemStore& store = cli::keptStore();
    if (const auto status = cli::loadDatabase(args.positional.at(0), store))
        return status;
    if (const auto status = readTarget(args.positional.at(1), session.modules))
        return status;
    // The index is built from the store, so this has to follow loadDatabase.
    session.database.emplace(store);
    // Pointer-safe work is refused here, before a module is checked or rewritten, when the
    // database has no LongPtr.
    if (ptrSafe && !session.database->hasLongPtr()) {
        cli::err(DeclarationCheck::NoLongPtrMessage() + u'\n');
        return cli::Usage;
    }
    // The declarations of all modules are gathered before the first check, so a name declared in
    // the last module is already known when the first one is checked.
    for (const TargetModule& m : session.modules)
        session.project.add(m.statements);
    return std::nullopt;
}

// Meant for an array or an object. Another kind of value would come out as an empty object, since
// toObject() then returns one.
QString jsonText(const QJsonValue& value)
{
    const QByteArray bytes = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                             : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(bytes) + u'\n';
}

// Splits at CR LF and ends each line with LF alone, so two lines joined by CR LF become two
// indented lines. Empty text would still give one line of four spaces, which is why runCheck tests
// for it first.
QString indented(const QString& text)
{
    QString out;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        out += QStringLiteral("    ") + line + u'\n';
    return out;
}

int runCheck(const cli::Arguments& args)
{
    DeclarationCheck::Options options;
    options.ptrSafe = args.has(QStringLiteral("--ptrsafe"));
    Session session;
    if (const auto status = openSession(args, CheckUsage, options.ptrSafe, session))
        return *status;

    bool differs = false;
    QJsonArray json;
    QString text;
    for (const TargetModule& m : session.modules) {
        for (const Finding& f :
             DeclarationCheck::CheckModule(m.statements, *session.database, session.project, options)) {
            // An Unknown finding is printed but does not count as a difference: a run with no
            // other findings returns Success.
            differs = differs || f.severity != Severity::Unknown;
            const int line = m.fileLine(f.line);
            if (args.json) {
                json.append(QJsonObject{
                    {QStringLiteral("file"), m.file},
                    {QStringLiteral("line"), line},
                    {QStringLiteral("name"), f.name},
                    {QStringLiteral("kind"),
                     f.kind == Finding::Kind::Declare ? QStringLiteral("declare") : QStringLiteral("type")},
                    {QStringLiteral("severity"), DeclarationCheck::SeverityName(f.severity)},
                    {QStringLiteral("differences"), QJsonArray::fromStringList(f.differences)},
                    {QStringLiteral("expected"), f.expected}});
            } else {
                text +=
                    QStringLiteral("%1:%2: %3: %4\n")
                        .arg(m.file, QString::number(line), f.name, f.differences.join(QStringLiteral("; ")));
                if (!f.expected.isEmpty())
                    text += indented(f.expected);
            }
        }
    }
    // Without findings the JSON form is still a valid document, an empty array, while the text
    // form is empty.
    cli::out(args.json ? jsonText(json) : text);
    return differs ? cli::Differences : cli::Success;
}

// The upgrade works on copies in memory. session.modules keeps the old text, which serves for the
// comparison, the diff and the line numbers of the changes.
int runUpgrade(const cli::Arguments& args)
{
    DeclarationUpgrade::Options options;
    options.vba7 = args.has(QStringLiteral("--vba7"));
    // --vba7 implies --ptrsafe, so openSession's demand for LongPtr applies to it too.
    options.ptrSafe = args.has(QStringLiteral("--ptrsafe")) || options.vba7;
    const bool dryRun = args.has(QStringLiteral("--dry-run"));
    Session session;
    if (const auto status = openSession(args, UpgradeUsage, options.ptrSafe, session))
        return *status;

    QList<CodeModuleFile> upgraded;
    for (const TargetModule& m : session.modules)
        upgraded.append(m.module);
    // These point into upgraded, so that list must not grow while they are in use: growing could
    // move its elements.
    QList<CodeModuleFile*> pointers;
    for (CodeModuleFile& module : upgraded)
        pointers.append(&module);
    // Results are matched by position: results[i], upgraded[i] and session.modules[i] concern the
    // same module.
    const QList<DeclarationUpgrade::ModuleResult> results =
        DeclarationUpgrade::UpgradeModules(pointers, *session.database, options);

    QJsonArray changes, left;
    QString changeText, leftText, diffText;
    for (qsizetype i = 0; i < session.modules.size(); ++i) {
        const TargetModule& m = session.modules[i];
        const DeclarationUpgrade::ModuleResult& result = results[i];
        if (result.failed) {
            cli::err(QStringLiteral("cannot upgrade the module: ") + m.file + u'\n');
            return cli::Usage;
        }
        for (const DeclarationUpgrade::Change& change : result.changes) {
            const int line = m.fileLine(change.line);
            changes.append(QJsonObject{{QStringLiteral("file"), m.file},
                                       {QStringLiteral("line"), line},
                                       {QStringLiteral("name"), change.name}});
            changeText += QStringLiteral("%1:%2: %3\n").arg(m.file, QString::number(line), change.name);
        }
        // What is left is named by its line in the upgraded module.
        for (const DeclarationUpgrade::Left& l : result.left) {
            // l.line counts from 0 too. The 1 is added here because TargetModule::fileLine, which
            // would add it, maps through the old text.
            const int line = upgraded[i].fileLine(l.line + 1);
            left.append(QJsonObject{{QStringLiteral("file"), m.file},
                                    {QStringLiteral("line"), line},
                                    {QStringLiteral("name"), l.name},
                                    {QStringLiteral("reason"), l.reason}});
            leftText +=
                QStringLiteral("%1:%2: %3: %4\n").arg(m.file, QString::number(line), l.name, l.reason);
        }
        const QString before = m.module.text();
        const QString after = upgraded[i].text();
        // A module whose text stayed the same is neither written nor given a diff, though what is
        // left in it has been reported above.
        if (before == after)
            continue;
        // A dry run differs only here: the diff takes the place of the write, and the changes and
        // leftovers are collected as usual.
        if (dryRun)
            diffText += UnifiedDiff(m.file, m.file, before, after);
        else if (!upgraded[i].write(m.file))
            return cli::writeFailure(QStringLiteral("cannot write the module file: ") + m.file, m.file);
    }
    // The JSON form carries the changes and the leftovers but no diff, even in a dry run.
    if (args.json) {
        cli::out(jsonText(QJsonObject{{QStringLiteral("changes"), changes}, {QStringLiteral("left"), left}}));
        return cli::Success;
    }
    QString text = diffText + changeText;
    // This depends on the changes alone, so the line can be followed by a list of declarations
    // left for the programmer.
    if (changes.isEmpty())
        text += QStringLiteral("nothing to change\n");
    if (!leftText.isEmpty())
        text += QStringLiteral("left for the programmer:\n") + leftText;
    cli::out(text);
    return cli::Success;
}

// Objects of one source file are initialized in the order of their definition, so the usage texts
// have to stay above the two registrations that use them. --json is not among the listed options;
// the commands read it from args.json.
const cli::Registration checkCommand(QStringLiteral("check"),
                                     cli::CommandInfo{
                                         CheckUsage, {}, {QStringLiteral("--ptrsafe")}, runCheck});
const cli::Registration upgradeCommand(
    QStringLiteral("upgrade"),
    cli::CommandInfo{UpgradeUsage,
                     {},
                     {QStringLiteral("--ptrsafe"), QStringLiteral("--vba7"), QStringLiteral("--dry-run")},
                     runUpgrade});

} // namespace
