#include "mainwindow/frmMain.h"

#include "platform/KeyCodes.h"
#include "platform/Screen.h"
#include "search/TypingSearch.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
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
    case 38: // Up
        keyCode = 0;
        SelectingFromInput = true;
        if (SelectList->currentRow() >= 1)
            SelectList->setCurrentRow(SelectList->currentRow() - 1);
        break;
    case 40: // Down
        keyCode = 0;
        SelectingFromInput = true;
        if (SelectList->currentRow() < SelectList->count() - 1)
            SelectList->setCurrentRow(SelectList->currentRow() + 1);
        break;
    case 13: { // Enter
        const int row = SelectList->currentRow();
        if (row < 0)
            return;
        keyCode = 0;
        const int category = cmbSelector->currentIndex();
        if (category >= 0 && category < CategoryCount)
            CurrentSelection().AddToSelection(category, ListText(SelectList),
                                              Store().definition(category, row), AddVariant::Main);
        break;
    }
    default:
        break;
    }
    SelectingFromInput = false;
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
    int keyCode = 13;
    txtInput_KeyDown(keyCode, 0);
}

void frmMain::SelectList_KeyDown(int& keyCode, int shift)
{
    if (keyCode == 13)
        txtInput_KeyDown(keyCode, shift);
}

void frmMain::SelectList_KeyPress(int& keyAscii)
{
    if (keyAscii < 32)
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

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const bool isCategoryList = watched == lstConst || watched == lstDeclare || watched == lstType;
    if (event->type() == QEvent::KeyPress &&
        (watched == txtInput || (isCategoryList && watched == SelectList))) {
        auto* key = static_cast<QKeyEvent*>(event);
        int keyCode = VirtualKeyFromQt(key->key());
        const int shift = ShiftStateFromQt(key->modifiers());
        if (watched == txtInput) {
            txtInput_KeyDown(keyCode, shift);
            return keyCode == 0 && VirtualKeyFromQt(key->key()) != 0;
        }
        if (keyCode != 0) {
            SelectList_KeyDown(keyCode, shift);
            if (keyCode == 0)
                return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int keyAscii = text.at(0).unicode();
            SelectList_KeyPress(keyAscii);
            if (keyAscii == 0)
                return true;
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn && isCategoryList) {
        if (watched == lstConst)
            lstConst_GotFocus();
        else if (watched == lstDeclare)
            lstDeclare_GotFocus();
        else
            lstType_GotFocus();
    }
    return QMainWindow::eventFilter(watched, event);
}
