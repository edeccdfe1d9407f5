// The main window's database menu: the catalogue in the selector, loading and saving,
// and the commands that create, open, rename and edit databases.
#include "mainwindow/frmMain.h"

#include "mainwindow/ItemListView.h"
#include "mainwindow/NameListBox.h"
#include "mainwindow/frmSplash.h"
#include "platform/Dialogs.h"
#include "platform/ProgramDirectory.h"
#include "platform/Screen.h"
#include "selection/ItemList.h"
#include "store/DatabaseCatalog.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseName.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <optional>

namespace {

const QString ApiFilter = QStringLiteral("Api Database|*.api");
const QString ApiSuffix = QStringLiteral("api");

// Takes either kind of model: an ItemList empties itself through its own clear(), while another
// model loses its rows through the generic removeRows. A missing view or a view without a model is
// passed over.
void emptyItemView(QAbstractItemView* view)
{
    if (!view || !view->model())
        return;
    if (auto* list = qobject_cast<ItemList*>(view->model()))
        list->clear();
    else
        view->model()->removeRows(0, view->model()->rowCount());
}

} // namespace

// LoadDatabase switches these on after a good load, showInvalidDatabase off after a bad one. New
// and Open are not among them, so a user left without a database can still reach another.
void frmMain::setDatabaseCommandsEnabled(bool enabled)
{
    for (QAction* action : {mnuSave, mnuSaveAs, mnuImport, mnuExport, mnuAdd, mnuRename}) {
        if (action)
            action->setEnabled(enabled);
    }
    if (QAction* button = toolbarButton(QStringLiteral("save")))
        button->setEnabled(enabled);
}

// Blocking saves each command's enabled state before switching it off, and unblocking puts exactly
// those states back, so a command that was disabled before does not come back enabled. States set
// between the two calls are overwritten by the saved ones.
void frmMain::SetDatabaseCommandsBlocked(bool blocked)
{
    // The saved states double as the flag: a filled map means blocked. Without this return a
    // second blocking call would save the disabled states over the real ones, and unblocking would
    // then leave everything disabled.
    if (blocked == !blockedCommandStates_.isEmpty())
        return;
    const QList<QAction*> commands{mnuNew,    mnuOpen, mnuSave,         mnuSaveAs,
                                   mnuImport, mnuAdd,  mnuDeleteDbItem, mnuRename};
    if (blocked) {
        for (QAction* action : commands) {
            if (!action)
                continue;
            blockedCommandStates_.insert(action, action->isEnabled());
            action->setEnabled(false);
        }
        databaseSelectorWasEnabled_ = cmbDatabase && cmbDatabase->isEnabled();
        if (cmbDatabase)
            cmbDatabase->setEnabled(false);
        return;
    }
    for (auto it = blockedCommandStates_.constBegin(); it != blockedCommandStates_.constEnd(); ++it)
        it.key()->setEnabled(it.value());
    blockedCommandStates_.clear();
    if (cmbDatabase)
        cmbDatabase->setEnabled(databaseSelectorWasEnabled_);
}

void frmMain::LoadDatabase(const QString& path)
{
    // The whole file is parsed before anything changes, so that a bad file leaves the
    // open database as it was.
    std::optional<HourglassScope> hourglass(std::in_place);
    LoadResult result = ReadDatabaseFile(path);
    if (!isVisible()) {
        show();
        Screen::DoEvents();
    }
    if (!result.database) {
        // The hourglass ends here, before the modal message, instead of lasting until the function
        // returns.
        hourglass.reset();
        showInvalidDatabase(path, result.readFailed);
        return;
    }

    // Copied out first, because the parsed database is moved from two lines below.
    const QString name = result.database->Name;
    ItemStore& store = Store();
    ApplyParsedDatabase(store, std::move(*result.database), path);
    RefreshCategoryLists();
    SetCurrentDatabaseName(store, name);
    store.CurrentDatabaseFile = path;
    SelectedDatabaseText.clear();

    if (cmbDatabase->count() > 0) {
        // Moving the selection from code must not count as a choice by the user, or
        // cmbDatabase_Click would start another load from within this one. A file outside the
        // catalogue gets index -1, so the selector shows no entry.
        SuppressDatabaseClick = true;
        if (FindDatabaseByFile(DatabaseCatalog(), path) >= 0)
            cmbDatabase->setCurrentIndex(
                cmbDatabase->findText(store.CurrentDatabaseName, Qt::MatchExactly | Qt::MatchCaseSensitive));
        else
            cmbDatabase->setCurrentIndex(-1);
        SuppressDatabaseClick = false;
        // Cancelling a later change goes back to the entry of the database now open.
        LastAcceptedDatabaseIndex = cmbDatabase->currentIndex();
    }

    setDatabaseCommandsEnabled(true);
    if (lstFind)
        lstFind->clear();
    emptyItemView(lstShare);
}

void frmMain::showInvalidDatabase(const QString& path, bool readFailed)
{
    // The splash stays on top of everything and would hide the message.
    if (SplashShown)
        UnloadSplash();
    if (readFailed)
        dialogs().messageBox(ReadErrorMessage, Msg::OKOnly | Msg::Critical);
    dialogs().messageBox(InvalidFormatMessage, Msg::OKOnly | Msg::Critical);
    // Forgetting the last accepted text lets the fallback below through: cmbDatabase_Click returns
    // at once when the current text equals it.
    SelectedDatabaseText.clear();
    setDatabaseCommandsEnabled(false);
    // The fallback click can lead back here through LoadDatabaseByName and LoadDatabase if the
    // first entry is bad as well. The flag stops that second round, so at most one fallback is
    // tried for a bad file.
    if (cmbDatabase->count() == 0 || FallingBackToFirstDatabase)
        return;
    // The first entry may be the bad file itself; choosing it again would never end.
    const int first = FindDatabaseByName(DatabaseCatalog(), cmbDatabase->itemText(0));
    if (first < 0 || FindDatabaseByFile(DatabaseCatalog(), path) == first)
        return;
    FallingBackToFirstDatabase = true;
    cmbDatabase->setCurrentIndex(0);
    // Called directly because setCurrentIndex signals no change when entry 0 is already the
    // current one. It takes the usual path, so a store still marked as changed is asked about
    // before it is replaced.
    cmbDatabase_Click();
    FallingBackToFirstDatabase = false;
}

void frmMain::mnuSave_Click()
{
    ItemStore& store = Store();
    if (store.CurrentDatabaseFile.isEmpty())
        return;
    bool written = false;
    {
        HourglassScope hourglass;
        written = WriteDatabaseFile(store.CurrentDatabaseFile, store);
        if (written) {
            store.DatabaseChanged = false;
            // The saved name may differ from the one in the catalogue, so the files are scanned
            // again and the selector rebuilt.
            EnumDatabases();
        }
    }
    // A failed write keeps the flag, so that the changes are asked for again.
    if (!written)
        dialogs().messageBox(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
}

// Rebuilds the catalogue and the selector from the program directory, then selects the open
// database again without loading it. The catalogue stays in scan order while the selector is
// sorted, so an index into one is not valid in the other; the code crosses between them by name.
void frmMain::EnumDatabases()
{
    SuppressDatabaseClick = true;
    cmbDatabase->clear();
    DatabaseCatalog() = ScanDatabaseFiles(ProgramDirectory());
    QStringList shown;
    for (const DatabaseEntry& entry : std::as_const(DatabaseCatalog())) {
        // The selector keeps its names sorted, equal names in the order found.
        qsizetype at = shown.size();
        // Only a strictly greater name is stepped over, which keeps equal names in scan order.
        // With Alpha and Beta shown, "alpha" passes Beta, stops at Alpha and goes in at index 1.
        while (at > 0 && QString::compare(shown[at - 1], entry.Name, Qt::CaseInsensitive) > 0)
            --at;
        shown.insert(at, entry.Name);
        cmbDatabase->insertItem(int(at), entry.Name);
    }

    // Show the open database's entry again. The catalogue's names may have moved (a
    // renamed database was saved), so going back by position could show another one.
    int position = -1;
    const int entry = FindDatabaseByFile(DatabaseCatalog(), Store().CurrentDatabaseFile);
    if (entry >= 0 && !Store().CurrentDatabaseFile.isEmpty())
        position =
            cmbDatabase->findText(DatabaseCatalog()[entry].Name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    cmbDatabase->setCurrentIndex(position);
    // An empty text means no choice from the selector has been accepted since the last load, and
    // that stays so; otherwise it follows a name that changed on disk.
    if (position >= 0 && !SelectedDatabaseText.isEmpty())
        SelectedDatabaseText = cmbDatabase->currentText();
    LastAcceptedDatabaseIndex = position;
    SuppressDatabaseClick = false;
}

void frmMain::LoadDatabaseByName(const QString& name)
{
    const int entry = FindDatabaseByName(DatabaseCatalog(), name);
    if (entry >= 0) {
        // A copy, not a reference into the catalogue: a failed load can fall back to the first
        // entry, and saving on that path replaces the whole catalogue while the path is still in
        // use.
        const QString fileName = DatabaseCatalog()[entry].FileName;
        LoadDatabase(fileName);
    }
}

void frmMain::cmbDatabase_Click()
{
    if (SuppressDatabaseClick)
        return;
    if (cmbDatabase->currentText() == SelectedDatabaseText)
        return;
    // Saving in the question enumerates the catalogue again, which may move the entries.
    const QString chosen = cmbDatabase->currentText();
    if (AskToSaveChanges()) {
        LoadDatabaseByName(chosen);
        // Read back from the selector, not taken from the chosen name, because a failed load may
        // have moved the selection to the first entry.
        SelectedDatabaseText = cmbDatabase->currentText();
        LastAcceptedDatabaseIndex = cmbDatabase->currentIndex();
    } else {
        SuppressDatabaseClick = true;
        cmbDatabase->setCurrentIndex(LastAcceptedDatabaseIndex);
        SuppressDatabaseClick = false;
    }
}

// True means the caller may replace the open database: nothing was changed, the save succeeded, or
// the user answered No. Cancel gives false, and callers must then stop before touching the store.
bool frmMain::AskToSaveChanges()
{
    ItemStore& store = Store();
    if (!store.DatabaseChanged)
        return true;
    const int answer = dialogs().messageBox(QStringLiteral("Uložiť zmeny prevedené v databáze '") +
                                                store.CurrentDatabaseName + QStringLiteral("' ?"),
                                            Msg::YesNoCancel | Msg::Exclamation);
    if (answer == Msg::AnswerYes) {
        mnuSave_Click();
        // A failed save keeps the changes open rather than losing them.
        return !store.DatabaseChanged;
    }
    return answer == Msg::AnswerNo;
}

void frmMain::mnuNew_Click()
{
    if (!AskToSaveChanges())
        return;
    const std::optional<QString> answer = dialogs().inputBox(QStringLiteral("Zadajte názov databázy"));
    if (!answer || answer->isEmpty())
        return;
    const std::optional<QString> file =
        dialogs().saveFile(FileDialogRequest{ApiFilter, ProgramDirectory(), {}, {}, ApiSuffix});
    if (!file || file->isEmpty())
        return;
    // A new database is the cleaned name followed by two units of code 2, with no items. It is
    // then opened through LoadDatabase like any other file.
    if (!WriteFileText(*file, DatabaseNameFromInput(*answer) + QStringLiteral("\x02\x02"))) {
        dialogs().messageBox(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
        return;
    }
    // Must come before the load, which looks the path up in the catalogue to select its entry; a
    // file not yet scanned would leave the selector blank.
    EnumDatabases();
    LoadDatabase(*file);
}

void frmMain::mnuOpen_Click()
{
    if (!AskToSaveChanges())
        return;
    const std::optional<QString> file =
        dialogs().openFile(FileDialogRequest{ApiFilter, ProgramDirectory(), {}, {}});
    if (!file || file->isEmpty())
        return;
    LoadDatabase(*file);
}

void frmMain::mnuSaveAs_Click()
{
    ItemStore& store = Store();
    const std::optional<QString> file =
        dialogs().saveFile(FileDialogRequest{ApiFilter, {}, store.CurrentDatabaseFile, {}, ApiSuffix});
    if (!file || file->isEmpty())
        return;
    bool written = false;
    {
        HourglassScope hourglass;
        written = WriteDatabaseFile(*file, store);
        if (written) {
            store.DatabaseChanged = false;
            // Set before EnumDatabases, which finds the entry to select by this path. After a
            // failed write the store keeps its former file and its changed flag.
            store.CurrentDatabaseFile = *file;
            EnumDatabases();
        }
    }
    if (!written)
        dialogs().messageBox(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
}

void frmMain::mnuRename_Click()
{
    ItemStore& store = Store();
    const std::optional<QString> answer =
        dialogs().inputBox(QStringLiteral("Zadajte nový názov databázy."), {}, store.CurrentDatabaseName);
    // Renames only the store in memory; the name reaches the file with the next save.
    if (answer && !answer->isEmpty())
        SetCurrentDatabaseName(store, DatabaseNameFromInput(*answer));
    store.DatabaseChanged = true;
}

void frmMain::mnuDeleteDbItem_Click()
{
    if (!SelectList || SelectList->currentRow() < 0)
        return;
    const QString text = SelectList->currentText();
    const int answer = dialogs().messageBox(QStringLiteral("Naozaj chcete natrvalo odtrániť položku '") +
                                                text + QStringLiteral("' z databázy?"),
                                            Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2);
    if (answer != Msg::AnswerYes)
        return;
    const int category = cmbSelector->currentIndex();
    if (category < 0 || category >= CategoryCount)
        return;
    ItemStore& store = Store();
    QStringList& names = store.Names[size_t(category)];
    // The list's row is the array index; the name lookup ignores case and could pick a
    // neighbour that differs only in case.
    int index = SelectList->currentRow();
    // If the row no longer matches the confirmed text, an exact, case-sensitive search finds the
    // item instead; when that fails too, nothing is deleted.
    if (index < 0 || index >= names.size() || names[index] != text)
        index = int(names.indexOf(text));
    if (index < 0)
        return;
    RemoveArrayItem(names, index);
    // Both lists lose the same index, or later names would be paired with their neighbours'
    // definitions. With 5 names and 3 definitions, removing item 4 leaves the definitions
    // untouched, as the index lies outside them.
    RemoveArrayItem(store.Definitions[size_t(category)], index);
    store.DatabaseChanged = true;
    RefreshCategoryLists();
}

void frmMain::mnuDatabase_Click()
{
    // The same condition on the row as in mnuDeleteDbItem_Click, plus a text that is not empty.
    const bool chosen = SelectList && SelectList->currentRow() >= 0 && !SelectList->currentText().isEmpty();
    mnuDeleteDbItem->setEnabled(chosen);
}
