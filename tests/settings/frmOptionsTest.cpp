// The colour options dialog, worked with the keyboard and the mouse as a user would.
#include "settings/frmOptions.h"
#include "common/ScratchDir.h"
#include "common/ScriptedDialogs.h"
#include "common/TestRegistry.h"
#include "language/SyntaxColour.h"
#include "mainwindow/frmMain.h"
#include "platform/Colour.h"
#include "settings/Registry.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <memory>
#include <vector>

namespace {

// The colours the dialog starts from in every test; each differs from the defaults.
const DisplayColours StartColours{0x804020, 0x10A0F0, 0x3C3C3C};

// Records the colour each colour dialog started from.
class RecordingDialogs : public ScriptedDialogs {
public:
    // Notes the starting colour, then lets the base class give the scripted answer, so a test can
    // check both ends of the exchange.
    std::optional<std::uint32_t> chooseColour(std::uint32_t initial) override
    {
        initials.push_back(initial);
        return ScriptedDialogs::chooseColour(initial);
    }
    std::vector<std::uint32_t> initials;
};

bool sameColours(const DisplayColours& a, const DisplayColours& b)
{
    // A colour added to DisplayColours has to be compared here too, or the cancel tests would miss
    // a change to it.
    return a.keyword == b.keyword && a.comment == b.comment && a.normal == b.normal;
}

// The stored value, or -12345 when there is none.
int storedValue(Setting setting)
{
    // Colours lie between 0 and 0xFFFFFF, so the negative fallback cannot be mistaken for a stored
    // one. readNumber would not do here: it gives the default for a missing value.
    int type = REG_DWORD;
    return ReadRegistryValue(RootKey::CurrentUser, SettingsKey, QString::fromUtf16(settingInfo(setting).name),
                             type, -12345)
        .toInt();
}

// A pixel of the swatch's inner area (inside its border), as drawn.
QRgb clientPixel(const QImage& swatch, int x, int y)
{
    // The grabbed image includes the border, so inner coordinates are shifted by the corner of the
    // client area.
    const QPoint origin = ColourSwatch::clientRect().topLeft();
    // The mask drops the alpha byte, as rgbOf does, so the two results can be compared directly.
    return swatch.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFFu;
}

// Turns a colour with red in the low byte into Qt's order with red on top: 0x804020 becomes
// 0x204080.
QRgb rgbOf(std::uint32_t colour)
{
    return ColourToQColor(colour).rgb() & 0xFFFFFFu;
}

// Triggers `action` and runs `use` on the options dialog that it opens; any further
// dialog it opens is cancelled. Returns how many opened.
template <typename Use> int triggerAndWork(QAction* action, Use use)
{
    int openings = 0;
    // A QPointer empties itself when its dialog is destroyed, so a later dialog that happens to
    // get the same address still counts as new.
    QPointer<frmOptions> seen;
    // The work is done from a timer because trigger() is held up while the modal dialog is open,
    // and only its event loop can run code meanwhile. Declared after the variables the lambda
    // captures, the timer is destroyed before them.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Ticks are passed over while no options dialog is the active modal widget, and while the
        // one already handled is still up.
        auto* dialog = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
        if (!dialog || dialog == seen)
            return;
        // Set before `use` runs: events processed inside `use` can fire the timer again, and that
        // tick must not start on the same dialog twice.
        seen = dialog;
        // Later openings are counted but not worked, so a caller that expects 1 notices a double
        // opening.
        if (++openings == 1)
            use(dialog);
        // A failed check in `use`, or a second opening, must not leave a dialog waiting.
        if (seen && seen->isVisible())
            seen->reject();
    });
    timer.start();
    action->trigger();
    return openings;
}

void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The key goes to whichever widget has the focus, as a user's would, so the tests also cover
    // where the focus is. A failed check leaves this helper only; the calling test carries on with
    // its next line.
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

} // namespace

class frmOptionsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ScratchDir> scratch;
    QByteArray previousHive;

    // The dialog up and active, as the user sees it after opening it.
    std::unique_ptr<frmOptions> openDialog()
    {
        auto dialog = std::make_unique<frmOptions>();
        dialog->show();
        dialog->activateWindow();
        // Without an active window there is no focus widget, and pressKey would fail. This only
        // warns because QVERIFY expands to a plain return, which does not fit a function that
        // returns a value.
        if (!QTest::qWaitForWindowActive(dialog.get()))
            qWarning("options dialog not active");
        return dialog;
    }

    // Checks that the mark is drawn on swatch `focused` only (-1: on none).
    void checkFocusMark(frmOptions& dialog, int focused)
    {
        for (int i = 0; i < 3; ++i) {
            const QImage image = dialog.picColor[i]->grab().toImage();
            QCOMPARE(image.size(), QSize(17, 17));
            const QRgb plain = rgbOf(dialog.picColor[i]->BackColor());
            // XOR flips each bit of the three channels: the starting keyword colour is drawn as
            // 0x204080, and its dots as 0xDFBF7F.
            const QRgb inverted = plain ^ 0xFFFFFFu;
            const bool marked = i == focused;
            // The dotted border: even pixels inverted, odd ones and the inside untouched.
            for (int n = 0; n < 13; ++n) {
                // n runs from 0 to 12 along all four sides at once. Both ends are even, so each
                // corner is inverted whichever side it is reached from, and the four comparisons
                // agree.
                const QRgb expected = marked && n % 2 == 0 ? inverted : plain;
                QCOMPARE(clientPixel(image, n, 0), expected);
                QCOMPARE(clientPixel(image, 0, n), expected);
                QCOMPARE(clientPixel(image, n, 12), expected);
                QCOMPARE(clientPixel(image, 12, n), expected);
            }
            // The diagonal from (1,1) to (11,11) samples the inside, where even pixels must stay
            // plain as well.
            for (int n = 1; n < 12; ++n)
                QCOMPARE(clientPixel(image, n, n), plain);
        }
    }

private Q_SLOTS:
    void init()
    {
        // A hive of each test's own: what one test stores never shows in the next.
        previousHive = qgetenv("QUILLORY_HIVE");
        scratch = std::make_unique<ScratchDir>();
        qputenv("QUILLORY_HIVE", scratch->file(QStringLiteral("hive.reg")).toUtf8());
        // These colours are shared by the whole program and a dialog takes its own from them, so
        // they must be set before one is created.
        CurrentColours() = StartColours;
    }
    void cleanup()
    {
        // Removes a dialog that is still alive after a test. Deleting inside the loop works
        // because topLevelWidgets() returns its list by value.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<frmOptions*>(top))
                delete top;
        // qgetenv gives a null array for an unset variable. Putting that back with qputenv would
        // leave the variable set but empty, so the two cases are kept apart.
        if (previousHive.isNull())
            qunsetenv("QUILLORY_HIVE");
        else
            qputenv("QUILLORY_HIVE", previousHive);
        scratch.reset();
        CurrentColours() = DisplayColours{};
    }

    void looksAsDesigned()
    {
        // The dialog is not shown, so texts, sizes and positions must be in place once the
        // constructor is done.
        frmOptions dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Nastavenia"));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Farba kľúčových slov"));
        QCOMPARE(dialog.Label2->text(), QStringLiteral("Farba komentárov"));
        QCOMPARE(dialog.Label3->text(), QStringLiteral("Farba ostatných slov"));
        QCOMPARE(dialog.Command2->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.Command1->text(), QStringLiteral("&Zrušiť"));
        QVERIFY(dialog.Command2->isDefault());
        const QLabel* labels[3] = {dialog.Label1, dialog.Label2, dialog.Label3};
        for (int i = 0; i < 3; ++i) {
            const ColourSwatch* swatch = dialog.picColor[i];
            QCOMPARE(swatch->size(), QSize(17, 17));
            QVERIFY(swatch->focusPolicy() & Qt::TabFocus);
            // One under the other, each with its label beside it.
            QCOMPARE(swatch->x(), dialog.picColor[0]->x());
            if (i > 0)
                QVERIFY(swatch->y() >= dialog.picColor[i - 1]->geometry().bottom());
            QVERIFY(labels[i]->x() > swatch->geometry().right());
            // The rectangle covers the swatch's 17 rows and is very wide, so in effect only
            // vertical overlap is tested; the label may be taller or shorter than the swatch.
            QVERIFY(labels[i]->geometry().intersects(QRect(0, swatch->y(), 1000, 17)));
        }
    }

    void startsFromTheColoursInMemory()
    {
        std::unique_ptr<frmOptions> dialog = openDialog();
        const ColourValue expected[3] = {StartColours.keyword, StartColours.comment, StartColours.normal};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(dialog->picColor[i]->BackColor(), expected[i]);
            // (6,6) is the middle of the 13 by 13 inner area, clear of the focus mark that swatch
            // 0 carries on opening.
            QCOMPARE(clientPixel(dialog->picColor[i]->grab().toImage(), 6, 6), rgbOf(expected[i]));
        }
    }

    // The dialog closes without storing anything, also after colours were chosen.
    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("chooseFirst");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape at once") << false << true;
        QTest::newRow("Escape after choosing") << true << true;
        QTest::newRow("Zrušiť after choosing") << true << false;
    }
    void cancelChangesNothing()
    {
        QFETCH(bool, chooseFirst);
        QFETCH(bool, byEscape);
        ScriptedDialogs script;
        std::unique_ptr<frmOptions> dialog = openDialog();
        if (chooseFirst) {
            // Answers are used up in order: green goes to swatch 0, white to swatch 2, and swatch
            // 1 is left alone.
            script.expectColour(0x00FF00).expectColour(0xFFFFFF);
            QTest::mouseDClick(dialog->picColor[0], Qt::LeftButton);
            QTest::mouseDClick(dialog->picColor[2], Qt::LeftButton);
            QCOMPARE(dialog->picColor[0]->BackColor(), 0x00FF00u);
            QCOMPARE(dialog->picColor[2]->BackColor(), 0xFFFFFFu);
        }
        if (byEscape)
            pressKey(Qt::Key_Escape);
        else
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        QVERIFY(script.finished());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // Cancelling has to leave both places as they were: the colours in memory and the hive,
        // where -12345 shows that no value was written at all.
        QVERIFY(sameColours(CurrentColours(), StartColours));
        QCOMPARE(storedValue(Setting::KeywordColor), -12345);
        QCOMPARE(storedValue(Setting::CommentColor), -12345);
        QCOMPARE(storedValue(Setting::NormalColor), -12345);
    }

    void okStoresTheChosenColours()
    {
        RecordingDialogs script;
        // Three different answers, so a colour stored under the wrong setting would be noticed.
        script.expectColour(0xFFFFFF).expectColour(0x0000FF).expectColour(0x123456);
        std::unique_ptr<frmOptions> dialog = openDialog();
        for (int i = 0; i < 3; ++i)
            QTest::mouseDClick(dialog->picColor[i], Qt::LeftButton);
        QVERIFY(script.finished());
        // Each colour dialog starts from its swatch's colour.
        QCOMPARE(script.initials, (std::vector<std::uint32_t>{StartColours.keyword, StartColours.comment,
                                                              StartColours.normal}));
        // The low byte is red, so 0x0000FF must be drawn pure red; swapped bytes would give blue.
        // The expected value is spelled out with qRgb because rgbOf uses ColourToQColor and would
        // repeat an error made there.
        QCOMPARE(clientPixel(dialog->picColor[1]->grab().toImage(), 6, 6), qRgb(255, 0, 0) & 0xFFFFFFu);
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(CurrentColours().keyword, 0xFFFFFFu);
        QCOMPARE(CurrentColours().comment, 0x0000FFu);
        QCOMPARE(CurrentColours().normal, 0x123456u);
        QCOMPARE(readNumber(Setting::KeywordColor), 0xFFFFFF);
        QCOMPARE(readNumber(Setting::CommentColor), 0x0000FF);
        QCOMPARE(readNumber(Setting::NormalColor), 0x123456);
    }

    void okUnchangedStoresTheColoursInMemory()
    {
        ScriptedDialogs script;
        std::unique_ptr<frmOptions> dialog = openDialog();
        pressKey(Qt::Key_Return); // the default button, wherever the focus is
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The hive began empty and the starting colours differ from the defaults, so these match
        // only if OK wrote all three, changed or not.
        QCOMPARE(readNumber(Setting::KeywordColor), int(StartColours.keyword));
        QCOMPARE(readNumber(Setting::CommentColor), int(StartColours.comment));
        QCOMPARE(readNumber(Setting::NormalColor), int(StartColours.normal));
    }

    void cancelledColourDialogKeepsTheSwatch()
    {
        ScriptedDialogs script;
        // An empty optional stands for a colour dialog closed without a choice.
        script.expectColour(std::nullopt);
        std::unique_ptr<frmOptions> dialog = openDialog();
        QTest::mouseDClick(dialog->picColor[1], Qt::LeftButton);
        QVERIFY(script.finished());
        QCOMPARE(dialog->picColor[1]->BackColor(), StartColours.comment);
        QCOMPARE(clientPixel(dialog->picColor[1]->grab().toImage(), 6, 6), rgbOf(StartColours.comment));
        QVERIFY(dialog->isVisible());
        // OK after a cancelled choice must store the old colour, not an empty or zero one.
        QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        QVERIFY(sameColours(CurrentColours(), StartColours));
    }

    void spaceOpensTheColourDialogOfTheFocusedSwatch()
    {
        RecordingDialogs script;
        script.expectColour(0x00C000);
        std::unique_ptr<frmOptions> dialog = openDialog();
        // The focus starts on swatch 0, so one Tab leads to swatch 1.
        pressKey(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog->picColor[1]);
        pressKey(Qt::Key_Space);
        QVERIFY(script.finished());
        QCOMPARE(script.initials, std::vector<std::uint32_t>{StartColours.comment});
        QCOMPARE(dialog->picColor[1]->BackColor(), 0x00C000u);
        // The choice must land on the focused swatch alone.
        QCOMPARE(dialog->picColor[0]->BackColor(), StartColours.keyword);
        // Other keys do nothing on a swatch (an unexpected colour dialog would fail here).
        for (int key : {int(Qt::Key_A), int(Qt::Key_Down), int(Qt::Key_Delete)})
            pressKey(key);
        QCOMPARE(QApplication::focusWidget(), dialog->picColor[1]);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->picColor[1]->BackColor(), 0x00C000u);
    }

    // Tab and Shift+Tab move the focus and the dotted mark with it.
    void tabMovesTheFocusMark_data()
    {
        QTest::addColumn<QList<int>>("keys"); // Qt keys; negative: with Shift
        QTest::addColumn<int>("focused");
        QTest::newRow("at opening") << QList<int>{} << 0;
        QTest::newRow("Tab") << QList<int>{Qt::Key_Tab} << 1;
        QTest::newRow("Tab Tab") << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << 2;
        QTest::newRow("Tab Tab Shift+Tab") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, -Qt::Key_Tab} << 1;
        QTest::newRow("on to OK") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << -1;
        // The tab order has five stops, three swatches and two buttons, so the fifth Tab is back
        // at swatch 0.
        QTest::newRow("round to the first")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << 0;
    }
    void tabMovesTheFocusMark()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, focused);
        std::unique_ptr<frmOptions> dialog = openDialog();
        // The sign carries the modifier: -Qt::Key_Tab is sent as Tab with Shift held.
        for (int key : keys)
            pressKey(key < 0 ? -key : key, key < 0 ? Qt::ShiftModifier : Qt::NoModifier);
        // With -1 the focus is on a button and there is no swatch to index; FocusedIndex must then
        // be -1 too.
        if (focused >= 0)
            QCOMPARE(QApplication::focusWidget(), dialog->picColor[focused]);
        QCOMPARE(dialog->FocusedIndex, focused);
        checkFocusMark(*dialog, focused);
    }

    void markContrastsWithEveryColour_data()
    {
        QTest::addColumn<uint>("colour");
        QTest::newRow("black") << 0x000000u;
        QTest::newRow("white") << 0xFFFFFFu;
        // Mid grey is the closest case: 0x808080 inverts to 0x7F7F7F, one step away in each
        // channel, so the mark is told apart only by comparing exact pixel values.
        QTest::newRow("grey") << 0x808080u;
    }
    void markContrastsWithEveryColour()
    {
        QFETCH(uint, colour);
        // Has to come before openDialog, since the dialog picks up the colours in memory; cleanup
        // puts the defaults back.
        CurrentColours().keyword = colour;
        std::unique_ptr<frmOptions> dialog = openDialog();
        QCOMPARE(dialog->FocusedIndex, 0);
        checkFocusMark(*dialog, 0);
    }

    // The toolbar button opens a new dialog each time; after OK the next text drawn uses
    // the chosen colours.
    void toolbarButtonOpensTheDialog()
    {
        ScriptedDialogs script;
        frmMain& window = MainWindow();
        window.show();
        QAction* settings = window.toolbarButton(QStringLiteral("settings"));
        QVERIFY(settings);

        // Lives outside the lambda so that the dialog's destruction can be checked after
        // triggerAndWork has returned.
        QPointer<frmOptions> opened;
        script.expectColour(0x0000C0);
        const int openings = triggerAndWork(settings, [&](frmOptions* dialog) {
            opened = dialog;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Nastavenia"));
            QCOMPARE(dialog->picColor[0]->BackColor(), StartColours.keyword);
            QTest::mouseDClick(dialog->picColor[0], Qt::LeftButton);
            // OK closes the dialog, so the fallback in triggerAndWork finds nothing visible to
            // reject and the result stays accepted.
            QTest::mouseClick(dialog->Command2, Qt::LeftButton);
        });
        QCOMPARE(openings, 1);
        QVERIFY(script.finished());
        QApplication::processEvents();
        QVERIFY(opened.isNull()); // destroyed when closed
        QCOMPARE(CurrentColours().keyword, 0x0000C0u);
        QCOMPARE(readNumber(Setting::KeywordColor), 0x0000C0);

        window.PrintFormatText(QStringLiteral("Const X"));
        QTextCursor cursor(window.RTB->document());
        // charFormat() describes the character before the cursor, so position 1 reads the C. In
        // "Const X" the X has index 6, which makes 7 the position that reads it.
        cursor.setPosition(1); // inside "Const"
        QCOMPARE(cursor.charFormat().foreground().color(), ColourToQColor(0x0000C0));
        cursor.setPosition(7); // "X"
        // Only the keyword colour was changed, so ordinary text must still have its starting
        // colour.
        QCOMPARE(cursor.charFormat().foreground().color(), ColourToQColor(StartColours.normal));

        // The next opening starts from the stored colour; Escape leaves it.
        QCOMPARE(triggerAndWork(settings,
                                [](frmOptions* dialog) {
                                    QCOMPARE(dialog->picColor[0]->BackColor(), 0x0000C0u);
                                    QTest::keyClick(dialog, Qt::Key_Escape);
                                }),
                 1);
        QCOMPARE(CurrentColours().keyword, 0x0000C0u);
        // The window is reached by reference and is not this test's to destroy, so it is only
        // hidden again.
        window.hide();
    }
};

QUILLORY_TEST(frmOptionsTest);
#include "frmOptionsTest.moc"
