#include "mainwindow/frmMain.h"

#include "settings/frmOptions.h"

#include <QAction>

void frmMain::setupOptionsCommands()
{
    OnSettingsClicked = [this] { ShowOptionsDialog(); };
    // The button goes through the toolbar's one dispatch, which runs OnSettingsClicked.
    if (QAction* settings = toolbarButton(QStringLiteral("settings")))
        connect(settings, &QAction::triggered, this,
                [this] { Toolbar1_ButtonClick(QStringLiteral("settings")); });
}

void frmMain::ShowOptionsDialog()
{
    // A new dialog each time, so that it starts from the colours in memory.
    frmOptions dialog(this);
    dialog.exec();
}
