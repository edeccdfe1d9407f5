// The main window's database selector and commands, driven as a user would.
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmSplash.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "selection/ItemList.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The save question has three answers, so the user can save, drop the changes or stay with the
// open database. Passed as the expected style of the box.
const int Ask = Msg::YesNoCancel | Msg::Exclamation;
// A failure box offers OK alone, so the expectations that use this style script no answer.
const int Failure = Msg::OKOnly | Msg::Critical;
const QString Invalid = QStringLiteral("Neplatný formát databázy.");

// The name to pass is the store's current database name and not the selector's text. After an
// unsaved rename the two differ: below, the question says Renamed while the selector still says A.
QString saveQuestion(const QString& name)
{
    return QStringLiteral("Uložiť zmeny prevedené v databáze '") + name + QStringLiteral("' ?");
}
// The item's name goes in with its exact case, which is what tells foo from Foo in deleteItem.
QString deleteQuestion(const QString& name)
{
    return QStringLiteral("Naozaj chcete natrvalo odtrániť položku '") + name +
           QStringLiteral("' z databázy?");
}
} // namespace

// Each test builds its own WindowFixture, writes the database files it needs, makes the window
// with fresh() and then works its selector, menus and toolbar. Expected dialogs are scripted
// before the action that raises them, because the action runs through its dialogs before it
// returns. finished() afterwards shows that no scripted dialog was left over. Results are read
// from three places that must agree: the window, the global Store() and the bytes on disk.
class frmMainDatabaseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void saveQuestionAnswers_data()
    {
        QTest::addColumn<int>("answer");
        // The cast matters: Qt Test checks a row's value against the column's declared type, and
        // the column is an int.
        QTest::newRow("yes") << int(Msg::AnswerYes);
        QTest::newRow("no") << int(Msg::AnswerNo);
        QTest::newRow("cancel") << int(Msg::AnswerCancel);
    }
    void saveQuestionAnswers()
    {
        QFETCH(int, answer);
        WindowFixture f;
        // Kept so that the Cancel and No rows can show that the file was not touched, byte for
        // byte.
        const QByteArray aBytes = databaseBytes("A", {{"ONE", ConstDef("", "1")}});
        f.scratch.write(QStringLiteral("a.api"), aBytes);
        f.scratch.write(QStringLiteral("b.api"), databaseBytes("B", {{"TWO", ConstDef("", "2")}}));
        // The files have to exist by now, since the selector is expected to list both as soon as
        // the window is there.
        frmMain& w = f.fresh();
        QCOMPARE(comboTexts(w.cmbDatabase), (texts({"A", "B"})));
        chooseDatabase(w, 0);
        QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("a.api")));

        f.dialogs.expectInput(QStringLiteral("Zadajte nový názov databázy."), QStringLiteral("Renamed"),
                              QStringLiteral("A"));
        w.mnuRename->trigger();
        // The rename is only there to raise this flag. Without it the change of database below
        // would ask nothing and the scripted question would be left over.
        QVERIFY(Store().DatabaseChanged);

        f.dialogs.expectMessage(saveQuestion(QStringLiteral("Renamed")), Ask, answer);
        chooseDatabase(w, 1);
        QVERIFY(f.dialogs.finished());

        // Cancel takes back the choice alone: the selector returns from B to A, while the new name
        // and the changed flag stay in memory and the file stays as it was.
        if (answer == Msg::AnswerCancel) {
            QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("a.api")));
            QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Renamed"));
            QCOMPARE(Store().Names[Constants], texts({"ONE"}));
            QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("A"));
            QVERIFY(Store().DatabaseChanged);
            QCOMPARE(f.scratch.read(QStringLiteral("a.api")), aBytes);
            return;
        }
        // Both Yes and No go on to the chosen database, even though Yes renamed the
        // entries of the selector while it saved.
        QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("b.api")));
        QCOMPARE(Store().Names[Constants], texts({"TWO"}));
        // Guards against a stale index. Before the save the entries are A, B and the user picks
        // index 1. Yes turns them into B, Renamed, so index 1 now means Renamed, and going by the
        // index would reopen the database just left.
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("B"));
        QCOMPARE(listTexts(w.lstConst), texts({"TWO"}));
        if (answer == Msg::AnswerYes) {
            QVERIFY(!Store().DatabaseChanged);
            // Yes writes the new name into the old file before the other database is loaded, with
            // the items unchanged.
            QCOMPARE(f.scratch.read(QStringLiteral("a.api")),
                     databaseBytes("Renamed", {{"ONE", ConstDef("", "1")}}));
            QCOMPARE(comboTexts(w.cmbDatabase), (texts({"B", "Renamed"})));
        } else {
            // No keeps the flag: the question comes again, naming the database now open.
            QVERIFY(Store().DatabaseChanged);
            QCOMPARE(f.scratch.read(QStringLiteral("a.api")), aBytes);
            // AskToSaveChanges returns false for Cancel, which tells the caller not to go on.
            f.dialogs.expectMessage(saveQuestion(QStringLiteral("B")), Ask, Msg::AnswerCancel);
            QVERIFY(!w.AskToSaveChanges());
            QVERIFY(f.dialogs.finished());
        }
    }

    void newDatabase_data()
    {
        // The optional keeps two answers apart: no value is a cancelled box, a value holding an
        // empty string is OK pressed on an empty field. Both must create nothing.
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("typedFile"); // what the user types in the save dialog
        const QString fresh = QStringLiteral("fresh.api");
        QTest::newRow("named") << std::optional<QString>(QStringLiteral("Fresh")) << true << fresh;
        // The dialog appends the extension, so that the catalogue and the Open dialog list the file.
        QTest::newRow("file typed without extension")
            << std::optional<QString>(QStringLiteral("Fresh")) << true << QStringLiteral("fresh");
        QTest::newRow("empty answer") << std::optional<QString>(QString()) << false << fresh;
        QTest::newRow("cancelled") << std::optional<QString>() << false << fresh;
    }
    void newDatabase()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(bool, created);
        QFETCH(QString, typedFile);
        WindowFixture f;
        f.scratch.write(QStringLiteral("a.api"), databaseBytes("A", {{"ONE", ConstDef("", "1")}}));
        frmMain& w = f.fresh();
        chooseDatabase(w, 0);

        f.dialogs.expectInput(QStringLiteral("Zadajte názov databázy"), name);
        // The save dialog is scripted for the created rows alone, as a refused name must end the
        // command before any file is asked for.
        if (created)
            f.dialogs.expectSaveFile(f.scratch.file(typedFile), QStringLiteral("Api Database|*.api"));
        w.toolbarButton(QStringLiteral("new"))->trigger();
        QVERIFY(f.dialogs.finished());

        // A refused name leaves no new file in the folder, and the database that was open stays
        // open with its items.
        if (!created) {
            QCOMPARE(QDir(f.scratch.path()).entryList(QDir::Files), texts({"a.api"}));
            QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("a.api")));
            QCOMPARE(listTexts(w.lstConst), texts({"ONE"}));
            return;
        }
        QCOMPARE(f.dialogs.lastFileRequest().initialDir, f.scratch.path());
        // A database without items is its name and two \x02 separators, with nothing between or
        // after them. The name is the one typed in the first dialog, not the file's.
        QCOMPARE(f.scratch.read(QStringLiteral("fresh.api")), QByteArray("Fresh\x02\x02"));
        QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("fresh.api")));
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Fresh"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Fresh - Quillory 3.0"));
        // The item ONE of database A must not be carried over into the new one.
        QCOMPARE(Store().totalCount(), 0);
        // The selector gains the new file without the window being made again, and shows it as the
        // chosen entry.
        QCOMPARE(comboTexts(w.cmbDatabase), (texts({"A", "Fresh"})));
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("Fresh"));
        QVERIFY(w.mnuSave->isEnabled());
        QVERIFY(w.lstConst->count() == 0);
    }

    void renameMarksChangedWhateverTheAnswer_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("expectedName");
        QTest::newRow("new name") << std::optional<QString>(QStringLiteral("Other"))
                                  << QStringLiteral("Other");
        // An empty answer keeps the old name, so a database cannot lose its name this way.
        QTest::newRow("empty answer") << std::optional<QString>(QString()) << QStringLiteral("A");
        QTest::newRow("cancelled") << std::optional<QString>() << QStringLiteral("A");
    }
    void renameMarksChangedWhateverTheAnswer()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, expectedName);
        WindowFixture f;
        f.scratch.write(QStringLiteral("a.api"), databaseBytes("A"));
        frmMain& w = f.fresh();
        chooseDatabase(w, 0);
        // Loading leaves the flag down, so finding it up at the end can be put down to the rename.
        QVERIFY(!Store().DatabaseChanged);

        f.dialogs.expectInput(QStringLiteral("Zadajte nový názov databázy."), answer, QStringLiteral("A"));
        w.mnuRename->trigger();
        QVERIFY(f.dialogs.finished());
        QCOMPARE(Store().CurrentDatabaseName, expectedName);
        // Holds on all three rows: the flag goes up even where the box was cancelled and the name
        // is still A.
        QVERIFY(Store().DatabaseChanged);
        // The file keeps its name until the next save.
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("A"));
    }

    void twoFilesOfOneNameLoadTheFirstFound()
    {
        WindowFixture f;
        f.scratch.write(QStringLiteral("a.api"), databaseBytes("Same", {{"FIRST", ConstDef("", "1")}}));
        f.scratch.write(QStringLiteral("b.api"), databaseBytes("Same", {{"SECOND", ConstDef("", "2")}}));
        f.scratch.write(QStringLiteral("c.api"), databaseBytes("Other", {{"THIRD", ConstDef("", "3")}}));
        frmMain& w = f.fresh();
        // Entries are the names stored in the files, in name order, and equal names are not
        // merged.
        QCOMPARE(comboTexts(w.cmbDatabase), (texts({"Other", "Same", "Same"})));

        // Index 2 is the second Same, yet a.api is loaded: the entry leads to a file by its name,
        // and the first file with that name is taken.
        chooseDatabase(w, 2);
        QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("a.api")));
        QCOMPARE(listTexts(w.lstConst), texts({"FIRST"}));
        // Going to Other first makes the choice of index 1 a real change of database. Otherwise
        // a.api would still be open from before and the next check would prove nothing.
        chooseDatabase(w, 0);
        chooseDatabase(w, 1);
        QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("a.api")));

        // Opened by file, the second one is shown under the shared name; the load
        // empties the quick-find results and the shared items.
        w.SharedItems->insert(1, QStringLiteral("SHOWN"), 1);
        w.lstFind->addItem(QStringLiteral("FOUND"));
        f.dialogs.expectOpenFile(f.scratch.file(QStringLiteral("b.api")),
                                 QStringLiteral("Api Database|*.api"));
        w.toolbarButton(QStringLiteral("open"))->trigger();
        QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("b.api")));
        QCOMPARE(listTexts(w.lstConst), texts({"SECOND"}));
        // The text is the same for both files, so it is the file path and the item SECOND above
        // that show which one was opened.
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("Same"));
        QCOMPARE(w.SharedItems->count(), 0);
        QCOMPARE(w.lstFind->count(), 0);
        QVERIFY(f.dialogs.finished());
    }

    void invalidFileLeavesOpenDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The format needs two \x02 separators, one after the database name and one between item
        // names and definitions. This row has the first alone.
        QTest::newRow("one separator") << QByteArray("Bad\x02ONE\x01\x01");
        QTest::newRow("empty") << QByteArray();
        // The single dash is a marker and not file content: the test then uses a path at which
        // nothing was written.
        QTest::newRow("unreadable") << QByteArray("-");
    }
    void invalidFileLeavesOpenDatabase()
    {
        QFETCH(QByteArray, bytes);
        WindowFixture f; // no catalogue: nothing to fall back to
        // A folder of its own keeps both files out of the selector, so a failed load has no entry
        // to turn to.
        ScratchDir elsewhere;
        const QString good =
            elsewhere.write(QStringLiteral("good.api"), databaseBytes("Good", {{"KEEP", ConstDef("", "1")}}));
        const QString bad = bytes == "-" ? elsewhere.file(QStringLiteral("missing.api"))
                                         : elsewhere.write(QStringLiteral("bad.api"), bytes);
        frmMain& w = f.fresh();
        f.dialogs.expectOpenFile(good);
        w.mnuOpen->trigger();
        QCOMPARE(listTexts(w.lstConst), texts({"KEEP"}));
        // Import is on after the good load, so finding it off later is the effect of the failed
        // one.
        QVERIFY(w.mnuImport->isEnabled());

        f.dialogs.expectOpenFile(bad);
        // A file that cannot be read brings two boxes, the read error and then the format error.
        // One that is read but malformed brings the second alone.
        if (bytes == "-")
            f.dialogs.expectMessage(ReadErrorMessage, Failure);
        f.dialogs.expectMessage(Invalid, Failure);
        w.mnuOpen->trigger();
        QVERIFY(f.dialogs.finished());
        // The load must take over nothing until the whole file has proved valid: path, name, item
        // names and definitions are all still those of the good database.
        QCOMPARE(Store().CurrentDatabaseFile, good);
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Good"));
        QCOMPARE(Store().Names[Constants], texts({"KEEP"}));
        QCOMPARE(Store().Definitions[Constants], texts({ConstDef("", "1")}));
        QCOMPARE(listTexts(w.lstConst), texts({"KEEP"}));
        // Although the old items are still shown, saving and importing are switched off after the
        // failure.
        QVERIFY(!w.mnuSave->isEnabled());
        QVERIFY(!w.mnuImport->isEnabled());
        QVERIFY(!w.toolbarButton(QStringLiteral("save"))->isEnabled());
        // The busy pointer must not outlive the failed load.
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);
    }

    void invalidChoiceFallsBackToFirstEntry()
    {
        WindowFixture f;
        f.scratch.write(QStringLiteral("a.api"), databaseBytes("Alpha", {{"ALPHA", ConstDef("", "1")}}));
        f.scratch.write(QStringLiteral("b.api"), QByteArray("Broken\x02NAMES"));
        frmMain& w = f.fresh();
        // A malformed file is still listed, because its name can be read from the text before the
        // first separator.
        QCOMPARE(comboTexts(w.cmbDatabase), (texts({"Alpha", "Broken"})));

        f.dialogs.expectMessage(Invalid, Failure);
        chooseDatabase(w, 1);
        QVERIFY(f.dialogs.finished());
        // After the one message the window goes to index 0 by itself and loads it in full, so
        // saving is possible again, unlike in the case without a catalogue.
        QCOMPARE(w.cmbDatabase->currentIndex(), 0);
        QCOMPARE(Store().CurrentDatabaseFile, f.scratch.file(QStringLiteral("a.api")));
        QCOMPARE(listTexts(w.lstConst), texts({"ALPHA"}));
        QVERIFY(w.mnuSave->isEnabled());
    }

    void invalidFirstEntryIsNotRetried()
    {
        WindowFixture f;
        f.scratch.write(QStringLiteral("a.api"), QByteArray("Broken\x02NAMES"));
        frmMain& w = f.fresh();
        // The broken file is itself entry 0, so falling back to the first entry would load it
        // again. One message is scripted: a second attempt would bring one that nobody expects.
        f.dialogs.expectMessage(Invalid, Failure);
        chooseDatabase(w, 0);
        QVERIFY(f.dialogs.finished());
        QVERIFY(Store().CurrentDatabaseFile.isEmpty());
        QVERIFY(!w.mnuSave->isEnabled());
    }

    void splashClosesBeforeInvalidFormatMessage()
    {
        // Records whether the splash was still up when a message box came.
        struct Watching : ScriptedDialogs {
            // Starts as true, so the test also fails if no message box ever comes.
            bool splashAtMessage = true;
            int messageBox(const QString& prompt, int style, const QString& title) override
            {
                // Asks both the flag and the window itself, since either could be out of step. The
                // pointer is tested first because there may be no splash window.
                splashAtMessage = SplashShown || (SplashWindow() && SplashWindow()->isVisible());
                // Passing the call on keeps the scripted expectation and its answer working.
                return ScriptedDialogs::messageBox(prompt, style, title);
            }
        };
        WindowFixture f;
        Watching script; // answers in place of the fixture's script while it lives
        const QString bad = f.scratch.write(QStringLiteral("bad.api"), QByteArray("Bad"));
        frmMain& w = f.fresh();
        ShowSplash();
        // Without a splash on screen at this point the check at the end would pass for nothing.
        QVERIFY(SplashShown);
        script.expectOpenFile(bad);
        script.expectMessage(Invalid, Failure);
        w.mnuOpen->trigger();
        QVERIFY(script.finished());
        QVERIFY(!script.splashAtMessage);
        QVERIFY(!SplashShown);
    }

    void failedSaveKeepsTheFlag()
    {
        WindowFixture f;
        ScratchDir elsewhere;
        const QString file =
            elsewhere.write(QStringLiteral("x.api"), databaseBytes("X", {{"ONE", ConstDef("", "1")}}));
        frmMain& w = f.fresh();
        f.dialogs.expectOpenFile(file);
        w.mnuOpen->trigger();
        // Renaming X to Y raises the changed flag that the failed saves below must leave up.
        f.dialogs.expectInput(QStringLiteral("Zadajte nový názov databázy."), QStringLiteral("Y"));
        w.mnuRename->trigger();
        // A directory where the file was cannot be replaced.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));

        f.dialogs.expectMessage(WriteErrorMessage, Failure);
        w.toolbarButton(QStringLiteral("save"))->trigger();
        QVERIFY(Store().DatabaseChanged);

        // The parent folder does not exist, so Save As fails too. The store must then keep the old
        // path and not adopt the one that could not be written.
        f.dialogs.expectSaveFile(elsewhere.file(QStringLiteral("no/such/f.scratch.api")));
        f.dialogs.expectMessage(WriteErrorMessage, Failure);
        w.mnuSaveAs->trigger();
        QVERIFY(Store().DatabaseChanged);
        QCOMPARE(Store().CurrentDatabaseFile, file);

        // The save question's Yes that fails keeps the database open.
        f.dialogs.expectMessage(saveQuestion(QStringLiteral("Y")), Ask, Msg::AnswerYes);
        f.dialogs.expectMessage(WriteErrorMessage, Failure);
        QVERIFY(!w.AskToSaveChanges());
        QVERIFY(Store().DatabaseChanged);
        QVERIFY(f.dialogs.finished());

        // A save that works, after three that failed, shows that the data came through whole. It
        // lowers the flag and makes the copy the current file.
        f.dialogs.expectSaveFile(elsewhere.file(QStringLiteral("copy.api")));
        w.mnuSaveAs->trigger();
        QVERIFY(!Store().DatabaseChanged);
        QCOMPARE(Store().CurrentDatabaseFile, elsewhere.file(QStringLiteral("copy.api")));
        QCOMPARE(elsewhere.read(QStringLiteral("copy.api")),
                 databaseBytes("Y", {{"ONE", ConstDef("", "1")}}));
        QVERIFY(f.dialogs.finished());
    }

    void deleteItem()
    {
        WindowFixture f;
        // Two constants that differ in case alone, with different values, so that removing the
        // wrong one shows. The single Type serves to empty a category.
        f.scratch.write(QStringLiteral("a.api"),
                        databaseBytes("A", {{"Foo", ConstDef("", "1")}, {"foo", ConstDef("", "2")}}, {},
                                      {{"T", TypeDef("", {"x As Long"})}}));
        frmMain& w = f.fresh();
        chooseDatabase(w, 0);

        // Nothing chosen: the menu offers no deletion.
        w.mnuDatabase->popup(QPoint(0, 0));
        QVERIFY(!w.mnuDeleteDbItem->isEnabled());
        w.mnuDatabase->hide();

        QVERIFY(clickListEntry(w.lstConst, QStringLiteral("foo")));
        w.mnuDatabase->popup(QPoint(0, 0));
        QVERIFY(w.mnuDeleteDbItem->isEnabled());
        w.mnuDatabase->hide();
        // The second button is the default, so pressing Enter without reading answers No.
        const int ask = Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2;
        f.dialogs.expectMessage(deleteQuestion(QStringLiteral("foo")), ask, Msg::AnswerNo);
        w.mnuDeleteDbItem->trigger();
        QCOMPARE(Store().count(Constants), 2);
        QVERIFY(!Store().DatabaseChanged);

        // Only the entry chosen goes, not its neighbour that differs in case.
        f.dialogs.expectMessage(deleteQuestion(QStringLiteral("foo")), ask, Msg::AnswerYes);
        w.mnuDeleteDbItem->trigger();
        QCOMPARE(Store().Names[Constants], texts({"Foo"}));
        // Names and definitions are parallel lists, and the same index must go from both. Had the
        // wrong definition been removed, 2 would be left here in place of 1.
        QCOMPARE(Store().Definitions[Constants], texts({ConstDef("", "1")}));
        QCOMPARE(listTexts(w.lstConst), texts({"Foo"}));
        // The selection does not move on to the neighbour, so repeating the command cannot delete
        // an item the user never chose.
        QCOMPARE(w.lstConst->currentRow(), -1);
        QVERIFY(Store().DatabaseChanged);

        // The last item of a category leaves it empty, and the file shows it so.
        QTest::keyClick(w.cmbSelector, Qt::Key_End);
        QCOMPARE(w.cmbSelector->currentIndex(), int(Types));
        QVERIFY(clickListEntry(w.lstType, QStringLiteral("T")));
        f.dialogs.expectMessage(deleteQuestion(QStringLiteral("T")), ask, Msg::AnswerYes);
        w.mnuDeleteDbItem->trigger();
        QCOMPARE(Store().count(Types), 0);
        QCOMPARE(w.lstType->count(), 0);
        w.mnuSave->trigger();
        QVERIFY(f.dialogs.finished());
        // Name, \x02, item names, \x02, definitions. Within the last two parts \x01 parts the
        // categories, so Foo followed by two \x01 means one constant and two empty categories. The
        // literal is split because a hex escape takes in all hex digits after it: F after \x02, or
        // 1 after \x0e, would be read as part of the escape.
        QCOMPARE(f.scratch.read(QStringLiteral("a.api")), QByteArray("A\x02"
                                                                     "Foo\x01\x01\x02\x0e"
                                                                     "1\x01\x01"));
        QVERIFY(!Store().DatabaseChanged);
    }
};

// A class with Q_OBJECT that is defined in a .cpp needs its generated .moc included after it,
// hence the line that follows.
QUILLORY_TEST(frmMainDatabaseTest);
#include "frmMainDatabaseTest.moc"
