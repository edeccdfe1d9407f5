// The output commands of the toolbar: the selection's source text onto the clipboard,
// into a file, or into the active code module.
#include "mainwindow/frmMain.h"

#include "addin/ActiveCodeModule.h"
#include "addin/InsertionTarget.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "protocol/Fiber.h"
#include "selection/CodeGeneration.h"
#include "selection/Selection.h"
#include "store/FileText.h"

#include <QAction>
#include <QComboBox>
#include <QPointer>

namespace {

// Captions and pattern lists alternate between the bars; semicolons separate the patterns within
// one list.
const QString ExportFilter = QStringLiteral(
    "Zdrojové súbory pre Visual Basic|*.frm;*.ctl;*.dob;*.pag;*.bas;*.cls|Textové súbory|*.txt");

} // namespace

void frmMain::CopySelection()
{
    // The text is generated with the scope exactly as chosen in the box, since there is no target
    // module to adapt it to.
    Clipboard::Clear();
    Clipboard::SetText(CreateSelect());
}

void frmMain::ExportSelection()
{
    const std::optional<QString> file = dialogs().saveFile(FileDialogRequest{
        ExportFilter, {}, {}, QStringLiteral("Exportovať do súboru"), {}, ModuleFileExtensions()});
    // A cancelled dialog and an empty name both end the export before any file is touched.
    if (!file || file->isEmpty())
        return;
    const ExportOutcome outcome =
        ExportSelectionText(*file, [this](const DeclaredNames& declared, bool objectModule) {
            return ::CreateSelect(CurrentSelection(), ScopeForModule(cmbRange->currentText(), objectModule),
                                  PtrSafe, declared);
        });
    if (outcome.readFailed)
        dialogs().messageBox(ReadErrorMessage, Msg::OKOnly | Msg::Critical);
    if (outcome.writeFailed)
        dialogs().messageBox(WriteErrorMessage, Msg::OKOnly | Msg::Critical);
    // Tested separately from the two failures, so skipped names are reported in their own message.
    if (!outcome.skipped.isEmpty())
        dialogs().messageBox(SkippedNamesText(outcome.skipped), Msg::OKOnly | Msg::Exclamation);
}

void frmMain::InsertSelection()
{
    // The calls wait for the environment on a fiber, while the others are served.
    QPointer<frmMain> self(this);
    // The fiber holds a guarded pointer instead of the window itself; if the window is destroyed
    // before the fiber runs, the pointer is null and nothing happens.
    Fiber::start([self] {
        if (self)
            self->InsertIntoActiveModule();
    });
}

void frmMain::InsertIntoActiveModule()
{
    // The shared pointer keeps the module object alive through the waits below, even if another
    // module becomes active meanwhile.
    const std::shared_ptr<CodeModule> module = GetActiveCodeModule();
    if (!module)
        return;
    // Any call on the module that fails means it is gone: it stops being the active one,
    // unless another became active while the call waited.
    const auto gone = [&module] {
        if (GetActiveCodeModule() == module)
            SetActiveCodeModule(nullptr);
    };
    // Read before generating, because the scope and the names to leave out both come from the
    // target.
    const std::optional<InsertionTarget> target = ReadInsertionTarget(*module);
    if (!target) {
        gone();
        return;
    }
    const SelectText generated =
        ::CreateSelect(CurrentSelection(), ScopeForModule(cmbRange->currentText(), target->objectModule),
                       PtrSafe, target->declared);
    // With no text left there is nothing to confirm, so the user only learns which names were
    // skipped.
    if (generated.text.isEmpty()) {
        dialogs().messageBox(SkippedNamesText(generated.skipped), Msg::OKOnly | Msg::Exclamation);
        return;
    }
    QString question = InsertQuestion(target->componentName);
    if (!generated.skipped.isEmpty())
        question += QStringLiteral("\r\n") + SkippedNamesText(generated.skipped);
    if (dialogs().messageBox(question, Msg::YesNo | Msg::Question) != Msg::AnswerYes)
        return;
    // Asked for after the user's answer, so the insertion line fits the module as it is then. If
    // this call fails, the insert is not attempted; a failure of either one drops the module.
    const IdeResult<int> declarationLines = module->CountOfDeclarationLines();
    if (!declarationLines || !module->InsertLines(InsertLine(*declarationLines), generated.text))
        gone();
}

QString frmMain::CreateSelect() const
{
    // The leading :: is needed, as the member of the same name would otherwise hide the free
    // function.
    return ::CreateSelect(CurrentSelection(), cmbRange->currentText(), PtrSafe);
}

void frmMain::SetCEI()
{
    const CommandStates states = ::SetCEI(CurrentSelection().list(), GetActiveCodeModule() != nullptr);
    const std::pair<const char16_t*, bool> buttons[] = {{u"delete", states.deleteEnabled},
                                                        {u"copy", states.copyEnabled},
                                                        {u"export", states.exportEnabled},
                                                        {u"insert", states.insertEnabled}};
    // A key without a toolbar button is passed over.
    for (const auto& [key, enabled] : buttons)
        if (QAction* button = toolbarButton(QString::fromUtf16(key)))
            button->setEnabled(enabled);
    // This command depends on the active module alone, so it stays enabled with an empty
    // selection.
    if (mnuCheck)
        mnuCheck->setEnabled(GetActiveCodeModule() != nullptr);
}
