#pragma once
// The windows' handlers take Windows virtual-key numbers, the Basic shift state and
// Basic's mouse button numbers. This is the one place that turns Qt's key, mouse and
// focus events into calls of those handlers.
#include <QPoint>
#include <Qt>
#include <functional>
#include <memory>

class QObject;
class QWidget;

// Virtual-key numbers of the keys the handlers look at.
namespace Key {
inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Menu = 18; // Alt
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48; // 0 to 9 follow in order
inline constexpr int A = 65;      // A to Z follow in order
inline constexpr int Apps = 93;   // the context-menu key
inline constexpr int F1 = 112;    // F1 to F12 follow in order
inline constexpr int F10 = F1 + 9;
} // namespace Key

// The virtual-key number of a Qt key (Qt::Key), or 0 for a key without one here.
int VirtualKeyFromQt(int qtKey);

// 1 Shift, 2 Ctrl, 4 Alt, added together.
int ShiftStateFromQt(Qt::KeyboardModifiers modifiers);

// Basic's button numbers of a mouse event: 1 left, 2 right, 4 middle (added together
// for the buttons held during a move).
int MouseButtonFromQt(Qt::MouseButton button);
int MouseButtonsFromQt(Qt::MouseButtons buttons);

namespace Shift {
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;
} // namespace Shift

namespace MouseButton {
inline constexpr int Left = 1;
inline constexpr int Right = 2;
inline constexpr int Middle = 4;
} // namespace MouseButton

// The events of one control, as the system's handlers take them; any may be left empty.
// A key handler consumes its key by setting the code to 0. Mouse points are in the
// control's coordinates (a list's or a text box's: its viewport's, where indexAt looks).
struct ControlEvents {
    std::function<void(int& keyCode, int shift)> KeyDown{};
    // A typed character, after KeyDown left its key alone; not sent with Ctrl or Alt.
    std::function<void(int& keyAscii)> KeyPress{};
    std::function<void(int button, int shift, const QPoint& at)> MouseDown{};
    std::function<void(int buttons, int shift, const QPoint& at)> MouseMove{};
    std::function<void(int button, int shift, const QPoint& at)> MouseUp{};
    // The second press of a double click comes here instead of MouseDown.
    std::function<void()> DblClick{};
    // Focus that leaves with the whole window or to a popup and comes back with it is
    // no change of the control's focus.
    std::function<void()> GotFocus{};
    std::function<void()> LostFocus{};
    // The control's size changed (also the first time it gets its real size).
    std::function<void()> Resize{};
};

// Hands `control`'s Qt events to `events` while the returned route lives; whoever the
// handlers belong to keeps it, so that it goes before they do.
std::unique_ptr<QObject> RouteControlEvents(QWidget* control, ControlEvents events);
