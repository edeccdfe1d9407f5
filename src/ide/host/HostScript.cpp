/*
 * Drives the host window from standard input, one command per line, and answers each with one line
 * of compact JSON on standard output. readInput gathers the bytes and splits them, run finds the
 * command and acts through the window, its environment or its add-in connection, and state
 * describes all three. Where it can, a command takes the route of the user interface, by selecting
 * in the project tree or triggering an action, so the handlers behind it run too.
 */
#include "ide/host/HostScript.h"

#include "ide/host/HostConnection.h"
#include "ide/host/HostWindow.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <unistd.h>

namespace {

QJsonObject failure(const QString& message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}

// Inserting "ok" replaces a field of that name if the caller passed one.
QJsonObject success(QJsonObject fields = {})
{
    fields.insert(QStringLiteral("ok"), true);
    return fields;
}

QJsonValue nameOrNull(const std::shared_ptr<HostComponent>& component)
{
    return component ? QJsonValue(component->data.name) : QJsonValue(QJsonValue::Null);
}

// Indexed by the numeric value of the connection's state, so the order must match that enumeration
// and a new state needs a name here.
const char* const StateNames[] = {"Idle", "Connecting", "Connected", "Disconnecting", "Failed"};

} // namespace

// The window is held by reference and must outlive this object.
HostScript::HostScript(HostWindow& window, QObject* parent) : QObject(parent), window_(window)
{
    notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &HostScript::readInput);
}

void HostScript::readInput()
{
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        notifier_->setEnabled(false); // the input ended; the window goes on
        return;
    }
    // What follows the last line feed stays in pending_ for the next read, so a command may arrive
    // in pieces; decoding waits for the whole line and cannot split a UTF-8 character.
    pending_.append(buffer, got);
    qsizetype feed;
    while ((feed = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(feed)).trimmed();
        // Removed before it runs, so that the same line cannot be taken twice if the command leads
        // back into readInput.
        pending_.remove(0, feed + 1);
        if (line.isEmpty())
            continue;
        const QByteArray answer = QJsonDocument(run(line)).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        // Sends the answer at once; standard output to a pipe would otherwise hold it back until
        // its buffer is full.
        std::fflush(stdout);
    }
}

// Without a project, "project" is null while "components" and "changed" are still present as empty
// arrays, so a reader need not test for missing keys. "changed" repeats those component names
// whose data is marked as changed.
QJsonObject HostScript::state() const
{
    HostEnvironment& env = window_.environment();
    QJsonObject result;
    const std::shared_ptr<HostProject> project = env.project();
    result.insert(QStringLiteral("project"),
                  project ? QJsonValue(project->name()) : QJsonValue(QJsonValue::Null));
    QJsonArray components;
    QJsonArray changed;
    if (project) {
        for (const std::shared_ptr<HostComponent>& component : project->components) {
            components.append(component->data.name);
            if (component->data.changed)
                changed.append(component->data.name);
        }
    }
    result.insert(QStringLiteral("components"), components);
    result.insert(QStringLiteral("changed"), changed);
    result.insert(QStringLiteral("selected"), nameOrNull(env.selectedComponent()));
    result.insert(QStringLiteral("connection"),
                  QString::fromLatin1(StateNames[int(window_.connection().state())]));
    result.insert(QStringLiteral("connectionText"), window_.connection().stateText());
    // Each bar becomes a key of its own, with its controls in bar order. That is the order the
    // "click" command counts in, provided controlActions keeps it. "face" tells only whether there
    // is an image, not its contents.
    for (const QString& barName : {HostEnvironment::StandardBar, HostEnvironment::AddInsBar}) {
        QJsonArray controls;
        for (const std::shared_ptr<HostControl>& control : env.commandBar(barName)->controls)
            controls.append(QJsonObject{{QStringLiteral("caption"), control->caption},
                                        {QStringLiteral("tooltip"), control->tooltip},
                                        {QStringLiteral("face"), !control->face.isEmpty()}});
        result.insert(barName, controls);
    }
    result.insert(QStringLiteral("visible"), window_.isVisible());
    return success(result);
}

QJsonObject HostScript::run(const QString& line)
{
    // Only the first space separates; the rest stays in one piece, so "open /tmp/my project"
    // passes the path "/tmp/my project" with its space.
    const qsizetype space = line.indexOf(u' ');
    const QString command = line.left(space < 0 ? line.size() : space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
    HostEnvironment& env = window_.environment();
    // Finds the first component of that name, letter case ignored, and gives nullptr when there is
    // no project or no match.
    auto findComponent = [&](const QString& name) -> std::shared_ptr<HostComponent> {
        if (!env.project())
            return nullptr;
        for (const std::shared_ptr<HostComponent>& component : env.project()->components)
            if (component->data.name.compare(name, Qt::CaseInsensitive) == 0)
                return component;
        return nullptr;
    };

    if (command == u"state")
        return state();
    if (command == u"open")
        return window_.openPaths({rest}) ? success() : failure(QStringLiteral("cannot open ") + rest);
    if (command == u"select" || command == u"remove" || command == u"code") {
        // "select" without a name chooses the first top-level row of the tree. "remove" and "code"
        // without a name go on to the lookup.
        if (rest.isEmpty() && command == u"select") {
            window_.projectTree()->setCurrentItem(window_.projectTree()->topLevelItem(0));
            return success();
        }
        const std::shared_ptr<HostComponent> component = findComponent(rest);
        if (!component)
            return failure(QStringLiteral("no such component: ") + rest);
        // Answered before the tree is touched, so reading code leaves the user's selection as it
        // was.
        if (command == u"code") {
            if (!component->data.module)
                return failure(QStringLiteral("no code module: ") + rest);
            return success(
                {{QStringLiteral("lines"), QJsonArray::fromStringList(component->data.module->codeLines())}});
        }
        // Through the tree, as the user selects.
        window_.projectTree()->setCurrentItem(window_.itemOf(component));
        // removeComponentCommand is not told which component to remove, so the selection just made
        // has to come first.
        if (command == u"remove")
            window_.removeComponentCommand(false);
        return success();
    }
    if (command == u"click") {
        // click BAR N: the add-in's N-th control on the bar, counted from 1.
        const qsizetype split = rest.lastIndexOf(u' ');
        const QString bar = rest.left(split);
        bool number = false;
        const int index = rest.mid(split + 1).toInt(&number);
        const QList<QAction*> actions = window_.controlActions(bar);
        // N counts from 1 and the list from 0, so with three controls 1 to 3 are valid and 3
        // triggers actions[2].
        if (!number || index < 1 || index > actions.size())
            return failure(QStringLiteral("no such control: ") + rest);
        actions[index - 1]->trigger();
        return success();
    }
    if (command == u"save") {
        // save() returns the names it could not write; an empty list means success.
        const QStringList failed = env.save();
        return failed.isEmpty() ? success() : failure(QStringLiteral("not written: ") + failed.join(u", "));
    }
    if (command == u"close-project") {
        // Any word other than "save", or none, closes the project without saving.
        window_.closeProjectCommand(rest == u"save");
        return success();
    }
    if (command == u"connect") {
        window_.connection().connectAddin();
        return success();
    }
    if (command == u"disconnect") {
        window_.connection().disconnectAddin(1);
        return success();
    }
    if (command == u"close") {
        // After the answer went out: closing may end the process.
        const bool save = rest == u"save";
        // The choice is copied into the lambda because the local variable is gone when the event
        // loop runs it. With the window as context, the call is dropped if the window is destroyed
        // first.
        QTimer::singleShot(0, &window_, [this, save] { window_.closeWindow(save); });
        return success();
    }
    return failure(QStringLiteral("unknown command: ") + command);
}
