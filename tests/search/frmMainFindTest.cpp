// The quick find of the main window, driven through the real window.
#include "common/TestRegistry.h"
#include "common/WindowTest.h"
#include "mainwindow/NameListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

namespace {

// The order of the entries matters: found names are expected in it, and row numbers such as 4 for
// PeekMessage and 6 for Sleep count along it from 0. No types are given, which makes category 2
// the empty one.
QByteArray findDatabase()
{
    return databaseBytes(
        "Find",
        {{"ALPHA", ConstDef("", "1")},
         {"WM_CLOSE", ConstDef("Long", "&H10")},
         {"WM_PAINT", ConstDef("Long", "&HF")},
         {"wm_size", ConstDef("", "5")},
         {"ZETA", ConstDef("", "ALPHA + 1")}},
        {{"GetMessageA", FunctionDef("\"user32\" (lpMsg As MSG) As Long")},
         {"GetNextWindow", FunctionDef("\"user32\" (ByVal hWnd As Long, ByVal wFlag As Long) As Long")},
         {"GetTickCount", FunctionDef("\"kernel32\" () As Long")},
         {"GetWindowTextA", FunctionDef("\"user32\" (ByVal hWnd As Long) As Long")},
         {"PeekMessage", FunctionDef("\"user32\" (lpMsg As MSG) As Long")},
         {"SendMSG", SubDef("\"user32\" ()")},
         {"Sleep", SubDef("\"kernel32\" (ByVal ms As Long)")},
         {"getwindowtextw", FunctionDef("\"user32\" (ByVal hWnd As Long) As Long")}});
}

} // namespace

// The fixture f comes from the WindowTest base. Unlike the search dialog, the quick find has its
// results ready when the key press returns, so nothing here waits for a run to end.
class frmMainFindTest : public WindowTest {
    Q_OBJECT

    frmMain& open(int category)
    {
        // The category counts from 0: 0 selects constants, 1 declares and 2 types. The quick find
        // searches the selected category alone, so the choice decides what can be found.
        f->writeDatabase(QStringLiteral("find.api"), findDatabase());
        frmMain& w = f->load(f->scratch.file(QStringLiteral("find.api")));
        w.cmbSelector->setCurrentIndex(category);
        return w;
    }

    // Goes through a real key press, so the handler's own path is tested; the text is set
    // beforehand because changing it finds nothing by itself.
    static void find(frmMain& w, const QString& fragment)
    {
        w.txtFind->setFocus();
        w.txtFind->setText(fragment);
        QTest::keyClick(w.txtFind, Qt::Key_Return);
    }

private Q_SLOTS:
    void enterListsTheMatchesInStoreOrder_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("expected");
        // Names alone are searched: GetMessageA and PeekMessage have MSG in their definitions and
        // still must not be listed.
        QTest::newRow("any letter case, as stored")
            << 1 << QStringLiteral("msg") << QStringList{QStringLiteral("SendMSG")};
        QTest::newRow("a fragment anywhere")
            << 1 << QStringLiteral("MESSAGE")
            << QStringList{QStringLiteral("GetMessageA"), QStringLiteral("PeekMessage")};
        // The ? stands for exactly one character and the * for the rest: get, N, ext, Window.
        // GetWindowTextA has more than one character between "Get" and "ext", so it fails.
        QTest::newRow("wildcards keep their meaning")
            << 1 << QStringLiteral("get?ext*") << QStringList{QStringLiteral("GetNextWindow")};
        // The ? takes the T and the list [aw] the last letter; both ignore letter case, so the A
        // and the w variants are found.
        QTest::newRow("a bracket list and a ?")
            << 1 << QStringLiteral("window?ext[aw]")
            << QStringList{QStringLiteral("GetWindowTextA"), QStringLiteral("getwindowtextw")};
        QTest::newRow("constants") << 0 << QStringLiteral("wm_")
                                   << QStringList{QStringLiteral("WM_CLOSE"), QStringLiteral("WM_PAINT"),
                                                  QStringLiteral("wm_size")};
        QTest::newRow("no match") << 0 << QStringLiteral("xyz") << QStringList{};
        QTest::newRow("an empty category") << 2 << QStringLiteral("a") << QStringList{};
        // A list without its closing bracket finds nothing. It is not read as plain text and
        // raises no message, and the old entries are still cleared.
        QTest::newRow("a malformed bracket list") << 0 << QStringLiteral("[wm") << QStringList{};
    }
    void enterListsTheMatchesInStoreOrder()
    {
        QFETCH(int, category);
        QFETCH(QString, fragment);
        QFETCH(QStringList, expected);
        frmMain& w = open(category);
        // A leftover entry makes the rows without matches meaningful: an empty result has to come
        // from clearing the list, not from its having been empty all along.
        w.lstFind->addItem(QStringLiteral("old entry"));
        find(w, fragment);
        QCOMPARE(listTexts(w.lstFind), expected);
        QCOMPARE(w.txtFind->text(), fragment); // the box keeps what was typed
    }

    void onlyEnterWithTextFinds()
    {
        frmMain& w = open(0);
        find(w, QStringLiteral("wm_"));
        const QStringList found = listTexts(w.lstFind);
        QCOMPARE(found.size(), 3);
        // Another key does nothing and is not consumed.
        int keyCode = 65;
        // The handler is called directly to see the key code it leaves behind. The code is passed
        // by reference, and a handler that uses up the key sets it to 0.
        w.txtFind_KeyDown(keyCode, 0);
        QCOMPARE(keyCode, 65);
        // The real key press changes the box to a different text, yet the list stays: typing does
        // not search until Enter.
        QTest::keyClick(w.txtFind, Qt::Key_A);
        QCOMPARE(listTexts(w.lstFind), found);
        // Enter in an empty box leaves the list as it was, key and all.
        w.txtFind->clear();
        keyCode = 13;
        w.txtFind_KeyDown(keyCode, 0);
        QCOMPARE(keyCode, 13);
        QTest::keyClick(w.txtFind, Qt::Key_Return);
        QCOMPARE(listTexts(w.lstFind), found);
        // Enter with text is consumed.
        w.txtFind->setText(QStringLiteral("zeta"));
        // Set again before the call, since the handler may change the variable.
        keyCode = 13;
        w.txtFind_KeyDown(keyCode, 0);
        QCOMPARE(keyCode, 0);
        QCOMPARE(listTexts(w.lstFind), QStringList{QStringLiteral("ZETA")});
    }

    void choosingAFoundNameShowsItInTheCategoryList()
    {
        frmMain& w = open(1);
        find(w, QStringLiteral("message"));
        QVERIFY(clickListEntry(w.lstFind, QStringLiteral("PeekMessage")));
        // PeekMessage is the fifth declare, so row 4. Choosing a found name moves the category
        // list, and the input box and the text follow from that.
        QCOMPARE(w.lstDeclare->currentRow(), 4);
        QCOMPARE(w.txtInput->text(), QStringLiteral("PeekMessage"));
        QCOMPARE(w.RTB->toPlainText(),
                 QStringLiteral("Declare Function PeekMessage Lib \"user32\" (lpMsg As MSG) As Long"));
        // MSG is listed although the test database holds no types, so the name is taken from the
        // definition itself.
        QCOMPARE(w.SharedItems->count(), 1);
        QCOMPARE(w.SharedItems->text(1), QStringLiteral("MSG"));

        // The category list moves elsewhere; the found list getting the focus brings the
        // found item back.
        QApplication::setActiveWindow(&w);
        // Focus events reach widgets in an active window, and the step below depends on one
        // arriving.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.lstDeclare->setCurrentRow(6);
        QCOMPARE(frmMain::ListText(w.lstDeclare), QStringLiteral("Sleep"));
        // The focus is moved away first; without that the list might already have it and no focus
        // event would follow.
        w.txtFind->setFocus();
        // The found list still has PeekMessage as its current entry, and gaining the focus chooses
        // it again. With no current entry the focus changes nothing, as the tabbing test shows.
        w.lstFind->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.lstDeclare->currentRow(), 4);
        QCOMPARE(w.txtInput->text(), QStringLiteral("PeekMessage"));
    }

    void enterOrDoubleClickAddsTheFoundItem_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Enter") << false;
        QTest::newRow("double click") << true;
    }
    void enterOrDoubleClickAddsTheFoundItem()
    {
        QFETCH(bool, doubleClick);
        frmMain& w = open(0);
        find(w, QStringLiteral("wm_"));
        QVERIFY(clickListEntry(w.lstFind, QStringLiteral("WM_PAINT")));
        if (doubleClick) {
            // The position is taken from the entry the click above made current, in the viewport
            // coordinates that mouse events use.
            const QPoint at = w.lstFind->entryRect(w.lstFind->currentRow()).center();
            QTest::mouseDClick(w.lstFind->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(w.lstFind->viewport(), Qt::LeftButton, {}, at);
        } else {
            w.lstFind->setFocus();
            QTest::keyClick(w.lstFind, Qt::Key_Return);
        }
        const Selection& selection = CurrentSelection();
        QCOMPARE(selection.list().count(), 1);
        QCOMPARE(selection.list().text(1), QStringLiteral("WM_PAINT"));
        // The record holds category 0 and the definition as stored, type and value separated by a
        // control byte, not the text shown to the user.
        QCOMPARE(selection.SelectionRecords().value(0),
                 MakeSelectionRecord(0, QStringLiteral("WM_PAINT"), QStringLiteral("Long\x0e&HF")));
        // The found list keeps its entries and its choice.
        QCOMPARE(w.lstFind->count(), 3);
        QCOMPARE(w.lstFind->currentText(), QStringLiteral("WM_PAINT"));
    }

    // Names equal but for letter case: each entry chooses the item spelled as it is.
    void aFoundNameChoosesTheItemOfItsExactSpelling()
    {
        f->writeDatabase(QStringLiteral("case.api"),
                         databaseBytes("Case", {{"Foo", ConstDef("", "1")}, {"foo", ConstDef("", "2")}}, {}));
        frmMain& w = f->load(f->scratch.file(QStringLiteral("case.api")));
        w.cmbSelector->setCurrentIndex(0);
        find(w, QStringLiteral("fo"));
        // Both spellings match "fo", so the list holds two entries that differ in letter case
        // alone.
        QCOMPARE(w.lstFind->count(), 2);
        // "foo" is taken first and "Foo" second, so the choice has to move both times. A lookup
        // that ignores letter case would land on one item for both, and the values 1 and 2 tell
        // which definition was shown.
        for (const QString& name : {QStringLiteral("foo"), QStringLiteral("Foo")}) {
            QVERIFY(clickListEntry(w.lstFind, name));
            QCOMPARE(frmMain::ListText(w.lstConst), name);
            QCOMPARE(w.RTB->toPlainText(), QStringLiteral("Const ") + name + QStringLiteral(" = ") +
                                               (name == u"Foo" ? u'1' : u'2'));
        }
    }

    void aNameWhoseItemIsGoneChoosesNothing()
    {
        frmMain& w = open(0);
        find(w, QStringLiteral("wm_"));
        QVERIFY(clickListEntry(w.lstFind, QStringLiteral("WM_CLOSE")));
        // Starts from a valid choice, so the -1 expected below is a real change and not the
        // initial state.
        QCOMPARE(w.lstConst->currentRow(), 1);
        // The item leaves the store behind the found list's back.
        RemoveArrayItem(Store().Names[0], 2);
        // The same index leaves both arrays, which keeps names and definitions paired. Index 2,
        // counted from 0, is WM_PAINT.
        RemoveArrayItem(Store().Definitions[0], 2);
        QVERIFY(clickListEntry(w.lstFind, QStringLiteral("WM_PAINT")));
        // A name that is no longer in the store clears the category list's choice; keeping
        // WM_CLOSE would let Enter add an item the user had not picked.
        QCOMPARE(w.lstConst->currentRow(), -1);
        // Enter then adds nothing.
        w.lstFind->setFocus();
        QTest::keyClick(w.lstFind, Qt::Key_Return);
        QCOMPARE(CurrentSelection().list().count(), 0);
    }

    // Tab into the found list chooses nothing, so the item the user was looking at stays.
    void tabbingIntoTheFoundListKeepsTheChoice()
    {
        frmMain& w = open(1);
        // Typing the start of a name selects the matching entry in the category list but leaves
        // the typed text as it is.
        w.txtInput->setText(QStringLiteral("PeekM"));
        QCOMPARE(frmMain::ListText(w.lstDeclare), QStringLiteral("PeekMessage"));
        const QString shown = w.RTB->toPlainText();
        find(w, QStringLiteral("getwindow"));
        QCOMPARE(w.lstFind->count(), 2);
        w.lstFind->setFocus(Qt::TabFocusReason);
        // With no current entry in the found list there is nothing to pass on to the category
        // list.
        QCOMPARE(w.lstFind->currentRow(), -1);
        QCOMPARE(frmMain::ListText(w.lstDeclare), QStringLiteral("PeekMessage"));
        // The half-typed text is the telling sign: choosing a found name would have replaced it
        // with the full name.
        QCOMPARE(w.txtInput->text(), QStringLiteral("PeekM"));
        QCOMPARE(w.RTB->toPlainText(), shown);
    }

    void aNewFindShowsItsFirstResults()
    {
        Items constants;
        // Names run from C1000 to C1299; the fixed width keeps number order and name order the
        // same. All 300 match both "c1" and "c".
        for (int i = 0; i < 300; ++i)
            constants.append({QByteArray("C") + QByteArray::number(1000 + i), ConstDef("", "1")});
        f->writeDatabase(QStringLiteral("many.api"), databaseBytes("Many", constants));
        frmMain& w = f->load(f->scratch.file(QStringLiteral("many.api")));
        w.cmbSelector->setCurrentIndex(0);
        find(w, QStringLiteral("c1"));
        w.lstFind->scrollToBottom();
        // Makes sure the list really was scrolled, or the final check would pass without proving
        // anything.
        QVERIFY(w.lstFind->verticalScrollBar()->value() > 0);
        // The second find yields as many entries as the first, so a shorter list can't be what
        // brings the view back to the top.
        find(w, QStringLiteral("c"));
        QCOMPARE(w.lstFind->verticalScrollBar()->value(), 0);
    }
};

QUILLORY_TEST(frmMainFindTest);
#include "frmMainFindTest.moc"
