// The add-in's controls on the "Standard" toolbar and in the "Add-Ins" menu.
#include "environment/HostWindow.h"

#include <QAction>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>

namespace {

// Empty or undecodable data gives a null icon, and the control then shows its caption.
QIcon faceIcon(const QByteArray& png)
{
    QPixmap pixmap;
    if (png.isEmpty() || !pixmap.loadFromData(png))
        return {};
    return QIcon(pixmap);
}

} // namespace

void HostWindow::rebuildBar(const QString& name)
{
    HostCommandBar* bar = env_->commandBar(name);
    if (!bar)
        return;
    // The actions are made anew at each change. Deleting a QAction also takes it off its toolbar
    // or menu, so no old entry remains.
    QList<QAction*>& actions = controlActions_[bar->name];
    qDeleteAll(actions);
    actions.clear();
    // Controls of a bar other than the standard one go to the add-in menu.
    const bool toolbar = bar->name == HostEnvironment::StandardBar;
    for (const std::shared_ptr<HostControl>& control : bar->controls) {
        auto* action = new QAction(faceIcon(control->face), control->caption, this);
        action->setToolTip(control->tooltip.isEmpty() ? QString(control->caption).remove(u'&')
                                                      : control->tooltip);
        // The action holds its control weakly, so it does not prolong its life, and a click after
        // the control is gone does nothing.
        std::weak_ptr<HostControl> weak = control;
        connect(action, &QAction::triggered, this, [this, weak] {
            if (const std::shared_ptr<HostControl> c = weak.lock())
                env_->clickControl(c);
        });
        if (toolbar) {
            standard_->addAction(action);
            // Tab reaches the add-in's button, and Space uses it.
            if (QWidget* button = standard_->widgetForAction(action))
                button->setFocusPolicy(Qt::TabFocus);
        } else
            addIns_->insertAction(addInsSeparator_, action);
        actions.append(action);
    }
}

QList<QAction*> HostWindow::controlActions(const QString& bar) const
{
    // An unknown bar gives an empty list. The pointers are valid until rebuildBar next runs for
    // that bar.
    return controlActions_.value(bar);
}
