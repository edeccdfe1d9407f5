#pragma once
// The main window. One class; its handlers are defined in the folder of the subsystem
// they belong to (frmMain_<feature>.cpp). Each section below names the file that
// defines it; add members only to your own section.
#include <QHash>
#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QTextEdit;
class QToolBar;
class QWidget;
class ItemList;
class SplitterBar;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // ---- Controls (created in mainwindow/frmMain.cpp) --------------------------------
    QToolBar* Toolbar1 = nullptr;
    QComboBox* cmbDatabase = nullptr;
    QComboBox* cmbSelector = nullptr;
    QComboBox* cmbRange = nullptr;
    QLineEdit* txtInput = nullptr;
    QListWidget* lstConst = nullptr;
    QListWidget* lstDeclare = nullptr;
    QListWidget* lstType = nullptr;
    QListWidget* SelectList = nullptr; // the current category list, or nullptr
    QLineEdit* txtFind = nullptr;
    QListWidget* lstFind = nullptr;
    QListView* lstAdd = nullptr;
    QListView* lstShare = nullptr;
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

    // The toolbar button with this key ("new", "open", "save", "add", "delete", "copy",
    // "export", "insert", "find", "settings"), or nullptr.
    QAction* toolbarButton(const QString& key) const;

    // The window's inner area (below the menu bar): every control is placed in it.
    QWidget* ClientArea = nullptr;
    // Keeps the toolbar's buttons clear of the three combo boxes in its row.
    QWidget* ToolbarComboSpace = nullptr;

    // ---- Lifecycle and layout (mainwindow/frmMain.cpp, frmMain_lifecycle.cpp,
    //      frmMain_layout.cpp) ----------------------------------------------------------
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    // Connects the controls' signals to the handlers (frmMain.cpp).
    void connectControls();

    // The program's command line (a database path or empty); set by the start-up.
    QString CommandLine;
    // Ends the process when the window closes with no development environment attached;
    // tests replace it to watch the exit. Default: leave the event loop with the code.
    std::function<void(int)> ExitProcess;
    // True while an attached development environment still answers; closing then only
    // hides the window. Unset means none is attached.
    std::function<bool()> AnotherIdeAlive;

    // The splitter bars' events (frmMain_layout.cpp); `screen` is the pointer's screen
    // coordinate along the bar's direction of movement.
    void PosBar_MouseDown(SplitterBar* bar, int button, int shift, int screen);
    void PosBar_MouseMove(SplitterBar* bar, int button, int shift, int screen);
    void PosBar_MouseUp(SplitterBar* bar, int button, int shift, int screen);
    void PosBar_KeyDown(SplitterBar* bar, int& keyCode, int shift);
    void PosBar_DblClick(SplitterBar* bar);
    // Where the bar stands when no drag is under way.
    int BarRestingPlace(const SplitterBar* bar) const;

    int MainWidth = 300;
    int RtbHeight = 146;
    int AddHeight = 300;
    bool Dragging = false;
    bool DragCancelled = false;
    int DragStart = 0;
    bool RestoringPlacement = false;
    bool LayoutApplied = false;

    // ---- Category lists and typing selection (mainwindow/frmMain_lists.cpp) ---------
    void FillList(QListWidget* list, const QStringList& names);
    void cmbSelector_Click();
    void txtInput_Change();
    void txtInput_KeyDown(int& keyCode, int shift);
    void SelectList_Click();
    void SelectList_DblClick();
    void SelectList_KeyDown(int& keyCode, int shift);
    void SelectList_KeyPress(int& keyAscii);
    bool SelectingFromInput = false;
    // The chosen index of a category list changed: its own click handler and, for the
    // current list, SelectList_Click.
    void CategoryList_IndexChanged(QListWidget* list);
    // The text of the list's chosen entry, "" when nothing is chosen.
    static QString ListText(const QListWidget* list);
    // The names a category list was filled with (shared with the store, not copied).
    QHash<const QListWidget*, QStringList> ListNames;
    QStringList ListEntries(const QListWidget* list) const;

    // ---- Showing an item (language/frmMain_display.cpp) -----------------------------
    void lstConst_Click();
    void lstDeclare_Click();
    void lstType_Click();
    void lstConst_GotFocus();
    void lstDeclare_GotFocus();
    void lstType_GotFocus();
    // Replaces the text display's content with the coloured text.
    void PrintFormatText(const QString& text);
    // lstShare's model: what the item shown last needs.
    ItemList* SharedItems = nullptr;

    // ---- Database file and catalogue (store/frmMain_database.cpp) -------------------
    void setupDatabaseCommands(); // connects the database menu and its toolbar buttons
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
    QString SelectedDatabaseText;
    bool SuppressDatabaseClick = false;
    int LastAcceptedDatabaseIndex = 0;
    // The failure path of a load: messages, commands off, the selector's first entry.
    void showInvalidDatabase(const QString& path, bool readFailed);
    bool FallingBackToFirstDatabase = false; // guards the fallback against a bad first entry

    // ---- Import, add and export (language/frmMain_import.cpp) -----------------------
    void setupLanguageCommands(); // connects import, export and add
    void mnuImport_Click();
    void mnuExport_Click();
    void mnuAdd_Click();
    // Clears the three category lists and sets the selector to -1 and back, so that the
    // current list is filled again from the store.
    void RefreshCategoryLists();

    // ---- Quick find (search/frmMain_find.cpp) ----------------------------------------
    void setupFindCommands(); // connects txtFind, lstFind and the search dialog's button
    void txtFind_KeyDown(int& keyCode, int shift);
    void lstFind_Click();
    void lstFind_GotFocus();
    void lstFind_DblClick();
    void lstFind_KeyDown(int& keyCode, int shift);

    // ---- Colour options (settings/frmMain_options.cpp) ------------------------------
    void setupOptionsCommands(); // connects the toolbar's "settings" button
    // Opens the colour options dialog and returns when it has closed.
    void ShowOptionsDialog();

    // ---- Shared items, selection and output (selection/frmMain_selection.cpp,
    //      frmMain_output.cpp) ----------------------------------------------------------
    // Connects lstShare, lstAdd, the popup menu and the output buttons.
    void setupSelectionCommands();
    void setupOutputCommands(); // the output buttons of Toolbar1 and the active module's listener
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
    // Runs the action of the toolbar button with this key (compared exactly). Only
    // "delete", "copy", "export" and "insert" are wired here; the other buttons are
    // wired by their own sections.
    void Toolbar1_ButtonClick(const QString& key);
    // Enables "delete", "copy", "export" and "insert" by the selection and the active module.
    void SetCEI();
    // The selection's source text with the scope word of cmbRange.
    QString CreateSelect() const;
    QMenu* mnuPopupAddList = nullptr;
    QAction* mnuDelOnce = nullptr;
    QAction* mnuDelGroup = nullptr;
    QAction* mnuDelAll = nullptr;
    QPersistentModelIndex PopupItem;       // the entry under the mouse at the last right release
    QString SharedRecord;                  // the record of the shared item shown last
    bool SharedItemHit = false;            // the last press in lstShare was on an entry
    QPersistentModelIndex SavedSharedItem; // lstShare's entry when it last lost the focus
    // What Toolbar1_ButtonClick("find") and ("settings") run; set by the search dialog's
    // and the options dialog's setup. Empty: "find" does nothing, "settings" opens
    // ShowOptionsDialog.
    std::function<void()> OnFindClicked;
    std::function<void()> OnSettingsClicked;

    // Event filters that hand the controls' events to the handlers. They are members, not
    // children, so that they go with the window's own fields, before the controls: a
    // control's last events (focus out, hide) never reach a half-destroyed window.
    std::vector<std::unique_ptr<QObject>> ControlEventFilters;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The main window of the process: the most recently constructed one that still lives,
// created on first use.
frmMain& MainWindow();
bool MainWindowExists();
extern bool MainWindowLoaded;
