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

    IdeStillAnswers = [] { return AnotherIdeAlive(nullptr); };

    QPointer<frmMain> self(this);
    // A check that found a module whose going is reported rests until a report comes.
    const auto wake = [self] {
        if (self && MainWindowLoaded && !self->CodeModuleChecker->isActive())
            self->CodeModuleChecker->start();
    };
    SetActiveCodeModuleMayBeGoneListener(wake);
    SetActiveCodeModuleListener([self, wake](bool active) {
        wake();
        if (!self || !MainWindowLoaded)
            return;
        if (self->mnuCheck)
            self->mnuCheck->setEnabled(active);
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
    // The check may wait for the environment: on a fiber, and while one waits no second
    // starts.
    static bool checking = false;
    if (checking)
        return;
    checking = true;
    QPointer<frmMain> self(this);
    Fiber::start([self] {
        // Only whether the module still exists; across a connection that costs a request
        // only after the environment reported a removal.
        const std::shared_ptr<CodeModule> module = GetActiveCodeModule();
        if (!module || (!module->CheckExists() && GetActiveCodeModule() == module))
            SetActiveCodeModule(nullptr);
        else if (module->ReportsRemoval() && self && GetActiveCodeModule() == module)
            self->CodeModuleChecker->stop();
        checking = false;
    });
}
