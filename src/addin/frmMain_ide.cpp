// The main window's side of the development environment: the check that drops a code
// module that went away, and the "insert" button following the active module.
#include "mainwindow/frmMain.h"

#include "addin/ActiveCodeModule.h"
#include "addin/IdeInstances.h"
#include "protocol/Fiber.h"
#include "selection/Selection.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

void frmMain::setupIdeCommands()
{
    CodeModuleChecker = new QTimer(this);
    CodeModuleChecker->setObjectName(QStringLiteral("CodeModuleChecker"));
    CodeModuleChecker->setInterval(100);
    connect(CodeModuleChecker, &QTimer::timeout, this, &frmMain::CodeModuleChecker_Timer);

    AnotherIdeAlive = [] { return ::AnotherIdeAlive(nullptr); };

    QPointer<frmMain> self(this);
    SetActiveCodeModuleListener([self](bool active) {
        if (!self || !MainWindowLoaded)
            return;
        QAction* insert = self->toolbarButton(QStringLiteral("insert"));
        if (!insert)
            return;
        // With an empty selection the button keeps its state (SetCEI has it off then).
        if (!active)
            insert->setEnabled(false);
        else if (CurrentSelection().list().count() > 0)
            insert->setEnabled(true);
    });
}

void frmMain::CodeModuleChecker_Timer()
{
    // The check waits for the environment on a fiber; while one waits, no second starts.
    static bool checking = false;
    if (checking)
        return;
    checking = true;
    Fiber::start([] {
        // The number itself is not needed: only whether the module still answers.
        const std::shared_ptr<CodeModule> module = GetActiveCodeModule();
        if (!module || (!module->CountOfLines() && GetActiveCodeModule() == module))
            SetActiveCodeModule(nullptr);
        checking = false;
    });
}
