// Adding an item with everything it needs, from the category lists, the shared items and
// Shift+Enter; and the toolbar toggle that writes the Declares for 64-bit VBA.
#include "mainwindow/frmMain.h"

#include "mainwindow/ItemListView.h"
#include "mainwindow/NameListBox.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "selection/ItemList.h"
#include "selection/ItemLookup.h"
#include "selection/NeededItems.h"
#include "settings/Settings.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

namespace {

const QString AddWithNeededCaption = QStringLiteral("Pridať so všetkým potrebným");

} // namespace

void frmMain::setupNeededCommands()
{
    mnuPopupCategoryList = new QMenu(this);
    mnuPopupCategoryList->setObjectName(QStringLiteral("mnuPopupCategoryList"));
    mnuAddWithNeeded = mnuPopupCategoryList->addAction(AddWithNeededCaption);
    mnuAddWithNeeded->setObjectName(QStringLiteral("mnuAddWithNeeded"));
    connect(mnuAddWithNeeded, &QAction::triggered, this, [this] { AddChosenItemWithNeeded(); });
    for (CategoryListBox* list : {lstConst, lstDeclare, lstType})
        list->setContextMenuPolicy(Qt::PreventContextMenu); // the popup opens on the release

    mnuPopupShareList = new QMenu(this);
    mnuPopupShareList->setObjectName(QStringLiteral("mnuPopupShareList"));
    mnuShareAddWithNeeded = mnuPopupShareList->addAction(AddWithNeededCaption);
    mnuShareAddWithNeeded->setObjectName(QStringLiteral("mnuShareAddWithNeeded"));
    connect(mnuShareAddWithNeeded, &QAction::triggered, this, [this] { AddSharedItemWithNeeded(); });
    lstShare->setContextMenuPolicy(Qt::PreventContextMenu);

    PtrSafe = readNumber(Setting::PtrSafe) != 0;
    if (QAction* toggle = toolbarButton(QStringLiteral("ptrsafe"))) {
        toggle->setCheckable(true);
        toggle->setChecked(PtrSafe);
    }
}

void frmMain::SelectList_MouseUp(int button, int, const QPoint& point)
{
    if (button != MouseButton::Right || !SelectList)
        return;
    // As in the selection list, the entry under the mouse is the one the popup acts on.
    const int row = SelectList->indexAt(point).row();
    if (row >= 0)
        SelectList->setCurrentRow(row);
    mnuAddWithNeeded->setEnabled(SelectList->currentRow() >= 0);
    mnuPopupCategoryList->popup(SelectList->viewport()->mapToGlobal(point));
}

void frmMain::lstShare_MouseUp(int button, int, const QPoint& point)
{
    if (button != MouseButton::Right)
        return;
    NeededSharedItem = lstShare->indexAt(point);
    if (!NeededSharedItem.isValid() || !SharedItems)
        return;
    // A name the database lacks has had its message from the press already.
    const ItemEntry entry = SharedItems->entry(NeededSharedItem.row() + 1);
    if (LookUpItem(Store(), entry.icon - 1, entry.text))
        mnuPopupShareList->popup(lstShare->viewport()->mapToGlobal(point));
}

void frmMain::AddChosenItemWithNeeded()
{
    if (const std::optional<ListChoice> chosen = CurrentChoice())
        AddWithNeeded(CurrentSelection(), Store(), chosen->category, ListText(SelectList), AddVariant::Main);
}

void frmMain::AddSharedItemWithNeeded()
{
    if (!NeededSharedItem.isValid() || !SharedItems)
        return;
    const ItemEntry entry = SharedItems->entry(NeededSharedItem.row() + 1);
    const int category = entry.icon - 1;
    if (category < 0 || category >= CategoryCount) {
        dialogs().messageBox(UnsupportedIconMessage(), Msg::OKOnly | Msg::Critical);
        return;
    }
    // A name that is not in the database says so, as a click on it does.
    if (!AddWithNeeded(CurrentSelection(), Store(), category, entry.text, AddVariant::SharedItems) &&
        !LookUpItem(Store(), category, entry.text))
        dialogs().messageBox(SharedItemMissingMessage(entry.text), Msg::OKOnly | Msg::Exclamation);
}

void frmMain::PtrSafe_Click()
{
    PtrSafe = !PtrSafe;
    if (QAction* toggle = toolbarButton(QStringLiteral("ptrsafe")))
        toggle->setChecked(PtrSafe);
    writeNumber(Setting::PtrSafe, PtrSafe ? 1 : 0);
    if (!DisplayedText.isEmpty())
        PrintFormatText(DisplayedText);
}
