/*
 * Builds the main window and connects its controls to their handlers. The constructor first
 * creates every control at its design place, then routes signals and events, lets the other
 * sections add their parts, and registers the window last. MainWindow() returns the newest
 * registered window, creating one when there is none. Controls must exist before connectControls
 * runs, because it takes their pointers by value. Events that have no fitting Qt signal go through
 * route(), whose objects the window keeps in ControlEventRoutes.
 */
#include "mainwindow/frmMain.h"

#include "mainwindow/ItemListView.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/SplitterBar.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "selection/ItemList.h"
#include "selection/Selection.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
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
    // Built on the first call, so the list is ready whenever another function asks for it. It only
    // points to the windows and owns none of them; the destructor takes each one out.
    static std::vector<frmMain*> windows;
    return windows;
}

// Courier New 9.75 pt. Where it is missing, the font matching gives its nearest
// substitute (a Courier clone); failing that, the system's fixed font.
QFont displayFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(9.75);
    // QFont holds only the request; QFontInfo describes the font actually matched. The test
    // therefore accepts a fixed-pitch substitute and rejects a proportional one, which would spoil
    // the columns of source text.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system's font brings its own size, so the size has to be set again.
        font.setPointSizeF(9.75);
    }
    return font;
}

} // namespace

// Needs a running QApplication, since it may construct a widget. The reference is good only while
// that window lives, and a later window takes its place as the result, so callers should ask again
// and not keep it.
frmMain& MainWindow()
{
    if (livingWindows().empty())
        new frmMain; // registers itself; lives until the process ends
    return *livingWindows().back();
}

// For callers that must not create a window merely by asking, as MainWindow() would.
bool MainWindowExists()
{
    return !livingWindows().empty();
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(ClientArea);

    // Database menu.
    mnuDatabase = menuBar()->addMenu(QStringLiteral("&Databáza"));
    mnuDatabase->setObjectName(QStringLiteral("mnuDatabase"));
    // Takes the member pointer by reference, so each call below both creates the action and fills
    // the field of the same name. An empty key sequence leaves the action without a shortcut.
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
    // From here on the items start disabled, as no database is loaded yet.
    // setDatabaseCommandsEnabled later switches save, save-as, import, export, add and rename
    // together; mnuDeleteDbItem is not in that group.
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
    createToolbar();

    auto combo = [this](QComboBox*& box, const char* name, const QString& toolTip, int left, int width) {
        box = new QComboBox(ClientArea);
        box->setObjectName(QString::fromLatin1(name));
        box->setToolTip(toolTip);
        // The height is the box's own hint, since it depends on the style and font; only the left
        // edge and the width are fixed. The boxes stand 3 pixels apart: the first ends at 74 + 179
        // = 253 and the next starts at 256.
        box->setGeometry(left, 2, width, box->sizeHint().height());
    };
    combo(cmbDatabase, "cmbDatabase", QStringLiteral("Databáza"), 74, 179);
    combo(cmbSelector, "cmbSelector", QStringLiteral("Kategória"), 256, 90);
    combo(cmbRange, "cmbRange", QStringLiteral("Rozsah deklarácie"), 349, 75);
    cmbSelector->addItems({QStringLiteral("Constants"), QStringLiteral("Declares"), QStringLiteral("Types")});
    // Filling an empty combo box selects its first entry. Without this reset, restoring index 0
    // later would be no change, currentIndexChanged would stay silent and the first category's
    // list would not be filled.
    cmbSelector->setCurrentIndex(-1); // no category until the load restores one
    cmbRange->addItems({QStringLiteral("Private"), QStringLiteral("Public")});

    // Left column.
    txtInput = new QLineEdit(ClientArea);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setGeometry(2, 26, 300, 19);
    // The three lists share one rectangle, here and in Form_Resize, so a change of category needs
    // no new layout.
    auto categoryList = [this](CategoryListBox*& list, const char* name) {
        list = new CategoryListBox(ClientArea);
        list->setObjectName(QString::fromLatin1(name));
        list->setGeometry(2, 48, 300, 300);
    };
    categoryList(lstConst, "lstConst");
    categoryList(lstDeclare, "lstDeclare");
    categoryList(lstType, "lstType");

    // Right column.
    txtFind = new QLineEdit(ClientArea);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    txtFind->setGeometry(305, 26, 302, 19);
    lstFind = new NoChoiceOnFocus<NameListBox>(ClientArea);
    lstFind->setObjectName(QStringLiteral("lstFind"));
    lstFind->setGeometry(305, 48, 302, 100);
    auto itemList = [this](ItemListView*& list, const char* name) {
        list = new ItemListView(ClientArea);
        list->setObjectName(QString::fromLatin1(name));
        // The layout keeps the column 20 pixels narrower than the list.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    };
    itemList(lstAdd, "lstAdd");
    itemList(lstShare, "lstShare");
    // Must exist before setupSelectionLists, which gives both lists their models.
    SharedItems = new ItemList(this);
    setupSelectionLists();

    mnuPopupAddList = new QMenu(this);
    mnuPopupAddList->setObjectName(QStringLiteral("mnuPopupAddList"));
    mnuDelOnce = mnuPopupAddList->addAction(QStringLiteral("Odstrániť &položku"));
    mnuDelOnce->setObjectName(QStringLiteral("mnuDelOnce"));
    mnuDelGroup = mnuPopupAddList->addAction(QStringLiteral("Odstrániť &skupinu"));
    mnuDelGroup->setObjectName(QStringLiteral("mnuDelGroup"));
    mnuPopupAddList->addSeparator();
    mnuDelAll = mnuPopupAddList->addAction(QStringLiteral("Odstrániť &všetky položky"));
    mnuDelAll->setObjectName(QStringLiteral("mnuDelAll"));

    RTB = new QTextEdit(ClientArea);
    RTB->setObjectName(QStringLiteral("RTB"));
    RTB->setReadOnly(true);
    RTB->setAcceptRichText(false);
    RTB->setFont(displayFont());
    RTB->document()->setDefaultFont(displayFont());
    RTB->setTabStopDistance(48); // half an inch, as the display always had
    // Has to follow setReadOnly, which replaces these flags and leaves only selection by mouse; in
    // the other order the text could not be selected with the keyboard.
    RTB->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    PosMainWidth = new SplitterBar(BarKind::MainWidth, ClientArea);
    PosMainWidth->setObjectName(QStringLiteral("PosMainWidth"));
    // Fills the gap between the columns: the left one ends at 2 + 300 = 302 and the right one
    // starts at 305.
    PosMainWidth->setGeometry(302, 26, 3, 300);
    PosAddHeight = new SplitterBar(BarKind::AddHeight, ClientArea);
    PosAddHeight->setObjectName(QStringLiteral("PosAddHeight"));
    PosAddHeight->setGeometry(305, 150, 302, 3);
    PosRtbHeight = new SplitterBar(BarKind::RtbHeight, ClientArea);
    PosRtbHeight->setObjectName(QStringLiteral("PosRtbHeight"));
    PosRtbHeight->setGeometry(2, 350, 610, 3);

    // The design size of the inner area; the load restores the saved placement.
    resize(614, 501 + menuBar()->sizeHint().height());

    // Tab walks the window as the road of a declaration goes: choose the database and the
    // category, type, look through the list, find, then the selection and what it needs.
    QWidget* const tabOrder[] = {cmbDatabase, cmbSelector, cmbRange, txtInput, lstConst, lstDeclare,
                                 lstType,     txtFind,     lstFind,  lstAdd,   lstShare, RTB};
    // Each call links a control to the one before it, hence the start at 1: twelve controls make
    // eleven links.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Connected only now, so that filling the combo boxes above ran no handler on a half-built
    // window. SetCEI comes after the setup calls and gives the output buttons their first state.
    connectControls();
    setupIdeCommands();
    setupNeededCommands();
    setupCheckCommand();
    SetCEI();

    // Until this line MainWindow() does not know this window. Code run earlier in the constructor
    // must not call it: with no other window alive, it would construct another one, which would do
    // the same again.
    livingWindows().push_back(this);
    // The listener captures no window but looks up the newest one at each call, so it holds no
    // pointer that could outlive its window.
    SetDatabaseNameListener([](const QString& name) { MainWindow().setWindowTitle(WindowTitleFor(name)); });
}

// When the newest window goes, the one constructed before it becomes the main window again.
frmMain::~frmMain()
{
    auto& windows = livingWindows();
    std::erase(windows, this);
    // With no window left, a change of the database's name would otherwise reach MainWindow() and
    // create a new window just to set its title.
    if (windows.empty())
        SetDatabaseNameListener({});
}

void frmMain::route(QWidget* control, ControlEvents events)
{
    // The route must be stored, as it lasts only as long as the object returned here.
    ControlEventRoutes.push_back(RouteControlEvents(control, std::move(events)));
}

// Where every control's events and signals land. The toolbar's clicks go through the
// table of frmMain_toolbar.cpp.
void frmMain::connectControls()
{
    // The layout follows the inner area, which gets its real size only once the window is
    // shown: laying out on the window's own resize would use the design size until then.
    route(ClientArea, {.Resize = [this] { Form_Resize(); }});

    // Database menu and selector.
    connect(mnuNew, &QAction::triggered, this, [this] { mnuNew_Click(); });
    connect(mnuOpen, &QAction::triggered, this, [this] { mnuOpen_Click(); });
    connect(mnuSave, &QAction::triggered, this, [this] { mnuSave_Click(); });
    connect(mnuSaveAs, &QAction::triggered, this, [this] { mnuSaveAs_Click(); });
    connect(mnuImport, &QAction::triggered, this, [this] { mnuImport_Click(); });
    connect(mnuExport, &QAction::triggered, this, [this] { mnuExport_Click(); });
    connect(mnuAdd, &QAction::triggered, this, [this] { mnuAdd_Click(); });
    connect(mnuRename, &QAction::triggered, this, [this] { mnuRename_Click(); });
    connect(mnuDeleteDbItem, &QAction::triggered, this, [this] { mnuDeleteDbItem_Click(); });
    // This signal comes before the menu appears, so states set in the handler already show when it
    // opens.
    connect(mnuDatabase, &QMenu::aboutToShow, this, [this] { mnuDatabase_Click(); });
    // Sent only for a choice by the user, even of the same entry again; setting the index from
    // code does not run the handler. The selector's currentIndexChanged below is the opposite: it
    // also follows changes made by code, which RefreshCategoryLists relies on.
    connect(cmbDatabase, &QComboBox::activated, this, [this](int) { cmbDatabase_Click(); });

    // Category lists and the typing box.
    connect(cmbSelector, &QComboBox::currentIndexChanged, this, [this] { cmbSelector_Click(); });
    // Also sent when code sets the text, not just when the user types.
    connect(txtInput, &QLineEdit::textChanged, this, [this] { txtInput_Change(); });
    route(txtInput, {.KeyDown = [this](int& keyCode, int shift) { txtInput_KeyDown(keyCode, shift); }});
    // The focus handlers differ from list to list, so each is paired with its list; everything
    // else in the loop is the same for all three.
    const std::pair<CategoryListBox*, void (frmMain::*)()> categoryLists[] = {
        {lstConst, &frmMain::lstConst_GotFocus},
        {lstDeclare, &frmMain::lstDeclare_GotFocus},
        {lstType, &frmMain::lstType_GotFocus}};
    for (const auto& [list, gotFocus] : categoryLists) {
        // Not limited to the current list: CategoryList_IndexChanged makes that distinction
        // itself, as each list has a click handler of its own.
        connect(list, &CategoryListBox::currentRowChanged, this,
                [this, list] { CategoryList_IndexChanged(list); });
        connect(list, &CategoryListBox::itemDoubleClicked, this, [this, list] {
            if (list == SelectList)
                SelectList_DblClick();
        });
        // Keys reach only the current list's handlers, as the current list is SelectList.
        route(list, {.KeyDown =
                         [this, list](int& keyCode, int shift) {
                             if (list == SelectList)
                                 SelectList_KeyDown(keyCode, shift);
                         },
                     .KeyPress =
                         [this, list](int& keyAscii) {
                             if (list == SelectList)
                                 SelectList_KeyPress(keyAscii);
                         },
                     .MouseUp =
                         [this, list](int button, int shift, const QPoint& at) {
                             if (list == SelectList)
                                 SelectList_MouseUp(button, shift, at);
                         },
                     .GotFocus = [this, gotFocus] { (this->*gotFocus)(); }});
    }

    // Quick find.
    route(txtFind, {.KeyDown = [this](int& keyCode, int shift) { txtFind_KeyDown(keyCode, shift); }});
    // Follows the current row, so the handler runs for arrow keys and changes made by code as well
    // as for clicks.
    connect(lstFind, &NameListBox::currentRowChanged, this, [this] { lstFind_Click(); });
    connect(lstFind, &NameListBox::itemDoubleClicked, this, [this] { lstFind_DblClick(); });
    route(lstFind, {.KeyDown = [this](int& keyCode, int shift) { lstFind_KeyDown(keyCode, shift); },
                    .GotFocus = [this] { lstFind_GotFocus(); }});

    // Shared items, the selection and its popup menu.
    connect(lstShare, &QAbstractItemView::doubleClicked, this, [this] { lstShare_DblClick(); });
    route(lstShare, {.KeyDown = [this](int& keyCode, int shift) { lstShare_KeyDown(keyCode, shift); },
                     .MouseDown = [this](int button, int shift,
                                         const QPoint& at) { lstShare_MouseDown(button, shift, at); },
                     .MouseUp = [this](int button, int shift,
                                       const QPoint& at) { lstShare_MouseUp(button, shift, at); },
                     .GotFocus = [this] { lstShare_GotFocus(); },
                     .LostFocus = [this] { lstShare_LostFocus(); }});
    lstAdd->setContextMenuPolicy(Qt::PreventContextMenu); // the popup opens on the release
    route(lstAdd,
          {.KeyDown = [this](int& keyCode, int shift) { lstAdd_KeyDown(keyCode, shift); },
           .MouseUp = [this](int button, int shift, const QPoint& at) { lstAdd_MouseUp(button, shift, at); },
           .GotFocus = [this] { lstAdd_GotFocus(); }});
    connect(mnuDelOnce, &QAction::triggered, this, [this] { mnuDelOnce_Click(); });
    connect(mnuDelGroup, &QAction::triggered, this, [this] { mnuDelGroup_Click(); });
    connect(mnuDelAll, &QAction::triggered, this, [this] { mnuDelAll_Click(); });

    // Splitter bars: the handlers take the pointer's screen coordinate along the bar.
    for (SplitterBar* bar : {PosMainWidth, PosAddHeight, PosRtbHeight}) {
        // The bar moves under the pointer during a drag, so a position inside the bar would shift
        // with it. On the screen, a press at 500 and a move to 520 give 20 wherever the bar now
        // stands. A vertical bar moves sideways and so needs x, the others y.
        auto screen = [bar](const QPoint& at) {
            const QPoint p = bar->mapToGlobal(at);
            return bar->isVertical() ? p.x() : p.y();
        };
        // The handlers outlive the loop, so they hold copies of the bar's pointer and of the
        // conversion.
        route(bar, {.KeyDown = [this, bar](int& keyCode, int shift) { PosBar_KeyDown(bar, keyCode, shift); },
                    .MouseDown =
                        [this, bar, screen](int button, int shift, const QPoint& at) {
                            PosBar_MouseDown(bar, button, shift, screen(at));
                        },
                    .MouseMove =
                        [this, bar, screen](int buttons, int shift, const QPoint& at) {
                            // A move passes all the buttons held as a mask, 0 for none, while
                            // press and release pass the single button that changed.
                            PosBar_MouseMove(bar, buttons, shift, screen(at));
                        },
                    .MouseUp = [this, bar,
                                screen](int button, int shift,
                                        const QPoint& at) { PosBar_MouseUp(bar, button, shift, screen(at)); },
                    .DblClick = [this, bar] { PosBar_DblClick(bar); }});
    }
}
