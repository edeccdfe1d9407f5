// The main window's database selector and commands, driven as a user would.
#include "common/DatabaseWindow.h"
#include "common/ScratchDir.h"
#include "common/ScriptedDialogs.h"
#include "common/TestRegistry.h"
#include "ide/frmSplash.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMain_listbox.h"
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

using namespace database_window;

namespace {
const int Ask = Msg::YesNoCancel | Msg::Exclamation;
const int Failure = Msg::OKOnly | Msg::Critical;
const QString Invalid = QStringLiteral("Neplatný formát databázy.");

QString saveQuestion(const QString& name)
{
    return QStringLiteral("Uložiť zmeny prevedené v databáze '") + name + QStringLiteral("' ?");
}
QString deleteQuestion(const QString& name)
{
    return QStringLiteral("Naozaj chcete natrvalo odtrániť položku '") + name +
           QStringLiteral("' z databázy?");
}
} // namespace

class frmMainDatabaseTest : public QObject {
    Q_OBJECT
    QTemporaryDir hive;

private Q_SLOTS:
    void initTestCase() { qputenv("QUILLORY_HIVE", hive.filePath(QStringLiteral("hive.reg")).toUtf8()); }
    void cleanupTestCase() { SetProgramDirectory({}); }

    void saveQuestionAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(Msg::AnswerYes);
        QTest::newRow("no") << int(Msg::AnswerNo);
        QTest::newRow("cancel") << int(Msg::AnswerCancel);
    }
    void saveQuestionAnswers()
    {
        QFETCH(int, answer);
        ScratchDir dir;
        const QByteArray aBytes = databaseBytes("A", {{"ONE", "\x0e"
                                                              "1"}});
        dir.write(QStringLiteral("a.api"), aBytes);
        dir.write(QStringLiteral("b.api"), databaseBytes("B", {{"TWO", "\x0e"
                                                                       "2"}}));
        ScriptedDialogs script;
        frmMain& w = freshWindow(dir.path());
        QCOMPARE(comboTexts(w.cmbDatabase), (texts({"A", "B"})));
        chooseDatabase(w, 0);
        QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("a.api")));

        script.expectInput(QStringLiteral("Zadajte nový názov databázy."), QStringLiteral("Renamed"),
                           QStringLiteral("A"));
        w.mnuRename->trigger();
        QVERIFY(Store().DatabaseChanged);

        script.expectMessage(saveQuestion(QStringLiteral("Renamed")), Ask, answer);
        chooseDatabase(w, 1);
        QVERIFY(script.finished());

        if (answer == Msg::AnswerCancel) {
            QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("a.api")));
            QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Renamed"));
            QCOMPARE(Store().Names[Constants], texts({"ONE"}));
            QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("A"));
            QVERIFY(Store().DatabaseChanged);
            QCOMPARE(dir.read(QStringLiteral("a.api")), aBytes);
            return;
        }
        // Both Yes and No go on to the chosen database, even though Yes renamed the
        // entries of the selector while it saved.
        QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("b.api")));
        QCOMPARE(Store().Names[Constants], texts({"TWO"}));
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("B"));
        QCOMPARE(listTexts(w.lstConst), texts({"TWO"}));
        if (answer == Msg::AnswerYes) {
            QVERIFY(!Store().DatabaseChanged);
            QCOMPARE(dir.read(QStringLiteral("a.api")), databaseBytes("Renamed", {{"ONE", "\x0e"
                                                                                          "1"}}));
            QCOMPARE(comboTexts(w.cmbDatabase), (texts({"B", "Renamed"})));
        } else {
            // No keeps the flag: the question comes again, naming the database now open.
            QVERIFY(Store().DatabaseChanged);
            QCOMPARE(dir.read(QStringLiteral("a.api")), aBytes);
            script.expectMessage(saveQuestion(QStringLiteral("B")), Ask, Msg::AnswerCancel);
            QVERIFY(!w.AskToSaveChanges());
            QVERIFY(script.finished());
        }
    }

    void newDatabase_data()
    {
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
        ScratchDir dir;
        dir.write(QStringLiteral("a.api"), databaseBytes("A", {{"ONE", "\x0e"
                                                                       "1"}}));
        ScriptedDialogs script;
        frmMain& w = freshWindow(dir.path());
        chooseDatabase(w, 0);

        script.expectInput(QStringLiteral("Zadajte názov databázy"), name);
        if (created)
            script.expectSaveFile(dir.file(typedFile), QStringLiteral("Api Database|*.api"));
        w.toolbarButton(QStringLiteral("new"))->trigger();
        QVERIFY(script.finished());

        if (!created) {
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), texts({"a.api"}));
            QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("a.api")));
            QCOMPARE(listTexts(w.lstConst), texts({"ONE"}));
            return;
        }
        QCOMPARE(script.lastFileRequest().initialDir, dir.path());
        QCOMPARE(dir.read(QStringLiteral("fresh.api")), QByteArray("Fresh\x02\x02"));
        QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("fresh.api")));
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Fresh"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Fresh - Quillory 3.0"));
        QCOMPARE(Store().totalCount(), 0);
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
        QTest::newRow("empty answer") << std::optional<QString>(QString()) << QStringLiteral("A");
        QTest::newRow("cancelled") << std::optional<QString>() << QStringLiteral("A");
    }
    void renameMarksChangedWhateverTheAnswer()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, expectedName);
        ScratchDir dir;
        dir.write(QStringLiteral("a.api"), databaseBytes("A"));
        ScriptedDialogs script;
        frmMain& w = freshWindow(dir.path());
        chooseDatabase(w, 0);
        QVERIFY(!Store().DatabaseChanged);

        script.expectInput(QStringLiteral("Zadajte nový názov databázy."), answer, QStringLiteral("A"));
        w.mnuRename->trigger();
        QVERIFY(script.finished());
        QCOMPARE(Store().CurrentDatabaseName, expectedName);
        QVERIFY(Store().DatabaseChanged);
        // The file keeps its name until the next save.
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("A"));
    }

    void twoFilesOfOneNameLoadTheFirstFound()
    {
        ScratchDir dir;
        dir.write(QStringLiteral("a.api"), databaseBytes("Same", {{"FIRST", "\x0e"
                                                                            "1"}}));
        dir.write(QStringLiteral("b.api"), databaseBytes("Same", {{"SECOND", "\x0e"
                                                                             "2"}}));
        dir.write(QStringLiteral("c.api"), databaseBytes("Other", {{"THIRD", "\x0e"
                                                                             "3"}}));
        ScriptedDialogs script;
        frmMain& w = freshWindow(dir.path());
        QCOMPARE(comboTexts(w.cmbDatabase), (texts({"Other", "Same", "Same"})));

        chooseDatabase(w, 2);
        QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("a.api")));
        QCOMPARE(listTexts(w.lstConst), texts({"FIRST"}));
        chooseDatabase(w, 0);
        chooseDatabase(w, 1);
        QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("a.api")));

        // Opened by file, the second one is shown under the shared name; the load
        // empties the quick-find results and the shared items.
        w.SharedItems->insert(1, QStringLiteral("SHOWN"), 1);
        w.lstFind->addItem(QStringLiteral("FOUND"));
        script.expectOpenFile(dir.file(QStringLiteral("b.api")), QStringLiteral("Api Database|*.api"));
        w.toolbarButton(QStringLiteral("open"))->trigger();
        QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("b.api")));
        QCOMPARE(listTexts(w.lstConst), texts({"SECOND"}));
        QCOMPARE(w.cmbDatabase->currentText(), QStringLiteral("Same"));
        QCOMPARE(w.SharedItems->count(), 0);
        QCOMPARE(w.lstFind->count(), 0);
        QVERIFY(script.finished());
    }

    void invalidFileLeavesOpenDatabase_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one separator") << QByteArray("Bad\x02ONE\x01\x01");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unreadable") << QByteArray("-");
    }
    void invalidFileLeavesOpenDatabase()
    {
        QFETCH(QByteArray, bytes);
        ScratchDir programDir; // no catalogue: nothing to fall back to
        ScratchDir elsewhere;
        const QString good =
            elsewhere.write(QStringLiteral("good.api"), databaseBytes("Good", {{"KEEP", "\x0e"
                                                                                        "1"}}));
        const QString bad = bytes == "-" ? elsewhere.file(QStringLiteral("missing.api"))
                                         : elsewhere.write(QStringLiteral("bad.api"), bytes);
        ScriptedDialogs script;
        frmMain& w = freshWindow(programDir.path());
        script.expectOpenFile(good);
        w.mnuOpen->trigger();
        QCOMPARE(listTexts(w.lstConst), texts({"KEEP"}));
        QVERIFY(w.mnuImport->isEnabled());

        script.expectOpenFile(bad);
        if (bytes == "-")
            script.expectMessage(ReadErrorMessage, Failure);
        script.expectMessage(Invalid, Failure);
        w.mnuOpen->trigger();
        QVERIFY(script.finished());
        QCOMPARE(Store().CurrentDatabaseFile, good);
        QCOMPARE(Store().CurrentDatabaseName, QStringLiteral("Good"));
        QCOMPARE(Store().Names[Constants], texts({"KEEP"}));
        QCOMPARE(Store().Definitions[Constants], texts({"\x0e"
                                                        "1"}));
        QCOMPARE(listTexts(w.lstConst), texts({"KEEP"}));
        QVERIFY(!w.mnuSave->isEnabled());
        QVERIFY(!w.mnuImport->isEnabled());
        QVERIFY(!w.toolbarButton(QStringLiteral("save"))->isEnabled());
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);
    }

    void invalidChoiceFallsBackToFirstEntry()
    {
        ScratchDir dir;
        dir.write(QStringLiteral("a.api"), databaseBytes("Alpha", {{"ALPHA", "\x0e"
                                                                             "1"}}));
        dir.write(QStringLiteral("b.api"), QByteArray("Broken\x02NAMES"));
        ScriptedDialogs script;
        frmMain& w = freshWindow(dir.path());
        QCOMPARE(comboTexts(w.cmbDatabase), (texts({"Alpha", "Broken"})));

        script.expectMessage(Invalid, Failure);
        chooseDatabase(w, 1);
        QVERIFY(script.finished());
        QCOMPARE(w.cmbDatabase->currentIndex(), 0);
        QCOMPARE(Store().CurrentDatabaseFile, dir.file(QStringLiteral("a.api")));
        QCOMPARE(listTexts(w.lstConst), texts({"ALPHA"}));
        QVERIFY(w.mnuSave->isEnabled());
    }

    void invalidFirstEntryIsNotRetried()
    {
        ScratchDir dir;
        dir.write(QStringLiteral("a.api"), QByteArray("Broken\x02NAMES"));
        ScriptedDialogs script;
        frmMain& w = freshWindow(dir.path());
        script.expectMessage(Invalid, Failure);
        chooseDatabase(w, 0);
        QVERIFY(script.finished());
        QVERIFY(Store().CurrentDatabaseFile.isEmpty());
        QVERIFY(!w.mnuSave->isEnabled());
    }

    void splashClosesBeforeInvalidFormatMessage()
    {
        // Records whether the splash was still up when a message box came.
        struct Watching : ScriptedDialogs {
            bool splashAtMessage = true;
            int messageBox(const QString& prompt, int style, const QString& title) override
            {
                splashAtMessage = SplashShown || (SplashWindow() && SplashWindow()->isVisible());
                return ScriptedDialogs::messageBox(prompt, style, title);
            }
        } script;
        ScratchDir dir;
        const QString bad = dir.write(QStringLiteral("bad.api"), QByteArray("Bad"));
        frmMain& w = freshWindow(dir.path());
        ShowSplash();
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
        ScratchDir programDir;
        ScratchDir elsewhere;
        const QString file = elsewhere.write(QStringLiteral("x.api"), databaseBytes("X", {{"ONE", "\x0e"
                                                                                                  "1"}}));
        ScriptedDialogs script;
        frmMain& w = freshWindow(programDir.path());
        script.expectOpenFile(file);
        w.mnuOpen->trigger();
        script.expectInput(QStringLiteral("Zadajte nový názov databázy."), QStringLiteral("Y"));
        w.mnuRename->trigger();
        // A directory where the file was cannot be replaced.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));

        script.expectMessage(WriteErrorMessage, Failure);
        w.toolbarButton(QStringLiteral("save"))->trigger();
        QVERIFY(Store().DatabaseChanged);

        script.expectSaveFile(elsewhere.file(QStringLiteral("no/such/dir.api")));
        script.expectMessage(WriteErrorMessage, Failure);
        w.mnuSaveAs->trigger();
        QVERIFY(Store().DatabaseChanged);
        QCOMPARE(Store().CurrentDatabaseFile, file);

        // The save question's Yes that fails keeps the database open.
        script.expectMessage(saveQuestion(QStringLiteral("Y")), Ask, Msg::AnswerYes);
        script.expectMessage(WriteErrorMessage, Failure);
        QVERIFY(!w.AskToSaveChanges());
        QVERIFY(Store().DatabaseChanged);
        QVERIFY(script.finished());

        script.expectSaveFile(elsewhere.file(QStringLiteral("copy.api")));
        w.mnuSaveAs->trigger();
        QVERIFY(!Store().DatabaseChanged);
        QCOMPARE(Store().CurrentDatabaseFile, elsewhere.file(QStringLiteral("copy.api")));
        QCOMPARE(elsewhere.read(QStringLiteral("copy.api")), databaseBytes("Y", {{"ONE", "\x0e"
                                                                                         "1"}}));
        QVERIFY(script.finished());
    }

    void deleteItem()
    {
        ScratchDir dir;
        dir.write(QStringLiteral("a.api"), databaseBytes("A",
                                                         {{"Foo", "\x0e"
                                                                  "1"},
                                                          {"foo", "\x0e"
                                                                  "2"}},
                                                         {},
                                                         {{"T", "\x0c"
                                                                "x As Long"}}));
        ScriptedDialogs script;
        frmMain& w = freshWindow(dir.path());
        chooseDatabase(w, 0);

        // Nothing chosen: the menu offers no deletion.
        w.mnuDatabase->popup(QPoint(0, 0));
        QVERIFY(!w.mnuDeleteDbItem->isEnabled());
        w.mnuDatabase->hide();

        QVERIFY(clickListEntry(w.lstConst, QStringLiteral("foo")));
        w.mnuDatabase->popup(QPoint(0, 0));
        QVERIFY(w.mnuDeleteDbItem->isEnabled());
        w.mnuDatabase->hide();
        const int ask = Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2;
        script.expectMessage(deleteQuestion(QStringLiteral("foo")), ask, Msg::AnswerNo);
        w.mnuDeleteDbItem->trigger();
        QCOMPARE(Store().count(Constants), 2);
        QVERIFY(!Store().DatabaseChanged);

        // Only the entry chosen goes, not its neighbour that differs in case.
        script.expectMessage(deleteQuestion(QStringLiteral("foo")), ask, Msg::AnswerYes);
        w.mnuDeleteDbItem->trigger();
        QCOMPARE(Store().Names[Constants], texts({"Foo"}));
        QCOMPARE(Store().Definitions[Constants], texts({"\x0e"
                                                        "1"}));
        QCOMPARE(listTexts(w.lstConst), texts({"Foo"}));
        QCOMPARE(w.lstConst->currentRow(), -1);
        QVERIFY(Store().DatabaseChanged);

        // The last item of a category leaves it empty, and the file shows it so.
        QTest::keyClick(w.cmbSelector, Qt::Key_End);
        QCOMPARE(w.cmbSelector->currentIndex(), int(Types));
        QVERIFY(clickListEntry(w.lstType, QStringLiteral("T")));
        script.expectMessage(deleteQuestion(QStringLiteral("T")), ask, Msg::AnswerYes);
        w.mnuDeleteDbItem->trigger();
        QCOMPARE(Store().count(Types), 0);
        QCOMPARE(w.lstType->count(), 0);
        w.mnuSave->trigger();
        QVERIFY(script.finished());
        QCOMPARE(dir.read(QStringLiteral("a.api")), QByteArray("A\x02"
                                                               "Foo\x01\x01\x02\x0e"
                                                               "1\x01\x01"));
        QVERIFY(!Store().DatabaseChanged);
    }
};

QUILLORY_TEST(frmMainDatabaseTest);
#include "frmMainDatabaseTest.moc"
