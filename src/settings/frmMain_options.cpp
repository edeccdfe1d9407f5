#include "mainwindow/frmMain.h"

#include "settings/frmOptions.h"

void frmMain::ShowOptionsDialog()
{
    // A new dialog each time, so that it starts from the colours in memory.
    frmOptions dialog(this);
    dialog.exec();
}
