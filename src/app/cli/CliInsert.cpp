// quillory-cli insert DB PROJECT COMPONENT [--scope Private|Public] ITEM ...: the text
// that `generate` prints, inserted after the declarations of a project component's code
// module, which is then saved at once.
#include "app/cli/CliCommand.h"
#include "app/cli/CliGenerate.h"
#include "project/BasicProject.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString Usage =
    QStringLiteral("insert DB PROJECT COMPONENT [--scope Private|Public] [--ptrsafe] [--with-needed] "
                   "CATEGORY:NAME ... [--json]");

int runInsert(const cli::Arguments& args)
{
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
        cli::err(QStringLiteral("cannot read the project: ") + projectPath + u'\n');
        return cli::FileError;
    }
    const qsizetype index = project->findComponent(componentName);
    if (index < 0) {
        cli::err(QStringLiteral("no such component: ") + componentName + u'\n');
        return cli::NotFound;
    }
    ProjectComponent& component = project->components()[index];
    if (!component.hasCode()) {
        cli::err(QStringLiteral("the component has no code module: ") + component.name + u'\n');
        return cli::Usage;
    }
    if (!component.module) {
        cli::err(QStringLiteral("cannot read the module file: ") + component.file + u'\n');
        return cli::FileError;
    }

    int status = cli::Success;
    const std::optional<QString> text = cli::generateSelectionText(args.positional.at(0), *request, status);
    if (!text)
        return status;

    const int line = component.module->CountOfDeclarationLines() + 1;
    int inserted = 0;
    component.module->InsertLines(line, *text, &inserted);
    if (!component.module->write(component.file)) {
        cli::err(QStringLiteral("cannot write the module file: ") + component.file + u'\n');
        return cli::FileError;
    }
    if (args.json) {
        const QJsonObject result{{QStringLiteral("component"), component.name},
                                 {QStringLiteral("file"), component.file},
                                 {QStringLiteral("line"), line},
                                 {QStringLiteral("lines"), inserted}};
        cli::out(QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact)) + u'\n');
    } else {
        // One arg with every value: a name or path holding "%1" stays as it is.
        cli::out(QStringLiteral("%1 lines inserted into %2 (%3) at line %4\n")
                     .arg(QString::number(inserted), component.name, component.file, QString::number(line)));
    }
    return cli::Success;
}

const cli::Registration
    registration(QStringLiteral("insert"),
                 cli::CommandInfo{Usage, {QStringLiteral("--scope")}, cli::selectionFlags(), runInsert});

} // namespace
