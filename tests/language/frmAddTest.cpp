// The add dialog, opened from the main window's menu and typed into.
#include "language/frmAdd.h"
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/frmMain.h"
#include "platform/Screen.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// Drives the add dialog the way a user does: each interactive test loads a one-constant database,
// triggers the menu action and works the dialog from a callback, then checks the global store and
// the list. The callback has to be registered before the trigger, since the dialog runs modally
// and the test code after the trigger resumes only once it has closed. Typed text reaches the
// store on OK, while Escape and the cancel button leave both the names and the changed flag as
// they were.
class frmAddTest : public QObject {
    Q_OBJECT

    frmMain& openDatabase(WindowFixture& f)
    {
        f.scratch.write(QStringLiteral("db.api"), databaseBytes("Db", {{"WM_PAINT", ConstDef("", "&HF")}}));
        frmMain& w = f.fresh();
        chooseDatabase(w, 0);
        return w;
    }

    // Opens the dialog from the menu, lets `use` work it and returns once it has closed.
    template <typename Use> void runDialog(frmMain& w, Use use)
    {
        // Set from inside the callback: if no dialog appears, the callback's own checks never run,
        // and this flag keeps the test from passing empty.
        bool ran = false;
        whenModal<frmAdd>([&](frmAdd* dialog) {
            ran = true;
            use(dialog);
        });
        w.mnuAdd->trigger();
        QVERIFY(ran);
        // Lets pending events finish before the top-level widgets are searched. An frmAdd object
        // may still exist here, but it must not be visible.
        QApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<frmAdd*>(top) || !top->isVisible());
    }

private Q_SLOTS:

    void looksAsDesigned()
    {
        WindowFixture f;
        frmAdd dialog(f.fresh());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Pridať položku"));
        QCOMPARE(dialog.size(), QSize(474, 265));
        QCOMPARE(dialog.Label1->text(), QStringLiteral("Zdajte deklaráciu"));
        QCOMPARE(dialog.Command1->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.Command2->text(), QStringLiteral("&Zrušiť"));
        QVERIFY(!dialog.Command1->isDefault());
        // The first test reads the pitch asked for, the second the pitch of the font really
        // matched, so either one is enough.
        QVERIFY(dialog.Text1->font().fixedPitch() || QFontInfo(dialog.Text1->font()).fixedPitch());
        QCOMPARE(dialog.Text1->geometry(), QRect(8, 24, 458, 193));
    }

    void okAddsTypedDeclarations()
    {
        WindowFixture f;
        frmMain& w = openDatabase(f);
        runDialog(w, [](frmAdd* dialog) {
            QTest::keyClicks(dialog->Text1, QStringLiteral("Const WM_CLOSE = &H10"));
            // Enter starts a new line and leaves the dialog open.
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            QVERIFY(dialog->isVisible());
            // The trailing underscore continues the statement on the next line, so three typed
            // lines hold two declarations and two line breaks.
            QTest::keyClicks(dialog->Text1, QStringLiteral("Declare Sub Sleep Lib \"kernel32\" _"));
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            QTest::keyClicks(dialog->Text1, QStringLiteral("    (ByVal dwMilliseconds As Long)"));
            QCOMPARE(dialog->Text1->toPlainText().count(QLatin1Char('\n')), 2);
            QTest::mouseClick(dialog->Command1, Qt::LeftButton);
        });
        // WM_CLOSE was added after WM_PAINT was loaded yet stands before it: a new name goes to
        // its alphabetical place, not to the end.
        QCOMPARE(Store().Names[Constants], (texts({"WM_CLOSE", "WM_PAINT"})));
        QCOMPARE(Store().Names[Declares], texts({"Sleep"}));
        QVERIFY(Store().DatabaseChanged);
        QCOMPARE(listTexts(w.lstConst), (texts({"WM_CLOSE", "WM_PAINT"})));
        QCOMPARE(w.lstConst->currentRow(), -1);
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);
    }

    void closingWithoutTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key"); // 0: click OK
        QTest::newRow("ok with empty text") << QString() << 0;
        QTest::newRow("escape") << QStringLiteral("Const A = 1") << int(Qt::Key_Escape);
        // A negative key stands for a click on Command2; the typed constant must then be dropped
        // just as with Escape.
        QTest::newRow("cancel button") << QStringLiteral("Const A = 1") << -1;
    }
    void closingWithoutTextChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        WindowFixture f;
        frmMain& w = openDatabase(f);
        runDialog(w, [&](frmAdd* dialog) {
            QTest::keyClicks(dialog->Text1, text);
            if (key == 0)
                QTest::mouseClick(dialog->Command1, Qt::LeftButton);
            else if (key < 0)
                QTest::mouseClick(dialog->Command2, Qt::LeftButton);
            else
                QTest::keyClick(dialog->Text1, Qt::Key(key));
        });
        QCOMPARE(Store().Names[Constants], texts({"WM_PAINT"}));
        QVERIFY(!Store().DatabaseChanged);
    }
};

QUILLORY_TEST(frmAddTest);
#include "frmAddTest.moc"
