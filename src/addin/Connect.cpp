/*
 * Puts two toolbar buttons and a menu item into the development environment when it connects, and
 * takes them out when it disconnects. Both entry points walk a table of numbered steps in order
 * through runStep, which turns a failed step into a question to the user, so a later step must
 * cope with an earlier one that was ignored. Clicks reach the handlers through one subscription
 * per control, made by clickSource and kept alive by the event source stored in the matching
 * handler member. Disconnection decides about ending the process before it lets go of VBInstance.
 */
#include "addin/Connect.h"

#include "addin/AddInBitmap.h"
#include "addin/IdeInstances.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/frmMain.h"
#include "platform/Dialogs.h"

#include <QBuffer>
#include <QPointer>

namespace {

const QString OnConnectionName = QStringLiteral("IDTExtensibility_OnConnection");
const QString OnDisconnectionName = QStringLiteral("IDTExtensibility_OnDisconnection");

// Drops the value and keeps success or the error, the form a step must return. A successful result
// holding a null pointer still counts as success.
template <typename T> IdeStatus statusOf(const IdeResult<T>& result)
{
    return result ? IdeOk() : IdeStatus(result.error());
}

// The picture on the clipboard as the face a control takes; empty when there is none,
// which the environment refuses.
// The button's face as the protocol carries it. It goes straight to the environment, so
// the user's clipboard stays as it was.
QByteArray facePicture(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

} // namespace

QString RuntimeErrorMessage(const IdeError& error)
{
    return QStringLiteral("Run-time error '") + QString::number(error.number) + QStringLiteral("'.\r\n\r\n") +
           error.description;
}

QString StepFailureMessage(const QString& procedure, int step)
{
    return QStringLiteral("Vyskytla sa chyba vo funkcii '") + procedure + QStringLiteral("' na riadku '") +
           QString::number(step) + QStringLiteral("'.");
}

void ShowMainWindowFromIde()
{
    frmMain& window = MainWindow();
    // The first call only runs Form_Load; bringing the window forward below is for one that is
    // loaded already.
    if (!MainWindowLoaded) {
        window.Form_Load();
        return;
    }
    // In Qt show() leaves a minimized window minimized, so that case needs showNormal; using
    // showNormal throughout would shrink a maximized window.
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
}

Connect::Connect(QObject* parent) : QObject(parent) {}

Connect::~Connect()
{
    // An event source may be held elsewhere and outlive this object, so its subscriptions are
    // taken back here. After a disconnection this repeats the work without effect, since erasing
    // an absent token does nothing.
    dropClickSource(Control::Button);
    dropClickSource(Control::Menu);
    dropClickSource(Control::Check);
}

bool Connect::runStep(const QString& procedure, int step, const std::function<IdeStatus()>& action)
{
    for (;;) {
        const IdeStatus status = action();
        if (status)
            return true;
        dialogs().messageBox(RuntimeErrorMessage(status.error()), Msg::OKOnly | Msg::Exclamation);
        const int answer =
            dialogs().messageBox(StepFailureMessage(procedure, step), Msg::AbortRetryIgnore | Msg::Critical);
        // Should EndProgram come back, false is what stops the caller's remaining steps.
        if (answer == Msg::AnswerAbort) {
            EndProgram(0);
            return false;
        }
        // Any other answer, Ignore among them, reports the step as done although it failed. That
        // is why the steps test their control for null themselves and fail with objectNotSet.
        if (answer != Msg::AnswerRetry)
            return true;
    }
}

IdeResult<std::shared_ptr<CommandBarControl>> Connect::addControl(const QString& bar, int type, int position)
{
    if (!VBInstance)
        return IdeErrors::objectNotSet();
    // The lookup can fail in two ways: an error from the environment, passed on unchanged, or a
    // success with a null bar, which becomes objectNotSet so that the step fails visibly.
    const IdeResult<std::shared_ptr<CommandBar>> commandBar = VBInstance->CommandBarsItem(bar);
    if (!commandBar)
        return commandBar.error();
    if (!*commandBar)
        return IdeErrors::objectNotSet();
    return commandBar.value()->ControlsAdd(type, position);
}

std::shared_ptr<CommandBarEvents>& Connect::handlerOf(Control which)
{
    switch (which) {
    case Control::Menu:
        return QuilloryMenuHandler;
    case Control::Check:
        return CheckButtonHandler;
    case Control::Button:
        break;
    }
    return QuilloryButtonHandler;
}

int& Connect::tokenOf(Control which)
{
    switch (which) {
    case Control::Menu:
        return menuClickToken_;
    case Control::Check:
        return checkClickToken_;
    case Control::Button:
        break;
    }
    return buttonClickToken_;
}

IdeResult<std::shared_ptr<CommandBarEvents>>
Connect::clickSource(const std::shared_ptr<CommandBarControl>& control, Control which)
{
    if (!VBInstance)
        return IdeErrors::objectNotSet();
    IdeResult<std::shared_ptr<CommandBarEvents>> source = VBInstance->CommandBarEvents(control);
    if (!source || !*source)
        return source;
    // The old subscription goes first: handlerOf still gives the previous source here, because the
    // caller stores the new one only after this returns, and the subscription below overwrites the
    // old token. In the other order the new token would be used on the old source.
    dropClickSource(which);
    QPointer<Connect> self(this);
    // The handler holds a QPointer and not a bare this, as a click can arrive after the connection
    // object is deleted; it then does nothing. The two flags are locals, so what a handler sets in
    // them goes no further.
    tokenOf(which) =
        source.value()->Click.subscribe([self, which](std::shared_ptr<CommandBarControl> clicked) {
            if (!self)
                return;
            bool handled = false;
            bool cancelDefault = false;
            switch (which) {
            case Control::Button:
                self->QuilloryButtonHandler_Click(clicked, handled, cancelDefault);
                break;
            case Control::Menu:
                self->QuilloryMenuHandler_Click(clicked, handled, cancelDefault);
                break;
            case Control::Check:
                self->CheckButtonHandler_Click(clicked, handled, cancelDefault);
                break;
            }
        });
    return source;
}

void Connect::dropClickSource(Control which)
{
    // Without a source there is nothing to undo. Tokens from subscribe start at 1, so the initial
    // 0 matches no handler. The token is not cleared; a second call finds its handler gone
    // already.
    if (const std::shared_ptr<CommandBarEvents>& source = handlerOf(which))
        source->Click.unsubscribe(tokenOf(which));
}

void Connect::IDTExtensibility_OnConnection(std::shared_ptr<VBE> application, int, QObject*,
                                            const QVariantList&)
{
    QByteArray face;
    QByteArray checkFace;
    const auto need = [](const std::shared_ptr<CommandBarControl>& control) {
        return control ? IdeOk() : IdeStatus(IdeErrors::objectNotSet());
    };
    // The numbers are labels for the failure message, not positions, so gaps are harmless; the
    // order of the entries is what counts. VBInstance comes first because addControl and
    // clickSource refuse to work without it, and each control is created before its face, texts
    // and clicks.
    const std::pair<int, std::function<IdeStatus()>> steps[] = {
        {5,
         [&] {
             VBInstance = application;
             return IdeOk();
         }},
        {7,
         [&] {
             AttachIde(VBInstance, this);
             return IdeOk();
         }},
        {11,
         [&] {
             face = facePicture(AddInBitmap101());
             checkFace = facePicture(CheckBitmap());
             return IdeOk();
         }},
        {13,
         [&] {
             const IdeResult<std::shared_ptr<CommandBarControl>> control =
                 addControl(QStringLiteral("Standard"), 1, 20);
             if (control)
                 ToolbarButton = *control;
             return statusOf(control);
         }},
        {15, [&] { return ToolbarButton ? ToolbarButton->PasteFace(face) : need(ToolbarButton); }},
        {17,
         [&] { return ToolbarButton ? ToolbarButton->setTooltipText(Description) : need(ToolbarButton); }},
        {19, [&] { return ToolbarButton ? ToolbarButton->setCaption(Description) : need(ToolbarButton); }},
        {21,
         [&] {
             // The member must hold the source: a remote session keeps its objects by weak
             // reference and drops a click whose event source nobody holds.
             const IdeResult<std::shared_ptr<CommandBarEvents>> source =
                 clickSource(ToolbarButton, Control::Button);
             if (source)
                 QuilloryButtonHandler = *source;
             return statusOf(source);
         }},
        {23,
         [&] {
             const IdeResult<std::shared_ptr<CommandBarControl>> control =
                 addControl(QStringLiteral("Add-Ins"), 0, 0);
             if (control)
                 MenuItem = *control;
             return statusOf(control);
         }},
        {25, [&] { return MenuItem ? MenuItem->PasteFace(face) : need(MenuItem); }},
        {27, [&] { return MenuItem ? MenuItem->setCaption(QStringLiteral("Quill&ory")) : need(MenuItem); }},
        {29,
         [&] {
             const IdeResult<std::shared_ptr<CommandBarEvents>> source = clickSource(MenuItem, Control::Menu);
             if (source)
                 QuilloryMenuHandler = *source;
             return statusOf(source);
         }},
        // The declarations check beside our button: the main window's own toolbar has no
        // room for it at its narrowest width.
        {33,
         [&] {
             const IdeResult<std::shared_ptr<CommandBarControl>> control =
                 addControl(QStringLiteral("Standard"), 1, 21);
             if (control)
                 CheckButton = *control;
             return statusOf(control);
         }},
        {35, [&] { return CheckButton ? CheckButton->PasteFace(checkFace) : need(CheckButton); }},
        {37, [&] { return CheckButton ? CheckButton->setTooltipText(CheckCaption) : need(CheckButton); }},
        {39, [&] { return CheckButton ? CheckButton->setCaption(CheckCaption) : need(CheckButton); }},
        {41,
         [&] {
             const IdeResult<std::shared_ptr<CommandBarEvents>> source =
                 clickSource(CheckButton, Control::Check);
             if (source)
                 CheckButtonHandler = *source;
             return statusOf(source);
         }},
    };
    // A step can wait for the environment or for a message box, and this object may be deleted
    // meanwhile. The actions use its members, so the pointer is tested before each. Abort ends the
    // walk and leaves what earlier steps made.
    QPointer<Connect> self(this);
    for (const auto& [step, action] : steps)
        if (!self || !runStep(OnConnectionName, step, action))
            return;
}

void Connect::IDTExtensibility_OnDisconnection(int, const QVariantList&)
{
    const auto deleteControl = [](const std::shared_ptr<CommandBarControl>& control) {
        return control ? control->Delete() : IdeStatus(IdeErrors::objectNotSet());
    };
    bool stays = false;
    const std::pair<int, std::function<IdeStatus()>> steps[] = {
        {5, [&] { return deleteControl(ToolbarButton); }},
        {7, [&] { return deleteControl(MenuItem); }},
        {8, [&] { return deleteControl(CheckButton); }},
        {9,
         [&] {
             dropClickSource(Control::Button);
             ToolbarButton.reset();
             return IdeOk();
         }},
        {11,
         [&] {
             dropClickSource(Control::Menu);
             MenuItem.reset();
             return IdeOk();
         }},
        {12,
         [&] {
             dropClickSource(Control::Check);
             CheckButton.reset();
             return IdeOk();
         }},
        {13,
         [&] {
             stays = MainWindowLoaded && MainWindowExists() && MainWindow().isVisible();
             return IdeOk();
         }},
        {19,
         [&] {
             // Runs while VBInstance is still set, since AnotherIdeAlive leaves out the
             // environment passed to it. Passing null would count every bound environment, this
             // one too, and its answer could keep the process alive. With a visible main window no
             // environment is asked.
             if (!stays && !AnotherIdeAlive(VBInstance))
                 EndProgram(0);
             return IdeOk();
         }},
        {26,
         [&] {
             VBInstance.reset();
             return IdeOk();
         }},
    };
    QPointer<Connect> self(this);
    for (const auto& [step, action] : steps)
        if (!self || !runStep(OnDisconnectionName, step, action))
            return;
}

void Connect::IDTExtensibility_OnStartupComplete(const QVariantList&) {}

void Connect::IDTExtensibility_OnAddInsUpdate(const QVariantList&) {}

void Connect::QuilloryButtonHandler_Click(const std::shared_ptr<CommandBarControl>&, bool&, bool&)
{
    ShowMainWindowFromIde();
}

void Connect::QuilloryMenuHandler_Click(const std::shared_ptr<CommandBarControl>& control, bool& handled,
                                        bool& cancelDefault)
{
    QuilloryButtonHandler_Click(control, handled, cancelDefault);
}

void Connect::CheckButtonHandler_Click(const std::shared_ptr<CommandBarControl>&, bool&, bool&)
{
    ShowMainWindowFromIde();
    if (!VBInstance)
        return;
    // The module of the component selected in this environment; without one (nothing
    // selected, or a component without code) the window alone is shown.
    const IdeResult<std::shared_ptr<VBComponent>> selected = VBInstance->SelectedVBComponent();
    if (!selected || !*selected)
        return;
    const IdeResult<std::shared_ptr<CodeModule>> module = selected.value()->CodeModule();
    // The two calls above may wait for the environment, and the window can go meanwhile, so its
    // existence is tested only now, just before use.
    if (module && *module && MainWindowExists())
        MainWindow().CheckDeclarationsIn(*module);
}
