#include "environment/HostStart.h"

#include "environment/HostConnection.h"
#include "environment/HostScript.h"
#include "environment/HostWindow.h"

#include <QApplication>
#include <QDir>

int RunIdeHost(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillory-ide"));
    // The window's close ends the process only after the add-in was disconnected.
    app.setQuitOnLastWindowClosed(false);

    bool control = false;
    QStringList paths;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == u"--control")
            control = true;
        else
            paths.append(QDir::current().absoluteFilePath(argument));
    }

    HostWindow window;
    QObject::connect(&window, &HostWindow::finished, &app, &QApplication::quit);
    window.openPaths(paths);
    window.show();
    if (control)
        new HostScript(window, &window);
    window.connection().connectAddin(1);
    return app.exec();
}
