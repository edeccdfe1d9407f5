/*
 * Holds two replaceable callbacks and ends the event loop. An installed end handler receives the
 * code and nothing else happens; otherwise the before-end action runs while the windows still
 * show, then they are hidden.
 */
#include "mainwindow/ProgramEnd.h"

#include <QApplication>
#include <QWidget>

namespace {

std::function<void(int)>& endHandler()
{
    static std::function<void(int)> handler;
    return handler;
}

std::function<void()>& beforeEnd()
{
    static std::function<void()> action;
    return action;
}

} // namespace

void EndProgram(int code)
{
    if (endHandler()) {
        endHandler()(code);
        return;
    }
    if (beforeEnd())
        beforeEnd()();
    // Hidden rather than closed: closing would ask the main window's questions again.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    // This only asks the loop to return, so EndProgram comes back to its caller; with no loop
    // running it has no effect.
    QCoreApplication::exit(code);
}

void SetProgramEndHandler(std::function<void(int code)> handler)
{
    endHandler() = std::move(handler);
}

void SetBeforeProgramEnd(std::function<void()> action)
{
    beforeEnd() = std::move(action);
}
