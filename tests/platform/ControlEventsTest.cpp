// The one route from Qt's events to the handlers: key codes, consumed keys, typed
// characters, mouse points and buttons, double clicks and focus.
#include "common/TestRegistry.h"
#include "platform/KeyCodes.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Each test declares its Form before the route, so the route is destroyed first and the handlers,
// which hold the Form by reference, cannot outlive it.
class ControlEventsTest : public QObject {
    Q_OBJECT

    // A window with a text box and a list, shown and active.
    struct Form {
        // The window comes first because members are built in declaration order and both children
        // take its address as parent. It also deletes them, so the two raw pointers need no
        // delete.
        QWidget window;
        QLineEdit* text = new QLineEdit(&window);
        QListWidget* list = new QListWidget(&window);
        QStringList calls;

        Form()
        {
            auto* layout = new QVBoxLayout(&window);
            layout->addWidget(text);
            layout->addWidget(list);
            list->addItems({QStringLiteral("one"), QStringLiteral("two")});
            window.show();
            // Key and focus behaviour depends on the window being active. Activation can arrive
            // later, so the tests wait for it before sending input.
            QApplication::setActiveWindow(&window);
        }
    };

private Q_SLOTS:
    // KeyDown sees a key first, and KeyPress follows with the character only if KeyDown left the
    // code non-zero. Both take their argument by reference, and writing 0 there stops the key from
    // going further.
    void keysGoToKeyDownThenKeyPress()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const std::unique_ptr<QObject> route =
            RouteControlEvents(f.text, {.KeyDown =
                                            [&f](int& keyCode, int shift) {
                                                f.calls
                                                    << QStringLiteral("down %1 %2").arg(keyCode).arg(shift);
                                                // For A the log gets "down 65 0" but no "press 97",
                                                // and the box gets no letter.
                                                if (keyCode == Key::Return || keyCode == Key::A)
                                                    keyCode = 0; // consumed
                                            },
                                        .KeyPress =
                                            [&f](int& keyAscii) {
                                                f.calls << QStringLiteral("press %1").arg(keyAscii);
                                                // B passes KeyDown as 66 and arrives here as
                                                // character 98. Zeroing it now keeps it out of the
                                                // box although KeyDown let it through.
                                                if (keyAscii == 'b')
                                                    keyAscii = 0;
                                            }});
        f.text->setFocus();
        QTest::keyClick(f.text, Qt::Key_A);                           // consumed by KeyDown
        QTest::keyClick(f.text, Qt::Key_B);                           // consumed by KeyPress
        // Simulating Shift+C sends the Shift key itself first, which gives "down 16 1" before
        // "down 67 1" and "press 67".
        QTest::keyClick(f.text, 'C', Qt::ShiftModifier);              // reaches the box
        QTest::keyClick(f.text, Qt::Key_Return, Qt::ControlModifier); // consumed, with Ctrl
        QTest::keyClick(f.text, Qt::Key_D, Qt::ControlModifier);      // no character with Ctrl
        // Of the five clicks only C leaves text: A, B and Return were consumed and Ctrl+D has no
        // character.
        QCOMPARE(f.text->text(), QStringLiteral("C"));
        // The modifier keys come down first, as keys of their own.
        QCOMPARE(f.calls, QStringList({QStringLiteral("down 65 0"), QStringLiteral("down 66 0"),
                                       QStringLiteral("press 98"), QStringLiteral("down 16 1"),
                                       QStringLiteral("down 67 1"), QStringLiteral("press 67"),
                                       QStringLiteral("down 17 2"), QStringLiteral("down 13 2"),
                                       QStringLiteral("down 17 2"), QStringLiteral("down 68 2")}));

        // Tab belongs to the focus order.
        f.calls.clear();
        // Neither handler may hear of Tab, and the focus must still move on to the list, the next
        // widget in the window.
        QTest::keyClick(f.text, Qt::Key_Tab);
        QVERIFY(f.calls.isEmpty());
        QVERIFY(f.list->hasFocus());
    }

    // A list receives its mouse events on its viewport, a child widget, yet the route is asked for
    // on the list itself. The clicks below are therefore sent to the viewport.
    void mouseOfAListComesFromItsViewport()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const std::unique_ptr<QObject> route = RouteControlEvents(
            f.list, {.MouseDown =
                         [&f](int button, int shift, const QPoint& at) {
                             // The point goes into indexAt, which expects viewport coordinates. A
                             // row of 1 in the log proves that the handler got the point in that
                             // system.
                             f.calls << QStringLiteral("down %1 %2 %3")
                                            .arg(button)
                                            .arg(shift)
                                            .arg(f.list->indexAt(at).row());
                         },
                     .MouseUp = [&f](int button, int,
                                     const QPoint&) { f.calls << QStringLiteral("up %1").arg(button); },
                     .DblClick = [&f] { f.calls << QStringLiteral("dblclick"); }});
        const QPoint second = f.list->visualItemRect(f.list->item(1)).center();
        QTest::mouseClick(f.list->viewport(), Qt::RightButton, Qt::ShiftModifier, second);
        QTest::mouseClick(f.list->viewport(), Qt::LeftButton, {}, second);
        // The double click arrives in place of a second press, so DblClick is called and MouseDown
        // is not. The release after it still calls MouseUp.
        QTest::mouseDClick(f.list->viewport(), Qt::LeftButton, {}, second); // the second press
        QTest::mouseRelease(f.list->viewport(), Qt::LeftButton, {}, second);
        // The first entry reads as right button 2, Shift 1, row 1.
        QCOMPARE(f.calls, QStringList({QStringLiteral("down 2 1 1"), QStringLiteral("up 2"),
                                       QStringLiteral("down 1 0 1"), QStringLiteral("up 1"),
                                       QStringLiteral("dblclick"), QStringLiteral("up 1")}));
        // The list itself still got the clicks.
        QCOMPARE(f.list->currentRow(), 1);
    }

    // Switching to another window and back takes the keyboard focus from the list and returns it,
    // but neither handler may be called for that. Only a move between controls of one window
    // counts.
    void focusThatLeavesWithTheWindowIsNoChange()
    {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        const std::unique_ptr<QObject> route =
            RouteControlEvents(f.list, {.GotFocus = [&f] { f.calls << QStringLiteral("got"); },
                                        .LostFocus = [&f] { f.calls << QStringLiteral("lost"); }});
        f.list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f.list->hasFocus());
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QApplication::setActiveWindow(&f.window);
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QTRY_VERIFY(f.list->hasFocus());
        // Still a single "got": no "lost" on leaving and no second "got" on return.
        QCOMPARE(f.calls, QStringList{QStringLiteral("got")});
        // Now the focus moves inside the same window, so LostFocus is due, and it is expected at
        // once, without waiting.
        f.text->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.calls, QStringList({QStringLiteral("got"), QStringLiteral("lost")}));
    }

    // The returned object owns the connection: destroying it ends the calls while the control
    // lives on.
    void aRouteGoneCallsNothing()
    {
        Form f;
        int calls = 0;
        auto route = RouteControlEvents(f.text, {.KeyDown = [&calls](int&, int) { ++calls; }});
        QTest::keyClick(f.text, Qt::Key_Escape);
        route.reset();
        // Without the route this second Escape must leave the count at 1.
        QTest::keyClick(f.text, Qt::Key_Escape);
        QCOMPARE(calls, 1);
    }
};

QUILLORY_TEST(ControlEventsTest);
#include "ControlEventsTest.moc"
