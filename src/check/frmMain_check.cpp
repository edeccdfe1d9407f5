// "Skontrolovať deklarácie": the active code module's own Declares and Types held against
// the open database, and the chosen findings put right through the module's operations.
#include "mainwindow/frmMain.h"

#include "addin/ActiveCodeModule.h"
#include "check/DeclarationUpgrade.h"
#include "check/frmCheck.h"
#include "platform/Dialogs.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>

namespace {

// The module's lines and its component's name; nothing when a call fails (it is gone).
struct ModuleText {
    QStringList lines;
    QString componentName;
};

std::optional<ModuleText> readModule(CodeModule& module)
{
    const IdeResult<int> count = module.CountOfLines();
    if (!count)
        return std::nullopt;
    ModuleText result;
    if (*count > 0) {
        const IdeResult<QString> text = module.Lines(1, *count);
        if (!text)
            return std::nullopt;
        result.lines = text->split(QStringLiteral("\r\n"));
    }
    const auto parent = module.Parent();
    if (!parent || !*parent)
        return std::nullopt;
    const IdeResult<QString> name = (*parent)->Name();
    if (!name)
        return std::nullopt;
    result.componentName = *name;
    return result;
}

} // namespace

void frmMain::setupCheckCommand()
{
    // The toolbar has no room for one more button at the window's narrowest width, so
    // the command has a menu of its own and a shortcut; its button is on the environment's
    // toolbar (Connect).
    mnuProject = menuBar()->addMenu(QStringLiteral("&Projekt"));
    mnuProject->setObjectName(QStringLiteral("mnuProject"));
    mnuCheck = mnuProject->addAction(QStringLiteral("&Skontrolovať deklarácie"));
    mnuCheck->setObjectName(QStringLiteral("mnuCheck"));
    mnuCheck->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuCheck->setEnabled(GetActiveCodeModule() != nullptr);
    connect(mnuCheck, &QAction::triggered, this, &frmMain::CheckDeclarations);
}

void frmMain::CheckDeclarations()
{
    if (const std::shared_ptr<CodeModule> module = GetActiveCodeModule())
        CheckDeclarationsIn(module);
}

void frmMain::CheckDeclarationsIn(const std::shared_ptr<CodeModule>& module)
{
    // The environment's button still answers while the findings dialog is open: one
    // check at a time, so that no fix is planned on lines another one is changing.
    static bool checking = false;
    if (checking)
        return;
    checking = true;
    const auto done = qScopeGuard([] { checking = false; });
    // A call that fails means the module is gone; it stops being the active one.
    const auto gone = [&module] {
        if (GetActiveCodeModule() == module)
            SetActiveCodeModule(nullptr);
    };
    const std::optional<ModuleText> text = readModule(*module);
    if (!text) {
        gone();
        return;
    }
    const DeclarationCheck::DatabaseIndex database(Store());
    if (PtrSafe && !database.hasLongPtr()) {
        dialogs().messageBox(DeclarationCheck::NoLongPtrMessage(), Msg::OKOnly | Msg::Exclamation);
        return;
    }
    const QList<ModuleStatement> statements = ReadModuleStatements(text->lines);
    DeclarationCheck::ProjectDeclarations project;
    project.add(statements);
    const QList<DeclarationCheck::Finding> findings =
        DeclarationCheck::CheckModule(statements, database, project, {PtrSafe});
    if (findings.isEmpty()) {
        dialogs().messageBox(QStringLiteral("Deklarácie v '") + text->componentName +
                                 QStringLiteral("' zodpovedajú databáze."),
                             Msg::OKOnly | Msg::Information);
        return;
    }

    frmCheck dialog(text->componentName, findings, this);
    const std::optional<bool> scripted = TakeCheckDialogAnswer();
    if (scripted ? !*scripted : dialog.exec() != QDialog::Accepted)
        return;
    const DeclarationUpgrade::Plan plan = DeclarationUpgrade::PlanUpgrade(
        text->lines, statements, dialog.chosenFindings(), database, project, {PtrSafe, false});
    if (!DeclarationUpgrade::ApplyEditsTo(*module, plan.edits)) {
        gone();
        return;
    }
    // What is left is named by its line in the module as it is now.
    const QStringList upgraded = DeclarationUpgrade::ApplyEdits(text->lines, plan.edits);
    const QList<ModuleStatement> now = ReadModuleStatements(upgraded);
    const DeclarationUpgrade::Plan after =
        DeclarationUpgrade::PlanUpgrade(upgraded, now, {}, database, project, {PtrSafe, false});
    if (after.left.isEmpty())
        return;
    QString message = QStringLiteral("Zostáva upraviť:");
    for (const DeclarationUpgrade::Left& left : after.left)
        message +=
            QStringLiteral("\r\n%1: %2: %3").arg(QString::number(left.line + 1), left.name, left.reason);
    dialogs().messageBox(message, Msg::OKOnly | Msg::Information);
}
