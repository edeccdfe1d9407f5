/*
 * Drives the add-in's main window from standard input: each line is a command, and each gets one
 * line of compact JSON on standard output. readInput collects bytes and cuts them into lines, run
 * carries a line out, and state reports what can be observed. The object also installs itself as
 * the dialog handler for its lifetime, so message boxes raised by a command are answered from a
 * queue filled by earlier "answer" commands. Commands other than "state" and "answer" need a
 * loaded main window.
 */
#include "ide/AddinControl.h"

#include "ide/ActiveCodeModule.h"
#include "mainwindow/frmMain.h"
#include "store/ItemStore.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

QJsonObject failure(const QString& message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

// Adds "ok": true to whatever fields the command reports, so a reader can test the same key on
// every answer.
QJsonObject success(QJsonObject fields = {})
{
    fields.insert(QStringLiteral("ok"), true);
    return fields;
}

// The words are compared exactly, letter case included: "yes" is known, "Yes" is not.
const std::pair<const char*, int> AnswerWords[] = {
    {"ok", Msg::AnswerOK},       {"cancel", Msg::AnswerCancel}, {"abort", Msg::AnswerAbort},
    {"retry", Msg::AnswerRetry}, {"ignore", Msg::AnswerIgnore}, {"yes", Msg::AnswerYes},
    {"no", Msg::AnswerNo}};

} // namespace

AddinControl::AddinControl(QObject* parent) : QObject(parent)
{
    setDialogs(this);
    notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &AddinControl::readInput);
}

// Takes the handler out again so that no later dialog is sent to a destroyed object.
AddinControl::~AddinControl()
{
    setDialogs(nullptr);
}

void AddinControl::readInput()
{
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Zero is the end of the input and a negative value an error. The notifier must be switched
    // off, because a descriptor at its end stays readable and would fire without pause.
    if (got <= 0) {
        notifier_->setEnabled(false);
        return;
    }
    // A read may end in the middle of a line or of a UTF-8 character, so bytes are gathered here
    // and decoded only once the line feed has come.
    pending_.append(buffer, got);
    qsizetype feed;
    while ((feed = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(feed)).trimmed();
        // The line leaves the buffer before it runs, so a call of readInput from within the
        // command would not run it a second time.
        pending_.remove(0, feed + 1);
        if (line.isEmpty())
            continue;
        const QByteArray answer = QJsonDocument(run(line)).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        // Output to a pipe is buffered in blocks; without the flush the other side could wait for
        // an answer that is still held here.
        std::fflush(stdout);
    }
}

// Records the prompt for "state", then hands out the oldest queued answer without comparing it
// with the buttons in style. After "answer yes no" the first box gets Yes, the second No, and a
// third falls back to the choice made from its buttons.
int AddinControl::messageBox(const QString& prompt, int style, const QString&)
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

// Only the prompt is kept; the queue of answers serves message boxes alone, so no text is ever
// returned here.
std::optional<QString> AddinControl::inputBox(const QString& prompt, const QString&, const QString&)
{
    prompts_.append(prompt);
    return std::nullopt;
}

std::optional<QString> AddinControl::openFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<QString> AddinControl::saveFile(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<std::uint32_t> AddinControl::chooseColour(std::uint32_t)
{
    return std::nullopt;
}

// Can be asked at any time, even before the main window exists: exists guards each use of
// MainWindow(). The prompts are reported but not cleared, so a later "state" lists them again.
QJsonObject AddinControl::state() const
{
    const bool exists = MainWindowExists();
    QJsonObject result{{QStringLiteral("mainWindowLoaded"), MainWindowLoaded},
                       {QStringLiteral("mainWindowVisible"), exists && MainWindow().isVisible()},
                       {QStringLiteral("prompts"), QJsonArray::fromStringList(prompts_)},
                       {QStringLiteral("database"), Store().CurrentDatabaseName}};
    QAction* insert = exists ? MainWindow().toolbarButton(QStringLiteral("insert")) : nullptr;
    result.insert(QStringLiteral("insertEnabled"), insert && insert->isEnabled());
    QJsonValue active(QJsonValue::Null);
    // Three outcomes are kept apart: null when no module is active, the component's name, and
    // "(gone)" when the module is still set but its component or name can no longer be had.
    if (const std::shared_ptr<CodeModule> module = GetActiveCodeModule()) {
        const IdeResult<std::shared_ptr<VBComponent>> component = module->Parent();
        const IdeResult<QString> name = component && *component
                                            ? component.value()->Name()
                                            : IdeResult<QString>(IdeErrors::objectNotSet());
        active = name ? QJsonValue(*name) : QJsonValue(QStringLiteral("(gone)"));
    }
    result.insert(QStringLiteral("activeModule"), active);
    return success(result);
}

QJsonObject AddinControl::run(const QString& line)
{
    // Splitting drops empty parts, and value() gives an empty string past the end, so missing
    // arguments end in the failure answers below instead of an invalid index.
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    const QString command = words.value(0);
    if (command == u"state")
        return state();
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
                return failure(QStringLiteral("unknown answer: ") + word);
        }
        return success();
    }
    if (!MainWindowExists() || !MainWindowLoaded)
        return failure(QStringLiteral("the main window is not loaded"));
    frmMain& window = MainWindow();
    if (command == u"database") {
        // database NAME: chosen in the database box, as the user picks it.
        const QString name = words.mid(1).join(u' ');
        const int index = window.cmbDatabase->findText(name);
        if (index < 0)
            return failure(QStringLiteral("no such database: ") + name);
        // Setting the index from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is emitted by hand. The answer then names the store's current
        // database, which shows whether the switch took place.
        window.cmbDatabase->setCurrentIndex(index);
        Q_EMIT window.cmbDatabase->activated(index);
        return success({{QStringLiteral("database"), Store().CurrentDatabaseName}});
    }
    if (command == u"add") {
        // add CATEGORY NAME: chosen in its category list by typing, then the "add" button.
        bool number = false;
        const int category = words.value(1).toInt(&number);
        // The word count is checked too, since "add 1" has a valid category but no name.
        if (!number || category < 0 || category > 2 || words.size() < 3)
            return failure(QStringLiteral("add CATEGORY(0-2) NAME"));
        window.cmbSelector->setCurrentIndex(category);
        window.txtInput->setText(words.value(2));
        // The button is looked at only after the category and the text are set, because its
        // enabled state is taken as the sign that there is something to add.
        QAction* add = window.toolbarButton(QStringLiteral("add"));
        if (!add || !add->isEnabled())
            return failure(QStringLiteral("nothing to add for ") + words.value(2));
        add->trigger();
        return success();
    }
    if (command == u"click") {
        // click KEY: a toolbar button, as the user clicks it (nothing when disabled).
        QAction* button = window.toolbarButton(words.value(1));
        if (!button)
            return failure(QStringLiteral("no such button: ") + words.value(1));
        // Read before the trigger, since the click itself may change the state. Triggering a
        // disabled action does nothing, and the answer lets the caller tell the two cases apart.
        const bool enabled = button->isEnabled();
        button->trigger();
        return success({{QStringLiteral("enabled"), enabled}});
    }
    if (command == u"close") {
        // Put off until control is back in the event loop, so the answer is written before the
        // window closes.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        return success();
    }
    return failure(QStringLiteral("unknown command: ") + command);
}
