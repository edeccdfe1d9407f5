// The category lists and the typing box, driven through the real window.
#include "common/TestRegistry.h"
#include "common/WindowTest.h"
#include "language/SyntaxColour.h"
#include "platform/Colour.h"

#include "mainwindow/ItemListView.h"
#include "mainwindow/NameListBox.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Exercises the three category lists together with the typing box, the display and the selection
// by sending keys and clicks to a loaded window. Most tests open the sample database, whose
// constant rows the checks rely on: ALPHA is 0, WM_CLOSE 1, WM_PAINT 2, wm_size 3 and ZETA 4.
// Typing in the box chooses a list entry by its beginning, the chosen entry is drawn in the
// display with the items it needs listed separately, and adding puts it into the selection. Tests
// that read the focus make the window active first.
QByteArray sampleDatabase()
{
    return databaseBytes("Sample",
                         {{"ALPHA", ConstDef("", "1")},
                          {"WM_CLOSE", ConstDef("Long", "&H10")},
                          {"WM_PAINT", ConstDef("Long", "&HF ' paint")},
                          {"wm_size", ConstDef("", "5")},
                          {"ZETA", ConstDef("", "ALPHA + 1")}},
                         {{"GetTickCount", FunctionDef("\"kernel32\" () As Long")},
                          {"Sleep", SubDef("\"kernel32\" (ByVal dwMilliseconds As Long)")}},
                         {{"POINT", TypeDef("", {"x As Long", "y As Long"})},
                          {"RECT", TypeDef("' a rectangle", {"Left As Long", "' edges", "Top As Long"})}});
}

} // namespace

// The fixture f comes from the base class. openSample() returns a window that has already been
// loaded and switched to a category: 0 for constants, 1 for declares, 2 for types.
class CategoryListsTest : public WindowTest {
    Q_OBJECT

    // A loaded window with the sample database and the constants shown.
    frmMain& openSample(int category = 0)
    {
        f->writeDatabase(QStringLiteral("sample.api"), sampleDatabase());
        frmMain& w = f->load(f->scratch.file(QStringLiteral("sample.api")));
        w.cmbSelector->setCurrentIndex(category);
        return w;
    }

private Q_SLOTS:
    // After a database or a category is chosen with the keyboard, typing goes on in the
    // typing box.
    void typingFollowsAChoiceByKeyboard_data()
    {
        // One flag serves both rows: true works the database box and false the category box, and
        // it also picks the expected text and the letters to type.
        QTest::addColumn<bool>("database");
        QTest::newRow("database") << true;
        QTest::newRow("category") << false;
    }
    void typingFollowsAChoiceByKeyboard()
    {
        QFETCH(bool, database);
        f->writeDatabase(QStringLiteral("a.api"), databaseBytes("A", {{"ONE", ConstDef("", "1")}}, {}, {}));
        f->writeDatabase(QStringLiteral("b.api"), databaseBytes("B", {{"TWO", ConstDef("", "2")}},
                                                                {{"Sleep", SubDef("\"k\" ()")}}, {}));
        frmMain& w = f->load(f->scratch.file(QStringLiteral("a.api")));
        // A widget gets the keyboard focus only in the active window; without this wait hasFocus()
        // and focusWidget() could fail by timing alone.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Starts on the constants, so that one Down key reaches Declares at index 1 in the
        // category row.
        w.cmbSelector->setCurrentIndex(0);
        QComboBox* combo = database ? w.cmbDatabase : w.cmbSelector;
        combo->setFocus(Qt::TabFocusReason);
        QVERIFY(combo->hasFocus());
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(database ? Store().CurrentDatabaseName : w.cmbSelector->currentText(),
                 database ? QStringLiteral("B") : QStringLiteral("Declares"));
        const QString typed = database ? QStringLiteral("tw") : QStringLiteral("sl");
        for (const QChar c : typed) {
            // Looked up again for each letter, because the key before may have moved the focus.
            // Sending all letters straight to txtInput would hide a focus that stayed in the combo
            // box.
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, c.toLatin1());
        }
        QCOMPARE(w.txtInput->text(), typed);
        QCOMPARE(QApplication::focusWidget(), w.txtInput);
    }

    void typingChoosesTheFirstNameWithThatBeginning()
    {
        frmMain& w = openSample();
        QCOMPARE(w.SelectList, w.lstConst);
        QTest::keyClicks(w.txtInput, QStringLiteral("wm_"));
        // The search ignores case: wm_ matches rows 1, 2 and 3, and the first of them wins.
        QCOMPARE(w.lstConst->currentRow(), 1);
        QCOMPARE(frmMain::ListText(w.lstConst), QStringLiteral("WM_CLOSE"));
        // Now the text is wm_s, which only wm_size at row 3 begins with.
        QTest::keyClicks(w.txtInput, QStringLiteral("s"));
        QCOMPARE(frmMain::ListText(w.lstConst), QStringLiteral("wm_size"));
        // A prefix no name has leaves the last found name chosen, the typed text as typed.
        QTest::keyClicks(w.txtInput, QStringLiteral("zz"));
        QCOMPARE(frmMain::ListText(w.lstConst), QStringLiteral("wm_size"));
        QCOMPARE(w.txtInput->text(), QStringLiteral("wm_szz"));
        QVERIFY(w.toolbarButton(QStringLiteral("add"))->isEnabled());
        // Emptying the box clears the choice and the "add" button.
        w.txtInput->selectAll();
        QTest::keyClick(w.txtInput, Qt::Key_Backspace);
        QCOMPARE(w.lstConst->currentRow(), -1);
        QVERIFY(!w.toolbarButton(QStringLiteral("add"))->isEnabled());
    }

    void typingSearchesALongList()
    {
        Items constants;
        // The numbers are padded to five digits, so alphabetical order equals numeric order and
        // row i holds number i: 274 becomes N00274.
        for (int i = 0; i < 3000; ++i)
            constants.append({QByteArray("N") + QByteArray::number(i).rightJustified(5, '0'),
                              ConstDef("", QByteArray::number(i))});
        f->writeDatabase(QStringLiteral("long.api"), databaseBytes("Long", constants));
        frmMain& w = f->load(f->scratch.file(QStringLiteral("long.api")));
        w.cmbSelector->setCurrentIndex(0);
        QCOMPARE(w.lstConst->count(), 3000);
        QTest::keyClicks(w.txtInput, QStringLiteral("n0274"));
        // n0274 fits N02740 to N02749, and the first is at row 2740. One more digit, 9, leaves
        // only N02749.
        QCOMPARE(w.lstConst->currentRow(), 2740);
        QTest::keyClicks(w.txtInput, QStringLiteral("9"));
        QCOMPARE(w.lstConst->currentRow(), 2749);
    }

    void arrowKeysMoveTheChoiceAndKeepTheTypedText()
    {
        frmMain& w = openSample();
        QTest::keyClick(w.txtInput, Qt::Key_Down); // nothing chosen: the first entry
        QCOMPARE(w.lstConst->currentRow(), 0);
        QCOMPARE(w.txtInput->text(), QString());
        QTest::keyClick(w.txtInput, Qt::Key_Up); // on the first entry: no change
        QCOMPARE(w.lstConst->currentRow(), 0);
        // The letters are added to an empty box, since moving with the arrows wrote no name into
        // it; wm_p then jumps from row 0 to row 2.
        QTest::keyClicks(w.txtInput, QStringLiteral("wm_p"));
        QCOMPARE(w.lstConst->currentRow(), 2);
        QTest::keyClick(w.txtInput, Qt::Key_Down);
        QTest::keyClick(w.txtInput, Qt::Key_Down);
        QCOMPARE(w.lstConst->currentRow(), 4);
        QTest::keyClick(w.txtInput, Qt::Key_Down); // on the last entry: no change
        QCOMPARE(w.lstConst->currentRow(), 4);
        QTest::keyClick(w.txtInput, Qt::Key_Up);
        QCOMPARE(w.lstConst->currentRow(), 3);
        QCOMPARE(w.txtInput->text(), QStringLiteral("wm_p"));
        QCOMPARE(w.txtInput->cursorPosition(), 4); // the keys moved the choice, not the caret
    }

    void clickingANameWritesItIntoTheTypingBox()
    {
        frmMain& w = openSample(1);
        const QRect second = w.lstDeclare->entryRect(1);
        // Mouse events of an item view go to its viewport, and entryRect() is used as a place
        // within that viewport.
        QTest::mouseClick(w.lstDeclare->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(w.lstDeclare->currentRow(), 1);
        QCOMPARE(w.txtInput->text(), QStringLiteral("Sleep"));
        QVERIFY(w.RTB->toPlainText().startsWith(QStringLiteral("Declare Sub Sleep Lib ")));
    }

    void aLetterTypedInTheListGoesToTheTypingBox()
    {
        frmMain& w = openSample();
        w.lstConst->setFocus();
        // Starting on ALPHA makes the jump to WM_CLOSE visible when the letter is passed on.
        w.lstConst->setCurrentRow(0);
        QTest::keyClick(w.lstConst, Qt::Key_W);
        QCOMPARE(w.txtInput->text(), QStringLiteral("w"));
        QCOMPARE(w.txtInput->cursorPosition(), 1);
        QCOMPARE(frmMain::ListText(w.lstConst), QStringLiteral("WM_CLOSE"));
        // The search goes on in the typing box, which has the focus now.
        QTest::keyClicks(w.txtInput, QStringLiteral("m_s"));
        QCOMPARE(frmMain::ListText(w.lstConst), QStringLiteral("wm_size"));
    }

    void onlyTheShownCategoryIsFilled()
    {
        frmMain& w = openSample(1); // the load shows the constants first, then Declares
        QCOMPARE(w.lstDeclare->count(), 2);
        // The types were not shown yet, so their list is still empty; it gets its two names only
        // when index 2 is chosen below.
        QCOMPARE(w.lstType->count(), 0);
        QVERIFY(w.lstDeclare->isVisible());
        QVERIFY(!w.lstConst->isVisible());
        QVERIFY(!w.lstType->isVisible());
        w.cmbSelector->setCurrentIndex(2);
        QCOMPARE(w.SelectList, w.lstType);
        QCOMPARE(w.lstType->count(), 2);
        QCOMPARE(w.lstType->text(1), QStringLiteral("RECT"));
        QVERIFY(w.lstType->isVisible());
        QVERIFY(!w.lstDeclare->isVisible());
        QVERIFY(w.lstType->uniformItemSizes());
    }

    void changingTheCategoryEmptiesTheBoxesAndTheDisplay()
    {
        frmMain& w = openSample();
        QTest::keyClicks(w.txtInput, QStringLiteral("zeta"));
        QVERIFY(!w.RTB->toPlainText().isEmpty());
        w.txtFind->setText(QStringLiteral("wm*"));
        w.lstFind->addItem(QStringLiteral("WM_CLOSE"));
        w.cmbSelector->setCurrentIndex(2);
        QCOMPARE(w.txtInput->text(), QString());
        QCOMPARE(w.RTB->toPlainText(), QString());
        QCOMPARE(w.txtFind->text(), QString());
        QCOMPARE(w.lstFind->count(), 0);
        QCOMPARE(w.lstConst->currentRow(), -1); // the list that was current lost its choice
        QCOMPARE(w.lstConst->count(), 5);       // but keeps its names
    }

    void enterDoubleClickAndAddButtonAddTheSameItem_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("Enter in the typing box") << 0;
        QTest::newRow("Enter in the list") << 1;
        QTest::newRow("double click") << 2;
        QTest::newRow("toolbar add") << 3;
    }
    void enterDoubleClickAndAddButtonAddTheSameItem()
    {
        QFETCH(int, way);
        frmMain& w = openSample();
        // Each way acts on the current row, so WM_PAINT is chosen first; the typed text is only
        // its beginning, and the whole name must still reach the selection.
        QTest::keyClicks(w.txtInput, QStringLiteral("wm_p"));
        switch (way) {
        case 0:
            QTest::keyClick(w.txtInput, Qt::Key_Return);
            break;
        case 1:
            w.lstConst->setFocus();
            QTest::keyClick(w.lstConst, Qt::Key_Return);
            break;
        case 2:
            // Uses the rectangle of the chosen row, so the double click hits WM_PAINT again
            // instead of choosing another entry.
            doubleClickAt(w.lstConst->viewport(), w.lstConst->entryRect(w.lstConst->currentRow()).center());
            break;
        case 3:
            w.toolbarButton(QStringLiteral("add"))->trigger();
            break;
        }
        const Selection& selection = CurrentSelection();
        QCOMPARE(selection.list().count(), 1);
        // text() and icon() count from 1, while SelectionRecords() counts from 0, so these checks
        // all read the same item.
        QCOMPARE(selection.list().text(1), QStringLiteral("WM_PAINT"));
        QCOMPARE(selection.list().icon(1), 1);
        // The stored definition goes into the record unformatted, with its trailing comment and
        // the byte that parts the type from the value.
        QCOMPARE(selection.SelectionRecords().value(0),
                 MakeSelectionRecord(0, QStringLiteral("WM_PAINT"), QStringLiteral("Long\x0e&HF ' paint")));
    }

    void enterWithNothingChosenAddsNothing()
    {
        frmMain& w = openSample();
        // The current row is -1 after loading, so Enter has nothing to add and must create neither
        // a list entry nor a record.
        QTest::keyClick(w.txtInput, Qt::Key_Return);
        QCOMPARE(CurrentSelection().list().count(), 0);
        QCOMPARE(CurrentSelection().SelectionRecordCount(), 0);
    }

    void theChosenItemIsShownWithItsNeeds()
    {
        frmMain& w = openSample();
        QTest::keyClicks(w.txtInput, QStringLiteral("zeta"));
        QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ZETA = ALPHA + 1"));
        // ZETA's value names ALPHA, which is itself a constant in the database, so ALPHA is listed
        // as needed; the numeral 1 adds nothing.
        QCOMPARE(w.SharedItems->count(), 1);
        QCOMPARE(w.SharedItems->text(1), QStringLiteral("ALPHA"));
        QCOMPARE(w.lstShare->model(), w.SharedItems);
        // A type: members by one tab, comment lines by three.
        w.cmbSelector->setCurrentIndex(2);
        QTest::keyClicks(w.txtInput, QStringLiteral("rect"));
        QCOMPARE(w.RTB->toPlainText(),
                 QStringLiteral(
                     "Type RECT ' a rectangle\n\tLeft As Long\n\t\t\t' edges\n\tTop As Long\nEnd Type"));
        // The caret is back at the start, so a long text is seen from its first line.
        QCOMPARE(w.RTB->textCursor().position(), 0);
        QVERIFY(w.RTB->isVisible());
    }

    void theDisplayDrawsTheColourRuns()
    {
        frmMain& w = openSample();
        QTest::keyClicks(w.txtInput, QStringLiteral("wm_p"));
        const QString shown = QStringLiteral("Const WM_PAINT As Long = &HF ' paint");
        QCOMPARE(w.RTB->toPlainText(), shown);
        // Every character carries the colour of its run.
        QTextCursor cursor(w.RTB->document());
        int at = 0;
        // at counts characters over all runs while i counts within one run. charFormat() describes
        // the character before the cursor, so the character at index at is read from position at +
        // 1.
        for (const ColourRun& run : ColourText(shown, CurrentColours())) {
            for (int i = 0; i < run.text.size(); ++i, ++at) {
                cursor.setPosition(at + 1);
                QCOMPARE(cursor.charFormat().foreground().color(), ColourToQColor(run.colour));
            }
        }
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 0, 255)); // "Const"
        // Position size() lies behind the last character, so this reads the final t of paint.
        cursor.setPosition(shown.size());
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 128, 0)); // the comment
        QCOMPARE(w.RTB->document()->defaultFont().pointSizeF(), 9.75);
        QVERIFY(QFontInfo(w.RTB->document()->defaultFont()).fixedPitch());
        // An empty text leaves the display empty and hidden.
        w.PrintFormatText(QString());
        QCOMPARE(w.RTB->toPlainText(), QString());
        QVERIFY(!w.RTB->isVisible());
    }

    void focusInAListShowsItsChoiceAgain()
    {
        frmMain& w = openSample();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txtInput->setFocus();
        QTRY_VERIFY(w.txtInput->hasFocus());
        QTest::keyClicks(w.txtInput, QStringLiteral("zeta"));
        // Overwrites the display and empties the needs without touching the current row, so that
        // only the focus change can bring ZETA back.
        w.PrintFormatText(QStringLiteral("Const OTHER = 2"));
        w.SharedItems->clear();
        w.lstConst->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(w.RTB->toPlainText(), QStringLiteral("Const ZETA = ALPHA + 1"));
        QCOMPARE(w.SharedItems->count(), 1);
        QCOMPARE(w.lstConst->currentRow(), 4);
    }

    void focusInAListWithNothingChosenChoosesNothing()
    {
        frmMain& w = openSample();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txtInput->setFocus();
        QTRY_VERIFY(w.txtInput->hasFocus());
        // Item views may take a first current entry when focus arrives; here the row must stay at
        // -1 and no name may be written into the box.
        w.lstConst->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w.lstConst->hasFocus());
        QCOMPARE(w.lstConst->currentRow(), -1);
        QCOMPARE(w.txtInput->text(), QString());
    }
};

QUILLORY_TEST(CategoryListsTest);
#include "CategoryListsTest.moc"
