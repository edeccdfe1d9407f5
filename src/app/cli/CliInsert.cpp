// quillory-cli insert DB PROJECT COMPONENT [--scope Private|Public] ITEM ...: the text
// that `generate` prints, inserted after the declarations of a project component's code
// module, which is then saved at once. Names the module or a public part of the project
// already declares are left out, and an object module gets Private declarations.
#include "app/cli/CliCommand.h"
#include "app/cli/CliGenerate.h"
#include "project/BasicProject.h"
#include "selection/DeclaredNames.h"
#include "store/FileText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Usage =
    QStringLiteral("insert DB PROJECT COMPONENT [--scope Private|Public] [--ptrsafe] [--with-needed] "
                   "CATEGORY:NAME ... [--json]");

// Each check that can fail comes before InsertLines, so a bad item, project, component or database
// leaves the module file as it was. The request is parsed first, then the project is read, and the
// database is opened last.
int runInsert(const cli::Arguments& args)
{
    // Four words are the minimum: database, project, component and at least one item. Items
    // therefore start at index 3.
    if (args.positional.size() < 4)
        return cli::usageError(QStringLiteral("usage: ") + Usage);
    const std::optional<cli::SelectionRequest> request = cli::parseSelectionRequest(args, 3);
    if (!request)
        return cli::Usage;
    const QString& projectPath = args.positional.at(1);
    const QString& componentName = args.positional.at(2);

    BasicProject::Failure failure = BasicProject::Failure::None;
    std::optional<BasicProject> project = BasicProject::read(projectPath, &failure);
    if (!project) {
        if (failure == BasicProject::Failure::Missing) {
            cli::err(QStringLiteral("no such project: ") + projectPath + u'\n');
            return cli::NotFound;
        }
        cli::err(ReadErrorMessage + u' ' + projectPath + u'\n');
        return cli::FileError;
    }
    const qsizetype index = project->findComponent(componentName);
    if (index < 0) {
        cli::err(QStringLiteral("no such component: ") + componentName + u'\n');
        return cli::NotFound;
    }
    // A reference into the project's own list, so the insertion below changes the module held
    // there.
    ProjectComponent& component = project->components()[index];
    if (!component.hasCode()) {
        cli::err(NoCodeModuleText(component.name) + u'\n');
        return cli::Usage;
    }
    // The component should have code but its module is not there, which counts as a read failure
    // (3), unlike a component without code (2). The check also guards each later use of
    // component.module.
    if (!component.module) {
        cli::err(ReadErrorMessage + u' ' + component.file + u'\n');
        return cli::FileError;
    }

    // What the module declares, and what the other standard modules declare publicly.
    DeclaredNames declared;
    // Cuts a module down to its declaration section, so that names found in procedure bodies do
    // not count as declared.
    const auto declarationLines = [](const CodeModuleFile& module) {
        return module.codeLines().mid(0, module.CountOfDeclarationLines());
    };
    declared.addModule(declarationLines(*component.module));
    for (qsizetype i = 0; i < project->components().size(); ++i) {
        const ProjectComponent& other = project->components().at(i);
        // The target is skipped because addModule has already taken its declarations. Components
        // of other kinds, and modules that were not loaded, add no names.
        if (i != index && other.kind == ComponentKind::Module && other.module)
            declared.addPublicOf(declarationLines(*other.module));
    }

    int status = cli::Success;
    // The second argument is true for any kind but a standard module. The result is passed on
    // separately, and request->scope keeps what the user asked for.
    const QString scope = ScopeForModule(request->scope, component.kind != ComponentKind::Module);
    const std::optional<SelectText> generated =
        cli::generateSelectionText(args.positional.at(0), *request, scope, declared, status);
    if (!generated)
        return status;

    const int line = component.module->CountOfDeclarationLines() + 1;
    int inserted = 0;
    // When there is nothing to insert, for instance because the names are already declared, the
    // file is not rewritten. The command still succeeds and reports 0 lines along with the names
    // left out.
    if (!generated->text.isEmpty()) {
        component.module->InsertLines(line, generated->text, &inserted);
        if (!component.module->write(component.file))
            return cli::writeFailure(WriteErrorMessage + u' ' + component.file, component.file);
    }
    if (args.json) {
        const QJsonObject result{{QStringLiteral("component"), component.name},
                                 {QStringLiteral("file"), component.file},
                                 {QStringLiteral("line"), line},
                                 {QStringLiteral("lines"), inserted},
                                 {QStringLiteral("skipped"), QJsonArray::fromStringList(generated->skipped)}};
        cli::out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) + u'\n');
    } else {
        // One arg with every value: a name or path holding "%1" stays as it is.
        cli::out(QStringLiteral("%1 lines inserted into %2 (%3) at line %4\n")
                     .arg(QString::number(inserted), component.name, component.file, QString::number(line)));
        if (!generated->skipped.isEmpty())
            cli::out(QStringLiteral("already declared, left out: ") +
                     generated->skipped.join(QStringLiteral(", ")) + u'\n');
    }
    return cli::Success;
}

// Usage is copied into the table here, during static initialisation, so it has to be defined
// earlier in this file.
const cli::Registration
    registration(QStringLiteral("insert"),
                 cli::CommandInfo{Usage, {QStringLiteral("--scope")}, cli::selectionFlags(), runInsert});

} // namespace
