// Toolbar1: every button, its tool tip and the handler its click runs, in one table.
#include "mainwindow/Pictures.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QToolBar>

namespace {

struct ToolbarButton {
    const char16_t* key;
    const char16_t* toolTip;
    bool enabled; // before a database is open and anything is selected
    void (frmMain::*handler)();
    // Toolbar buttons take no focus, so the commands without a menu item or a key of
    // their own in a list get a shortcut, shown in the tool tip.
    const char* shortcut = nullptr;
};

// In toolbar order; the first three stand left of the combo boxes.
const ToolbarButton Toolbar1Buttons[] = {
    {u"new", u"Nová databáza", true, &frmMain::mnuNew_Click},
    {u"open", u"Otvoriť", true, &frmMain::mnuOpen_Click},
    {u"save", u"Uložiť", false, &frmMain::mnuSave_Click},
    {u"add", u"Pridať", false, &frmMain::AddChosenItem}, // as Enter in txtInput
    {u"delete", u"Odstrániť", false, &frmMain::DeleteAddItem},
    {u"copy", u"Kopírovať", false, &frmMain::CopySelection, "Ctrl+Shift+C"},
    {u"export", u"Exportovať do súboru", false, &frmMain::ExportSelection, "Ctrl+E"},
    {u"insert", u"Vložiť do aktívneho projektu", false, &frmMain::InsertSelection, "Ctrl+I"},
    {u"ptrsafe", u"Deklarácie pre 64-bitové VBA (PtrSafe)", true, &frmMain::PtrSafe_Click,
     nullptr}, // a toggle
    {u"find", u"Rozšírené vyhľadávanie...", true, &frmMain::ShowSearchDialog, "Ctrl+F"},
    {u"settings", u"Nastavenia...", true, &frmMain::ShowOptionsDialog, "Ctrl+Shift+O"},
};
constexpr int ButtonsLeftOfCombos = 3;
constexpr QSize ButtonSize(23, 22);

} // namespace

void frmMain::createToolbar()
{
    Toolbar1 = new QToolBar(ClientArea);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setContentsMargins(0, 0, 0, 0);
    int placed = 0;
    for (const ToolbarButton& button : Toolbar1Buttons) {
        if (placed++ == ButtonsLeftOfCombos) {
            ToolbarComboSpace = new QWidget(Toolbar1);
            ToolbarComboSpace->setObjectName(QStringLiteral("ToolbarComboSpace"));
            Toolbar1->addWidget(ToolbarComboSpace);
        }
        const QString key = QString::fromUtf16(button.key);
        QString toolTip = QString::fromUtf16(button.toolTip);
        const QKeySequence shortcut(QString::fromLatin1(button.shortcut));
        if (!shortcut.isEmpty())
            toolTip += QStringLiteral(" (") + shortcut.toString(QKeySequence::PortableText) + u')';
        QAction* action = Toolbar1->addAction(ToolbarPicture(key), toolTip);
        action->setObjectName(QStringLiteral("Toolbar1_") + key);
        action->setData(key);
        action->setToolTip(toolTip);
        action->setEnabled(button.enabled);
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        // Buttons of the platform's own toolbar size, so that every one fits beside the
        // combo boxes at the design width instead of going behind the overflow arrow.
        if (QWidget* face = Toolbar1->widgetForAction(action))
            face->setFixedSize(ButtonSize);
    }
    if (QLayout* row = Toolbar1->layout())
        row->setSpacing(0);
}

void frmMain::Toolbar1_ButtonClick(const QString& key)
{
    for (const ToolbarButton& button : Toolbar1Buttons) {
        if (key != QStringView(button.key))
            continue;
        (this->*button.handler)();
        return;
    }
}

QAction* frmMain::toolbarButton(const QString& key) const
{
    if (!Toolbar1)
        return nullptr;
    for (QAction* action : Toolbar1->actions())
        if (action->data().toString() == key)
            return action;
    return nullptr;
}
