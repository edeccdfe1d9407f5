#include "mainwindow/frmMain.h"

#include "platform/KeyCodes.h"
#include "search/QuickFind.h"
#include "search/frmFind.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

namespace {

// The find box's and the found list's keys and the list's focus go to their handlers;
// the window's own event filter belongs to the category lists.
class QuickFindEvents : public QObject {
public:
    explicit QuickFindEvents(frmMain& window) : window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && (watched == window_.txtFind || watched == window_.lstFind)) {
            auto* key = static_cast<QKeyEvent*>(event);
            const int virtualKey = VirtualKeyFromQt(key->key());
            if (virtualKey == 0)
                return false;
            int keyCode = virtualKey;
            const int shift = ShiftStateFromQt(key->modifiers());
            if (watched == window_.txtFind)
                window_.txtFind_KeyDown(keyCode, shift);
            else
                window_.lstFind_KeyDown(keyCode, shift);
            return keyCode == 0;
        }
        if (event->type() == QEvent::FocusIn && watched == window_.lstFind)
            window_.lstFind_GotFocus();
        return false;
    }

private:
    frmMain& window_;
};

} // namespace

void frmMain::setupFindCommands()
{
    auto* events = new QuickFindEvents(*this);
    ControlEventFilters.emplace_back(events);
    txtFind->installEventFilter(events);
    lstFind->installEventFilter(events);
    connect(lstFind, &QListWidget::currentRowChanged, this, [this] { lstFind_Click(); });
    connect(lstFind, &QListWidget::itemDoubleClicked, this, [this] { lstFind_DblClick(); });
    OnFindClicked = [this] { ShowFindDialog(*this); };
    // The button goes through the toolbar's one dispatch, which runs OnFindClicked.
    if (QAction* find = toolbarButton(QStringLiteral("find")))
        connect(find, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(QStringLiteral("find")); });
}

void frmMain::txtFind_KeyDown(int& keyCode, int)
{
    if (keyCode != 13)
        return;
    const std::optional<QStringList> found = QuickFind(Store(), cmbSelector->currentIndex(), txtFind->text());
    if (!found)
        return; // an empty box: the list keeps its entries
    keyCode = 0;
    lstFind->clear();
    lstFind->addItems(*found);
}

void frmMain::lstFind_Click()
{
    const QListWidgetItem* chosen = lstFind->currentItem();
    if (!chosen)
        return;
    const int category = cmbSelector->currentIndex();
    if (category < 0 || category >= CategoryCount)
        return;
    QListWidget* const lists[CategoryCount] = {lstConst, lstDeclare, lstType};
    // A name whose item is gone finds -1, which leaves the category list without a choice.
    lists[category]->setCurrentRow(FindItemIndex(chosen->text(), Store().Names[size_t(category)]));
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
    if (keyCode != 13)
        return;
    keyCode = 0;
    lstFind_DblClick();
}
