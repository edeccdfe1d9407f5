#include "mainwindow/frmMain.h"

#include "platform/KeyCodes.h"
#include "platform/Screen.h"
#include "search/TypingSearch.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTextEdit>

QString frmMain::ListText(const QListWidget* list)
{
    if (!list)
        return {};
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text() : QString();
}

void frmMain::FillList(QListWidget* list, const QStringList& names)
{
    SelectList = list;
    if (list->count() > 0) {
        list->setVisible(true);
        return;
    }
    if (!names.isEmpty()) {
        list->clear();
        list->setVisible(false);
        list->setUpdatesEnabled(false);
        list->addItems(names);
        list->setUpdatesEnabled(true);
    }
    ListNames[list] = names; // shares the store's list; the typing search reads it
    list->setVisible(true);
    list->update();
}

QStringList frmMain::ListEntries(const QListWidget* list) const
{
    const auto it = ListNames.constFind(list);
    if (it != ListNames.constEnd() && it->size() == list->count())
        return *it;
    // The list was changed behind FillList's back: read what it holds.
    QStringList entries;
    entries.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    return entries;
}

void frmMain::RefreshCategoryLists()
{
    for (QListWidget* list : {lstConst, lstDeclare, lstType}) {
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
    for (QListWidget* list : {lstConst, lstDeclare, lstType})
        list->setVisible(false);
    QListWidget* const lists[CategoryCount] = {lstConst, lstDeclare, lstType};
    FillList(lists[index], Store().Names[size_t(index)]);
    if (isVisible() && isEnabled() && SelectList->isVisible())
        SelectList->setFocus(Qt::OtherFocusReason);
}

void frmMain::txtInput_Change()
{
    if (!SelectList)
        return;
    const QString typed = txtInput->text();
    if (typed == ListText(SelectList))
        return;
    if (typed.isEmpty()) {
        SelectList->setCurrentRow(-1);
        return;
    }
    SelectingFromInput = true;
    const int found = TypingSearchIndex(ListEntries(SelectList), typed);
    if (found >= 0)
        SelectList->setCurrentRow(found);
    SelectingFromInput = false;
}

void frmMain::txtInput_KeyDown(int& keyCode, int)
{
    if (!SelectList)
        return;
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
        AddChosenItem();
        break;
    default:
        break;
    }
    SelectingFromInput = false;
}

void frmMain::AddChosenItem()
{
    const int row = SelectList ? SelectList->currentRow() : -1;
    const int category = cmbSelector->currentIndex();
    if (row < 0 || category < 0 || category >= CategoryCount)
        return;
    CurrentSelection().AddToSelection(category, ListText(SelectList), Store().definition(category, row),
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
    txtInput->setText(QString(QChar(char16_t(keyAscii))));
    txtInput->setCursorPosition(int(txtInput->text().size()));
    txtInput->setFocus(Qt::OtherFocusReason);
    keyAscii = 0;
}

void frmMain::CategoryList_IndexChanged(QListWidget* list)
{
    if (list == lstConst)
        lstConst_Click();
    else if (list == lstDeclare)
        lstDeclare_Click();
    else if (list == lstType)
        lstType_Click();
    if (list == SelectList)
        SelectList_Click();
}
