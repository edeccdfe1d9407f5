/*
 * Shows message, input, file and colour dialogs with Qt and turns their outcomes into the answers
 * the callers expect. Callers reach them through one accessor, which gives the installed
 * replacement or else a single Qt implementation made on first use. Each dialog is built for one
 * call, run modally and read after it closes, so nothing carries over to the next call. The save
 * dialog uses the message box for its overwrite question and opens again when the answer is not
 * yes.
 */
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/InterfaceLanguage.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace {

// A dialog stands centred on the window it belongs to: the dialog or window the user is
// in, or, while none of ours is active (a load right after start, a click from another
// program), the main window; never the splash window, which is about to go.
QWidget* dialogParent()
{
    // A modal dialog comes first: it blocks the windows under it, so a new dialog has to belong to
    // it to be usable.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && !active->windowFlags().testFlag(Qt::SplashScreen))
        return active;
    // Reached when no window is active or the splash window is. Without a visible main window the
    // dialog gets no parent.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qobject_cast<QMainWindow*>(window))
            return window;
    }
    return nullptr;
}

QString titleOrApplication(const QString& title)
{
    return title.isEmpty() ? ApplicationTitle : title;
}

// One button and the Basic number it answers with. The place in the list is what the
// default-button index counts.
struct Choice {
    QMessageBox::StandardButton button;
    int answer;
};

// The list has at least one entry, as an unknown button number gets a lone OK; messageBox relies
// on that when it takes the front.
QList<Choice> choicesOf(int style)
{
    switch (Msg::buttonsOf(style)) {
    case Msg::OKCancel:
        return {{QMessageBox::Ok, Msg::AnswerOK}, {QMessageBox::Cancel, Msg::AnswerCancel}};
    case Msg::AbortRetryIgnore:
        return {{QMessageBox::Abort, Msg::AnswerAbort},
                {QMessageBox::Retry, Msg::AnswerRetry},
                {QMessageBox::Ignore, Msg::AnswerIgnore}};
    case Msg::YesNoCancel:
        return {{QMessageBox::Yes, Msg::AnswerYes},
                {QMessageBox::No, Msg::AnswerNo},
                {QMessageBox::Cancel, Msg::AnswerCancel}};
    case Msg::YesNo:
        return {{QMessageBox::Yes, Msg::AnswerYes}, {QMessageBox::No, Msg::AnswerNo}};
    default:
        return {{QMessageBox::Ok, Msg::AnswerOK}};
    }
}

// These texts are set on each button, so the message box does not depend on Qt's translations as
// the file dialogs do.
QString buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return QStringLiteral("Zrušiť");
    case QMessageBox::Yes:
        return QStringLiteral("Áno");
    case QMessageBox::No:
        return QStringLiteral("Nie");
    case QMessageBox::Abort:
        return QStringLiteral("Prerušiť");
    case QMessageBox::Retry:
        return QStringLiteral("Opakovať");
    case QMessageBox::Ignore:
        return QStringLiteral("Ignorovať");
    default:
        return QStringLiteral("OK");
    }
}

// The masked bits are compared as one number, since 48 is 16 + 32 and testing single bits would
// take Exclamation for Critical.
QMessageBox::Icon iconOf(int style)
{
    switch (Msg::iconOf(style)) {
    case Msg::Critical:
        return QMessageBox::Critical;
    case Msg::Question:
        return QMessageBox::Question;
    case Msg::Exclamation:
        return QMessageBox::Warning;
    case Msg::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString OverwriteQuestion(const QString& fileName)
{
    // The name is filled in once and not scanned again, so a file called "%1" is shown as it is.
    return QStringLiteral("%1 už existuje.\nChcete ho nahradiť?").arg(fileName);
}

// Places the dialog in the request's folder with its proposed name; a proposed name
// with a folder of its own wins over the initial folder, as in the Windows dialogs.
void prepare(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    const QFileInfo proposed(request.fileName);
    // "/tmp/moja.api" opens "/tmp" with "moja.api" proposed and leaves initialDir unused; a name
    // that is not absolute goes with initialDir.
    if (!request.fileName.isEmpty() && proposed.isAbsolute()) {
        dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
        return;
    }
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

class QtDialogs final : public Dialogs {
public:
    // The style is a sum: YesNo + Exclamation + DefaultButton2 is 4 + 48 + 256 = 308, where the
    // low three bits give Yes and No, the 0x70 bits the icon, and 308 >> 8 = 1 makes No the
    // default.
    int messageBox(const QString& prompt, int style, const QString& title) override
    {
        // The system's texts break lines with CR LF; the label wants line feeds alone.
        QMessageBox box(iconOf(style), titleOrApplication(title),
                        QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        QMessageBox::NoButton, dialogParent());
        box.setTextFormat(Qt::PlainText); // a name such as "a<b>" is shown as it is
        const QList<Choice> choices = choicesOf(style);
        // The answer for Escape or closing: Cancel or Ignore when offered, else No, else the first
        // button. Yes, No, Cancel moves it from 6 to 7 to 2; a Cancel already found is not
        // replaced by No.
        int escapeAnswer = choices.front().answer;
        for (const Choice& choice : choices) {
            box.addButton(choice.button)->setText(buttonText(choice.button));
            // Closing the failure question must not end the program: Ignore is the
            // answer that changes least.
            if (choice.answer == Msg::AnswerCancel || choice.answer == Msg::AnswerIgnore ||
                (choice.answer == Msg::AnswerNo && escapeAnswer != Msg::AnswerCancel))
                escapeAnswer = choice.answer;
        }
        const int defaultIndex = Msg::defaultButtonOf(style);
        // An index beyond the buttons falls back to the first: DefaultButton3 with Yes and No
        // gives 2, which is not below 2, so Yes. value() returns a copy, which the reference keeps
        // alive.
        const Choice& defaultChoice = choices.value(defaultIndex < choices.size() ? defaultIndex : 0);
        box.setDefaultButton(defaultChoice.button);
        // Set by hand because Qt, left to itself, would take Abort, the button with the reject
        // role, for Abort, Retry, Ignore.
        for (const Choice& choice : choices) {
            if (choice.answer == escapeAnswer)
                box.setEscapeButton(box.button(choice.button));
        }
        box.exec();
        // Buttons are matched by pointer against the same list that added them, so each one leads
        // back to its own Basic number.
        for (const Choice& choice : choices) {
            if (box.clickedButton() == box.button(choice.button))
                return choice.answer;
        }
        return escapeAnswer; // closed by the window manager
    }

    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override
    {
        QInputDialog dialog(dialogParent());
        dialog.setWindowTitle(titleOrApplication(title));
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(defaultText);
        // QInputDialog has no setter for the text format, so its label is reached as a child,
        // after setLabelText has made it. Otherwise a prompt with "<b>" could be read as markup.
        for (QLabel* label : dialog.findChildren<QLabel*>())
            label->setTextFormat(Qt::PlainText);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Zrušiť"));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    std::optional<QString> openFile(const FileDialogRequest& request) override
    {
        // Comes before the dialog is built, as Qt looks up its translated texts while creating the
        // buttons and labels.
        InstallInterfaceLanguage();
        QFileDialog dialog(dialogParent(),
                           request.title.isEmpty() ? QStringLiteral("Otvoriť") : request.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Accepts one existing file, so the first selected name is the answer and no existence
        // test follows.
        dialog.setFileMode(QFileDialog::ExistingFile);
        prepare(dialog, request);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    std::optional<QString> saveFile(const FileDialogRequest& request) override
    {
        InstallInterfaceLanguage();
        QFileDialog dialog(dialogParent(),
                           request.title.isEmpty() ? QStringLiteral("Uložiť ako") : request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The question below replaces Qt's own, so that it speaks the interface's language.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        prepare(dialog, request);
        // The same dialog runs again after a refused overwrite, so the user can pick another name
        // without starting over.
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return std::nullopt;
            // The suffix is added before the existence test, so that the name tested is the name
            // returned: "moja" with "api" is looked up as "moja.api".
            const QString chosen =
                WithDefaultSuffix(dialog.selectedFiles().constFirst(), request.defaultSuffix);
            // Case is ignored, so ".txt" also matches "A.TXT"; an empty list matches nothing and
            // the question is asked.
            const bool addedTo = std::any_of(
                request.addedToSuffixes.cbegin(), request.addedToSuffixes.cend(),
                [&](const QString& suffix) { return chosen.endsWith(suffix, Qt::CaseInsensitive); });
            if (!QFileInfo::exists(chosen) || addedTo)
                return chosen;
            // No is both the default button and the Escape answer, so a hasty Enter or Escape
            // leaves the existing file alone.
            if (messageBox(OverwriteQuestion(QFileInfo(chosen).fileName()),
                           Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2,
                           dialog.windowTitle()) == Msg::AnswerYes)
                return chosen;
        }
    }

    std::optional<std::uint32_t> chooseColour(std::uint32_t initial) override
    {
        InstallInterfaceLanguage();
        QColorDialog dialog(ColourToQColor(initial), dialogParent());
        // Cancelling gives nullopt, not `initial`, so a caller can tell it from choosing the same
        // colour again.
        if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
            return std::nullopt;
        return QColorToColour(dialog.selectedColor());
    }
};

QtDialogs& qtDialogs()
{
    static QtDialogs instance;
    return instance;
}

// Not owned, so whoever installs a replacement must call setDialogs(nullptr) before it is
// destroyed, or dialogs() would return a dangling reference.
Dialogs* installedDialogs = nullptr;

} // namespace

// The choice is made on each call; a reference kept from earlier does not follow a later
// setDialogs.
Dialogs& dialogs()
{
    return installedDialogs ? *installedDialogs : qtDialogs();
}

void setDialogs(Dialogs* replacement)
{
    installedDialogs = replacement;
}
