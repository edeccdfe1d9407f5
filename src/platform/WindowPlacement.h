#pragma once
// The window placement record of the Windows API, for a top-level QWidget: the restored
// rectangle (client area, screen pixels, right and bottom exclusive) and the show state.
// Also the drawing freeze of one window at a time (LockWindowUpdate).
#include <QPoint>

class QWidget;

namespace ShowCommand {
inline constexpr int Hide = 0;
inline constexpr int Normal = 1;
inline constexpr int Minimized = 2;
inline constexpr int Maximized = 3;
} // namespace ShowCommand

struct WindowPlacement {
    int length = 44;
    int flags = 0;
    int showCmd = ShowCommand::Normal;
    QPoint minPosition;
    QPoint maxPosition;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The widget's restored rectangle and its show command (1, 2 or 3), also while it is
// minimized or maximized.
WindowPlacement GetWindowPlacement(const QWidget* widget);

// Gives the widget the restored rectangle and then the show command: 0 leaves it
// hidden or as shown, 1 normal, 2 minimized, 3 maximized. A rectangle of no size or
// one entirely off every screen (a hand-edited setting) is moved and sized so that the
// window can be reached. False when the record's length is not 44 or there is no widget.
bool SetWindowPlacement(QWidget* widget, const WindowPlacement& placement);

// Shows the widget in a state given as a show command (0 hides it).
void ShowWindow(QWidget* widget, int showCmd);

// Stops the drawing of one window until released, as LockWindowUpdate(window) does;
// nullptr releases. False when a window (this one too) is frozen already.
bool LockWindowUpdate(QWidget* widget);

// Freezes a window's drawing for a scope.
class WindowUpdateLock {
public:
    explicit WindowUpdateLock(QWidget* widget) : locked_(LockWindowUpdate(widget)) {}
    ~WindowUpdateLock()
    {
        if (locked_)
            LockWindowUpdate(nullptr);
    }
    bool locked() const { return locked_; }
    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

private:
    bool locked_;
};
