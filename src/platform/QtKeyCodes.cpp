/*
 * Translates Qt key, modifier and mouse codes into the program's own numbers and routes a widget's
 * events to a set of handlers with them. An event filter on the control, and on the viewport of a
 * scroll area, receives the events first, converts their values with the functions at the top and
 * calls the handlers that are set. Key handlers can consume an event; focus, resize and mouse
 * events go on to the widget. Focus moves that belong to the whole window are held back from the
 * handlers.
 */
#include "platform/KeyCodes.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// The three ranges are mapped by offset, so they rely on both sides numbering letters, digits and
// function keys consecutively: Qt::Key_C is 2 past Qt::Key_A and gives Key::A + 2. The result is 0
// for a key without a counterpart, which routeKey() takes as no KeyDown.
int VirtualKeyFromQt(int qtKey)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return Key::A + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return Key::Digit0 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return Key::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return Key::Back;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Key::Tab; // Shift+Tab arrives as its own key in Qt
    case Qt::Key_Return:
    // Qt reports the keypad's Enter as a key of its own; both give the same code here.
    case Qt::Key_Enter:
        return Key::Return;
    case Qt::Key_Shift:
        return Key::Shift;
    case Qt::Key_Control:
        return Key::Control;
    case Qt::Key_Alt:
        return Key::Menu;
    case Qt::Key_Escape:
        return Key::Escape;
    case Qt::Key_Space:
        return Key::Space;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Insert:
        return Key::Insert;
    case Qt::Key_Delete:
        return Key::Delete;
    case Qt::Key_Menu:
        return Key::Apps;
    default:
        return 0;
    }
}

// Modifiers other than these three, such as the keypad or Meta flag, are dropped.
int ShiftStateFromQt(Qt::KeyboardModifiers modifiers)
{
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= Shift::ShiftMask;
    if (modifiers & Qt::ControlModifier)
        shift |= Shift::CtrlMask;
    if (modifiers & Qt::AltModifier)
        shift |= Shift::AltMask;
    return shift;
}

// For the one button that caused a press or release; a button other than these three gives 0.
int MouseButtonFromQt(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return 0;
    }
}

// For the set of buttons held down, joined with OR, so left and right together give
// MouseButton::Left | MouseButton::Right.
int MouseButtonsFromQt(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? MouseButton::Left : 0) |
           (buttons & Qt::RightButton ? MouseButton::Right : 0) |
           (buttons & Qt::MiddleButton ? MouseButton::Middle : 0);
}

namespace {

// The focus went with the whole window (another one was activated) or to a popup.
bool leavesWithWindow(const QEvent* event)
{
    // The cast holds only for FocusIn and FocusOut events, so callers must have checked the type.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// Watches one control (and the viewport of a scroll area, where its mouse events land)
// and calls its handlers. True from the filter consumes the event.
class ControlEventRoute : public QObject {
public:
    // The viewport is looked up once, here; one set on the scroll area later would not be watched.
    ControlEventRoute(QWidget* control, ControlEvents events) : control_(control), events_(std::move(events))
    {
        control->installEventFilter(this);
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
            mouseSource_ = area->viewport();
            mouseSource_->installEventFilter(this);
        } else {
            mouseSource_ = control;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mouseSource_)
            routeMouse(event);
        // A plain control is its own mouse source, so its events pass through routeMouse() and
        // then reach the switch below. Events of a scroll area's viewport end here, which keeps a
        // resize of the viewport from being reported as one of the control.
        if (watched != control_)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return routeKey(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn: {
            // Coming back with the window after leaving with it is no change of focus.
            const bool back = awayWithWindow_ && leavesWithWindow(event);
            // Cleared on any return of the focus, so that the next FocusIn is judged by its own
            // FocusOut.
            awayWithWindow_ = false;
            if (events_.GotFocus && !back)
                events_.GotFocus();
            return false;
        }
        case QEvent::FocusOut:
            // Switching to another window and back gives FocusOut and FocusIn with
            // ActiveWindowFocusReason: the first sets the flag and skips LostFocus, the second
            // finds it set and skips GotFocus. A click on another control has a different reason
            // and calls LostFocus.
            awayWithWindow_ = leavesWithWindow(event);
            if (events_.LostFocus && !awayWithWindow_)
                events_.LostFocus();
            return false;
        case QEvent::Resize:
            if (events_.Resize)
                events_.Resize();
            return false;
        default:
            return false;
        }
    }

private:
    // KeyDown comes first with a key code, then KeyPress with a character, for the same Qt event.
    // A key consumed in KeyDown never reaches KeyPress.
    bool routeKey(QKeyEvent* key)
    {
        // Tab and Shift+Tab move the focus; no control's handler sees them.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        if (events_.KeyDown) {
            int keyCode = VirtualKeyFromQt(key->key());
            // A key without a code skips KeyDown but can still reach KeyPress through its text:
            // "č" has no code here, yet arrives below as character 269.
            if (keyCode != 0) {
                events_.KeyDown(keyCode, ShiftStateFromQt(key->modifiers()));
                // The code was not 0 before the call, so 0 now means that the handler cleared it
                // to swallow the key.
                if (keyCode == 0)
                    return true;
            }
        }
        if (events_.KeyPress) {
            const QString text = key->text();
            // Arrows and function keys have no text and stop here, while Return passes as
            // character 13. Combinations with Ctrl or Alt count as commands rather than typing.
            if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                int keyAscii = text.at(0).unicode();
                events_.KeyPress(keyAscii);
                // Clearing the character swallows the key, so the widget does not insert it.
                if (keyAscii == 0)
                    return true;
            }
        }
        return false;
    }

    // The widget still gets every mouse event: the handlers only watch.
    void routeMouse(QEvent* event)
    {
        // The type must be settled before the cast below, since the filter is handed paint, resize
        // and other events too.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return; // any other event of the viewport is no QMouseEvent
        }
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (events_.MouseDown)
                events_.MouseDown(MouseButtonFromQt(mouse->button()), ShiftStateFromQt(mouse->modifiers()),
                                  mouse->position().toPoint());
            break;
        // Qt delivers the second press of a double click as this type in place of a press, so
        // DblClick is called without a second MouseDown; the release that follows still calls
        // MouseUp.
        case QEvent::MouseButtonDblClick:
            if (events_.DblClick)
                events_.DblClick();
            break;
        // No single button causes a move and button() is empty for it, so the held buttons are
        // passed instead.
        case QEvent::MouseMove:
            if (events_.MouseMove)
                events_.MouseMove(MouseButtonsFromQt(mouse->buttons()), ShiftStateFromQt(mouse->modifiers()),
                                  mouse->position().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            if (events_.MouseUp)
                events_.MouseUp(MouseButtonFromQt(mouse->button()), ShiftStateFromQt(mouse->modifiers()),
                                mouse->position().toPoint());
            break;
        default:
            break;
        }
    }

    QWidget* control_;
    // The control itself, or its viewport when it is a scroll area.
    QWidget* mouseSource_ = nullptr;
    ControlEvents events_;
    bool awayWithWindow_ = false; // the focus left with the window or to a popup
};

} // namespace

// The caller owns the result and must keep it for as long as the handlers should be called: Qt
// drops an event filter when the filter object is destroyed.
std::unique_ptr<QObject> RouteControlEvents(QWidget* control, ControlEvents events)
{
    return std::make_unique<ControlEventRoute>(control, std::move(events));
}
