// "Skontrolovať deklarácie" in the real main window, against a code module of a scripted
// environment: the findings dialog driven by the keyboard, and its fix made through the
// module's own line operations.
#include "check/frmCheck.h"
#include "addin/ActiveCodeModule.h"
#include "check/CheckFixture.h"
#include "common/TestRegistry.h"
#include "common/WindowTest.h"
#include "mainwindow/frmMain.h"
#include "project/CodeModuleFile.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// A code module of an environment, kept in a module file's model, that counts its edits.
class FileModule : public CodeModule {
public:
    explicit FileModule(const QString& text) : file(text) {}
    // Supplies only the name, which the tests expect in the dialog's title and in the message
    // about a matching module. Asking it for its code module gives an error.
    class Component : public VBComponent {
    public:
        IdeResult<QString> Name() override { return u"Module1"_s; }
        IdeResult<std::shared_ptr<::CodeModule>> CodeModule() override { return IdeErrors::objectNotSet(); }
    };
    IdeResult<std::shared_ptr<VBComponent>> Parent() override
    {
        return std::shared_ptr<VBComponent>(std::make_shared<Component>());
    }
    IdeResult<int> CountOfLines() override { return file.CountOfLines(); }
    IdeResult<int> CountOfDeclarationLines() override { return file.CountOfDeclarationLines(); }
    IdeStatus InsertLines(int line, const QString& text) override
    {
        // Counted before the outcome is known, so a refused edit counts too. The same holds for
        // deleting and replacing.
        ++edits;
        return file.InsertLines(line, text) ? IdeOk() : IdeStatus(IdeError{5, {}});
    }
    IdeResult<QString> Lines(int start, int count) override
    {
        // Callers count lines from 1 and the list from 0. A count that runs past the end is cut
        // short by mid(), and no line break follows the last line.
        return file.codeLines().mid(start - 1, count).join(u"\r\n"_s);
    }
    IdeStatus DeleteLines(int start, int count) override
    {
        ++edits;
        return file.DeleteLines(start, count) ? IdeOk() : IdeStatus(IdeError{5, {}});
    }
    IdeStatus ReplaceLine(int line, const QString& text) override
    {
        ++edits;
        return file.ReplaceLine(line, text) ? IdeOk() : IdeStatus(IdeError{5, {}});
    }
    // Public, so that a test can compare the whole text, including the Attribute line that the
    // line operations do not show.
    CodeModuleFile file;
    int edits = 0;
};

const QString Module = u"Attribute VB_Name = \"Module1\"\r\n"
                       "Option Explicit\r\n"
                       "Private Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" _\r\n"
                       "    (ByVal a As String, ByVal b As String) As Long\r\n"
                       "Private Declare Function Mine Lib \"mine\" () As Long\r\n"
                       "Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal ms As LongPtr)\r\n"
                       "Sub Main()\r\n"
                       "    Dim h As Long\r\n"
                       "    h = FindWindow(vbNullString, \"x\")\r\n"
                       "End Sub\r\n"_s;

// Runs `drive` on the dialog once it is up, inside its modal run.
void whenShown(const std::function<void(frmCheck&)>& drive)
{
    // Call this before the command that opens the dialog. That command blocks until the dialog
    // closes, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [drive] {
        auto* dialog = qobject_cast<frmCheck*>(QApplication::activeModalWidget());
        // A failed QVERIFY returns from this lambda only. One inside drive returns to the line
        // after the call, so the dialog is still closed below.
        QVERIFY(dialog);
        drive(*dialog);
        if (dialog->isVisible()) // a failed check above must not leave the run waiting
            dialog->reject();
    });
}

QStringList rowsOf(const frmCheck& dialog)
{
    QStringList rows;
    for (int i = 0; i < dialog.lstFindings->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = dialog.lstFindings->topLevelItem(i);
        // Only a row that can be chosen for fixing has a box. The others leave the fourth place
        // empty, which gives the blank before the colon in the expected rows.
        const bool checkable = item->flags() & Qt::ItemIsUserCheckable;
        rows << u"%1 %2 %3 %4%5"_s.arg(item->text(0), item->text(1), item->text(2),
                                       checkable ? (item->checkState(0) == Qt::Checked ? u"[x]"_s : u"[ ]"_s)
                                                 : QString(),
                                       u": "_s + item->text(3));
    }
    return rows;
}

} // namespace

class frmCheckTest : public WindowTest {
    Q_OBJECT

    frmMain& openWith(const QString& source, bool ptrSafe)
    {
        // The window reads its database from a file, so the store is written to the scratch
        // directory first and loaded from there.
        ItemStore store = check_fixture::storeOf(source);
        store.CurrentDatabaseName = u"Test"_s;
        const QString path = f->scratch.file(u"test.api"_s);
        // QVERIFY needs a function returning void, and this one returns a reference, so a failed
        // write ends the process.
        if (!WriteFileText(path, ComposeDatabaseText(store)))
            qFatal("cannot write the database");
        frmMain& w = f->load(path);
        // Clicked only when the state differs, so the result does not depend on what the window
        // started with.
        if (w.PtrSafeDeclares() != ptrSafe)
            w.PtrSafe_Click();
        return w;
    }

private Q_SLOTS:
    void cleanup()
    {
        // The active module outlives a single test. Left set, it would keep the command enabled
        // for the next one. This cleanup hides the one in WindowTest, which therefore has to be
        // called by name.
        SetActiveCodeModule(nullptr);
        WindowTest::cleanup();
    }

    void commandFollowsTheActiveModule()
    {
        frmMain& w = openWith(QString::fromUtf8(check_fixture::Database64), true);
        QVERIFY(!w.mnuCheck->isEnabled());
        QCOMPARE(w.mnuCheck->text(), u"&Skontrolovať deklarácie"_s);
        auto module = std::make_shared<FileModule>(Module);
        // No events are processed before the next line, so the menu must follow the change at
        // once.
        SetActiveCodeModule(module);
        QVERIFY(w.mnuCheck->isEnabled());
        SetActiveCodeModule(nullptr);
        QVERIFY(!w.mnuCheck->isEnabled());
    }

    // Ctrl+K, the findings, Space on the chosen error, Enter for "Opraviť": the statement
    // is put right in the module, and what is left is told.
    void findingsFixedByKeyboard()
    {
        frmMain& w = openWith(QString::fromUtf8(check_fixture::Database64), true);
        auto module = std::make_shared<FileModule>(Module);
        SetActiveCodeModule(module);
        f->dialogs.expectMessage(
            u"Zostáva upraviť:\r\n6: h: As Long drží ukazovateľ alebo handle pre FindWindow "
            "(výsledok)"_s,
            Msg::OKOnly | Msg::Information);
        whenShown([](frmCheck& dialog) {
            QCOMPARE(dialog.windowTitle(), u"Skontrolovať deklarácie - Module1"_s);
            QCOMPARE(
                rowsOf(dialog),
                QStringList({u"2 FindWindow chyba [x]: chýba PtrSafe; výsledok: As Long skráti ukazovateľ "
                             "alebo handle, databáza má As LongPtr"_s,
                             u"4 Mine neznáme : databáza nepozná Mine z knižnice mine"_s,
                             u"5 Sleep upozornenie : parameter 1 (ms): As LongPtr, databáza má As Long"_s}));
            // The list has the focus when the dialog comes up.
            QApplication::setActiveWindow(&dialog);
            // Focus arrives through the event loop, so this waits for it instead of comparing
            // once.
            QTRY_COMPARE(QApplication::focusWidget(), dialog.lstFindings);
            QVERIFY(dialog.txtExpected->toPlainText().startsWith(u"Declare PtrSafe Function FindWindow"_s));
            // Space takes the error out of the choice and puts it back.
            QTest::keyClick(dialog.lstFindings, Qt::Key_Space);
            // FindWindow is the only row with a box, so clearing it leaves nothing to fix. Mine,
            // one row down, has no expected text because the database does not know it.
            QVERIFY(!dialog.cmdFix->isEnabled());
            QTest::keyClick(dialog.lstFindings, Qt::Key_Down);
            QCOMPARE(dialog.txtExpected->toPlainText(), QString());
            QTest::keyClick(dialog.lstFindings, Qt::Key_Up);
            QTest::keyClick(dialog.lstFindings, Qt::Key_Space);
            QVERIFY(dialog.cmdFix->isEnabled());
            // The focus is still on the list, so Return has to reach the fix from there.
            QTest::keyClick(dialog.lstFindings, Qt::Key_Return);
        });
        // Returns only after the dialog has closed, so the module can be compared straight away.
        QTest::keyClick(w.txtInput, Qt::Key_K, Qt::ControlModifier);
        // replace() changes the string it is called on, hence the copy of the constant. Building
        // the expected text from Module also shows that Mine, Sleep and the code below stay
        // untouched.
        QCOMPARE(module->file.text(),
                 QString(Module).replace(
                     u"Private Declare Function FindWindow Lib \"user32\" Alias \"FindWindowA\" "
                     "_\r\n    (ByVal a As String, ByVal b As String) As Long\r\n"_s,
                     u"Private Declare PtrSafe Function FindWindow Lib \"user32\" Alias "
                     "\"FindWindowA\" (ByVal a As String, ByVal b As String) As LongPtr\r\n"_s));
    }

    void closingChangesNothing()
    {
        frmMain& w = openWith(QString::fromUtf8(check_fixture::Database64), true);
        auto module = std::make_shared<FileModule>(Module);
        SetActiveCodeModule(module);
        whenShown([](frmCheck& dialog) { QTest::keyClick(dialog.lstFindings, Qt::Key_Escape); });
        w.CheckDeclarations();
        // The count would reveal edits that cancel each other out, which the text alone cannot.
        QCOMPARE(module->edits, 0);
        QCOMPARE(module->file.text(), Module);
    }

    void moduleThatMatches()
    {
        // With PtrSafe off, a Declare without it is right. No findings dialog is expected, so none
        // is driven here; one that opened would block the call below.
        frmMain& w = openWith(QString::fromUtf8(check_fixture::Database64), false);
        auto module = std::make_shared<FileModule>(
            u"Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)\r\n"_s);
        SetActiveCodeModule(module);
        f->dialogs.expectMessage(u"Deklarácie v 'Module1' zodpovedajú databáze."_s,
                                 Msg::OKOnly | Msg::Information);
        w.CheckDeclarations();
        QCOMPARE(module->edits, 0);
    }

    void sixtyFourBitsNeedLongPtr()
    {
        // A database without LongPtr cannot tell which Longs must widen, so with PtrSafe on the
        // command gives this message instead of findings.
        frmMain& w = openWith(check_fixture::database32(), true);
        SetActiveCodeModule(std::make_shared<FileModule>(Module));
        f->dialogs.expectMessage(DeclarationCheck::NoLongPtrMessage(), Msg::OKOnly | Msg::Exclamation);
        w.CheckDeclarations();
    }
};

QUILLORY_TEST(frmCheckTest);
#include "frmCheckTest.moc"
