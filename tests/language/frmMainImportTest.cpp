// The main window's import and export commands, driven through the menu.
#include "common/DatabaseWindow.h"
#include "common/ScratchDir.h"
#include "common/ScriptedDialogs.h"
#include "common/TestRegistry.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmMain_listbox.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace database_window;

namespace {
const QString SourceFilter = QStringLiteral("Visual Basic Code Module|*.bas|Text files|*.txt");
const QString KeepQuestion = QStringLiteral("Ponechať pôvodné položky?");

const QByteArray Module = "Attribute VB_Name = \"Api\"\r\n"
                          "Public Const WM_PAINT = &HF\r\n"
                          "Private Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
                          "Dim notADeclaration As Long\r\n"
                          "Type POINTAPI\r\n"
                          "    x As Long\r\n"
                          "    y As Long\r\n"
                          "End Type\r\n";
} // namespace

class frmMainImportTest : public QObject {
    Q_OBJECT
    QTemporaryDir hive;

    // A program directory holding one database, loaded through the selector.
    frmMain& openDatabase(const ScratchDir& dir, const QByteArray& bytes)
    {
        dir.write(QStringLiteral("db.api"), bytes);
        frmMain& w = freshWindow(dir.path());
        chooseDatabase(w, 0);
        return w;
    }

private Q_SLOTS:
    void initTestCase() { qputenv("QUILLORY_HIVE", hive.filePath(QStringLiteral("hive.reg")).toUtf8()); }
    void cleanupTestCase() { SetProgramDirectory({}); }

    void importAsksWhetherToKeep_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("constants");
        QTest::newRow("keep") << int(Msg::AnswerYes) << texts({"OLD_ONE", "WM_PAINT"});
        QTest::newRow("replace") << int(Msg::AnswerNo) << texts({"WM_PAINT"});
    }
    void importAsksWhetherToKeep()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, constants);
        ScratchDir dir;
        ScriptedDialogs script;
        frmMain& w = openDatabase(dir, databaseBytes("Db", {{"OLD_ONE", "\x0e"
                                                                        "1"}}));
        QVERIFY(clickListEntry(w.lstConst, QStringLiteral("OLD_ONE")));
        const QString source = dir.write(QStringLiteral("api.bas"), Module);

        script.expectOpenFile(source, SourceFilter);
        script.expectMessage(KeepQuestion, Msg::YesNo | Msg::Exclamation, answer);
        w.mnuImport->trigger();
        QVERIFY(script.finished());

        QCOMPARE(Store().Names[Constants], constants);
        QCOMPARE(Store().Names[Declares], texts({"GetTickCount"}));
        QCOMPARE(Store().Names[Types], texts({"POINTAPI"}));
        QVERIFY(Store().DatabaseChanged);
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);
        // The current list shows the new content with nothing chosen.
        QCOMPARE(listTexts(w.lstConst), constants);
        QCOMPARE(w.lstConst->currentRow(), -1);
        QVERIFY(w.txtInput->text().isEmpty());
    }

    void importIntoEmptyStoreAsksNothing()
    {
        ScratchDir dir;
        ScriptedDialogs script;
        frmMain& w = openDatabase(dir, QByteArray("Empty\x02\x02"));
        const QString source = dir.write(QStringLiteral("api.bas"), Module);
        script.expectOpenFile(source, SourceFilter);
        w.mnuImport->trigger();
        QVERIFY(script.finished());
        QCOMPARE(Store().totalCount(), 3);
        QVERIFY(Store().DatabaseChanged);
    }

    void failedOrCancelledImportChangesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("unreadable file") << false;
        QTest::newRow("cancelled dialog") << true;
    }
    void failedOrCancelledImportChangesNothing()
    {
        QFETCH(bool, cancel);
        ScratchDir dir;
        ScriptedDialogs script;
        frmMain& w = openDatabase(dir, databaseBytes("Db", {{"OLD_ONE", "\x0e"
                                                                        "1"}}));
        if (cancel) {
            script.expectOpenFile(std::nullopt, SourceFilter);
        } else {
            script.expectOpenFile(dir.file(QStringLiteral("missing.bas")), SourceFilter);
            script.expectMessage(ReadErrorMessage, Msg::OKOnly | Msg::Critical);
        }
        w.mnuImport->trigger();
        QVERIFY(script.finished());
        QCOMPARE(Store().Names[Constants], texts({"OLD_ONE"}));
        QVERIFY(!Store().DatabaseChanged);
        QCOMPARE(listTexts(w.lstConst), texts({"OLD_ONE"}));
    }

    void exportWritesEveryItem()
    {
        ScratchDir dir;
        ScriptedDialogs script;
        frmMain& w = openDatabase(dir, databaseBytes("Db",
                                                     {{"MAX_PATH", "Long\x0e"
                                                                   "260"},
                                                      {"WM_USER", "\x0e&H400 'base"}},
                                                     {{"GetTickCount", "\x0b\"kernel32\" () As Long"}},
                                                     {{"POINTAPI", "'a point\x0c"
                                                                   "x As Long\x0d'c\x0dy As Long"}}));
        const QString target = dir.file(QStringLiteral("out.bas"));
        script.expectSaveFile(target, SourceFilter);
        w.mnuExport->trigger();
        QVERIFY(script.finished());
        QCOMPARE(dir.read(target), QByteArray("Const MAX_PATH As Long = 260\r\n"
                                              "Const WM_USER = &H400 'base\r\n"
                                              "Declare Function GetTickCount Lib \"kernel32\" () As Long\r\n"
                                              "Type POINTAPI 'a point\r\n"
                                              "\tx As Long\r\n"
                                              "\t\t\t'c\r\n"
                                              "\ty As Long\r\n"
                                              "End Type"));
        QVERIFY(!Store().DatabaseChanged);
        QCOMPARE(Screen::MousePointer(), Screen::DefaultPointer);

        // Read back into an empty database, the file gives the same items.
        const ItemStore before = Store();
        script.expectOpenFile(target);
        script.expectMessage(KeepQuestion, Msg::YesNo | Msg::Exclamation, Msg::AnswerNo);
        w.mnuImport->trigger();
        QVERIFY(script.finished());
        QCOMPARE(Store().Names, before.Names);
        QCOMPARE(Store().Definitions, before.Definitions);
    }

    void exportFailureOrCancelWritesNothing()
    {
        ScratchDir dir;
        ScriptedDialogs script;
        frmMain& w = openDatabase(dir, databaseBytes("Db", {{"ONE", "\x0e"
                                                                    "1"}}));
        script.expectSaveFile(std::nullopt, SourceFilter);
        w.mnuExport->trigger();
        script.expectSaveFile(dir.file(QStringLiteral("no/such/out.bas")), SourceFilter);
        script.expectMessage(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
        w.mnuExport->trigger();
        QVERIFY(script.finished());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), texts({"db.api"}));
    }
};

QUILLORY_TEST(frmMainImportTest);
#include "frmMainImportTest.moc"
