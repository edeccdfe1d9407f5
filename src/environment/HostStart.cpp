/*
 * Answers information requests before any Qt object exists. Otherwise it turns the arguments into
 * a control flag and absolute paths, opens them in one window and runs the event loop until that
 * window emits finished(). The add-in is connected last, with the files opened and the window
 * shown.
 */
#include "environment/HostStart.h"

#include "environment/HostConnection.h"
#include "environment/HostScript.h"
#include "environment/HostWindow.h"
#include "product/ProgramInfo.h"

#include <QApplication>
#include <QDir>

namespace {
const QString Usage =
    QStringLiteral("usage: quillory-ide [--control] [PROJECT.vbp | MODULE.bas ...]\n"
                   "       quillory-ide --help | --version\n"
                   "\n"
                   "A development environment for Basic projects that hosts Quillory's add-in.\n"
                   "  --control   commands on standard input, one JSON answer a line\n"
                   "  --help      this text\n"
                   "  --version   the version\n"
                   "See quillory-ide(1).");
} // namespace

int RunIdeHost(int argc, char* argv[])
{
    if (const std::optional<int> answered = AnswerInfoRequest(argc, argv, "quillory-ide", Usage))
        return *answered;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillory-ide"));
    // The window's close ends the process only after the add-in was disconnected.
    app.setQuitOnLastWindowClosed(false);

    bool control = false;
    QStringList paths;
    // Whatever is not --control counts as a path, a misspelled option too. Relative paths are
    // resolved against the current directory at the start.
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == u"--control")
            control = true;
        else
            paths.append(QDir::current().absoluteFilePath(argument));
    }

    // Declared after the application, so it is destroyed before it, as Qt requires of widgets.
    HostWindow window;
    QObject::connect(&window, &HostWindow::finished, &app, &QApplication::quit);
    window.openPaths(paths);
    window.show();
    if (control)
        new HostScript(window, &window);
    window.connection().connectAddin(1);
    return app.exec();
}
