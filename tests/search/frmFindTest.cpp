// The search dialog, driven through the real windows: its check boxes kept in the
// settings, the run with its count and messages, the results shown and added, and the
// wait window over the release of old results.
#include "search/frmFind.h"
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "mainwindow/NameListBox.h"
#include "search/frmWait.h"
#include "selection/ItemList.h"
#include "settings/Registry.h"
#include "settings/Settings.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace {

// Entries stand in the order the searches must return them, with names picked to overlap: "get" in
// any letter case hits GET_FLAG, WM_GETTEXT, GetTickCount and GETINFO, while "a" hits ALPHA,
// GET_FLAG and ZETA. ZETA and GETINFO refer to other entries, which gives the main window's
// SharedItems something to list. Adding or renaming an entry shifts the counts and row numbers
// used below.
QByteArray searchDatabase()
{
    return databaseBytes("Search",
                         {{"ALPHA", ConstDef("", "1")},
                          {"GET_FLAG", ConstDef("Long", "&H10")},
                          {"WM_GETTEXT", ConstDef("Long", "&HD")},
                          {"ZETA", ConstDef("", "ALPHA + GET_FLAG")}},
                         {{"GetTickCount", FunctionDef("\"kernel32\" () As Long")},
                          {"Sleep", SubDef("\"kernel32\" (ByVal dwMilliseconds As Long)")}},
                         {{"GETINFO", TypeDef("", {"r As RECT", "n As Long"})},
                          {"RECT", TypeDef("", {"Left As Long", "Top As Long"})}});
}

// An entry pairs a name with a category counted from 1: 1 for constants, 2 for declares, 3 for
// types. The store's arrays and the main window's selector count the same categories from 0.
QList<ItemEntry> resultEntries(const frmFind& dialog)
{
    return dialog.Results->entries();
}

// Builds the same ten-digit form in which the setting is stored, so digit i is the state of check
// box i and both can be compared as plain text.
QString checkStates(const frmFind& dialog)
{
    QString states;
    for (int i = 1; i <= 10; ++i)
        states += QString::number(dialog.checkValue(i));
    return states;
}

// Counts the wait windows that were shown.
class WaitWindowWatch : public QObject {
public:
    // A filter on the application object sees the events of the widgets in the GUI thread, so wait
    // windows are caught without the test having a pointer to them.
    WaitWindowWatch() { qApp->installEventFilter(this); }
    ~WaitWindowWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    // Returning false lets each event go on to its receiver; the watch counts without changing
    // what the windows do.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<frmWait*>(watched))
            ++shown;
        return false;
    }
};

// Both checks are needed: there may be no wait window at all, and one that has closed can still
// exist, hidden, until the event loop removes it.
bool waitWindowUp()
{
    return WaitWindow() && WaitWindow()->isVisible();
}

} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every row starts
// with a new fixture. The fixture sits in a unique_ptr so that cleanup can destroy it at a chosen
// moment and check afterwards what is left.
class frmFindTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> f;

    // Selecting index 0 puts the main window on the constants, a known starting point for the
    // tests that check that the dialog leaves the category alone.
    frmMain& openMain()
    {
        f->writeDatabase(QStringLiteral("search.api"), searchDatabase());
        frmMain& w = f->load(f->scratch.file(QStringLiteral("search.api")));
        w.cmbSelector->setCurrentIndex(0);
        return w;
    }

    // The user presses the toolbar's find button.
    static frmFind& openDialog(frmMain& w)
    {
        // The trigger returns with the dialog already open, so FindDialog() can be read straight
        // away. With a dialog still open the same call yields that one, which the reopening test
        // relies on.
        w.toolbarButton(QStringLiteral("find"))->trigger();
        frmFind* dialog = FindDialog();
        Q_ASSERT(dialog);
        return *dialog;
    }

    // Sets one criteria box, starts the run by the button and keeps the event loop turning until
    // Running() is false. When the dialog refuses to run, Running() is false at once and the
    // helper returns with the old results in place. On a timeout the macro leaves this helper, not
    // the calling test.
    static void search(frmFind& dialog, QLineEdit* box, const QString& text)
    {
        box->setText(text);
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QTRY_VERIFY(!dialog.Running());
    }

    // The point is in viewport coordinates, so clicks at it have to be sent to LV1->viewport() and
    // not to LV1. Rows count from 0 in result order.
    static QPoint entryPoint(const frmFind& dialog, int row)
    {
        return dialog.LV1->visualRect(dialog.Results->index(row, 0)).center();
    }

private Q_SLOTS:
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup()
    {
        // Checked while the fixture still exists, since the record of expected dialogs belongs to
        // it; the text on failure lists what was shown.
        QVERIFY2(f->dialogs.finished(), qPrintable(f->dialogs.shown().join(u'|')));
        f.reset();
        // Lets events still queued by the closing windows run before the checks that neither a
        // search dialog nor a wait window has outlived the test.
        QApplication::processEvents();
        QVERIFY(!FindDialog());
        QVERIFY(!waitWindowUp());
    }

    void theToolbarButtonOpensOneDialogWithoutBlocking()
    {
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Rozšírené vyhľadávanie"));
        QCOMPARE(dialog.Frame1->title(), QStringLiteral("Vyhľadávať v kategóriách"));
        QCOMPARE(dialog.Frame2->title(), QStringLiteral("Kritériá"));
        QCOMPARE(dialog.Command2->text(), QStringLiteral("&Hľadať"));
        QCOMPARE(dialog.Command1->text(), QStringLiteral("&Zrušiť"));
        QVERIFY(dialog.Command2->isDefault());
        QCOMPARE(dialog.Check9->toolTip(), QStringLiteral("Budú prehľadávané všetky sústavy"));
        // The count label stays empty until a run has finished, which differs from the zero shown
        // after a run without matches.
        QCOMPARE(dialog.labCount->text(), QString());
        QCOMPARE(dialog.PB->value(), 0);
        // Opened again while open: the same dialog, unchanged.
        dialog.Text1->setText(QStringLiteral("kept"));
        // Comparing addresses proves that the second press brought back the same object and not a
        // look-alike.
        QCOMPARE(&openDialog(w), &dialog);
        QCOMPARE(dialog.Text1->text(), QStringLiteral("kept"));
        // Closed, it is gone; the next opening starts empty.
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!FindDialog());
        // The first dialog is gone here, so the reference "dialog" must not be used any more; the
        // new one is reached through openDialog and FindDialog.
        QCOMPARE(openDialog(w).Text1->text(), QString());
        FindDialog()->close();
    }

    void checkBoxesComeFromTheStoredValue_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // A null string means that nothing is written to the settings, so the expected digits are
        // the built-in defaults: every box ticked but 4 and 8.
        QTest::newRow("first start") << QString() << QStringLiteral("1110111011");
        QTest::newRow("stored") << QStringLiteral("0101010101") << QStringLiteral("0101010101");
        // Missing digits are filled from the defaults: "00" supplies boxes 1 and 2, and the
        // default's remaining "10111011" supplies boxes 3 to 10.
        QTest::newRow("too short") << QStringLiteral("00") << QStringLiteral("0010111011");
        // Each bad character falls back alone, to the default of its own position: x, 9, the space
        // and the dash at positions 2, 3, 4 and 7 become 1, 1, 0 and 1, while the valid digits
        // around them are kept.
        QTest::newRow("not digits") << QStringLiteral("0x9 10-100") << QStringLiteral("0110101100");
        // A box has three states, so 2 is a valid digit and has to survive, unlike the 9 in the
        // row above.
        QTest::newRow("greyed") << QStringLiteral("2110111011") << QStringLiteral("2110111011");
    }
    void checkBoxesComeFromTheStoredValue()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // The value has to be in the settings before the dialog opens, because the boxes are
        // filled on opening.
        if (!stored.isNull())
            QVERIFY(writeText(Setting::FindCheckBox, stored));
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        QCOMPARE(checkStates(dialog), expected);
        dialog.close();
    }

    void closingSavesTheCheckBoxes_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Zrušiť") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    // Each way of closing has to pass through the same saving step. The boxes are changed first,
    // so that the stored text can't be mistaken for the defaults.
    void closingSavesTheCheckBoxes()
    {
        QFETCH(int, way);
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        QTest::mouseClick(dialog.Check2, Qt::LeftButton); // untick Declares
        QTest::mouseClick(dialog.Check8, Qt::LeftButton); // tick whole words
        dialog.Text1->setText(QStringLiteral("not saved"));
        if (way == 0) {
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        } else if (way == 1) {
            dialog.Text1->setFocus();
            // The key goes to the text box, not to the dialog, so this also shows that the box
            // lets Esc through.
            QTest::keyClick(dialog.Text1, Qt::Key_Escape);
        } else {
            dialog.close();
        }
        QApplication::processEvents();
        QVERIFY(!FindDialog());
        // The default 1110111011 with digit 2 turned to 0 and digit 8 turned to 1.
        QCOMPARE(readText(Setting::FindCheckBox), QStringLiteral("1010111111"));
        // A second dialog reads the saved digits back, which closes the round trip; the criteria
        // text is not part of what is stored and comes up empty.
        frmFind& again = openDialog(w);
        QVERIFY(!again.Check2->isChecked());
        QVERIFY(again.Check8->isChecked());
        QCOMPARE(again.Text1->text(), QString());
        again.close();
    }

    void aSearchListsTheResultsInStoreOrder()
    {
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        dialog.Text1->setFocus();
        QTest::keyClicks(dialog.Text1, QStringLiteral("GET"));
        QTest::keyClick(dialog.Text1, Qt::Key_Return); // the default button
        // The run has to count as started by the time the key press returns; callers that wait for
        // Running() to turn false depend on this.
        QVERIFY(dialog.Running());
        QTRY_VERIFY(!dialog.Running());
        // Results are grouped by category, constants before declares before types, and keep the
        // store's order inside each. The letter case of the pattern is ignored, hence GetTickCount
        // for "GET".
        const QList<ItemEntry> expected{{QStringLiteral("GET_FLAG"), 1},
                                        {QStringLiteral("WM_GETTEXT"), 1},
                                        {QStringLiteral("GetTickCount"), 2},
                                        {QStringLiteral("GETINFO"), 3}};
        QCOMPARE(resultEntries(dialog), expected);
        QCOMPARE(dialog.labCount->text(), QStringLiteral("Nájdených: 4"));
        QCOMPARE(dialog.PB->value(), 0);
        // The three terms are each category's item count less one: 4 constants, 2 declares and 2
        // types give 3 + 1 + 1 = 5. A change to searchDatabase has to be carried over here.
        QCOMPARE(dialog.PB->maximum(), 3 + 1 + 1);
        // New results arrive with no entry chosen, so nothing is shown or added until the user
        // picks one.
        QVERIFY(!dialog.LV1->currentIndex().isValid());
        QVERIFY(dialog.LV1->selectionModel()->selectedIndexes().isEmpty());
        // Each entry carries its category's picture.
        QVERIFY(
            !dialog.Results->data(dialog.Results->index(2, 0), Qt::DecorationRole).value<QIcon>().isNull());
        // Whole names only, one category: the criteria boxes and options are read as
        // they stand and left as they are.
        QTest::mouseClick(dialog.Check4, Qt::LeftButton);
        QTest::mouseClick(dialog.Check2, Qt::LeftButton);
        // With Check4 ticked the pattern must cover the whole name: "get*" drops WM_GETTEXT, which
        // starts otherwise. GetTickCount would fit but is left out because the declares were
        // unticked.
        search(dialog, dialog.Text1, QStringLiteral("get*"));
        QCOMPARE(resultEntries(dialog),
                 (QList<ItemEntry>{{QStringLiteral("GET_FLAG"), 1}, {QStringLiteral("GETINFO"), 3}}));
        QCOMPARE(dialog.labCount->text(), QStringLiteral("Nájdených: 2"));
        QCOMPARE(dialog.Text1->text(), QStringLiteral("get*"));
        QVERIFY(dialog.Check4->isChecked());
        // A search that finds nothing empties the list and counts 0.
        search(dialog, dialog.Text1, QStringLiteral("nothing"));
        QVERIFY(resultEntries(dialog).isEmpty());
        QCOMPARE(dialog.labCount->text(), QStringLiteral("Nájdených: 0"));
        dialog.close();
    }

    // The run goes on worker threads: until it ends nothing starts another run or changes
    // the database, and closing the dialog cancels it.
    void aRunBlocksWhatWouldChangeTheDatabase_data()
    {
        QTest::addColumn<bool>("closeWhileRunning");
        QTest::newRow("run to its end") << false;
        QTest::newRow("closed while running") << true;
    }
    void aRunBlocksWhatWouldChangeTheDatabase()
    {
        QFETCH(bool, closeWhileRunning);
        frmMain& w = openMain();
        // Import may be disabled for reasons of its own, so its state before the run is remembered
        // and the end of the run must restore that state, not simply enable the command.
        const bool importEnabled = w.mnuImport->isEnabled();
        frmFind& dialog = openDialog(w);
        dialog.Text1->setText(QStringLiteral("get"));
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QVERIFY(dialog.Running());
        QVERIFY(!dialog.Command2->isEnabled());
        for (QAction* command : {w.mnuNew, w.mnuOpen, w.mnuImport, w.mnuAdd, w.mnuDeleteDbItem, w.mnuRename})
            QVERIFY(!command->isEnabled());
        QVERIFY(!w.cmbDatabase->isEnabled());
        // Called directly because a click on the disabled button would not reach the handler; the
        // handler itself has to refuse.
        dialog.Command2_Click(); // as Enter in the result list would: no second run
        QVERIFY(dialog.Running());
        // The QPointer turns null when the dialog is destroyed, which makes it the one valid way
        // to ask about the dialog after close(); the plain reference would dangle.
        QPointer<frmFind> open(&dialog);
        if (closeWhileRunning) {
            dialog.close();
            // Destruction is waited for and not expected at once, as the cancelled run may first
            // have to end.
            QTRY_VERIFY(!open);
        } else {
            QTRY_VERIFY(!dialog.Running());
            QVERIFY(dialog.Command2->isEnabled());
            QCOMPARE(resultEntries(dialog).size(), 4);
        }
        // Checked after both endings: a cancelled run has to give the commands back just as a
        // finished one does.
        QVERIFY(w.mnuNew->isEnabled());
        QVERIFY(w.mnuOpen->isEnabled());
        QCOMPARE(w.mnuImport->isEnabled(), importEnabled);
        QVERIFY(w.cmbDatabase->isEnabled());
        if (open)
            open->close();
    }

    void aRunThatCannotSearchShowsItsMessageAndKeepsTheResults_data()
    {
        QTest::addColumn<bool>("criteria");
        QTest::addColumn<QString>("message");
        QTest::newRow("no criteria") << false << QStringLiteral("Neboli zadané žiadne kritériá.");
        QTest::newRow("no category") << true << QStringLiteral("Nedostatok položiek pre vyhľadávanie.");
    }
    void aRunThatCannotSearchShowsItsMessageAndKeepsTheResults()
    {
        QFETCH(bool, criteria);
        QFETCH(QString, message);
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        // Puts one known result in the list first, so that a refused run has something it could
        // wrongly clear.
        search(dialog, dialog.Text1, QStringLiteral("zeta"));
        QCOMPARE(resultEntries(dialog).size(), 1);
        if (criteria) {
            // The three category boxes start ticked, so one click on each leaves no category to
            // search, while the criteria in Text1 and Text2 remain filled.
            for (QCheckBox* box : {dialog.Check1, dialog.Check2, dialog.Check3})
                QTest::mouseClick(box, Qt::LeftButton);
            dialog.Text2->setText(QStringLiteral("long"));
        } else {
            dialog.Text1->clear();
        }
        WaitWindowWatch watch;
        // The expectation is registered before the click because the message comes up, and is
        // answered, during it.
        f->dialogs.expectMessage(message, Msg::OKOnly | Msg::Exclamation);
        // Clicked directly instead of through search(): the refusal has to be complete when the
        // click returns, with no run to wait for.
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        QVERIFY(f->dialogs.finished());
        QCOMPARE(resultEntries(dialog), (QList<ItemEntry>{{QStringLiteral("ZETA"), 1}}));
        QCOMPARE(dialog.labCount->text(), QStringLiteral("Nájdených: 1"));
        // No wait window means that the old results were never released, so the criteria are
        // checked before the list is emptied.
        QCOMPARE(watch.shown, 0);
        dialog.close();
    }

    void oldResultsGoBehindTheWaitWindow()
    {
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        WaitWindowWatch watch;
        search(dialog, dialog.Text1, QStringLiteral("a"));
        QCOMPARE(watch.shown, 0); // nothing to release yet
        QCOMPARE(resultEntries(dialog).size(), 3);
        // The next run releases them behind the wait window, which is gone when the run ends.
        QStringList countsSeen;
        // Connected after the first run, so it records the second run alone. Each reset of the
        // result model notes 1 if the wait window is up at that moment and 0 if not.
        connect(dialog.Results, &QAbstractItemModel::modelReset, this,
                [&] { countsSeen << QString::number(int(waitWindowUp())); });
        search(dialog, dialog.Text1, QStringLiteral("zeta"));
        QCOMPARE(watch.shown, 1);
        // Up while the list emptied; the new results then come in at once, with it gone.
        QCOMPARE(countsSeen, (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
        QVERIFY(!waitWindowUp());
        QCOMPARE(resultEntries(dialog), (QList<ItemEntry>{{QStringLiteral("ZETA"), 1}}));
        QCOMPARE(dialog.labCount->text(), QStringLiteral("Nájdených: 1"));
        // While a release runs, another run is ignored.
        dialog.Busy = true;
        // Busy is set by hand to stand in for a release in progress. A run for "a" would list
        // three entries, so the single entry left shows that none took place.
        search(dialog, dialog.Text1, QStringLiteral("a"));
        QCOMPARE(resultEntries(dialog).size(), 1);
        dialog.Busy = false;
        // Closing with results: the dialog goes first, the wait window when the loop runs.
        dialog.close();
        // One showing came from the second run and one from this close, which has a result to
        // release.
        QCOMPARE(watch.shown, 2);
        // The window stays up after close() returns because the test has not yet let the event
        // loop run; the wait on the next line does that.
        QVERIFY(waitWindowUp());
        QTRY_VERIFY(!waitWindowUp());
    }

    void closingWithoutResultsShowsNoWaitWindow()
    {
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        WaitWindowWatch watch;
        dialog.close();
        // Gives a window shown late the chance to appear before the count is checked.
        QApplication::processEvents();
        QCOMPARE(watch.shown, 0);
    }

    void aClickedResultShowsInTheMainWindow()
    {
        frmMain& w = openMain();
        w.lstConst->setCurrentRow(0); // the category list keeps its own choice
        frmFind& dialog = openDialog(w);
        search(dialog, dialog.Text1, QStringLiteral("zeta"));
        QTest::mouseClick(dialog.LV1->viewport(), Qt::LeftButton, {}, entryPoint(dialog, 0));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ZETA = ALPHA + GET_FLAG"));
        // The shared list holds the items that the shown definition refers to, here the two
        // constants in ZETA's value.
        QCOMPARE(w.SharedItems->entries(),
                 (QList<ItemEntry>{{QStringLiteral("ALPHA"), 1}, {QStringLiteral("GET_FLAG"), 1}}));
        // Showing a result fills the text and the shared list but must leave the main window's own
        // category and row as the user set them.
        QCOMPARE(w.lstConst->currentRow(), 0);
        QCOMPARE(w.cmbSelector->currentIndex(), 0);
        // A type result, and a click on the entry already chosen shows it again.
        QTest::mouseClick(dialog.Check3, Qt::LeftButton);
        // The second click undoes the first, so types are searched again and GETINFO can be found.
        QTest::mouseClick(dialog.Check3, Qt::LeftButton);
        search(dialog, dialog.Text1, QStringLiteral("getinfo"));
        QTest::mouseClick(dialog.LV1->viewport(), Qt::LeftButton, {}, entryPoint(dialog, 0));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Type GETINFO\n\tr As RECT\n\tn As Long\nEnd Type"));
        QCOMPARE(w.SharedItems->entries(), (QList<ItemEntry>{{QStringLiteral("RECT"), 3}}));
        // Empties the text so that the next click has a visible effect. The row is already
        // current, so a handler that waits for the current row to change would do nothing here.
        w.PrintFormatText(QString());
        QTest::mouseClick(dialog.LV1->viewport(), Qt::LeftButton, {}, entryPoint(dialog, 0));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Type GETINFO\n\tr As RECT\n\tn As Long\nEnd Type"));
        dialog.close();
    }

    void aDoubleClickedResultIsAddedOnce()
    {
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        search(dialog, dialog.Text1, QStringLiteral("get"));
        QWidget* viewport = dialog.LV1->viewport();
        doubleClickAt(viewport, entryPoint(dialog, 2)); // GetTickCount
        // The repeated double click must not add a second entry; the checks below expect one entry
        // and one record.
        doubleClickAt(viewport, entryPoint(dialog, 2));
        const Selection& selection = CurrentSelection();
        QCOMPARE(selection.list().entries(), (QList<ItemEntry>{{QStringLiteral("GetTickCount"), 2}}));
        // The record numbers the category from 0, so a declare is 1 here and 2 in the entry above.
        // It also carries the definition in its stored form, control byte included.
        QCOMPARE(selection.SelectionRecords(),
                 QStringList{MakeSelectionRecord(1, QStringLiteral("GetTickCount"),
                                                 QStringLiteral("\x0b\"kernel32\" () As Long"))});
        QCOMPARE(selection.list().selected(), 1);
        // A double click on empty space, an entry being chosen, adds nothing.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, entryPoint(dialog, 3)); // GETINFO
        QCOMPARE(dialog.LV1->currentIndex().row(), 3);
        QCOMPARE(selection.list().count(), 1);
        // Four pixels above the lower edge of the view, well below the last of the four results.
        doubleClickAt(viewport, QPoint(viewport->width() / 2, viewport->height() - 4));
        QCOMPARE(selection.list().count(), 1);
        // A result whose item is gone is neither shown nor added.
        RemoveArrayItem(Store().Names[0], 1);
        // Names and definitions are parallel arrays, so the same index has to go from both or
        // every later name would be paired with the wrong definition. Index 1, counted from 0, is
        // GET_FLAG.
        RemoveArrayItem(Store().Definitions[0], 1);
        w.PrintFormatText(QStringLiteral("unchanged"));
        // The result list keeps its own entries, so GET_FLAG is still there to click although the
        // store no longer has it.
        doubleClickAt(viewport, entryPoint(dialog, 0)); // GET_FLAG
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("unchanged"));
        QCOMPARE(selection.list().count(), 1);
        dialog.close();
    }

    void theWaitWindowClosesOnAClick()
    {
        // Created directly, without a release behind it, and never deleted here: the window has to
        // remove itself after the click, which the last check waits for.
        auto* wait = new frmWait;
        wait->show();
        QVERIFY(QTest::qWaitForWindowExposed(wait));
        QCOMPARE(wait->Label1->text(),
                 QStringLiteral("Uvoľnuje sa pamäť.\r\nMôže to trvať niekoľko sekúnd.\r\nČakajte prosím..."));
        QCOMPARE(WaitWindow(), wait);
        // The right button is used, so closing can't depend on the left one.
        QTest::mouseClick(wait->picEvent, Qt::RightButton, {}, QPoint(20, 20));
        // The click hides the window at once, but the object goes later; hence a plain check here
        // and a waiting one below.
        QVERIFY(!wait->isVisible());
        QTRY_VERIFY(!WaitWindow());
    }

    // Tab into the results chooses nothing; Enter on a chosen result adds it, as a double
    // click does, and runs no new search.
    void theResultListByKeyboard()
    {
        frmMain& w = openMain();
        frmFind& dialog = openDialog(w);
        search(dialog, dialog.Text1, QStringLiteral("get"));
        w.PrintFormatText(QStringLiteral("unchanged"));
        // A Qt item view can make an entry current when focus arrives by keyboard; here that would
        // show an item the user never picked.
        dialog.LV1->setFocus(Qt::TabFocusReason);
        QVERIFY(!dialog.LV1->currentIndex().isValid());
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("unchanged"));
        QTest::keyClick(dialog.LV1, Qt::Key_Return); // nothing chosen: the search runs again
        QTRY_VERIFY(!dialog.Running());
        QCOMPARE(CurrentSelection().list().count(), 0);

        QTest::mouseClick(dialog.LV1->viewport(), Qt::LeftButton, {}, entryPoint(dialog, 2)); // GetTickCount
        // Copied before the key press, so that the list afterwards can be compared with what it
        // held.
        const QList<ItemEntry> results = resultEntries(dialog);
        dialog.Text1->setText(QStringLiteral("zeta")); // a search now would list other results
        QTest::keyClick(dialog.LV1, Qt::Key_Return);
        QCOMPARE(CurrentSelection().list().entries(),
                 (QList<ItemEntry>{{QStringLiteral("GetTickCount"), 2}}));
        QCOMPARE(resultEntries(dialog), results);
        dialog.close();
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QUILLORY_TEST(frmFindTest);
#include "frmFindTest.moc"
