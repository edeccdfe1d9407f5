#include "mainwindow/frmMain.h"

#include "mainwindow/NameListBox.h"
#include "platform/KeyCodes.h"
#include "search/QuickFind.h"
#include "search/frmFind.h"
#include "selection/ItemLookup.h"
#include "store/ItemStore.h"

#include <QComboBox>
#include <QLineEdit>

void frmMain::ShowSearchDialog()
{
    ShowFindDialog(*this);
}

void frmMain::txtFind_KeyDown(int& keyCode, int)
{
    if (keyCode != Key::Return)
        return;
    const std::optional<QStringList> found = QuickFind(Store(), cmbSelector->currentIndex(), txtFind->text());
    if (!found)
        return; // an empty box: the list keeps its entries
    keyCode = 0;
    lstFind->clear();
    lstFind->setNames(*found); // the found names themselves, however many
    lstFind->scrollToTop();    // a new find shows its first results
}

void frmMain::lstFind_Click()
{
    if (lstFind->currentRow() < 0)
        return;
    const int category = cmbSelector->currentIndex();
    if (category < 0 || category >= CategoryCount)
        return;
    CategoryListBox* const lists[CategoryCount] = {lstConst, lstDeclare, lstType};
    // The entry is tied to its item by name: among names equal but for letter case the
    // exact spelling wins. A name whose item is gone leaves the category list without a choice.
    const std::optional<StoredItem> item = LookUpItem(Store(), category, lstFind->currentText());
    lists[category]->setCurrentRow(item ? item->index : -1);
}

void frmMain::lstFind_GotFocus()
{
    lstFind_Click();
}

void frmMain::lstFind_DblClick()
{
    SelectList_DblClick();
}

void frmMain::lstFind_KeyDown(int& keyCode, int)
{
    if (keyCode != Key::Return)
        return;
    keyCode = 0;
    lstFind_DblClick();
}
