#include "mainwindow/frmMain.h"

#include "settings/frmOptions.h"

#include <QAction>

void frmMain::setupOptionsCommands()
{
    if (QAction* settings = toolbarButton(QStringLiteral("settings")))
        connect(settings, &QAction::triggered, this, [this] { ShowOptionsDialog(); });
}

void frmMain::ShowOptionsDialog()
{
    // A new dialog each time, so that it starts from the colours in memory.
    frmOptions dialog(this);
    dialog.exec();
}
