// The window's load and close: what the settings restore, what closing writes and asks,
// and the splash window of a direct start.
#include "common/TestRegistry.h"
#include "common/WindowTest.h"
#include "language/SyntaxColour.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmSplash.h"
#include "platform/WindowPlacement.h"
#include "settings/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QTextEdit>

namespace {

// Gives each of the three categories exactly one item: the named constant, the function Beep and
// the type BOX. A list filled from such a database therefore has one row, and only the database
// name and the constant tell two of them apart.
QByteArray namedDatabase(const QByteArray& name, const QByteArray& constant)
{
    return databaseBytes(name, {{constant, ConstDef("", "1")}},
                         {{"Beep", FunctionDef("\"kernel32\" () As Long")}},
                         {{"BOX", TypeDef("", {"x As Long"})}});
}

// Holds only while Beta is the open database, since the question quotes the database's name.
const QString SaveQuestion = QStringLiteral("Uložiť zmeny prevedené v databáze 'Beta' ?");

} // namespace

// Each test puts its files and settings in place before f->load(), because the checks right after
// it expect them to have been taken in already. Closing is judged by three separate signs: what
// close() returns, whether the window is still visible, and whether f->exitCode has a value.
class LifecycleTest : public WindowTest {
    Q_OBJECT

    void writeTwoDatabases()
    {
        // The tests count on the order of the combo box: Alpha is entry 0 and Beta entry 1. The
        // name shown comes from inside the file, not from the file name.
        f->writeDatabase(QStringLiteral("alpha.api"), namedDatabase("Alpha", "A_ONE"));
        f->writeDatabase(QStringLiteral("beta.api"), namedDatabase("Beta", "B_ONE"));
    }

private Q_SLOTS:
    // Pins the defaults. No setting is written here, so each value checked is what the load falls
    // back to.
    void firstStartWithNoSettings()
    {
        writeTwoDatabases();
        frmMain& w = f->load();
        QVERIFY(MainWindowLoaded);
        QVERIFY(w.isVisible());
        QCOMPARE(w.cmbDatabase->count(), 2);
        // Index 0 with an empty name matches no entry: no database is chosen.
        QCOMPARE(w.cmbDatabase->currentIndex(), -1);
        // The combo box lists both files, yet none is opened: a filled list and an open database
        // are separate states.
        QVERIFY(Store().CurrentDatabaseFile.isEmpty());
        QCOMPARE(w.cmbRange->currentText(), QStringLiteral("Private"));
        QCOMPARE(w.cmbSelector->currentText(), QStringLiteral("Declares"));
        QCOMPARE(w.lstDeclare->count(), 0);
        QCOMPARE(w.windowTitle(), QStringLiteral("Quillory 3.0"));
        QCOMPARE(w.MainWidth, 300);
        QCOMPARE(w.RtbHeight, 146);
        // The design size of the inner area, widened only to the smallest outer width.
        QCOMPARE(w.ClientArea->height(), 501);
        // The inner width is 614 by design and the outer width at least 622. With a frame adding
        // 16 pixels the outer width is 614 + 16 = 630; with no frame 614 is too small, so 622
        // counts.
        QCOMPARE(w.frameGeometry().width(), std::max(622, 614 + w.frameGeometry().width() - w.width()));
        // In hexadecimal these defaults are 0xFF0000 for keywords and 0x008000 for comments.
        QCOMPARE(CurrentColours().keyword, ColourValue(16711680));
        QCOMPARE(CurrentColours().comment, ColourValue(32768));
        QCOMPARE(CurrentColours().normal, ColourValue(0));
        QVERIFY(!w.mnuSave->isEnabled());
        // The empty display says how to choose a database.
        QVERIFY2(w.RTB->toPlainText().contains(QStringLiteral("Databáza > Otvoriť")),
                 qPrintable(w.RTB->toPlainText()));
    }

    // The saved sizes and choices differ from the first start's defaults where those are pinned
    // above, such as 120 against 146 for RtbHeight and 250 against 300 for MainWidth, so a default
    // left in place fails the test.
    void everySavedValueIsRestored()
    {
        writeTwoDatabases();
        writeNumber(Setting::KeywordColor, 0x0000FF);
        writeNumber(Setting::CommentColor, 0x808080);
        writeNumber(Setting::NormalColor, 0x102030);
        writeNumber(Setting::SizeSaved, 1);
        // Stored crossed: Left holds the top edge, Top the left edge.
        writeNumber(Setting::Left, 120);
        writeNumber(Setting::Top, 150);
        // Width and Height hold the right and bottom edges, not sizes. A window 760 wide whose
        // left edge is 150 is stored as 910, and one 600 high whose top edge is 120 as 720.
        writeNumber(Setting::Width, 150 + 760);
        writeNumber(Setting::Height, 120 + 600);
        writeNumber(Setting::WindowState, 1);
        writeNumber(Setting::RtbHeight, 120);
        writeNumber(Setting::MainWidth, 250);
        writeNumber(Setting::AddHeight, 200);
        writeNumber(Setting::Range, 1);
        writeNumber(Setting::Selector, 2);
        // Index and name must agree for Beta to be chosen, so both are written.
        writeNumber(Setting::LastDatabaseIndex, 1);
        writeText(Setting::LastDatabaseName, QStringLiteral("Beta"));

        frmMain& w = f->load();
        QCOMPARE(CurrentColours().keyword, ColourValue(0x0000FF));
        QCOMPARE(CurrentColours().comment, ColourValue(0x808080));
        QCOMPARE(CurrentColours().normal, ColourValue(0x102030));
        const WindowPlacement placement = GetWindowPlacement(&w);
        // The left edge of 150 was stored under Top, and the top edge of 120 under Left.
        // Uncrossing only the reading or only the writing would swap the two edges at the next
        // start.
        QCOMPARE(placement.left, 150);
        QCOMPARE(placement.top, 120);
        QCOMPARE(placement.right, 910);
        QCOMPARE(placement.bottom, 720);
        QCOMPARE(placement.showCmd, 1);
        QCOMPARE(w.RtbHeight, 120);
        QCOMPARE(w.MainWidth, 250);
        QCOMPARE(w.AddHeight, 200);
        // The restored width must reach the list itself, not just the MainWidth field.
        QCOMPARE(w.lstConst->width(), 250);
        QCOMPARE(w.cmbRange->currentText(), QStringLiteral("Public"));
        QCOMPARE(w.cmbSelector->currentIndex(), 2);
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("Beta"));
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Beta"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Beta - Quillory 3.0"));
        // Selector 2 makes the list of types the active one; its single row is Beta's BOX.
        QCOMPARE(w.SelectList, w.lstType);
        QCOMPARE(w.lstType->count(), 1);

        // Closing writes them back the same way.
        writeNumber(Setting::SizeSaved, 0);
        // SizeSaved was set to 0 just before, so the 1 read below can only come from closing. The
        // other settings still hold what the test wrote, so their checks show that a load and
        // close without changes leaves them as they were.
        QVERIFY(w.close());
        QCOMPARE(f->exitCode, std::optional<int>(0));
        QCOMPARE(readNumber(Setting::SizeSaved), 1);
        QCOMPARE(readNumber(Setting::Left), 120);
        QCOMPARE(readNumber(Setting::Top), 150);
        QCOMPARE(readNumber(Setting::Width), 910);
        QCOMPARE(readNumber(Setting::Height), 720);
        QCOMPARE(readNumber(Setting::WindowState), 1);
        QCOMPARE(readNumber(Setting::RtbHeight), 120);
        QCOMPARE(readNumber(Setting::MainWidth), 250);
        QCOMPARE(readNumber(Setting::AddHeight), 200);
        QCOMPARE(readNumber(Setting::Range), 1);
        QCOMPARE(readNumber(Setting::Selector), 2);
        QCOMPARE(readNumber(Setting::LastDatabaseIndex), 1);
        QCOMPARE(readText(Setting::LastDatabaseName), QStringLiteral("Beta"));
    }

    // The saved index is tried first and the name only confirms it. An index that points at no
    // entry falls back to the first database.
    void theLastDatabaseIsChosenByIndexAndName_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("index and name agree") << 0 << QStringLiteral("Alpha") << QStringLiteral("Alpha");
        // Entry 0 is Alpha but the saved name is Beta. Nothing is opened, and Beta is not searched
        // for under its new index.
        QTest::newRow("the name moved: nothing") << 0 << QStringLiteral("Beta") << QString();
        // An empty name is no obstacle here, because -1 is no entry to compare it with; index 0
        // with an empty name chooses nothing.
        QTest::newRow("none chosen: the first") << -1 << QString() << QStringLiteral("Alpha");
        // With two entries, 7 is past the end, so Alpha is opened although the saved name is Beta.
        QTest::newRow("out of range: the first") << 7 << QStringLiteral("Beta") << QStringLiteral("Alpha");
    }
    void theLastDatabaseIsChosenByIndexAndName()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        writeTwoDatabases();
        writeNumber(Setting::LastDatabaseIndex, index);
        writeText(Setting::LastDatabaseName, name);
        f->load();
        QTEST(Store().CurrentDatabaseName, "expected");
    }

    void theCommandLineNamesADatabaseAnywhere()
    {
        writeTwoDatabases();
        QDir(f->scratch.path()).mkdir(QStringLiteral("elsewhere"));
        const QString path =
            f->writeDatabase(QStringLiteral("elsewhere/gamma.api"), namedDatabase("Gamma", "G_ONE"));
        // The settings name a valid database, so opening Gamma shows that the command line wins
        // over them.
        writeNumber(Setting::LastDatabaseIndex, 0);
        writeText(Setting::LastDatabaseName, QStringLiteral("Alpha"));
        frmMain& w = f->load(path);
        QCOMPARE(Store().CurrentDatabaseFile, path);
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Gamma"));
        // Gamma lies in a subdirectory, which the combo box does not list. An index of -1
        // therefore does not mean that no database is open.
        QCOMPARE(w.cmbDatabase->currentIndex(), -1);
    }

    void aCommandLineThatNamesNoFileIsIgnored()
    {
        writeTwoDatabases();
        writeNumber(Setting::LastDatabaseIndex, 1);
        writeText(Setting::LastDatabaseName, QStringLiteral("Beta"));
        // A missing file leaves the choice to the settings, as if no command line had been given.
        f->load(f->scratch.file(QStringLiteral("missing.api")));
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Beta"));
    }

    void closingAsksToSaveChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("Yes saves and ends") << int(Msg::AnswerYes) << true << true;
        QTest::newRow("No ends without saving") << int(Msg::AnswerNo) << true << false;
        QTest::newRow("Cancel keeps the window") << int(Msg::AnswerCancel) << false << false;
    }
    void closingAsksToSaveChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        writeTwoDatabases();
        writeNumber(Setting::LastDatabaseIndex, 1);
        writeText(Setting::LastDatabaseName, QStringLiteral("Beta"));
        frmMain& w = f->load();
        // Taken before the change, so that comparing the file's bytes afterwards tells whether
        // anything was saved.
        const QByteArray before = f->scratch.read(QStringLiteral("beta.api"));
        // Names and definitions are parallel lists: the new entry must go into both, or the items
        // no longer match by index.
        Store().Names[Constants] << QStringLiteral("B_TWO");
        // The literal is split because a hex escape takes every hex digit that follows: "\x0e2"
        // would be the single character 0xE2 instead of the separator 14 and the value 2. The type
        // before the separator is empty.
        Store().Definitions[Constants] << QStringLiteral("\x0e"
                                                         "2");
        // The lists were edited directly, so the flag that leads to the question is set by hand.
        Store().DatabaseChanged = true;
        w.cmbSelector->setCurrentIndex(0);

        // Must be scripted before close(), which asks the question while it runs.
        f->dialogs.expectMessage(SaveQuestion, Msg::YesNoCancel | Msg::Exclamation, answer);
        QCOMPARE(w.close(), closes);
        QCOMPARE(w.isVisible(), !closes);
        QCOMPARE(f->exitCode.has_value(), closes);
        // The exit code may be read only when there is one; after Cancel the optional is empty.
        if (closes)
            QCOMPARE(*f->exitCode, 0);
        QCOMPARE(f->scratch.read(QStringLiteral("beta.api")) != before, saved);
        // Answering No ends the program with the flag still set; only a save clears it.
        QCOMPARE(Store().DatabaseChanged, !saved);
        // The settings are written whatever the answer.
        QCOMPARE(readNumber(Setting::SizeSaved), 1);
        QCOMPARE(readNumber(Setting::Selector), 0);
        QCOMPARE(readText(Setting::LastDatabaseName), QStringLiteral("Beta"));
    }

    // close() returns false here as it does after Cancel, but the window is hidden. No exit is
    // recorded, and the settings are written all the same.
    void withAnAttachedEnvironmentClosingOnlyHides()
    {
        frmMain& w = f->load();
        w.IdeStillAnswers = [] { return true; };
        QVERIFY(!w.close());
        QVERIFY(!w.isVisible());
        QVERIFY(!f->exitCode.has_value());
        QCOMPARE(readNumber(Setting::SizeSaved), 1);
        w.show(); // the environment shows it again, unchanged
        QVERIFY(w.isVisible());
    }

    void theSplashClosesHalfASecondAfterTheLoad()
    {
        ShowSplash();
        QVERIFY(SplashShown);
        frmSplash* splash = SplashWindow();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QCOMPARE(splash->size(), QSize(400, 300));
        QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!splash->tmrUnload->isActive());
        // Longer than the timer's 500 ms, so a countdown begun when the splash appeared would have
        // ended by now.
        QTest::qWait(700); // nothing closes it before the load
        QVERIFY(SplashShown);

        f->load();
        QVERIFY(SplashShown);
        QCOMPARE(splash->tmrUnload->interval(), 500);
        QVERIFY(splash->tmrUnload->isActive());
        // From here on the window may be destroyed, so the splash pointer is not used again; the
        // next check asks SplashWindow() instead.
        QTRY_VERIFY_WITH_TIMEOUT(!SplashShown, 3000);
        QTRY_VERIFY(!SplashWindow());
    }

    void aDirectStartShowsTheSplashAndLoadsTheCommandLine()
    {
        // Started from another directory with a path relative to it.
        writeTwoDatabases();
        QDir(f->scratch.path()).mkdir(QStringLiteral("start"));
        const QString path =
            f->writeDatabase(QStringLiteral("start/delta.api"), namedDatabase("Delta", "D_ONE"));
        // The current directory belongs to the whole process, so it is kept here and put back at
        // the end for later tests.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(f->scratch.file(QStringLiteral("start")));
        StartDirectly({QStringLiteral("quillory"), QStringLiteral("delta.api")});
        frmMain& w = MainWindow();
        // The start moves to the program's directory. The relative path has to be resolved before
        // that, because delta.api exists only in the start directory. Canonical paths are compared
        // so that a symbolic link in the temporary path makes no difference.
        QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(f->scratch.path()).canonicalPath());
        QVERIFY(SplashShown);
        QCOMPARE(QFileInfo(w.CommandLine).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Delta"));
        QCOMPARE(w.cmbDatabase->count(), 2); // the catalogue is the program's directory
        QVERIFY(w.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!SplashShown, 3000);
        // This window came from StartDirectly and not from f->load(), so the test deletes it
        // itself.
        delete &w;
        QDir::setCurrent(previous);
    }
};

QUILLORY_TEST(LifecycleTest);
#include "LifecycleTest.moc"
