#include "mainwindow/frmMain.h"

#include "mainwindow/MainLayout.h"
#include "mainwindow/frmMain_icons.h"
#include "mainwindow/frmMain_listbox.h"
#include "mainwindow/frmMain_splitter.h"
#include "platform/Dialogs.h"
#include "selection/ItemList.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolBar>
#include <vector>

bool MainWindowLoaded = false;

namespace {

// Every living main window, oldest first; the newest is the process's main window.
std::vector<frmMain*>& livingWindows()
{
    static std::vector<frmMain*> windows;
    return windows;
}

struct ToolbarButtonInfo {
    const char16_t* key;
    const char16_t* toolTip;
    bool enabled;
};

// Keys and tool tips of Toolbar1; the first three stand left of the combo boxes.
const ToolbarButtonInfo LeftButtons[] = {
    {u"new", u"Nová databáza", true},
    {u"open", u"Otvoriť", true},
    {u"save", u"Uložiť", false},
};
const ToolbarButtonInfo RightButtons[] = {
    {u"add", u"Pridať", false},
    {u"delete", u"Odstrániť", false},
    {u"copy", u"Kopírovať", false},
    {u"export", u"Exportovať do súboru", false},
    {u"insert", u"Vložiť do aktívneho projektu", false},
    {u"find", u"Rozšírené vyhľadávanie...", true},
    {u"settings", u"Nastavenia...", true},
};

// Courier New 9.75 pt. Where it is missing, the font matching gives its nearest
// substitute (a Courier clone); failing that, the system's fixed font.
QFont displayFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(9.75);
    }
    return font;
}

} // namespace

frmMain& MainWindow()
{
    if (livingWindows().empty())
        new frmMain; // registers itself; lives until the process ends
    return *livingWindows().back();
}

bool MainWindowExists()
{
    return !livingWindows().empty();
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle);
    ExitProcess = [](int code) { QCoreApplication::exit(code); };

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);

    // Database menu.
    mnuDatabase = menuBar()->addMenu(QStringLiteral("&Databáza"));
    mnuDatabase->setObjectName(QStringLiteral("mnuDatabase"));
    auto menuItem = [this](QAction*& action, const char* name, const QString& caption,
                           const QKeySequence& shortcut, bool enabled) {
        action = mnuDatabase->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        action->setEnabled(enabled);
    };
    menuItem(mnuNew, "mnuNew", QStringLiteral("&Nová"), QKeySequence(Qt::CTRL | Qt::Key_N), true);
    menuItem(mnuOpen, "mnuOpen", QStringLiteral("&Otvoriť"), QKeySequence(Qt::CTRL | Qt::Key_O), true);
    menuItem(mnuSave, "mnuSave", QStringLiteral("&Uložiť"), QKeySequence(Qt::CTRL | Qt::Key_S), false);
    menuItem(mnuSaveAs, "mnuSaveAs", QStringLiteral("Uložiť &ako..."), QKeySequence(Qt::Key_F12), false);
    mnuDatabase->addSeparator();
    menuItem(mnuImport, "mnuImport", QStringLiteral("&Importovať..."), {}, false);
    menuItem(mnuExport, "mnuExport", QStringLiteral("&Exportovať celú databázu..."), {}, false);
    mnuDatabase->addSeparator();
    menuItem(mnuAdd, "mnuAdd", QStringLiteral("Prid&ať..."), {}, false);
    menuItem(mnuDeleteDbItem, "mnuDeleteDbItem", QStringLiteral("O&dstrániť položku"), {}, false);
    menuItem(mnuRename, "mnuRename", QStringLiteral("P&remenovať databázu"), {}, false);

    // Toolbar row: three buttons, the three combo boxes at their design places, the rest.
    Toolbar1 = new QToolBar(ClientArea);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    Toolbar1->setContentsMargins(0, 0, 0, 0);
    auto addButton = [this](const ToolbarButtonInfo& button) {
        const QString key = QString::fromUtf16(button.key);
        QAction* action = Toolbar1->addAction(ToolbarPicture(key), QString::fromUtf16(button.toolTip));
        action->setObjectName(QStringLiteral("Toolbar1_") + key);
        action->setData(key);
        action->setToolTip(QString::fromUtf16(button.toolTip));
        action->setEnabled(button.enabled);
    };
    for (const ToolbarButtonInfo& button : LeftButtons)
        addButton(button);
    ToolbarComboSpace = new QWidget(Toolbar1);
    ToolbarComboSpace->setObjectName(QStringLiteral("ToolbarComboSpace"));
    Toolbar1->addWidget(ToolbarComboSpace);
    for (const ToolbarButtonInfo& button : RightButtons)
        addButton(button);

    auto combo = [this](QComboBox*& box, const char* name, const QString& toolTip, int left, int width) {
        box = new QComboBox(ClientArea);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(toolTip);
        box->setGeometry(left, 2, width, box->sizeHint().height());
    };
    combo(cmbDatabase, "cmbDatabase", QStringLiteral("Databáza"), 74, 179);
    combo(cmbSelector, "cmbSelector", QStringLiteral("Kategória"), 256, 90);
    combo(cmbRange, "cmbRange", QStringLiteral("Rozsah deklarácie"), 349, 75);
    cmbSelector->addItems({QStringLiteral("Constants"), QStringLiteral("Declares"), QStringLiteral("Types")});
    cmbSelector->setCurrentIndex(-1); // no category until the load restores one
    cmbRange->addItems({QStringLiteral("Private"), QStringLiteral("Public")});

    // Left column.
    txtInput = new QLineEdit(ClientArea);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setGeometry(2, 26, 300, 19);
    auto categoryList = [this](QListWidget*& list, const char* name) {
        list = new CategoryListBox(ClientArea);
        list->setObjectName(QString::fromLatin1(name));
        list->setGeometry(2, 48, 300, 300);
        list->installEventFilter(this);
    };
    categoryList(lstConst, "lstConst");
    categoryList(lstDeclare, "lstDeclare");
    categoryList(lstType, "lstType");

    // Right column.
    txtFind = new QLineEdit(ClientArea);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setGeometry(305, 26, 302, 19);
    lstFind = new QListWidget(ClientArea);
    lstFind->setObjectName(QStringLiteral("lstFind"));
    lstFind->setUniformItemSizes(true);
    lstFind->setGeometry(305, 48, 302, 100);
    auto itemList = [this](QListView*& list, const char* name) {
        list = new QListView(ClientArea);
        list->setObjectName(QString::fromLatin1(name));
        list->setUniformItemSizes(true);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setIconSize(QSize(16, 16));
        // One column as wide as the list: long names end at its edge.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    };
    itemList(lstAdd, "lstAdd");
    itemList(lstShare, "lstShare");
    SharedItems = new ItemList(this);
    SharedItems->setDecorationProvider([](int icon) { return QVariant(CategoryPicture(icon)); });
    lstShare->setModel(SharedItems);
    ItemList& selection = CurrentSelection().list();
    selection.setDecorationProvider([](int icon) { return QVariant(CategoryPicture(icon)); });
    lstAdd->setModel(&selection);

    RTB = new QTextEdit(ClientArea);
    RTB->setObjectName(QStringLiteral("RTB"));
    RTB->setReadOnly(true);
    RTB->setAcceptRichText(false);
    RTB->setFont(displayFont());
    RTB->document()->setDefaultFont(displayFont());
    RTB->setTabStopDistance(48); // half an inch, as the display always had
    RTB->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    PosMainWidth = new SplitterBar(BarKind::MainWidth, this, ClientArea);
    PosMainWidth->setObjectName(QStringLiteral("PosMainWidth"));
    PosMainWidth->setGeometry(302, 26, 3, 300);
    PosAddHeight = new SplitterBar(BarKind::AddHeight, this, ClientArea);
    PosAddHeight->setObjectName(QStringLiteral("PosAddHeight"));
    PosAddHeight->setGeometry(305, 150, 302, 3);
    PosRtbHeight = new SplitterBar(BarKind::RtbHeight, this, ClientArea);
    PosRtbHeight->setObjectName(QStringLiteral("PosRtbHeight"));
    PosRtbHeight->setGeometry(2, 350, 610, 3);

    // The design size of the inner area; the load restores the saved placement.
    resize(614, 501 + menuBar()->sizeHint().height());

    connectControls();
    setupDatabaseCommands();
    setupLanguageCommands();
    setupFindCommands();
    setupSelectionCommands();
    setupOptionsCommands();

    livingWindows().push_back(this);
    SetDatabaseNameListener([](const QString& name) { MainWindow().setWindowTitle(WindowTitleFor(name)); });
}

frmMain::~frmMain()
{
    auto& windows = livingWindows();
    std::erase(windows, this);
    if (windows.empty())
        SetDatabaseNameListener({});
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

void frmMain::connectControls()
{
    connect(cmbSelector, &QComboBox::currentIndexChanged, this, [this] { cmbSelector_Click(); });
    connect(txtInput, &QLineEdit::textChanged, this, [this] { txtInput_Change(); });
    txtInput->installEventFilter(this);
    for (QListWidget* list : {lstConst, lstDeclare, lstType}) {
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list] { CategoryList_IndexChanged(list); });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] {
            if (list == SelectList)
                SelectList_DblClick();
        });
    }
    if (QAction* add = toolbarButton(QStringLiteral("add")))
        connect(add, &QAction::triggered, this, [this] {
            int keyCode = 13;
            txtInput_KeyDown(keyCode, 0);
        });
}
