// The main window's import and export commands, driven through the menu.
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/frmMain.h"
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

namespace {
// Runs import and export from the menu against real files in a scratch directory, with the file
// dialogs and message boxes answered by a script. Each test queues the dialogs it expects before
// it triggers the menu action, and checks finished() afterwards. Import turns module text into
// store items and may ask about the old ones; export writes the store back as text, and one test
// feeds that output to import again to show that the names and definitions survive the round trip.
const QString SourceFilter = QStringLiteral("Visual Basic Code Module|*.bas|Text files|*.txt");
const QString KeepQuestion = QStringLiteral("Ponechať pôvodné položky?");

// Three of these statements become items: WM_PAINT, GetTickCount and POINTAPI. The Attribute and
// Dim lines must be passed over, and the words Public and Private do not hinder recognition.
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

    // A program directory holding one database, loaded through the selector.
    frmMain& openDatabase(WindowFixture& f, const QByteArray& bytes)
    {
        f.scratch.write(QStringLiteral("db.api"), bytes);
        frmMain& w = f.fresh();
        chooseDatabase(w, 0);
        return w;
    }

private Q_SLOTS:

    void importAsksWhetherToKeep_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("constants");
        // Keeping merges the file's constant with the stored one; replacing drops OLD_ONE. The
        // declares and types come out the same either way, since the database had none.
        QTest::newRow("keep") << int(Msg::AnswerYes) << texts({"OLD_ONE", "WM_PAINT"});
        QTest::newRow("replace") << int(Msg::AnswerNo) << texts({"WM_PAINT"});
    }
    void importAsksWhetherToKeep()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, constants);
        WindowFixture f;
        frmMain& w = openDatabase(f, databaseBytes("Db", {{"OLD_ONE", ConstDef("", "1")}}));
        // Chooses an entry first, so that the later checks for an empty typing box and no current
        // row show that the import cleared them.
        QVERIFY(clickListEntry(w.lstConst, QStringLiteral("OLD_ONE")));
        const QString source = f.scratch.write(QStringLiteral("api.bas"), Module);

        f.dialogs.expectOpenFile(source, SourceFilter);
        f.dialogs.expectMessage(KeepQuestion, Msg::YesNo | Msg::Exclamation, answer);
        w.mnuImport->trigger();
        QVERIFY(f.dialogs.finished());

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
        WindowFixture f;
        // No items are stored here, so there is nothing to keep and no question is queued.
        frmMain& w = openDatabase(f, QByteArray("Empty\x02\x02"));
        const QString source = f.scratch.write(QStringLiteral("api.bas"), Module);
        f.dialogs.expectOpenFile(source, SourceFilter);
        w.mnuImport->trigger();
        QVERIFY(f.dialogs.finished());
        // One constant, one declare and one type.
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
        WindowFixture f;
        frmMain& w = openDatabase(f, databaseBytes("Db", {{"OLD_ONE", ConstDef("", "1")}}));
        if (cancel) {
            f.dialogs.expectOpenFile(std::nullopt, SourceFilter);
        } else {
            // The path is well formed but nothing was written there, so reading fails and an error
            // message is expected; a cancelled dialog leads to no message at all.
            f.dialogs.expectOpenFile(f.scratch.file(QStringLiteral("missing.bas")), SourceFilter);
            f.dialogs.expectMessage(ReadErrorMessage, Msg::OKOnly | Msg::Critical);
        }
        w.mnuImport->trigger();
        QVERIFY(f.dialogs.finished());
        QCOMPARE(Store().Names[Constants], texts({"OLD_ONE"}));
        QVERIFY(!Store().DatabaseChanged);
        QCOMPARE(listTexts(w.lstConst), texts({"OLD_ONE"}));
    }

    void exportWritesEveryItem()
    {
        WindowFixture f;
        frmMain& w = openDatabase(
            f, databaseBytes(
                   "Db", {{"MAX_PATH", ConstDef("Long", "260")}, {"WM_USER", ConstDef("", "&H400 'base")}},
                   {{"GetTickCount", FunctionDef("\"kernel32\" () As Long")}},
                   {{"POINTAPI", TypeDef("'a point", {"x As Long", "'c", "y As Long"})}}));
        const QString target = f.scratch.file(QStringLiteral("out.bas"));
        f.dialogs.expectSaveFile(target, SourceFilter);
        w.mnuExport->trigger();
        QVERIFY(f.dialogs.finished());
        // Members are indented by one tab and comment lines inside a type by three, a comment on
        // the Type line stays on that line, and no line break follows the last End Type.
        QCOMPARE(f.scratch.read(target),
                 QByteArray("Const MAX_PATH As Long = 260\r\n"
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
        f.dialogs.expectOpenFile(target);
        // Answering no replaces the stored items. With yes, the old items would still be there and
        // the comparison could pass even if the file had lost something.
        f.dialogs.expectMessage(KeepQuestion, Msg::YesNo | Msg::Exclamation, Msg::AnswerNo);
        w.mnuImport->trigger();
        QVERIFY(f.dialogs.finished());
        QCOMPARE(Store().Names, before.Names);
        QCOMPARE(Store().Definitions, before.Definitions);
    }

    void exportFailureOrCancelWritesNothing()
    {
        WindowFixture f;
        frmMain& w = openDatabase(f, databaseBytes("Db", {{"ONE", ConstDef("", "1")}}));
        f.dialogs.expectSaveFile(std::nullopt, SourceFilter);
        w.mnuExport->trigger();
        // The folders no/such do not exist, so the file cannot be created and the write error is
        // expected.
        f.dialogs.expectSaveFile(f.scratch.file(QStringLiteral("no/such/out.bas")), SourceFilter);
        f.dialogs.expectMessage(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
        w.mnuExport->trigger();
        QVERIFY(f.dialogs.finished());
        // Only the database file may remain: neither a cancelled nor a failed export leaves a file
        // behind.
        QCOMPARE(QDir(f.scratch.path()).entryList(QDir::Files), texts({"db.api"}));
    }
};

QUILLORY_TEST(frmMainImportTest);
#include "frmMainImportTest.moc"
