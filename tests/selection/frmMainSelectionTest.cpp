// The main window's shared-items list, selection list and popup menu,
// driven through the real window.
#include "common/TestRegistry.h"
#include "common/WindowFixture.h"
#include "selection/SelectionWindow.h"

#include "mainwindow/ItemListView.h"
#include "mainwindow/NameListBox.h"
#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QToolTip>

using namespace selection_window;

// Exercises the selection list, the shared-items list and the popup menu through real clicks and
// keys on the sample database. An add goes into CurrentSelection(), which keeps a grouped list for
// the view and a separate set of records; choosing an entry there shows its text in RTB and
// refills SharedItems with what that text refers to. The tests therefore compare model, view and
// display after each step. The models and entryPoint count entries from 1, with 0 for no
// selection, while the view's rows count from 0. Tests that depend on keyboard focus activate the
// window first.
class frmMainSelectionTest : public SampleWindowTest {
    Q_OBJECT

    // A right click on the selection list at the point; the popup menu when it opened.
    static QMenu* rightClick(frmMain& w, const QPoint& at)
    {
        // The press goes to the viewport, which is the widget that receives mouse events in an
        // item view. No menu is a valid outcome, so the caller has to check for null.
        QTest::mouseClick(w.lstAdd->viewport(), Qt::RightButton, {}, at);
        return w.mnuPopupAddList->isVisible() ? w.mnuPopupAddList : nullptr;
    }

private Q_SLOTS:
    void enterAddsInGroupedOrderAndTheButtonsFollow()
    {
        frmMain& w = openSample();
        // The tester watches the model's signals and structure through all the adds below and
        // reports a breach as a test failure.
        QAbstractItemModelTester tester(&CurrentSelection().list(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // With an empty selection none of the four commands has anything to work on.
        for (const char16_t* key : {u"delete", u"copy", u"export", u"insert"})
            QVERIFY(!enabled(w, key));

        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QVERIFY(CurrentSelection().HideSelection() == false);
        typeAndAdd(w, 2, QStringLiteral("box"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        // The adds came as constant, type, declare, constant, yet the list groups constants,
        // declares and types in that order. ALPHA, added last, goes ahead of ZETA.
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("ZETA"), QStringLiteral("GetThing"),
                              QStringLiteral("BOX")}));
        // The icon number is the category plus 1: entry 3 is GetThing, of category 1, so its icon
        // is 2.
        QCOMPARE(CurrentSelection().list().icon(3), 2);
        // The new entry is the selected one, in the view too.
        QCOMPARE(CurrentSelection().list().selected(), 1);
        // Entry 1 of the model is row 0 of the view.
        QCOMPARE(w.lstAdd->currentIndex().row(), 0);
        for (const char16_t* key : {u"delete", u"copy", u"export"})
            QVERIFY(enabled(w, key));
        // Nothing to insert into on this platform.
        QVERIFY(!enabled(w, u"insert"));

        // The same name again, in another case, adds nothing.
        typeAndAdd(w, 0, QStringLiteral("Alpha"));
        QCOMPARE(CurrentSelection().list().count(), 4);
        // The list and the records are counted apart, so a refused duplicate has to leave both at
        // 4.
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 4);
    }

    void aClickInACategoryListHidesTheSelection()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        const QPalette shown = w.lstAdd->palette();
        // A list without focus paints with the Inactive colours, so a highlight that differs from
        // the base is what makes the selected entry visible.
        QVERIFY(shown.color(QPalette::Inactive, QPalette::Highlight) !=
                shown.color(QPalette::Inactive, QPalette::Base));
        QTest::mouseClick(w.lstConst->viewport(), Qt::LeftButton, {}, w.lstConst->entryRect(0).center());
        QVERIFY(CurrentSelection().HideSelection());
        const QPalette hidden = w.lstAdd->palette();
        // Hiding works through the palette: highlight equals base and highlighted text equals
        // normal text, so the selected entry looks like any other.
        QCOMPARE(hidden.color(QPalette::Inactive, QPalette::Highlight),
                 hidden.color(QPalette::Inactive, QPalette::Base));
        QCOMPARE(hidden.color(QPalette::Inactive, QPalette::HighlightedText),
                 hidden.color(QPalette::Inactive, QPalette::Text));
        // Adding from the input box brings the highlight back, as the new entry becomes the
        // selected one.
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        QVERIFY(!CurrentSelection().HideSelection());
        QVERIFY(w.lstAdd->palette().color(QPalette::Inactive, QPalette::Highlight) !=
                w.lstAdd->palette().color(QPalette::Inactive, QPalette::Base));
    }

    void clickingAndMovingInTheSelectionShowsTheEntry()
    {
        frmMain& w = openSample();
        QAbstractItemModelTester tester(w.SharedItems,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        // The add has already shown an entry. Another text and an empty shared list make sure that
        // what is seen next comes from the click.
        w.PrintFormatText(QStringLiteral("Const OTHER = 2"));
        w.SharedItems->clear();

        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        QCOMPARE(CurrentSelection().list().selected(), 1);
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ZETA = ALPHA + 1"));
        // ZETA is defined as ALPHA + 1, so ALPHA is its one reference.
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("ALPHA")});
        QCOMPARE(w.SharedItems->icon(1), 1);

        // Moving with the keys must do all that a click does: select, show the text and refill the
        // shared list.
        QTest::keyClick(w.lstAdd, Qt::Key_Down);
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QCOMPARE(w.RTB->toPlainText(),
                 QStringLiteral("Declare Function GetThing Lib \"kernel32\" (lpBox As BOX) As Long"));
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("BOX")});
        // BOX is of category 2, so its icon is 3, by the same rule of category plus 1.
        QCOMPARE(w.SharedItems->icon(1), 3);

        // The shown record is the one kept at the add, whatever the database holds now.
        Store().Definitions[1][0] = QStringLiteral("\x0a\"user32\" ()");
        // The display is emptied so that the old text cannot pass the check by simply having
        // stayed there.
        w.PrintFormatText(QString());
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 2));
        QCOMPARE(w.RTB->toPlainText(),
                 QStringLiteral("Declare Function GetThing Lib \"kernel32\" (lpBox As BOX) As Long"));
    }

    void aSharedItemIsShownByAClickAndAddedByADoubleClick()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("ALPHA")});

        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ALPHA = 1"));
        // ALPHA is the plain value 1 and refers to nothing, so a rebuilt list would be empty.
        // Keeping the entry is what lets the double click below still find it.
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("ALPHA")}); // not rebuilt
        QCOMPARE(CurrentSelection().list().count(), 1);

        doubleClickAt(w.lstShare->viewport(), entryPoint(w.lstShare, 1));
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("ZETA")}));
        // Records keep the order of adding, so ALPHA is the last one although the list shows it
        // first. The literal is split because a hex escape takes in every hex digit that follows;
        // written as one, the 1 would become part of the escape.
        QCOMPARE(CurrentSelection().SelectionRecords().last(), MakeSelectionRecord(0, QStringLiteral("ALPHA"),
                                                                                   QStringLiteral("\x0e"
                                                                                                  "1")));
        // The selection list showed its entry, so the shared add leaves ZETA selected.
        QCOMPARE(CurrentSelection().list().selected(), 2);
        // ZETA was entry 1 until ALPHA went in above it. The selection moved along with the entry,
        // so the view's current row goes from 0 to 1.
        QCOMPARE(w.lstAdd->currentIndex().row(), 1);

        // Already selected: nothing more.
        doubleClickAt(w.lstShare->viewport(), entryPoint(w.lstShare, 1));
        QCOMPARE(CurrentSelection().list().count(), 2);
        // A repeated double click must not leave a second record behind the unchanged list.
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 2);
    }

    void aSharedTypeAddedWhileTheSelectionIsHiddenIsSelected()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        // The declares list has to be the chosen category before a click can reach it.
        w.cmbSelector->setCurrentIndex(1);
        QTest::mouseClick(w.lstDeclare->viewport(), Qt::LeftButton, {}, w.lstDeclare->entryRect(0).center());
        QVERIFY(CurrentSelection().HideSelection());
        // The shared list now belongs to the declare just clicked, GetThing, and no longer to
        // ALPHA from the selection.
        QCOMPARE(entryTexts(*w.SharedItems), QStringList{QStringLiteral("BOX")});
        doubleClickAt(w.lstShare->viewport(), entryPoint(w.lstShare, 1));
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BOX")}));
        // While the selection is hidden a shared add selects the new entry and shows the highlight
        // again. With a visible selection, as in the test before, the old entry stays selected.
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QVERIFY(!CurrentSelection().HideSelection());
    }

    // The lists' last events while the window goes (focus out, hide) reach no handler
    // of the window already half destroyed.
    void destroyingTheWindowWithAListInFocus_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared items") << true;
        QTest::newRow("selection") << false;
    }
    void destroyingTheWindowWithAListInFocus()
    {
        QFETCH(bool, shared);
        frmMain& w = openSample();
        // Widgets get real focus events only in an active window, so the wait must succeed before
        // the focus is set.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QAbstractItemView* view = shared ? w.lstShare : w.lstAdd;
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        // The click gives the list a current entry as well as the focus, so both are there to be
        // given up during destruction.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entryPoint(view, 1));
        // A QPointer turns null when its object is destroyed, which shows that the view really
        // went with the window.
        QPointer<QAbstractItemView> watched(view);
        f->window.reset();
        QVERIFY(watched.isNull());
        // The selection outlives the window, and closing must neither add to it nor remove from
        // it.
        QCOMPARE(CurrentSelection().list().count(), 1);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 1);
    }

    void enterAddsOnlyAfterAPressOnAnEntry()
    {
        frmMain& w = openSample();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        // Into the shared list by keyboard, an entry chosen with the keys.
        w.lstShare->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.lstShare->hasFocus());
        // Getting the focus chooses nothing by itself.
        QCOMPARE(w.SharedItems->selected(), 0);
        QVERIFY(!w.lstShare->currentIndex().isValid());
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ZETA = ALPHA + 1"));
        // With no current entry, the first Down chooses entry 1 and shows it, just as a click
        // would.
        QTest::keyClick(w.lstShare, Qt::Key_Down);
        QCOMPARE(w.SharedItems->selected(), 1);
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ALPHA = 1"));
        QTest::keyClick(w.lstShare, Qt::Key_Return);
        // Enter after a choice made with the keys adds nothing: ZETA is still the only entry.
        QCOMPARE(CurrentSelection().list().count(), 1);
        // A press on the entry, then Enter.
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        // The same key on the same entry adds it now, because a mouse press came first.
        QTest::keyClick(w.lstShare, Qt::Key_Return);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("ZETA")}));
    }

    void leavingTheSharedListAndComingBackShowsTheSameEntry()
    {
        frmMain& w = openSample();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cmbSelector->setCurrentIndex(2);
        w.txtInput->setFocus();
        QTest::keyClicks(w.txtInput, QStringLiteral("box"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        // GetThing is the one selected entry, and its text names BOX, so BOX becomes entry 1 of
        // the shared list that the next click uses.
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 1));
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Type BOX\n\tx As Long\n\ty As Long\nEnd Type"));

        w.txtFind->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.txtFind->hasFocus());
        // Losing the focus clears the choice in the model and the highlight in the view, though
        // the list remembers the entry for the way back.
        QCOMPARE(w.SharedItems->selected(), 0);
        QVERIFY(!w.lstShare->selectionModel()->hasSelection());
        // Another text in the display means that Type BOX can return only by being shown again.
        w.PrintFormatText(QStringLiteral("Const OTHER = 2"));

        w.lstShare->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.lstShare->hasFocus());
        // Coming back chooses the remembered entry. A list that had no choice before stays without
        // one when it gets the focus, as the test above checks.
        QCOMPARE(w.SharedItems->selected(), 1);
        QCOMPARE(w.lstShare->currentIndex().row(), 0);
        QVERIFY(w.RTB->toPlainText().startsWith(QStringLiteral("Type BOX")));
    }

    void aSharedItemMissingFromTheDatabaseGivesTheMessage()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("lost"));
        // References are listed whether or not the database defines them; a missing one is noticed
        // only when it is clicked.
        QCOMPARE(entryTexts(*w.SharedItems),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("NOWHERE")}));
        // ALPHA is shown first so that the failed click has a known text to leave in place, and an
        // earlier item that could be added by mistake.
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 1));
        const QString before = w.RTB->toPlainText();
        QCOMPARE(before, QStringLiteral("Const ALPHA = 1"));

        const QString message = QStringLiteral("Položka 'NOWHERE' nie je v databáze.");
        f->dialogs.expectMessage(message, Msg::OKOnly | Msg::Exclamation);
        QTest::mouseClick(w.lstShare->viewport(), Qt::LeftButton, {}, entryPoint(w.lstShare, 2));
        // finished() confirms that the message really appeared, before a second one is queued.
        QVERIFY(f->dialogs.finished());
        QCOMPARE(w.RTB->toPlainText(), before);

        // A double click on it: the click's message again, and neither it nor ALPHA,
        // shown before, is added.
        f->dialogs.expectMessage(message, Msg::OKOnly | Msg::Exclamation);
        doubleClickAt(w.lstShare->viewport(), entryPoint(w.lstShare, 2));
        // The single entry and record are those of the constant added at the start.
        QCOMPARE(CurrentSelection().list().count(), 1);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 1);
    }

    void deleteKeyRemovesTheSelectedEntry()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 0, QStringLiteral("alpha"));
        typeAndAdd(w, 0, QStringLiteral("beta"));
        typeAndAdd(w, 1, QStringLiteral("getthing"));
        QTest::mouseClick(w.lstAdd->viewport(), Qt::LeftButton, {}, entryPoint(w.lstAdd, 3));
        QTest::keyClick(w.lstAdd, Qt::Key_Delete);
        // The last one went: the one before it is selected and shown.
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA")}));
        // Entry 3 was removed and nothing follows it, so the choice falls back to entry 2, BETA.
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QCOMPARE(w.lstAdd->currentIndex().row(), 1);
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const BETA As Long = &H10"));
        // The count of records stays at 3 while the list is down to 2: removing one entry does not
        // lower it. Do not use it as the number of listed entries.
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 3);
        // The toolbar's "delete" does the same.
        clickButton(w, u"delete");
        // The first click removed BETA and left ALPHA selected, so the second click has an entry
        // to remove without any new choice.
        clickButton(w, u"delete");
        QCOMPARE(CurrentSelection().list().count(), 0);
        // 0 means that nothing is selected; the view must agree and keep no highlighted row.
        QCOMPARE(CurrentSelection().list().selected(), 0);
        QVERIFY(!w.lstAdd->selectionModel()->hasSelection());
        for (const char16_t* key : {u"delete", u"copy", u"export", u"insert"})
            QVERIFY(!enabled(w, key));
    }

    void thePopupRemovesAnEntryAGroupAndAll()
    {
        frmMain& w = openSample();
        typeAndAdd(w, 2, QStringLiteral("rect"));
        typeAndAdd(w, 0, QStringLiteral("zeta"));
        addSample(w);
        // RECT and ZETA were added before the sample's four entries, and grouping still puts the
        // six in category order, by name within each group.
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("ZETA"),
                              QStringLiteral("GetThing"), QStringLiteral("BOX"), QStringLiteral("RECT")}));

        QMenu* menu = rightClick(w, entryPoint(w.lstAdd, 4));
        QVERIFY(menu);
        // The menu text names the entry under the pointer. The ampersand is Qt's mark for the
        // shortcut letter and is part of what text() returns.
        QCOMPARE(w.mnuDelOnce->text(), QStringLiteral("Odstrániť &položku 'GetThing'"));
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Declares'"));
        QCOMPARE(w.mnuDelAll->text(), QStringLiteral("Odstrániť &všetky položky"));
        QVERIFY(w.mnuDelOnce->isEnabled() && w.mnuDelGroup->isEnabled());
        QCOMPARE(CurrentSelection().list().selected(), 4); // the right click chose it
        choose(menu, w.mnuDelOnce);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("ZETA"),
                              QStringLiteral("BOX"), QStringLiteral("RECT")}));
        // GetThing was entry 4. BOX moves up into its place, so the selected number stays 4 and
        // the display changes to BOX.
        QCOMPARE(CurrentSelection().list().selected(), 4);
        QVERIFY(w.RTB->toPlainText().startsWith(QStringLiteral("Type BOX")));

        menu = rightClick(w, entryPoint(w.lstAdd, 5));
        QVERIFY(menu);
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Types'"));
        choose(menu, w.mnuDelGroup);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("ALPHA"), QStringLiteral("BETA"), QStringLiteral("ZETA")}));
        // Entries 4 and 5 went with the group, so the entry before it, ZETA at 3, is chosen.
        QCOMPARE(CurrentSelection().list().selected(), 3);
        QCOMPARE(w.lstAdd->currentIndex().row(), 2);

        // Below the last entry: the menu without the entry's items.
        menu = rightClick(w, QPoint(5, w.lstAdd->viewport()->height() - 3));
        QVERIFY(menu);
        // No entry lies under the pointer, so the two items that need one are disabled and lose
        // the name from their text, while removing all stays possible.
        QVERIFY(!w.mnuDelOnce->isEnabled() && !w.mnuDelGroup->isEnabled());
        QCOMPARE(w.mnuDelOnce->text(), QStringLiteral("Odstrániť &položku"));
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu"));
        choose(menu, w.mnuDelAll);
        QCOMPARE(CurrentSelection().list().count(), 0);
        // Removing everything does bring the count of records to 0, unlike the removal of one
        // entry or one group.
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 0);
        QVERIFY(!enabled(w, u"copy"));

        // On an empty list no menu opens.
        QVERIFY(!rightClick(w, entryPoint(w.lstAdd, 1)));
    }

    void removingTheTopGroupSelectsTheNewFirstEntry()
    {
        frmMain& w = openSample();
        addSample(w);
        // Entry 2 is BETA. Its group also takes ALPHA above it, so an entry that was not clicked
        // goes too.
        QMenu* menu = rightClick(w, entryPoint(w.lstAdd, 2));
        QVERIFY(menu);
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Constants'"));
        choose(menu, w.mnuDelGroup);
        QCOMPARE(entryTexts(CurrentSelection().list()),
                 QStringList({QStringLiteral("GetThing"), QStringLiteral("BOX")}));
        // No entry stands before the top group, so the choice goes to the first one left,
        // GetThing.
        QCOMPARE(CurrentSelection().list().selected(), 1);
        // The list is down to two entries, yet all four records still count.
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 4);
    }

    // The entry that a group's removal chooses is shown, with its needed items.
    void removingAGroupShowsTheEntryItChooses()
    {
        frmMain& w = openSample();
        addSample(w); // ALPHA, BETA, GetThing, BOX; BOX shown last
        QMenu* menu = rightClick(w, entryPoint(w.lstAdd, 3));
        QVERIFY(menu);
        choose(menu, w.mnuDelGroup);
        // The group held GetThing alone, at 3. A removed group hands the choice to the entry
        // before it, BETA at 2, and not to BOX, which moved up to 3.
        QCOMPARE(CurrentSelection().list().selected(), 2);
        QCOMPARE(CurrentSelection().list().text(2), QStringLiteral("BETA"));
        QVERIFY2(w.RTB->toPlainText().startsWith(QStringLiteral("Const BETA")),
                 qPrintable(w.RTB->toPlainText()));
        // BETA is a plain number and refers to nothing, so the BOX that GetThing had put into the
        // shared list must be gone.
        QCOMPARE(w.SharedItems->count(), 0);
    }

    void theKeyboardOpensTheSelectionMenu_data()
    {
        // The key and the modifier travel as plain int and are cast back in the test, so the enum
        // types need no registration as test data.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void theKeyboardOpensTheSelectionMenu()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        frmMain& w = openSample();
        addSample(w); // ALPHA chosen last
        w.lstAdd->setFocus();
        QTest::keyClick(w.lstAdd, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The menu may open only after further events have run, so the check is repeated until it
        // holds or the time is up.
        QTRY_VERIFY(w.mnuPopupAddList->isVisible());
        // A menu opened by key has no pointer position to go by, so it must name the selected
        // entry.
        QCOMPARE(w.mnuDelOnce->text(), QStringLiteral("Odstrániť &položku 'ALPHA'"));
        QCOMPARE(w.mnuDelGroup->text(), QStringLiteral("Odstrániť &skupinu 'Constants'"));
        // The popup is closed here so that it does not stay open into the next test.
        w.mnuPopupAddList->close();
    }

    void aCutOffNameShowsWholeInItsToolTip()
    {
        frmMain& w = openSample();
        addSample(w);
        // Returns the tool tip's text for a given column width, or an empty string when none
        // appears.
        auto toolTipAt = [&](int columnWidth) {
            w.lstAdd->setColumnWidth(columnWidth);
            // Row 2 is the third entry. The small offset moves the point from the corner of the
            // cell to inside it.
            const QPoint at = w.lstAdd->visualRect(w.lstAdd->model()->index(2, 0)).topLeft() + QPoint(8, 4);
            QToolTip::hideText();
            // A hidden tool tip can linger for a moment, and an old one would be taken for a new
            // one. If it does not go, the returned sentence matches neither expected value and
            // tells why the test failed.
            if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
                return QStringLiteral("an old tool tip stays");
            // Sending the event directly asks for the tool tip at once, without a resting mouse
            // pointer and the delay that goes with it.
            QHelpEvent help(QEvent::ToolTip, at, w.lstAdd->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(w.lstAdd->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(toolTipAt(30), QStringLiteral("GetThing")); // the third entry
        // At 30 pixels the name does not fit and is shown in full by the tool tip; at 400 it is
        // readable in the list, so none appears.
        QCOMPARE(toolTipAt(400), QString());
    }
};

QUILLORY_TEST(frmMainSelectionTest);
#include "frmMainSelectionTest.moc"
