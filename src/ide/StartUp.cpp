#include "ide/StartUp.h"

#include "ide/frmSplash.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramDirectory.h"

#include <QApplication>
#include <QDir>

void StartDirectly(const QStringList& arguments)
{
    // Databases and every relative path are taken from the program's directory.
    QDir::setCurrent(ProgramDirectory());
    ShowSplash();
    frmMain& window = MainWindow();
    window.CommandLine = arguments.mid(1).join(QLatin1Char(' '));
    window.Form_Load();
}

int Main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quillory 3.0"));
    // Closing the main window decides about the process's end, not the last window.
    app.setQuitOnLastWindowClosed(false);
    StartDirectly(app.arguments());
    return app.exec();
}
