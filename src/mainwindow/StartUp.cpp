#include "mainwindow/StartUp.h"

#include "addin/AddInScript.h"
#include "addin/AddInServer.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/InterfaceLanguage.h"
#include "platform/ProgramDirectory.h"
#include "protocol/AddInSocketName.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <memory>

void StartDirectly(const QStringList& arguments)
{
    // A relative path on the command line means the directory the user started from,
    // which stops being current in the next step.
    QString commandLine = arguments.mid(1).join(QLatin1Char(' '));
    if (!commandLine.isEmpty())
        commandLine = QDir::current().absoluteFilePath(commandLine);
    // Databases and every other relative path are taken from the program's directory.
    QDir::setCurrent(ProgramDirectory());
    ShowSplash();
    frmMain& window = MainWindow();
    window.CommandLine = commandLine;
    window.Form_Load();
}

AddInServer::Listening StartAsComponent(AddInServer& server)
{
    QDir::setCurrent(ProgramDirectory());
    return server.listen(AddInSocketName());
}

int RunAsComponent()
{
    AddInServer server;
    const QString name = AddInSocketName();
    switch (StartAsComponent(server)) {
    case AddInServer::Listening::AnotherRunning:
        return 0; // that process serves the environment
    case AddInServer::Listening::Failed:
        std::fprintf(stderr, "quillory: cannot listen on %s: %s\n", qPrintable(name),
                     qPrintable(server.errorString()));
        return 1;
    case AddInServer::Listening::Started:
        break;
    }
    // Scripts and the end-to-end tests drive the add-in's windows through standard input.
    std::unique_ptr<AddInScript> script;
    if (qEnvironmentVariableIsSet("QUILLORY_CONTROL"))
        script = std::make_unique<AddInScript>();
    return QCoreApplication::exec();
}

int Main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Quillory 3.0"));
    // Closing the main window decides about the process's end, not the last window.
    app.setQuitOnLastWindowClosed(false);
    InstallInterfaceLanguage();
    if (app.arguments().contains(QStringLiteral("--component")))
        return RunAsComponent();
    StartDirectly(app.arguments());
    return app.exec();
}
