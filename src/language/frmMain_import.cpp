// The main window's import, add and export commands.
#include "mainwindow/frmMain.h"

#include "language/ExportDatabase.h"
#include "language/ImportDeclarations.h"
#include "language/frmAdd.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace {
const QString SourceFilter = QStringLiteral("Visual Basic Code Module|*.bas|Text files|*.txt");
} // namespace

void frmMain::setupLanguageCommands()
{
    connect(mnuImport, &QAction::triggered, this, [this] { mnuImport_Click(); });
    connect(mnuExport, &QAction::triggered, this, [this] { mnuExport_Click(); });
    connect(mnuAdd, &QAction::triggered, this, [this] { mnuAdd_Click(); });
}

void frmMain::RefreshCategoryLists()
{
    for (QListWidget* list : {lstConst, lstDeclare, lstType}) {
        if (list)
            list->clear();
    }
    // The selector's click handler runs for each change, as the refill relies on, but
    // only once per change whichever signal the window listens to.
    const int index = cmbSelector->currentIndex();
    {
        const QSignalBlocker blocker(cmbSelector);
        cmbSelector->setCurrentIndex(-1);
    }
    cmbSelector_Click();
    {
        const QSignalBlocker blocker(cmbSelector);
        cmbSelector->setCurrentIndex(index);
    }
    cmbSelector_Click();
}

void frmMain::mnuImport_Click()
{
    const std::optional<QString> file = dialogs().openFile(FileDialogRequest{SourceFilter, {}, {}, {}});
    if (!file || file->isEmpty())
        return;
    // An unreadable file ends the import: going on with no text would empty the store.
    const SourceFileText source = ReadSourceFile(*file);
    if (!source.text) {
        dialogs().messageBox(source.errorMessage, Msg::OKOnly | Msg::Critical);
        return;
    }
    ItemStore& store = Store();
    bool keepOld = false;
    if (store.totalCount() > 0)
        keepOld = dialogs().messageBox(QStringLiteral("Ponechať pôvodné položky?"),
                                       Msg::YesNo | Msg::Exclamation) == Msg::AnswerYes;
    HourglassScope hourglass;
    // The merge sets the changed flag.
    if (ImportSourceText(store, *source.text, keepOld).merged)
        RefreshCategoryLists();
}

void frmMain::mnuExport_Click()
{
    const std::optional<QString> file = dialogs().saveFile(FileDialogRequest{SourceFilter, {}, {}, {}});
    if (!file || file->isEmpty())
        return;
    bool written = false;
    {
        HourglassScope hourglass;
        written = ExportDatabase(Store(), *file);
    }
    if (!written)
        dialogs().messageBox(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
}

void frmMain::mnuAdd_Click()
{
    frmAdd dialog;
    dialog.exec();
}
