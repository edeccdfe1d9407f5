/*
 * Keeps the program's mouse pointer as a number and shows it through Qt's override cursor, which
 * applies to the whole application. Setting a pointer maps the number to a cursor shape, records
 * it, and then sets, changes or removes the one override. Without a GUI application the number is
 * still recorded and can be read back.
 */
#include "platform/Screen.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <optional>

namespace {
int currentPointer = Screen::DefaultPointer;
// True while our override is on Qt's cursor stack; it decides between pushing, changing and
// restoring.
bool overriding = false;

// The Basic pointer numbers that have a Qt cursor; the rest show the default pointer.
std::optional<Qt::CursorShape> shapeOf(int pointer)
{
    switch (pointer) {
    case 1:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case Screen::Hourglass:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    case 15:
        return Qt::SizeAllCursor;
    default:
        return std::nullopt;
    }
}

bool haveGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

namespace Screen {

void SetMousePointer(int pointer)
{
    const std::optional<Qt::CursorShape> shape = shapeOf(pointer);
    // Numbers without a shape are recorded as the default: after SetMousePointer(4),
    // MousePointer() gives 0.
    currentPointer = shape ? pointer : DefaultPointer;
    if (!haveGuiApplication())
        return;
    // One override at most, so that one restore always brings back the default.
    if (shape) {
        // setOverrideCursor() pushes onto a stack and changeOverrideCursor() replaces its top. The
        // sequence 11, 2, 0 thus sets, changes and restores once.
        if (overriding)
            QGuiApplication::changeOverrideCursor(QCursor(*shape));
        else
            QGuiApplication::setOverrideCursor(QCursor(*shape));
        overriding = true;
    } else if (overriding) {
        QGuiApplication::restoreOverrideCursor();
        overriding = false;
    }
}

int MousePointer()
{
    return currentPointer;
}

void DoEvents()
{
    // Event handlers run inside this call, so state the caller relies on may have changed when it
    // returns.
    QCoreApplication::processEvents();
}

} // namespace Screen
