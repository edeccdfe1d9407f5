#include "mainwindow/StartUp.h"

#include "addin/AddInScript.h"
#include "addin/AddInServer.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/InterfaceLanguage.h"
#include "platform/ProgramDirectory.h"
#include "product/Product.h"
#include "product/ProgramInfo.h"
#include "protocol/AddInSocketName.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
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

namespace {
const QString Usage =
    QStringLiteral("usage: quillory [DATABASE.api]\n"
                   "       quillory --component\n"
                   "       quillory --help | --version\n"
                   "\n"
                   "Quillory, the browser of Windows API declarations for Basic programmers.\n"
                   "  DATABASE.api  the database to open; the whole command line is its path\n"
                   "  --component   the add-in of development environments, without a window\n"
                   "  --help        this text\n"
                   "  --version     the version\n"
                   "See quillory(1).");
} // namespace

int Main(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerInfoRequest(argc, argv, "quillory", Usage))
        return *answered;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral(QUILLORY_PRODUCT));
    // Closing the main window decides about the process's end, not the last window.
    app.setQuitOnLastWindowClosed(false);
    InstallInterfaceLanguage();
    if (app.arguments().contains(QStringLiteral("--component")))
        return RunAsComponent();
    // Scripts and the packaging check drive the window of a direct start the same way.
    std::unique_ptr<AddInScript> script;
    if (qEnvironmentVariableIsSet("QUILLORY_CONTROL"))
        script = std::make_unique<AddInScript>();
    // Inside the event loop: the load lets window events run, and a close among them must
    // find a loop to end, or the process would stay on with its windows hidden.
    QTimer::singleShot(0, &app, [&app] { StartDirectly(app.arguments()); });
    return app.exec();
}
