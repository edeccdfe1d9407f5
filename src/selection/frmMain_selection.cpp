// The main window's shared-items list (lstShare) and selection list (lstAdd): showing
// their entries, adding shared items, and the selection's popup menu.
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
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>

namespace {

// Tells the user's choices of an entry (mouse, keyboard) from the moves the view makes
// when it follows the list's own selected entry.
class ChoiceSelectionModel : public QItemSelectionModel {
public:
    using QItemSelectionModel::QItemSelectionModel;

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

// Hands a view's events to the window's handlers; true consumes the event.
class ViewEvents : public QObject {
public:
    explicit ViewEvents(std::function<bool(QObject*, QEvent*)> handler) : m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return m_handler(watched, event); }

private:
    std::function<bool(QObject*, QEvent*)> m_handler;
};

// Focus that comes and goes with the whole window or a popup is not the list's own.
bool isOwnFocusChange(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// Gives the view a selection model that reports the user's choices and follows `list`.
ChoiceSelectionModel* attachChoiceModel(QListView* view, ItemList* list, std::function<void()> clicked)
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
    return model;
}

// While the hide-selection setting is on, the selected entry looks like the others as
// long as the list has no focus.
void applyHideSelection(QListView* view, bool hide)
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

void frmMain::setupSelectionCommands()
{
    Selection& selection = CurrentSelection();
    ItemList* added = &selection.list();

    ChoiceSelectionModel* shareChoice =
        attachChoiceModel(lstShare, SharedItems, [this] { lstShare_Click(); });
    ChoiceSelectionModel* addChoice = attachChoiceModel(lstAdd, added, [this] { lstAdd_Click(); });
    lstAdd->setContextMenuPolicy(Qt::PreventContextMenu);

    auto* events = new ViewEvents([this, shareChoice, addChoice](QObject* watched, QEvent* event) {
        const bool share = watched == lstShare || watched == lstShare->viewport();
        const bool add = watched == lstAdd || watched == lstAdd->viewport();
        switch (event->type()) {
        case QEvent::KeyPress: {
            if (watched != lstShare && watched != lstAdd)
                return false;
            auto* key = static_cast<QKeyEvent*>(event);
            int keyCode = VirtualKeyFromQt(key->key());
            if (keyCode == 0)
                return false;
            const int shift = ShiftStateFromQt(key->modifiers());
            if (share)
                lstShare_KeyDown(keyCode, shift);
            else
                lstAdd_KeyDown(keyCode, shift);
            return keyCode == 0;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            ChoiceSelectionModel* choice = share ? shareChoice : addChoice;
            choice->pressing = true;
            if (event->type() == QEvent::MouseButtonPress)
                choice->changedSincePress = false;
            if (share && watched == lstShare->viewport())
                lstShare_MouseDown(MouseButtonFromQt(mouse->button()), ShiftStateFromQt(mouse->modifiers()),
                                   mouse->position().toPoint());
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            (share ? shareChoice : addChoice)->pressing = mouse->buttons() != Qt::NoButton;
            if (add && watched == lstAdd->viewport())
                lstAdd_MouseUp(MouseButtonFromQt(mouse->button()), ShiftStateFromQt(mouse->modifiers()),
                               mouse->position().toPoint());
            return false;
        }
        case QEvent::FocusIn:
            if (isOwnFocusChange(event)) {
                if (watched == lstShare)
                    lstShare_GotFocus();
                else if (watched == lstAdd)
                    lstAdd_GotFocus();
            }
            return false;
        case QEvent::FocusOut:
            if (watched == lstShare && isOwnFocusChange(event))
                lstShare_LostFocus();
            return false;
        default:
            return false;
        }
    });
    ControlEventFilters.emplace_back(events);
    for (QListView* view : {lstShare, lstAdd}) {
        view->installEventFilter(events);
        view->viewport()->installEventFilter(events);
    }
    connect(lstShare, &QAbstractItemView::doubleClicked, this, [this] { lstShare_DblClick(); });

    mnuPopupAddList = new QMenu(this);
    mnuPopupAddList->setObjectName(QStringLiteral("mnuPopupAddList"));
    mnuDelOnce = mnuPopupAddList->addAction(QStringLiteral("Odstrániť &položku"));
    mnuDelOnce->setObjectName(QStringLiteral("mnuDelOnce"));
    mnuDelGroup = mnuPopupAddList->addAction(QStringLiteral("Odstrániť &skupinu"));
    mnuDelGroup->setObjectName(QStringLiteral("mnuDelGroup"));
    mnuPopupAddList->addSeparator();
    mnuDelAll = mnuPopupAddList->addAction(QStringLiteral("Odstrániť &všetky položky"));
    mnuDelAll->setObjectName(QStringLiteral("mnuDelAll"));
    connect(mnuDelOnce, &QAction::triggered, this, [this] { mnuDelOnce_Click(); });
    connect(mnuDelGroup, &QAction::triggered, this, [this] { mnuDelGroup_Click(); });
    connect(mnuDelAll, &QAction::triggered, this, [this] { mnuDelAll_Click(); });

    connect(&selection, &Selection::commandStatesChanged, this, [this] { SetCEI(); });
    connect(&selection, &Selection::entryMadeVisible, this,
            [this, added](int position) { lstAdd->scrollTo(added->index(position - 1, 0)); });
    connect(&selection, &Selection::hideSelectionChanged, this,
            [this](bool hide) { applyHideSelection(lstAdd, hide); });
    applyHideSelection(lstAdd, selection.HideSelection());

    setupOutputCommands();
    SetCEI();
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
    if (keyCode != 13)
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

void frmMain::lstAdd_KeyDown(int& keyCode, int)
{
    if (keyCode != 46)
        return;
    keyCode = 0;
    DeleteAddItem();
}

void frmMain::DeleteAddItem()
{
    if (const std::optional<QString> text = CurrentSelection().DeleteAddItem(*SharedItems))
        PrintFormatText(*text);
}

void frmMain::lstAdd_MouseUp(int button, int, const QPoint& point)
{
    const ItemList& list = CurrentSelection().list();
    if (button != 2 || list.count() == 0)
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
}

void frmMain::mnuDelAll_Click()
{
    CurrentSelection().RemoveAll();
}
