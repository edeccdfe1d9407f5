/*
 * Drives the add-in's main window from text commands and answers each with a JSON object. Every
 * line goes through run(), which handles state and answer at once and the other commands only
 * while the main window is loaded, working through the window's own boxes and buttons. While the
 * object lives it is also the program's dialog provider, so message boxes raised by a command take
 * their results from the queue that earlier answer commands filled. Answers therefore have to be
 * sent before the command that raises the box.
 */
#include "addin/AddInScript.h"

#include "addin/ActiveCodeModule.h"
#include "check/frmCheck.h"
#include "mainwindow/frmMain.h"
#include "protocol/ControlInput.h"
#include "protocol/Fiber.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QTimer>

namespace {

constexpr int CommandLimit = 10000; // milliseconds a command waits for what it started

const std::pair<const char*, int> AnswerWords[] = {
    {"ok", Msg::AnswerOK},       {"cancel", Msg::AnswerCancel}, {"abort", Msg::AnswerAbort},
    {"retry", Msg::AnswerRetry}, {"ignore", Msg::AnswerIgnore}, {"yes", Msg::AnswerYes},
    {"no", Msg::AnswerNo}};

} // namespace

// Takes over the dialogs before commands can arrive, so that the first command already finds them
// scripted.
AddInScript::AddInScript(QObject* parent) : QObject(parent)
{
    setDialogs(this);
    new ControlInput([this](const QString& line) { return run(line); }, this);
}

AddInScript::~AddInScript()
{
    setDialogs(nullptr);
}

// Records the prompt, then uses up one queued answer, returned as it is whatever buttons the style
// asks for. With an empty queue the result depends on the buttons: a Yes/No box gives No, and a
// style with no case of its own gives Cancel.
int AddInScript::messageBox(const QString& prompt, int style, const QString&)
{
    prompts_.append(prompt);
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    // Unanswered: what closing the box would give.
    switch (Msg::buttonsOf(style)) {
    case Msg::OKOnly:
        return Msg::AnswerOK;
    case Msg::YesNo:
        return Msg::AnswerNo;
    case Msg::AbortRetryIgnore:
        return Msg::AnswerIgnore;
    default:
        return Msg::AnswerCancel;
    }
}

// Gives no text, and leaves the answer queue alone: queued words are for message boxes only.
std::optional<QString> AddInScript::inputBox(const QString& prompt, const QString&, const QString&)
{
    prompts_.append(prompt);
    return std::nullopt;
}

std::optional<QString> AddInScript::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> AddInScript::saveFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<std::uint32_t> AddInScript::chooseColour(std::uint32_t)
{
    return std::nullopt;
}

// Works without a main window too: each use of MainWindow() is guarded by exists, and the window's
// entries are then false or empty. Prompts are not cleared by reading them, so each state command
// reports all since the start.
QJsonObject AddInScript::state() const
{
    const bool exists = MainWindowExists();
    QJsonObject result{{QStringLiteral("mainWindowLoaded"), MainWindowLoaded},
                       {QStringLiteral("mainWindowVisible"), exists && MainWindow().isVisible()},
                       {QStringLiteral("prompts"), QJsonArray::fromStringList(prompts_)},
                       {QStringLiteral("database"), Store().CurrentDatabaseName}};
    QStringList databases; // the database box's entries, as the user sees them
    if (exists)
        for (int i = 0; i < MainWindow().cmbDatabase->count(); ++i)
            databases.append(MainWindow().cmbDatabase->itemText(i));
    result.insert(QStringLiteral("databases"), QJsonArray::fromStringList(databases));
    QAction* insert = exists ? MainWindow().toolbarButton(QStringLiteral("insert")) : nullptr;
    result.insert(QStringLiteral("insertEnabled"), insert && insert->isEnabled());
    QJsonValue active(QJsonValue::Null);
    // Three outcomes: null when no module is active, the component's name when it can be read, and
    // "(gone)" when a module is still held but its component or name can't be reached.
    if (const std::shared_ptr<CodeModule> module = GetActiveCodeModule()) {
        // The first test asks whether the call succeeded, the second whether it gave a component
        // at all; both must hold before Name() is called.
        const IdeResult<std::shared_ptr<VBComponent>> component = module->Parent();
        const IdeResult<QString> name = component && *component
                                            ? component.value()->Name()
                                            : IdeResult<QString>(IdeErrors::objectNotSet());
        active = name ? QJsonValue(*name) : QJsonValue(QStringLiteral("(gone)"));
    }
    result.insert(QStringLiteral("activeModule"), active);
    return ControlSuccess(result);
}

// Splits at spaces and drops empty parts, so repeated spaces don't matter; value() gives an empty
// string for a missing word, which the checks of each command then turn down.
QJsonObject AddInScript::run(const QString& line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    const QString command = words.value(0);
    if (command == u"state")
        return state();
    // Words are queued as they are read: "answer yes foo" fails on foo, but yes stays queued.
    if (command == u"answer") {
        // answer WORD ...: the answers of the next message boxes.
        for (const QString& word : words.mid(1)) {
            bool known = false;
            for (const auto& [name, value] : AnswerWords)
                if (word == QLatin1String(name)) {
                    answers_.push_back(value);
                    known = true;
                }
            if (!known)
                return ControlFailure(QStringLiteral("unknown answer: ") + word);
        }
        return ControlSuccess();
    }
    if (!MainWindowExists() || !MainWindowLoaded)
        return ControlFailure(QStringLiteral("the main window is not loaded"));
    frmMain& window = MainWindow();
    if (command == u"database") {
        // database NAME: chosen in the database box, as the user picks it.
        const QString name = words.mid(1).join(u' ');
        const int index = window.cmbDatabase->findText(name);
        if (index < 0)
            return ControlFailure(QStringLiteral("no such database: ") + name);
        window.cmbDatabase->setCurrentIndex(index);
        // Setting the index from code doesn't emit activated, which Qt keeps for a choice by the
        // user, so it is emitted here to run what a real pick would.
        Q_EMIT window.cmbDatabase->activated(index);
        return ControlSuccess({{QStringLiteral("database"), Store().CurrentDatabaseName}});
    }
    if (command == u"add") {
        // add CATEGORY NAME: chosen in its category list by typing, then the "add" button.
        bool number = false;
        const int category = words.value(1).toInt(&number);
        // The name is a single word: for "add 1 Left Right" only Left is typed.
        if (!number || category < 0 || category > 2 || words.size() < 3)
            return ControlFailure(QStringLiteral("add CATEGORY(0-2) NAME"));
        window.cmbSelector->setCurrentIndex(category);
        window.txtInput->setText(words.value(2));
        QAction* add = window.toolbarButton(QStringLiteral("add"));
        // Triggering a disabled action does nothing, so this is reported as a failure instead of a
        // silent success.
        if (!add || !add->isEnabled())
            return ControlFailure(QStringLiteral("nothing to add for ") + words.value(2));
        add->trigger();
        return ControlSuccess();
    }
    if (command == u"click") {
        // click KEY: a toolbar button, as the user clicks it (nothing when disabled).
        QAction* button = window.toolbarButton(words.value(1));
        if (!button)
            return ControlFailure(QStringLiteral("no such button: ") + words.value(1));
        // Read before the trigger, because the click itself may change the button's state.
        const bool enabled = button->isEnabled();
        // Taken before the trigger, so that the wait below concerns fibers started from here on
        // and not older ones.
        const unsigned long long before = Fiber::started();
        button->trigger();
        // The answer comes once what the click started has ended ("insert" waits for the
        // environment), so the next command sees its effect.
        QDeadlineTimer deadline(CommandLimit);
        // Events go on being handled during the wait. When the limit passes first, the command
        // still answers with success.
        while (Fiber::runningSince(before) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return ControlSuccess({{QStringLiteral("enabled"), enabled}});
    }
    if (command == u"check") {
        // check fix|close: "Skontrolovať deklarácie" on the active module, its dialog
        // answered with "Opraviť" (the errors chosen) or "Zavrieť".
        const QString answer = words.value(1);
        if (answer != u"fix" && answer != u"close")
            return ControlFailure(QStringLiteral("check fix|close"));
        // A missing or disabled menu item is an ordinary answer here, with enabled false, and no
        // dialog answer is set.
        if (!window.mnuCheck || !window.mnuCheck->isEnabled())
            return ControlSuccess({{QStringLiteral("enabled"), false}});
        // Set before the trigger so the dialog finds its answer, and emptied afterwards so that
        // none is left over for a later check.
        SetCheckDialogAnswers({answer == u"fix"});
        window.mnuCheck->trigger();
        SetCheckDialogAnswers({});
        return ControlSuccess({{QStringLiteral("enabled"), true}});
    }
    if (command == u"close") {
        // Closing waits for the event loop, so this command can return its answer first; with the
        // window as context, the call is dropped if the window is destroyed before then.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        return ControlSuccess();
    }
    return ControlFailure(QStringLiteral("unknown command: ") + command);
}
