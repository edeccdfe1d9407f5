// The main window's shared-items list (lstShare) and selection list (lstAdd): showing
// their entries, adding shared items, and the selection's popup menu.
#include "mainwindow/ItemListView.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/frmMain.h"

#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "selection/ItemList.h"
#include "selection/ItemLookup.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>

namespace {

// Tells the user's choices of an entry (mouse, keyboard) from the moves the view makes
// when it follows the list's own selected entry.
class ChoiceSelectionModel : public QItemSelectionModel {
public:
    ChoiceSelectionModel(QAbstractItemModel* model, QAbstractItemView* view)
        : QItemSelectionModel(model, view)
    {
        // It must know of a press before the view moves the current entry for it.
        view->viewport()->installEventFilter(this);
    }

    std::function<void(const QModelIndex&)> chosen;
    bool following = false;
    bool changedSincePress = false;
    bool pressing = false; // a mouse button is down in the view

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override
    {
        const bool changed = index != currentIndex();
        QItemSelectionModel::setCurrentIndex(index, command);
        if (following || !changed)
            return;
        if (command == QItemSelectionModel::NoUpdate && !pressing) {
            // The view's own pick of a first entry when it gets the focus: nobody chose it.
            follow(static_cast<const ItemList*>(model())->selected());
            return;
        }
        changedSincePress = true;
        if (chosen)
            chosen(index);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            changedSincePress = false;
            pressing = true;
            break;
        case QEvent::MouseButtonDblClick:
            pressing = true;
            break;
        case QEvent::MouseButtonRelease:
            pressing = static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
            break;
        default:
            break;
        }
        return false;
    }

    // The view shows the list's selected entry (1-based, 0 for none).
    void follow(int position)
    {
        following = true;
        if (position > 0)
            setCurrentIndex(model()->index(position - 1, 0), QItemSelectionModel::ClearAndSelect);
        else
            clear();
        following = false;
    }
};

// Gives the view a selection model that reports the user's choices and follows `list`.
void attachChoiceModel(QAbstractItemView* view, ItemList* list, std::function<void()> clicked)
{
    QItemSelectionModel* old = view->selectionModel();
    auto* model = new ChoiceSelectionModel(list, view);
    view->setSelectionModel(model);
    if (old)
        old->deleteLater();
    model->chosen = [list, model, clicked](const QModelIndex& index) {
        model->following = true;
        list->setSelected(index.isValid() ? index.row() + 1 : 0);
        model->following = false;
        clicked();
    };
    QObject::connect(list, &ItemList::selectedChanged, model,
                     [model](int position) { model->follow(position); });
    // A click on the entry that is already chosen shows it again.
    QObject::connect(view, &QAbstractItemView::clicked, model, [model, clicked](const QModelIndex&) {
        if (!model->changedSincePress)
            clicked();
    });
    model->follow(list->selected());
}

// While the hide-selection setting is on, the selected entry looks like the others as
// long as the list has no focus.
void applyHideSelection(QAbstractItemView* view, bool hide)
{
    QPalette palette = view->parentWidget() ? view->parentWidget()->palette() : QPalette();
    if (hide) {
        palette.setColor(QPalette::Inactive, QPalette::Highlight,
                         palette.color(QPalette::Inactive, QPalette::Base));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         palette.color(QPalette::Inactive, QPalette::Text));
    }
    view->setPalette(palette);
}

} // namespace

void frmMain::setupSelectionLists()
{
    Selection& selection = CurrentSelection();
    ItemList* added = &selection.list();
    for (ItemList* list : {SharedItems, added})
        list->setDecorationProvider([](int icon) { return QVariant(CategoryPicture(icon)); });
    lstShare->setModel(SharedItems);
    lstAdd->setModel(added);
    attachChoiceModel(lstShare, SharedItems, [this] { lstShare_Click(); });
    attachChoiceModel(lstAdd, added, [this] { lstAdd_Click(); });

    connect(&selection, &Selection::commandStatesChanged, this, [this] { SetCEI(); });
    connect(&selection, &Selection::entryMadeVisible, this,
            [this, added](int position) { lstAdd->scrollTo(added->index(position - 1, 0)); });
    connect(&selection, &Selection::hideSelectionChanged, this,
            [this](bool hide) { applyHideSelection(lstAdd, hide); });
    applyHideSelection(lstAdd, selection.HideSelection());
}

// ---- lstShare --------------------------------------------------------------------------

void frmMain::lstShare_Click()
{
    const int position = SharedItems->selected();
    if (position == 0)
        return;
    if (!SavedSharedItem.isValid())
        SavedSharedItem = SharedItems->index(position - 1, 0);
    const ItemEntry entry = SharedItems->entry(position);
    const SharedItemShown shown = ShowSharedEntry(Store(), entry);
    switch (shown.status) {
    case SharedItemShown::Shown:
        PrintFormatText(shown.text);
        SharedRecord = shown.record;
        break;
    case SharedItemShown::NotInDatabase:
        dialogs().messageBox(SharedItemMissingMessage(entry.text), Msg::OKOnly | Msg::Exclamation);
        break;
    case SharedItemShown::UnsupportedIcon:
        dialogs().messageBox(UnsupportedIconMessage(), Msg::OKOnly | Msg::Critical);
        break;
    }
}

void frmMain::lstShare_DblClick()
{
    const int position = SharedItems->selected();
    if (position == 0 || !SharedItemHit)
        return;
    // After a failed lookup SharedRecord still describes the item shown before; adding
    // that one for this entry would add something the user did not point at.
    const ItemEntry entry = SharedItems->entry(position);
    const std::optional<SelectionRecordParts> parts = SplitSelectionRecord(SharedRecord);
    if (!parts || parts->category != entry.icon - 1 || parts->name != entry.text)
        return;
    CurrentSelection().AddSharedRecord(SharedRecord);
}

void frmMain::lstShare_KeyDown(int& keyCode, int)
{
    if (keyCode != Key::Return)
        return;
    keyCode = 0;
    lstShare_DblClick();
}

void frmMain::lstShare_MouseDown(int, int, const QPoint& point)
{
    SharedItemHit = lstShare->indexAt(point).isValid();
}

void frmMain::lstShare_LostFocus()
{
    const int position = SharedItems->selected();
    SavedSharedItem =
        position > 0 ? QPersistentModelIndex(SharedItems->index(position - 1, 0)) : QPersistentModelIndex();
    SharedItems->setSelected(0);
}

void frmMain::lstShare_GotFocus()
{
    // An entry of a list rebuilt meanwhile is gone: nothing to restore.
    SharedItems->setSelected(SavedSharedItem.isValid() ? SavedSharedItem.row() + 1 : 0);
    lstShare_Click();
}

// ---- lstAdd ----------------------------------------------------------------------------

void frmMain::lstAdd_Click()
{
    if (const std::optional<QString> text = CurrentSelection().ShowSelectedEntry(*SharedItems))
        PrintFormatText(*text);
}

void frmMain::lstAdd_GotFocus()
{
    lstAdd_Click();
}

void frmMain::lstAdd_KeyDown(int& keyCode, int shift)
{
    if (keyCode == Key::Delete) {
        keyCode = 0;
        DeleteAddItem();
    } else if (keyCode == Key::Apps || (keyCode == Key::F10 && (shift & Shift::ShiftMask))) {
        keyCode = 0;
        // The keyboard's way to the popup menu: as a right click on the chosen entry.
        const int selected = CurrentSelection().list().selected();
        const QPoint at = selected > 0 ? lstAdd->visualRect(lstAdd->model()->index(selected - 1, 0)).center()
                                       : QPoint(4, 4);
        lstAdd_MouseUp(MouseButton::Right, shift, at);
    }
}

void frmMain::DeleteAddItem()
{
    if (const std::optional<QString> text = CurrentSelection().DeleteAddItem(*SharedItems))
        PrintFormatText(*text);
}

void frmMain::lstAdd_MouseUp(int button, int, const QPoint& point)
{
    const ItemList& list = CurrentSelection().list();
    if (button != MouseButton::Right || list.count() == 0)
        return;
    const QModelIndex hit = lstAdd->indexAt(point);
    if (!hit.isValid()) {
        mnuDelOnce->setEnabled(false);
        mnuDelGroup->setEnabled(false);
        mnuDelOnce->setText(QStringLiteral("Odstrániť &položku"));
        mnuDelGroup->setText(QStringLiteral("Odstrániť &skupinu"));
        PopupItem = QPersistentModelIndex();
    } else {
        const ItemEntry entry = list.entry(hit.row() + 1);
        mnuDelOnce->setEnabled(true);
        mnuDelGroup->setEnabled(true);
        mnuDelOnce->setText(QStringLiteral("Odstrániť &položku '") + entry.text + u'\'');
        mnuDelGroup->setText(QStringLiteral("Odstrániť &skupinu '") + cmbSelector->itemText(entry.icon - 1) +
                             u'\'');
        PopupItem = hit;
    }
    mnuPopupAddList->popup(lstAdd->viewport()->mapToGlobal(point));
}

void frmMain::mnuDelOnce_Click()
{
    DeleteAddItem();
}

void frmMain::mnuDelGroup_Click()
{
    if (!PopupItem.isValid())
        return;
    CurrentSelection().RemoveGroup(CurrentSelection().list().icon(PopupItem.row() + 1));
    // The entry chosen after the removal is shown too, so that the display and the needed
    // items never speak of an entry that is neither removed nor chosen.
    lstAdd_Click();
}

void frmMain::mnuDelAll_Click()
{
    CurrentSelection().RemoveAll();
}
