/*
 * Keeps the three category lists, the input box and the selector in step, and hands the chosen
 * entry to the selection. SelectList points to the list of the category in use; it is null until
 * FillList first runs, so the input handlers test it. Typing moves the list's row and a click on a
 * row fills the input box; SelectingFromInput breaks that circle. A row number is also the index
 * of the item in the store, so the lists must keep the store's order.
 */
#include "mainwindow/frmMain.h"

#include "mainwindow/NameListBox.h"
#include "platform/KeyCodes.h"
#include "platform/Screen.h"
#include "search/TypingSearch.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTextEdit>

QString frmMain::ListText(const NameListBox* list)
{
    return list ? list->currentText() : QString();
}

void frmMain::FillList(CategoryListBox* list, const QStringList& names)
{
    // The list becomes current even when it is already filled. A filled list is shown again as it
    // is, so new store names appear only after the list has been cleared, as RefreshCategoryLists
    // does.
    SelectList = list;
    if (list->count() > 0) {
        list->setVisible(true);
        return;
    }
    // The list shows the store's own names: a category of any size is there at once.
    if (!names.isEmpty())
        list->setNames(names);
    list->setVisible(true);
    list->update();
}

void frmMain::RefreshCategoryLists()
{
    // The lists are emptied first, because FillList skips one that still has entries. The selector
    // then goes to -1 and back, with its signals blocked and the handler called by hand: the first
    // call only clears the boxes, the second refills the list.
    for (CategoryListBox* list : {lstConst, lstDeclare, lstType}) {
        if (list)
            list->clear();
    }
    // The selector's click handler runs for each change, as the refill relies on, but
    // only once per change whichever signal the window listens to.
    const int index = cmbSelector->currentIndex();
    {
        const QSignalBlocker blocker(cmbSelector);
        cmbSelector->setCurrentIndex(-1);
    }
    cmbSelector_Click();
    {
        const QSignalBlocker blocker(cmbSelector);
        cmbSelector->setCurrentIndex(index);
    }
    cmbSelector_Click();
}

void frmMain::cmbSelector_Click()
{
    txtInput->setText(QString());
    RTB->setPlainText(QString());
    txtFind->setText(QString());
    lstFind->clear();
    Screen::DoEvents();
    if (Store().CurrentDatabaseFile.isEmpty())
        return;
    const int index = cmbSelector->currentIndex();
    if (index < 0 || index >= CategoryCount)
        return;
    for (CategoryListBox* list : {lstConst, lstDeclare, lstType})
        list->setVisible(false);
    // The order here must match the selector's entries and Store().Names: index 1 shows lstDeclare
    // with Names[1].
    CategoryListBox* const lists[CategoryCount] = {lstConst, lstDeclare, lstType};
    FillList(lists[index], Store().Names[size_t(index)]);
    if (isVisible() && isEnabled() && SelectList->isVisible())
        SelectList->setFocus(Qt::OtherFocusReason);
}

void frmMain::txtInput_Change()
{
    if (!SelectList)
        return;
    const QString typed = txtInput->text();
    // The text already equals the chosen name, as after SelectList_Click has written it, so no new
    // search is needed.
    if (typed == ListText(SelectList))
        return;
    if (typed.isEmpty()) {
        SelectList->setCurrentRow(-1);
        return;
    }
    // Without the flag SelectList_Click would replace the typed text with the full name found, in
    // the middle of typing. A search without a result leaves the row as it was.
    SelectingFromInput = true;
    const int found = TypingSearchIndex(SelectList->names(), typed);
    if (found >= 0)
        SelectList->setCurrentRow(found);
    SelectingFromInput = false;
}

void frmMain::txtInput_KeyDown(int& keyCode, int shift)
{
    if (!SelectList)
        return;
    // Setting keyCode to 0 marks the key as used. With no row chosen (-1) in a list of five, Down
    // moves to row 0 as -1 < 4; in an empty list -1 < -1 fails and nothing moves. The flag keeps
    // the typed text while the arrows move the row.
    switch (keyCode) {
    case Key::Up:
        keyCode = 0;
        SelectingFromInput = true;
        if (SelectList->currentRow() >= 1)
            SelectList->setCurrentRow(SelectList->currentRow() - 1);
        break;
    case Key::Down:
        keyCode = 0;
        SelectingFromInput = true;
        if (SelectList->currentRow() < SelectList->count() - 1)
            SelectList->setCurrentRow(SelectList->currentRow() + 1);
        break;
    case Key::Return:
        if (SelectList->currentRow() < 0)
            return;
        keyCode = 0;
        if (shift & Shift::ShiftMask)
            AddChosenItemWithNeeded();
        else
            AddChosenItem();
        break;
    default:
        break;
    }
    SelectingFromInput = false;
}

std::optional<frmMain::ListChoice> frmMain::CurrentChoice() const
{
    // No list, no chosen row or a selector outside the categories gives an empty result, which
    // AddChosenItem takes as nothing to do.
    const int row = SelectList ? SelectList->currentRow() : -1;
    const int category = cmbSelector->currentIndex();
    if (row < 0 || category < 0 || category >= CategoryCount)
        return std::nullopt;
    return ListChoice{category, row};
}

void frmMain::AddChosenItem()
{
    if (const std::optional<ListChoice> chosen = CurrentChoice())
        CurrentSelection().AddToSelection(chosen->category, ListText(SelectList),
                                          Store().definition(chosen->category, chosen->row),
                                          AddVariant::Main);
}

void frmMain::SelectList_Click()
{
    if (QAction* add = toolbarButton(QStringLiteral("add")))
        add->setEnabled(SelectList && SelectList->currentRow() >= 0);
    CurrentSelection().list().setSelected(0);
    CurrentSelection().setHideSelection(true);
    if (!SelectingFromInput)
        txtInput->setText(ListText(SelectList));
}

void frmMain::SelectList_DblClick()
{
    AddChosenItem();
}

void frmMain::SelectList_KeyDown(int& keyCode, int shift)
{
    if (keyCode == Key::Return)
        txtInput_KeyDown(keyCode, shift);
}

void frmMain::SelectList_KeyPress(int& keyAscii)
{
    if (keyAscii < Key::Space) // control characters
        return;
    // A character typed in the list starts a new search: it replaces the input box's text, and
    // with the focus there and the cursor behind it the next characters are appended.
    txtInput->setText(QString(QChar(char16_t(keyAscii))));
    txtInput->setCursorPosition(int(txtInput->text().size()));
    txtInput->setFocus(Qt::OtherFocusReason);
    keyAscii = 0;
}

void frmMain::CategoryList_IndexChanged(CategoryListBox* list)
{
    if (list == lstConst)
        lstConst_Click();
    else if (list == lstDeclare)
        lstDeclare_Click();
    else if (list == lstType)
        lstType_Click();
    // Changes in a list that is not the current one must not reach the input box or the add
    // button.
    if (list == SelectList)
        SelectList_Click();
}
