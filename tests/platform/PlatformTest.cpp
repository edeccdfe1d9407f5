/*
 * Checks the conversions between Qt's values and the Windows-style numbers used for keys, shift
 * states, colours, window placements and file filters, and the functions that change the pointer,
 * a window's position or its repainting. The conversions run from tables: a slot ending in _data
 * fills the rows, and the slot of the same name runs once for each row. The pointer and the
 * drawing freeze are state of the whole process, not of one window, so the tests that change them
 * put them back before they end.
 */
#include "common/TestRegistry.h"
#include "platform/Colour.h"
#include "platform/FileFilter.h"
#include "platform/KeyCodes.h"
#include "platform/Screen.h"
#include "platform/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace {
// A placement's right and bottom lie just outside the window, while QRect's corner points lie
// inside it. Hence the 1 taken off: left 100 and right 620 give a width of 520.
QRect restoredRect(const WindowPlacement& p)
{
    return QRect(QPoint(p.left, p.top), QPoint(p.right - 1, p.bottom - 1));
}

WindowPlacement placementOf(QRect rect, int showCmd)
{
    WindowPlacement p;
    p.showCmd = showCmd;
    p.left = rect.left();
    p.top = rect.top();
    // Left plus width is used because QRect::right() is one less: for left 100 and width 520 it
    // gives 619, where the record needs 620.
    p.right = rect.left() + rect.width();
    p.bottom = rect.top() + rect.height();
    return p;
}
} // namespace

class PlatformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void virtualKeys_data()
    {
        // Letters and digits keep their character codes. Several Qt keys may share one number, as
        // Return and keypad Enter share 13, and a key without a number gives 0.
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("virtualKey");
        QTest::newRow("Return") << int(Qt::Key_Return) << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 27;
        QTest::newRow("space") << int(Qt::Key_Space) << 32;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 8;
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 9;
        // Qt reports Shift+Tab as a key of its own, which must come back as plain Tab.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << 9;
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 33;
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 34;
        QTest::newRow("End") << int(Qt::Key_End) << 35;
        QTest::newRow("Home") << int(Qt::Key_Home) << 36;
        QTest::newRow("Left") << int(Qt::Key_Left) << 37;
        QTest::newRow("Up") << int(Qt::Key_Up) << 38;
        QTest::newRow("Right") << int(Qt::Key_Right) << 39;
        QTest::newRow("Down") << int(Qt::Key_Down) << 40;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 45;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 46;
        QTest::newRow("F1") << int(Qt::Key_F1) << 112;
        QTest::newRow("F12") << int(Qt::Key_F12) << 123;
        // The function keys run from 112 to 123 for F1 to F12, and the range must stop there.
        QTest::newRow("F13 has none") << int(Qt::Key_F13) << 0;
        QTest::newRow("A") << int(Qt::Key_A) << 65;
        QTest::newRow("Z") << int(Qt::Key_Z) << 90;
        QTest::newRow("0") << int(Qt::Key_0) << 48;
        QTest::newRow("9") << int(Qt::Key_9) << 57;
        QTest::newRow("Shift key") << int(Qt::Key_Shift) << 16;
        QTest::newRow("Control key") << int(Qt::Key_Control) << 17;
        QTest::newRow("Alt key") << int(Qt::Key_Alt) << 18;
        QTest::newRow("a with acute") << int(Qt::Key_Aacute) << 0;
        QTest::newRow("plus sign") << int(Qt::Key_Plus) << 0;
        QTest::newRow("unknown") << int(Qt::Key_unknown) << 0;
    }
    void virtualKeys()
    {
        QFETCH(int, qtKey);
        QFETCH(int, virtualKey);
        QCOMPARE(VirtualKeyFromQt(qtKey), virtualKey);
    }

    void shiftState_data()
    {
        // Shift, Ctrl and Alt are the bits 1, 2 and 4, and they add up: all three give 7. The
        // keypad flag contributes nothing.
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("shift");
        QTest::newRow("none") << int(Qt::NoModifier) << 0;
        QTest::newRow("Shift") << int(Qt::ShiftModifier) << 1;
        QTest::newRow("Ctrl") << int(Qt::ControlModifier) << 2;
        QTest::newRow("Alt") << int(Qt::AltModifier) << 4;
        QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << 3;
        QTest::newRow("all three and keypad")
            << int(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier) << 7;
    }
    void shiftState()
    {
        QFETCH(int, modifiers);
        QFETCH(int, shift);
        QCOMPARE(ShiftStateFromQt(Qt::KeyboardModifiers(modifiers)), shift);
    }

    void colours_data()
    {
        QTest::addColumn<uint>("value");
        QTest::addColumn<QColor>("colour");
        // 16711680 is 0xFF0000. The third byte is blue, so this is pure blue and not red, as the
        // usual RGB order would make it.
        QTest::newRow("keyword blue") << 16711680u << QColor(0, 0, 255);
        QTest::newRow("comment green") << 32768u << QColor(0, 128, 0);
        QTest::newRow("black") << 0u << QColor(0, 0, 0);
        QTest::newRow("red is the lowest byte") << 0x0000FFu << QColor(255, 0, 0);
        QTest::newRow("mixed") << 0x123456u << QColor(0x56, 0x34, 0x12);
        QTest::newRow("white") << 0xFFFFFFu << QColor(255, 255, 255);
    }
    void colours()
    {
        QFETCH(uint, value);
        QFETCH(QColor, colour);
        QCOMPARE(ColourToQColor(value), colour);
        QCOMPARE(QColorToColour(colour), std::uint32_t(value));
        // There and back must give the same number, so neither direction may lose or swap a byte.
        QCOMPARE(QColorToColour(ColourToQColor(value)), std::uint32_t(value));
    }

    void colourIgnoresTopByteAndConvertsOtherSpecs()
    {
        // 0x80 in the top byte is dropped, leaving the same colour as 0x123456.
        QCOMPARE(ColourToQColor(0x80123456u), QColor(0x56, 0x34, 0x12));
        // A colour built from hue 240 at full strength is pure blue, but Qt stores it as HSV. It
        // has to be converted to RGB before its bytes are taken.
        QCOMPARE(QColorToColour(QColor::fromHsv(240, 255, 255)), std::uint32_t(0xFF0000));
    }

    void mousePointer()
    {
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);
        QVERIFY(!QGuiApplication::overrideCursor());
        Screen::SetMousePointer(Screen::Hourglass);
        Screen::SetMousePointer(Screen::Hourglass);
        QCOMPARE(Screen::MousePointer(), Screen::Hourglass);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Setting it twice must not stack: one return to the default removes it.
        Screen::SetMousePointer(Screen::DefaultPointer);
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);
        QVERIFY(!QGuiApplication::overrideCursor());
        // Going back to the default a second time must be harmless, with no override cursor left
        // to remove.
        Screen::SetMousePointer(Screen::DefaultPointer);
        QVERIFY(!QGuiApplication::overrideCursor());
        {
            // The scope object sets the hourglass when built and returns the pointer to the
            // default at the closing brace.
            HourglassScope busy;
            QCOMPARE(Screen::MousePointer(), Screen::Hourglass);
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void placementRoundTrip()
    {
        QWidget window;
        const QRect rect(100, 100, 520, 400); // (100, 100) to (620, 500)
        // Hide stores the rectangle without showing the window, so a position can be set before
        // the first show.
        QVERIFY(SetWindowPlacement(&window, placementOf(rect, ShowCommand::Hide)));
        QVERIFY(!window.isVisible());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowPlacement read = GetWindowPlacement(&window);
        // The record carries its own length, and SetWindowPlacement refuses one with another
        // value.
        QCOMPARE(read.length, 44);
        QCOMPARE(read.showCmd, ShowCommand::Normal);
        QCOMPARE(read.left, 100);
        QCOMPARE(read.top, 100);
        QCOMPARE(read.right, 620);
        QCOMPARE(read.bottom, 500);

        // Maximized: the record keeps the restored rectangle, and restoring gives it back.
        const QRect other(50, 60, 300, 200);
        QVERIFY(SetWindowPlacement(&window, placementOf(other, ShowCommand::Maximized)));
        // The window system may maximize later than the call, so the state is polled for a while.
        QTRY_VERIFY(window.isMaximized());
        read = GetWindowPlacement(&window);
        QCOMPARE(read.showCmd, ShowCommand::Maximized);
        QCOMPARE(restoredRect(read), other);
        // Applying a record just read must change nothing, so the maximized size may not slip in
        // as the restored one.
        QVERIFY(SetWindowPlacement(&window, read));
        QCOMPARE(restoredRect(GetWindowPlacement(&window)), other);
        window.showNormal();
        QTRY_VERIFY(!window.isMaximized());
        // The real geometry is compared here, beyond what the record claims.
        QCOMPARE(window.geometry(), other);
        QCOMPARE(GetWindowPlacement(&window).showCmd, ShowCommand::Normal);
    }

    void placementKeepsWindowReachable()
    {
        QWidget window;
        window.setMinimumSize(40, 30);
        // A hand-edited setting: far off every screen and turned inside out.
        QVERIFY(SetWindowPlacement(&window, placementOf(QRect(-90000, -90000, 300, 200), ShowCommand::Hide)));
        bool onScreen = false;
        // Touching one screen's available area is enough. The window may be moved but must keep
        // its size of 300 by 200.
        for (const QScreen* screen : QGuiApplication::screens())
            onScreen = onScreen || screen->availableGeometry().intersects(window.geometry());
        QVERIFY(onScreen);
        QCOMPARE(window.size(), QSize(300, 200));

        WindowPlacement insideOut = placementOf(QRect(100, 100, 10, 10), ShowCommand::Hide);
        // After the swap left is 110 and right is 100, a width of -10. The height of 10 is below
        // the minimum too, so both must rise to at least 40 and 30.
        std::swap(insideOut.left, insideOut.right);
        QVERIFY(SetWindowPlacement(&window, insideOut));
        QVERIFY(window.width() >= 40);
        QVERIFY(window.height() >= 30);

        WindowPlacement wrongLength = placementOf(QRect(10, 10, 100, 100), ShowCommand::Hide);
        wrongLength.length = 40;
        QVERIFY(!SetWindowPlacement(&window, wrongLength));
        // A null window is answered with false.
        QVERIFY(!SetWindowPlacement(nullptr, placementOf(QRect(10, 10, 100, 100), ShowCommand::Hide)));
    }

    void drawingFreeze()
    {
        QWidget first;
        QWidget second;
        QVERIFY(LockWindowUpdate(&first));
        QVERIFY(!first.updatesEnabled());
        // One window at a time, as the system's freeze allows.
        QVERIFY(!LockWindowUpdate(&second));
        // Even the window that holds the freeze cannot take it again.
        QVERIFY(!LockWindowUpdate(&first));
        QVERIFY(second.updatesEnabled());
        // Null releases the freeze, whichever window holds it.
        QVERIFY(LockWindowUpdate(nullptr));
        QVERIFY(first.updatesEnabled());
        {
            WindowUpdateLock lock(&second);
            QVERIFY(lock.locked());
            QVERIFY(!second.updatesEnabled());
            // A lock object that did not get the freeze reports so through locked(). It is
            // destroyed before the outer one, and after both the window must repaint again.
            WindowUpdateLock nested(&second);
            QVERIFY(!nested.locked());
        }
        QVERIFY(second.updatesEnabled());
        // A frozen window that goes away does not keep the freeze.
        {
            QWidget gone;
            QVERIFY(LockWindowUpdate(&gone));
        }
        // This succeeds only if destroying the frozen window released the freeze.
        QVERIFY(LockWindowUpdate(&first));
        QVERIFY(LockWindowUpdate(nullptr));
        QVERIFY(first.updatesEnabled());
    }

    void fileFilters_data()
    {
        QTest::addColumn<QString>("basic");
        QTest::addColumn<QStringList>("qt");
        QTest::newRow("one") << QStringLiteral("Api Database|*.api")
                             << QStringList{QStringLiteral("Api Database (*.api)")};
        QTest::newRow("two") << QStringLiteral("Visual Basic Code Module|*.bas|Text files|*.txt")
                             << QStringList{QStringLiteral("Visual Basic Code Module (*.bas)"),
                                            QStringLiteral("Text files (*.txt)")};
        // Patterns split by ";" in the source are split by spaces in Qt's form.
        QTest::newRow("several patterns")
            << QStringLiteral("Zdrojové súbory pre Visual Basic|*.frm;*.ctl;*.dob;*.pag;*.bas;*.cls|Textové "
                              "súbory|*.txt")
            << QStringList{
                   QStringLiteral("Zdrojové súbory pre Visual Basic (*.frm *.ctl *.dob *.pag *.bas *.cls)"),
                   QStringLiteral("Textové súbory (*.txt)")};
        QTest::newRow("empty") << QString() << QStringList{};
        // The last part has no partner after it, so it is dropped and the complete pair before it
        // is kept.
        QTest::newRow("description without pattern") << QStringLiteral("Api Database|*.api|Dangling")
                                                     << QStringList{QStringLiteral("Api Database (*.api)")};
        // The parts are still counted in pairs: "Nothing" with an empty pattern is left out, and
        // "All" keeps its own.
        QTest::newRow("empty pattern skipped")
            << QStringLiteral("Nothing||All|*.*") << QStringList{QStringLiteral("All (*.*)")};
        // Without a description the pattern stands in for it.
        QTest::newRow("empty description")
            << QStringLiteral("|*.api") << QStringList{QStringLiteral("*.api (*.api)")};
    }
    void fileFilters()
    {
        QFETCH(QString, basic);
        QFETCH(QStringList, qt);
        QCOMPARE(QtNameFilters(basic), qt);
        // Qt separates filters in a single string with ";;". For an empty list both sides are
        // empty.
        QCOMPARE(QtFilterString(basic), qt.join(QStringLiteral(";;")));
    }
};

QUILLORY_TEST(PlatformTest);
#include "PlatformTest.moc"
