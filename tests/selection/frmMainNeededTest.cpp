// Adding with everything needed from the window, and the toggle for 64-bit Declares.
#include "common/TestRegistry.h"
#include "common/WindowTest.h"
#include "mainwindow/ItemListView.h"
#include "mainwindow/NameListBox.h"
#include "platform/Clipboard.h"
#include "selection/SelectionWindow.h"
#include "settings/Settings.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>

using selection_window::choose;
using selection_window::entryPoint;
using selection_window::entryTexts;

namespace {

// Drives the main window over a small database of its own to check two things: adding an item
// together with all it refers to, and writing Declares with PtrSafe. One helper builds the
// database bytes, another saves and loads them, and a third picks a category and enters a name, so
// the tests are left with the add itself and the comparison. Results are read mostly from the
// selection, which is reached through CurrentSelection() and not through the window. Messages and
// file dialogs are announced to f->dialogs before the action that opens them.
QByteArray neededDatabase()
{
    // The references form a chain: GetShape names SHAPE, and SHAPE names MAX_PTS in an array
    // bound, NAME_LEN in a string length and POINTAPI as a field type. The edges are here too:
    // LINK refers to itself, MISSING is named but has no definition, and Sleep refers to nothing
    // in the database. A name changed here must also change in the expected lists below.
    return databaseBytes("Needed", {{"MAX_PTS", ConstDef("Long", "8")}, {"NAME_LEN", ConstDef("Long", "32")}},
                         {{"GetShape", FunctionDef("\"user32\" (ByVal h As LongPtr, s As SHAPE) As Long")},
                          {"Sleep", SubDef("\"kernel32\" (ByVal dwMilliseconds As Long)")}},
                         {{"LINK", TypeDef("", {"pNext As LINK"})},
                          {"POINTAPI", TypeDef("", {"x As Long", "y As Long"})},
                          {"SHAPE", TypeDef("", {"pts(0 To MAX_PTS - 1) As POINTAPI",
                                                 "szName As String * NAME_LEN", "extra As MISSING"})}});
}

} // namespace

class frmMainNeededTest : public WindowTest {
    Q_OBJECT

    frmMain& openNeeded()
    {
        f->writeDatabase(QStringLiteral("needed.api"), neededDatabase());
        return f->load(f->scratch.file(QStringLiteral("needed.api")));
    }

    // Enters a name as a user would but adds nothing; pressing Enter is left to the caller. The
    // category is the index in the selector box: 0 for constants, 1 for declares, 2 for types.
    static void type(frmMain& w, int category, const QString& name)
    {
        w.cmbSelector->setCurrentIndex(category);
        // With the old text selected, the first key replaces it. Without this a second call would
        // append to the name typed before.
        w.txtInput->selectAll();
        QTest::keyClicks(w.txtInput, name);
    }

private Q_SLOTS:
    void shiftEnterAddsTheItemWithEverythingItNeeds()
    {
        frmMain& w = openNeeded();
        type(w, 1, QStringLiteral("sleep"));
        // Plain Enter adds Sleep alone, so one entry is already there when the add under test
        // runs.
        QTest::keyClick(w.txtInput, Qt::Key_Return);
        type(w, 1, QStringLiteral("getshape"));
        QTest::keyClick(w.txtInput, Qt::Key_Return, Qt::ShiftModifier);
        // Sleep was there before; GetShape and the four entries reached through SHAPE make it six.
        // Constants come first, then declares, then types, so GetShape stands ahead of Sleep
        // although it was added later. MISSING leaves no entry.
        QCOMPARE(
            entryTexts(CurrentSelection().list()),
            QStringList({QStringLiteral("MAX_PTS"), QStringLiteral("NAME_LEN"), QStringLiteral("GetShape"),
                         QStringLiteral("Sleep"), QStringLiteral("POINTAPI"), QStringLiteral("SHAPE")}));
        // Of the five entries this one key press brings in, the one asked for ends up selected,
        // not one that it needs.
        QCOMPARE(CurrentSelection().list().text(CurrentSelection().list().selected()),
                 QStringLiteral("GetShape"));
        // Once more adds nothing twice.
        QTest::keyClick(w.txtInput, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 6);
    }

    void theCategoryListsPopupAddsWithEverythingNeeded()
    {
        frmMain& w = openNeeded();
        w.cmbSelector->setCurrentIndex(2);
        // entryRect counts rows from 0, so this is LINK, the first of the three types.
        QTest::mouseClick(w.lstType->viewport(), Qt::RightButton, {}, w.lstType->entryRect(0).center());
        QVERIFY(w.mnuPopupCategoryList->isVisible());
        QCOMPARE(w.mnuAddWithNeeded->text(), QStringLiteral("Pridať so všetkým potrebným"));
        QVERIFY(w.mnuAddWithNeeded->isEnabled());
        choose(w.mnuPopupCategoryList, w.mnuAddWithNeeded);
        // LINK needs itself: the cycle ends with one entry.
        QCOMPARE(entryTexts(CurrentSelection().list()), QStringList({QStringLiteral("LINK")}));

        QTest::mouseClick(w.lstType->viewport(), Qt::RightButton, {}, w.lstType->entryRect(2).center());
        // The right press itself has to move the current row from LINK to SHAPE before the command
        // is chosen.
        QCOMPARE(w.lstType->currentRow(), 2);
        choose(w.mnuPopupCategoryList, w.mnuAddWithNeeded);
        // SHAPE brings its type and its two constants but not GetShape: needs are followed from
        // the user of a name to the name, not back. LINK stays from the first add.
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("MAX_PTS"), QStringLiteral("NAME_LEN"), QStringLiteral("LINK"),
                              QStringLiteral("POINTAPI"), QStringLiteral("SHAPE")}));
    }

    void theSharedItemsPopupAddsWithEverythingNeeded()
    {
        frmMain& w = openNeeded();
        type(w, 1, QStringLiteral("getshape"));
        // Typing the name is enough to fill the shared list, and it holds direct references only:
        // the constants and POINTAPI behind SHAPE are not in it.
        QCOMPARE(entryTexts(*w.SharedItems), QStringList({QStringLiteral("SHAPE")}));
        // entryPoint counts entries from 1, unlike entryRect, so this is SHAPE.
        QTest::mouseClick(w.lstShare->viewport(), Qt::RightButton, {}, entryPoint(w.lstShare, 1));
        QVERIFY(w.mnuPopupShareList->isVisible());
        QCOMPARE(w.mnuShareAddWithNeeded->text(), QStringLiteral("Pridať so všetkým potrebným"));
        choose(w.mnuPopupShareList, w.mnuShareAddWithNeeded);
        // The add starts from the shared entry, so GetShape, the name in the input box, is not
        // added.
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("MAX_PTS"), QStringLiteral("NAME_LEN"),
                              QStringLiteral("POINTAPI"), QStringLiteral("SHAPE")}));

        // A shared name the database lacks says so on the press, as a click does, and
        // opens no popup.
        type(w, 2, QStringLiteral("shape"));
        // indexOf counts from 0 and gives -1 for no match. Adding 1 gives the number entryPoint
        // wants and turns a miss into 0, which the next check rejects.
        const int missing = int(entryTexts(*w.SharedItems).indexOf(QStringLiteral("MISSING"))) + 1;
        QVERIFY(missing > 0);
        f->dialogs.expectMessage(QStringLiteral("Položka 'MISSING' nie je v databáze."),
                                 Msg::OKOnly | Msg::Exclamation);
        QTest::mouseClick(w.lstShare->viewport(), Qt::RightButton, {}, entryPoint(w.lstShare, missing));
        QVERIFY(!w.mnuPopupShareList->isVisible());
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 4);
    }

    // The toggle marks every Declare of the display and the output, is kept in the
    // settings, and off gives the plain texts again.
    void thePtrSafeToggleWritesDeclaresFor64BitVba()
    {
        {
            frmMain& w = openNeeded();
            QAction* toggle = w.toolbarButton(QStringLiteral("ptrsafe"));
            QVERIFY(toggle && toggle->isCheckable() && !toggle->isChecked());
            QCOMPARE(toggle->toolTip(), QStringLiteral("Deklarácie pre 64-bitové VBA (PtrSafe)"));
            type(w, 1, QStringLiteral("sleep"));
            QTest::keyClick(w.txtInput, Qt::Key_Return);
            const QString plain =
                QStringLiteral("Declare Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)");
            QCOMPARE(w.RTB->toPlainText(), plain);
            // The output differs from the display by the scope word in front and the CR LF at the
            // end.
            QCOMPARE(w.CreateSelect(), QStringLiteral("Private ") + plain + QStringLiteral("\r\n"));

            // The click goes to the button that the toolbar made for the action. The displayed
            // text must change at once, with no name typed again.
            QTest::mouseClick(w.Toolbar1->widgetForAction(toggle), Qt::LeftButton);
            QVERIFY(toggle->isChecked());
            QCOMPARE(
                w.RTB->toPlainText(),
                QStringLiteral("Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As Long)"));
            w.toolbarButton(QStringLiteral("copy"))->trigger();
            QCOMPARE(
                Clipboard::GetText(),
                QStringLiteral("Private Declare PtrSafe Sub Sleep Lib \"kernel32\" (ByVal dwMilliseconds As "
                               "Long)\r\n"));
            QCOMPARE(readNumber(Setting::PtrSafe), 1);

            // The whole database's export follows the toggle too.
            const QString module = f->scratch.file(QStringLiteral("all.bas"));
            f->dialogs.expectSaveFile(module);
            w.mnuExport->trigger();
            const QByteArray exported = f->scratch.read(module);
            // The line break in front ties the match to the start of a line, so a scope word
            // before Declare would fail it. GetShape covers a Function, Sleep a Sub.
            QVERIFY(exported.contains("\r\nDeclare PtrSafe Function GetShape Lib \"user32\" ("));
            QVERIFY(exported.contains("\r\nDeclare PtrSafe Sub Sleep Lib "));
        }
        {
            // Nothing has clicked the toggle of this new window, so its check mark comes from the
            // 1 stored by the first block.
            frmMain& w = f->create();
            QAction* toggle = w.toolbarButton(QStringLiteral("ptrsafe"));
            QVERIFY(toggle->isChecked());
            QVERIFY(w.PtrSafeDeclares());
            // Called by its key, without a click, the handler must still clear the check mark as
            // well as store 0.
            w.Toolbar1_ButtonClick(QStringLiteral("ptrsafe"));
            QVERIFY(!toggle->isChecked());
            QCOMPARE(readNumber(Setting::PtrSafe), 0);
        }
    }
};

QUILLORY_TEST(frmMainNeededTest);
#include "frmMainNeededTest.moc"
