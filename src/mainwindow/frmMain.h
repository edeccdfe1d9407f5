#pragma once
// The main window. One class; its handlers are defined in the folder of the subsystem
// they belong to (frmMain_<feature>.cpp). Each section below names the file that
// defines it and keeps its own state private; add members only to your own section.
#include <QHash>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class CategoryListBox;
class NameListBox;
class QMenu;
class QTextEdit;
class QTimer;
class QToolBar;
class QWidget;
class ItemList;
class ItemListView;
class SplitterBar;
struct ControlEvents;
struct WindowPlacement;
class CodeModule;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- Controls (mainwindow/frmMain.cpp) -------------------------------------------
    QToolBar* Toolbar1 = nullptr;
    QComboBox* cmbDatabase = nullptr;
    QComboBox* cmbSelector = nullptr;
    QComboBox* cmbRange = nullptr;
    QLineEdit* txtInput = nullptr;
    CategoryListBox* lstConst = nullptr;
    CategoryListBox* lstDeclare = nullptr;
    CategoryListBox* lstType = nullptr;
    CategoryListBox* SelectList = nullptr; // the current category list, or nullptr
    QLineEdit* txtFind = nullptr;
    NameListBox* lstFind = nullptr;
    ItemListView* lstAdd = nullptr;
    ItemListView* lstShare = nullptr;
    QTextEdit* RTB = nullptr;
    SplitterBar* PosMainWidth = nullptr;
    SplitterBar* PosAddHeight = nullptr;
    SplitterBar* PosRtbHeight = nullptr;

    QMenu* mnuDatabase = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuDeleteDbItem = nullptr;
    QAction* mnuRename = nullptr;
    QHash<QAction*, bool> blockedCommandStates_;
    bool databaseSelectorWasEnabled_ = true;

    // The window's inner area (below the menu bar): every control is placed in it.
    QWidget* ClientArea = nullptr;
    // Keeps the toolbar's buttons clear of the three combo boxes in its row.
    QWidget* ToolbarComboSpace = nullptr;

    // ---- Toolbar (mainwindow/frmMain_toolbar.cpp) ------------------------------------
    // Runs the handler of the toolbar button with this key, compared exactly; the table
    // of keys and handlers is in that file. A key not in it does nothing.
    void Toolbar1_ButtonClick(const QString& key);
    // The toolbar button with this key, or nullptr.
    QAction* toolbarButton(const QString& key) const;

private:
    void createToolbar();
    // Routes every control's events and signals to its handlers (frmMain.cpp).
    void connectControls();
    void route(QWidget* control, ControlEvents events);
    // The routes of the controls' events to the handlers. They are members, not children,
    // so that they go with the window's own fields, before the controls: a control's last
    // events (focus out, hide) never reach a half-destroyed window.
    std::vector<std::unique_ptr<QObject>> ControlEventRoutes;

public:
    // ---- Lifecycle (mainwindow/frmMain_lifecycle.cpp) --------------------------------
    void Form_Load();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);

    // The program's command line (a database path or empty); set by the start-up.
    QString CommandLine;
    // True while an attached development environment still answers; closing then only
    // hides the window, otherwise the program ends (EndProgram). Default: any bound
    // environment answers (IdeStillAnswers).
    std::function<bool()> IdeStillAnswers;

protected:
    void closeEvent(QCloseEvent* event) override;

public:
    // ---- Layout and splitters (mainwindow/frmMain_layout.cpp) ------------------------
    void Form_Resize();
    // The splitter bars' events; `screen` is the pointer's screen coordinate along the
    // bar's direction of movement.
    void PosBar_MouseDown(SplitterBar* bar, int button, int shift, int screen);
    void PosBar_MouseMove(SplitterBar* bar, int button, int shift, int screen);
    void PosBar_MouseUp(SplitterBar* bar, int button, int shift, int screen);
    void PosBar_KeyDown(SplitterBar* bar, int& keyCode, int shift);
    void PosBar_DblClick(SplitterBar* bar);
    // Where the bar stands when no drag is under way.
    int BarRestingPlace(const SplitterBar* bar) const;
    // Restores a saved placement without laying out the half-restored window.
    void RestorePlacement(const WindowPlacement& placement);
    // Lays the controls out unless a resize has done it already.
    void EnsureLaidOut();

    // The three sizes the user sets with the bars, saved with the window.
    int MainWidth = 300;
    int RtbHeight = 146;
    int AddHeight = 300;

private:
    bool Dragging = false;
    bool DragCancelled = false;
    int DragStart = 0;
    bool RestoringPlacement = false;
    bool LayoutApplied = false;

public:
    // ---- Category lists and typing selection (mainwindow/frmMain_lists.cpp) ---------
    void FillList(CategoryListBox* list, const QStringList& names);
    // Clears the three category lists and sets the selector to -1 and back, so that the
    // current list is filled again from the store.
    void RefreshCategoryLists();
    // While a detailed search runs: the commands that change or replace the database (the
    // Database menu, its shortcuts, the database selector) are disabled, and then given
    // back the states they had.
    void SetDatabaseCommandsBlocked(bool blocked);
    void cmbSelector_Click();
    void txtInput_Change();
    void txtInput_KeyDown(int& keyCode, int shift);
    void SelectList_Click();
    void SelectList_DblClick();
    void SelectList_KeyDown(int& keyCode, int shift);
    void SelectList_KeyPress(int& keyAscii);
    // Adds the item chosen in the current category list to the selection, if any: what
    // Enter in txtInput, a double click in the list and the "add" button do.
    void AddChosenItem();
    // The text of the list's chosen entry, "" when nothing is chosen.
    static QString ListText(const NameListBox* list);
    // The item chosen in the current category list, when there is one.
    struct ListChoice {
        int category;
        int row;
    };
    std::optional<ListChoice> CurrentChoice() const;

private:
    // The chosen index of a category list changed: its own click handler and, for the
    // current list, SelectList_Click.
    void CategoryList_IndexChanged(CategoryListBox* list);
    bool SelectingFromInput = false;

public:
    // ---- Showing a category list's item (language/frmMain_display.cpp) --------------
    void lstConst_Click();
    void lstDeclare_Click();
    void lstType_Click();
    void lstConst_GotFocus();
    void lstDeclare_GotFocus();
    void lstType_GotFocus();

    // ---- The text display RTB (language/frmMain_colour.cpp) -------------------------
    // Replaces the display's content with the coloured text; every section that shows
    // an item draws through it.
    void PrintFormatText(const QString& text);

    // ---- Database file and catalogue (store/frmMain_database.cpp) -------------------
    void LoadDatabase(const QString& path);
    void mnuSave_Click();
    void EnumDatabases();
    void LoadDatabaseByName(const QString& name);
    void cmbDatabase_Click();
    bool AskToSaveChanges();
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSaveAs_Click();
    void mnuRename_Click();
    void mnuDeleteDbItem_Click();
    void mnuDatabase_Click();
    // Enables or disables save, save-as, import, export, add and rename together.
    void setDatabaseCommandsEnabled(bool enabled);

private:
    // The failure path of a load: messages, commands off, the selector's first entry.
    void showInvalidDatabase(const QString& path, bool readFailed);
    QString SelectedDatabaseText;
    bool SuppressDatabaseClick = false;
    int LastAcceptedDatabaseIndex = 0;
    bool FallingBackToFirstDatabase = false; // guards the fallback against a bad first entry

public:
    // ---- Import, add and export (language/frmMain_import.cpp) -----------------------
    void mnuImport_Click();
    void mnuExport_Click();
    void mnuAdd_Click();

    // ---- Quick find and the search dialog (search/frmMain_find.cpp) -----------------
    void txtFind_KeyDown(int& keyCode, int shift);
    void lstFind_Click();
    void lstFind_GotFocus();
    void lstFind_DblClick();
    void lstFind_KeyDown(int& keyCode, int shift);
    // Shows the search dialog, not modal ("find").
    void ShowSearchDialog();

    // ---- Colour options (settings/frmMain_options.cpp) ------------------------------
    // Opens the colour options dialog and returns when it has closed ("settings").
    void ShowOptionsDialog();

    // ---- Shared items and the selection (selection/frmMain_selection.cpp) -----------
    void lstShare_Click();
    void lstShare_DblClick();
    void lstShare_KeyDown(int& keyCode, int shift);
    void lstShare_MouseDown(int button, int shift, const QPoint& point);
    void lstShare_LostFocus();
    void lstShare_GotFocus();
    void lstAdd_Click();
    void lstAdd_GotFocus();
    void lstAdd_KeyDown(int& keyCode, int shift);
    void lstAdd_MouseUp(int button, int shift, const QPoint& point);
    void DeleteAddItem();
    void mnuDelOnce_Click();
    void mnuDelGroup_Click();
    void mnuDelAll_Click();
    // lstShare's model: what the item shown last needs.
    ItemList* SharedItems = nullptr;
    QMenu* mnuPopupAddList = nullptr;
    QAction* mnuDelOnce = nullptr;
    QAction* mnuDelGroup = nullptr;
    QAction* mnuDelAll = nullptr;

private:
    // Gives both lists their models and keeps the views on the lists' selected entries.
    void setupSelectionLists();
    QPersistentModelIndex PopupItem;       // the entry under the mouse at the last right release
    QString SharedRecord;                  // the record of the shared item shown last
    bool SharedItemHit = false;            // the last press in lstShare was on an entry
    QPersistentModelIndex SavedSharedItem; // lstShare's entry when it last lost the focus

public:
    // ---- Output (selection/frmMain_output.cpp) --------------------------------------
    void CopySelection();   // "copy"
    void ExportSelection(); // "export"
    void InsertSelection(); // "insert": into the active code module
    // The insertion itself, on the fiber that InsertSelection starts.
    void InsertIntoActiveModule();
    // Enables "delete", "copy", "export" and "insert" by the selection and the active module.
    void SetCEI();
    // The selection's source text with the scope word of cmbRange.
    QString CreateSelect() const;

    // ---- Adding with everything needed, 64-bit Declares (selection/frmMain_needed.cpp) -
    // The item chosen in the current category list and every item it needs, as far as the
    // database holds them (Shift+Enter in txtInput, the category lists' popup).
    void AddChosenItemWithNeeded();
    // The same for the shared item the popup was opened on.
    void AddSharedItemWithNeeded();
    // "ptrsafe": Declares read "Declare PtrSafe ..." in the display, copy, export and
    // insert; the state is kept in the settings.
    void PtrSafe_Click();
    bool PtrSafeDeclares() const { return PtrSafe; }
    QMenu* mnuPopupCategoryList = nullptr;
    QAction* mnuAddWithNeeded = nullptr;
    QMenu* mnuPopupShareList = nullptr;
    QAction* mnuShareAddWithNeeded = nullptr;

    // The right button's release opens the popups, as in the selection list.
    void SelectList_MouseUp(int button, int shift, const QPoint& point);
    void lstShare_MouseUp(int button, int shift, const QPoint& point);

private:
    void setupNeededCommands();
    bool PtrSafe = false;
    QString DisplayedText;                  // the text drawn last, in its plain form
    QPersistentModelIndex NeededSharedItem; // the shared entry under the popup

public:
    // ---- Checking the active module's declarations (check/frmMain_check.cpp) --------
    // "Skontrolovať deklarácie" (menu Projekt, Ctrl+K): the active code module's Declares
    // and Types held against the database with the PtrSafe option, the findings in
    // frmCheck, and the chosen ones put right there. Enabled while a module is active.
    void CheckDeclarations();
    // The same for a given module (the environment's own check button).
    void CheckDeclarationsIn(const std::shared_ptr<CodeModule>& module);
    QMenu* mnuProject = nullptr;
    QAction* mnuCheck = nullptr;

private:
    void setupCheckCommand();

public:
    // ---- Development environment (ide/frmMain_ide.cpp) ------------------------------
    // Drops the active code module once it no longer answers; every 100 milliseconds
    // from the load on, and once when the window unloads.
    QTimer* CodeModuleChecker = nullptr;
    void CodeModuleChecker_Timer();

private:
    void setupIdeCommands(); // the timer, the active module's listener, IdeStillAnswers
};

// The main window of the process: the most recently constructed one that still lives,
// created on first use.
frmMain& MainWindow();
bool MainWindowExists();
extern bool MainWindowLoaded;
