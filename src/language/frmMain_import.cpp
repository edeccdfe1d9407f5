// The main window's import, add and export commands.
#include "mainwindow/frmMain.h"

#include "language/ExportDatabase.h"
#include "language/ImportDeclarations.h"
#include "language/frmAdd.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QComboBox>

namespace {
const QString SourceFilter = QStringLiteral("Visual Basic Code Module|*.bas|Text files|*.txt");
} // namespace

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
        written = ExportDatabase(Store(), *file, PtrSafeDeclares()); // as the toolbar's toggle says
    }
    if (!written)
        dialogs().messageBox(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
}

void frmMain::mnuAdd_Click()
{
    frmAdd dialog(*this);
    dialog.exec();
}
