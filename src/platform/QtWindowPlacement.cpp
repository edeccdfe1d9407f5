/*
 * Reads and restores the position and show state of a window, and freezes the drawing of one
 * window at a time. A placement read here can be handed back later: the rectangle is first made
 * reachable on the present screens, then applied in the normal state, and the show state follows
 * last. The freeze is kept in two file-level variables shared by all callers.
 */
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

// Becomes null by itself when the widget is destroyed, which also ends the freeze.
QPointer<QWidget> frozenWidget;
bool frozenWidgetHadUpdates = true;

// Keeps a stored rectangle usable: a window of no size or lying off every screen
// could not be reached to move it back.
QRect reachable(QRect rect, const QWidget* widget)
{
    // The size is settled before the screens are checked, because a null rectangle intersects none
    // of them. With a stored width of 0, a minimum of 200 and a size hint of 640, the width
    // becomes 640. A negative width is caught the same way.
    const QSize minimum = widget->minimumSize().expandedTo(QSize(1, 1));
    if (rect.width() < minimum.width())
        rect.setWidth(std::max(minimum.width(), widget->sizeHint().width()));
    if (rect.height() < minimum.height())
        rect.setHeight(std::max(minimum.height(), widget->sizeHint().height()));
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without a screen there is no primary screen to ask below.
    if (screens.isEmpty())
        return rect;
    for (const QScreen* screen : screens) {
        // Any overlap is enough, so a window partly off the screen stays where it was.
        if (screen->availableGeometry().intersects(rect))
            return rect;
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    rect.moveTopLeft(area.topLeft());
    return rect;
}

} // namespace

WindowPlacement GetWindowPlacement(const QWidget* widget)
{
    WindowPlacement placement;
    if (!widget)
        return placement;
    // Minimized is tested first, so a window that is both minimized and maximized is reported as
    // minimized. Full screen alone counts as normal.
    const Qt::WindowStates states = widget->windowState();
    if (states & Qt::WindowMinimized)
        placement.showCmd = ShowCommand::Minimized;
    else if (states & Qt::WindowMaximized)
        placement.showCmd = ShowCommand::Maximized;
    else
        placement.showCmd = ShowCommand::Normal;
    // In these states geometry() describes the current state, not the rectangle to return to.
    const QRect rect = states & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)
                           ? widget->normalGeometry()
                           : widget->geometry();
    placement.left = rect.left();
    placement.top = rect.top();
    // QRect::right() would be one less than this exclusive edge. Left 100 and width 800 give 900,
    // from which SetWindowPlacement() gets 800 back.
    placement.right = rect.left() + rect.width();
    placement.bottom = rect.top() + rect.height();
    return placement;
}

bool SetWindowPlacement(QWidget* widget, const WindowPlacement& placement)
{
    if (!widget || placement.length != 44)
        return false;
    const QRect rect = reachable(QRect(placement.left, placement.top, placement.right - placement.left,
                                       placement.bottom - placement.top),
                                 widget);
    // Qt keeps the restored rectangle only for a window in the normal state, so the
    // state is left for the moment and then taken up again.
    const Qt::WindowStates previous = widget->windowState();
    // Other state flags, such as the active one, are kept.
    if (previous & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        widget->setWindowState(previous &
                               ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    widget->setGeometry(rect);
    // Hide restores the earlier state and leaves visibility alone; ShowWindow() would really hide
    // the window.
    if (placement.showCmd == ShowCommand::Hide) {
        widget->setWindowState(previous);
        return true;
    }
    ShowWindow(widget, placement.showCmd);
    return true;
}

void ShowWindow(QWidget* widget, int showCmd)
{
    if (!widget)
        return;
    switch (showCmd) {
    case ShowCommand::Hide:
        widget->hide();
        break;
    case ShowCommand::Minimized:
        widget->showMinimized();
        break;
    case ShowCommand::Maximized:
        widget->showMaximized();
        break;
    default:
        widget->showNormal();
        break;
    }
}

bool LockWindowUpdate(QWidget* widget)
{
    if (!widget) {
        // The earlier setting is put back rather than true, so a widget whose updates were already
        // off stays that way.
        if (frozenWidget)
            frozenWidget->setUpdatesEnabled(frozenWidgetHadUpdates);
        frozenWidget = nullptr;
        return true;
    }
    if (frozenWidget)
        return false;
    // Must be read before updates are switched off below.
    frozenWidgetHadUpdates = widget->updatesEnabled();
    frozenWidget = widget;
    widget->setUpdatesEnabled(false);
    return true;
}
