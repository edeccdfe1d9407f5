/*
 * Drives the window by text commands, one to a line, and answers each with a JSON object for
 * success or failure. The lines come in through a ControlInput, and run takes the first word as
 * the command and the rest as its argument. Selecting, removing and clicking go through the
 * window's tree and actions, so they take the path of a user, while save calls the environment
 * directly. The state command changes nothing and returns a snapshot by which the effect of
 * earlier commands can be checked.
 */
#include "environment/HostScript.h"

#include "environment/HostConnection.h"
#include "environment/HostWindow.h"
#include "protocol/ControlInput.h"

#include <QAction>
#include <QJsonArray>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Null means that there is no component, which an empty string could not tell from a component
// without a name.
QJsonValue nameOrNull(const std::shared_ptr<HostComponent>& component)
{
    return component ? QJsonValue(component->data.name) : QJsonValue(QJsonValue::Null);
}

// A switch, so that a new state without a name here is a compiler warning (-Wswitch).
QString stateName(HostConnection::State state)
{
    switch (state) {
    case HostConnection::State::Idle:
        return QStringLiteral("Idle");
    case HostConnection::State::Connecting:
        return QStringLiteral("Connecting");
    case HostConnection::State::Connected:
        return QStringLiteral("Connected");
    case HostConnection::State::Disconnecting:
        return QStringLiteral("Disconnecting");
    case HostConnection::State::Failed:
        return QStringLiteral("Failed");
    }
    // Reached just for a value outside the enum; a default label in the switch would silence the
    // warning.
    return {};
}

} // namespace

HostScript::HostScript(HostWindow& window, QObject* parent) : QObject(parent), window_(window)
{
    // This object is passed as the parent and thus owns the input, so no pointer to it is kept,
    // and the captured this stays valid as long as the input exists.
    new ControlInput([this](const QString& line) { return run(line); }, this);
}

QJsonObject HostScript::state() const
{
    HostEnvironment& env = window_.environment();
    QJsonObject result;
    const std::shared_ptr<HostProject> project = env.project();
    result.insert(QStringLiteral("project"),
                  project ? QJsonValue(project->name()) : QJsonValue(QJsonValue::Null));
    // Both arrays are reported even without a project, then empty, so a reader finds the same keys
    // each time.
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
    result.insert(QStringLiteral("connection"), stateName(window_.connection().state()));
    result.insert(QStringLiteral("connectionText"), window_.connection().stateText());
    // The result of commandBar is used without a null test because these two names are the ones it
    // knows. The bar's name is also the key in the answer.
    for (const QString& barName : {HostEnvironment::StandardBar, HostEnvironment::AddInsBar}) {
        QJsonArray controls;
        for (const std::shared_ptr<HostControl>& control : env.commandBar(barName)->controls)
            controls.append(QJsonObject{{QStringLiteral("caption"), control->caption},
                                        {QStringLiteral("tooltip"), control->tooltip},
                                        {QStringLiteral("face"), !control->face.isEmpty()}});
        result.insert(barName, controls);
    }
    result.insert(QStringLiteral("visible"), window_.isVisible());
    return ControlSuccess(result);
}

QJsonObject HostScript::run(const QString& line)
{
    // The first space ends the command: "click Add-Ins 2" gives "click" and "Add-Ins 2". Later
    // spaces stay in the argument, and a line without a space has an empty one.
    const qsizetype space = line.indexOf(u' ');
    const QString command = line.left(space < 0 ? line.size() : space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1).trimmed();
    HostEnvironment& env = window_.environment();
    // Names are compared without regard to case, and the first match in project order is taken.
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
    // The whole argument is one path, so a path with spaces needs no quotes.
    if (command == u"open")
        return window_.openPaths({rest}) ? ControlSuccess()
                                         : ControlFailure(QStringLiteral("cannot open ") + rest);
    if (command == u"select" || command == u"remove" || command == u"code") {
        // A bare select moves to the first top-level item of the tree. The other two commands have
        // no such default and go on to the search by name.
        if (rest.isEmpty() && command == u"select") {
            window_.projectTree()->setCurrentItem(window_.projectTree()->topLevelItem(0));
            return ControlSuccess();
        }
        const std::shared_ptr<HostComponent> component = findComponent(rest);
        if (!component)
            return ControlFailure(QStringLiteral("no such component: ") + rest);
        // Reading the code is answered before the tree is touched, so it leaves the selection as
        // it was.
        if (command == u"code") {
            if (!component->data.module)
                return ControlFailure(QStringLiteral("no code module: ") + rest);
            return ControlSuccess(
                {{QStringLiteral("lines"), QJsonArray::fromStringList(component->data.module->codeLines())}});
        }
        // Through the tree, as the user selects.
        window_.projectTree()->setCurrentItem(window_.itemOf(component));
        // The call names no component, so the selection made just above has to come first. After a
        // plain select nothing more is done.
        if (command == u"remove")
            window_.removeComponentCommand(false);
        return ControlSuccess();
    }
    if (command == u"click") {
        // click BAR N: the add-in's N-th control on the bar, counted from 1.
        const qsizetype split = rest.lastIndexOf(u' ');
        // The last space is the separator, so a bar name may contain spaces itself. "Add-Ins 2"
        // gives the bar "Add-Ins" and the number 2, which triggers actions[1].
        const QString bar = rest.left(split);
        bool number = false;
        const int index = rest.mid(split + 1).toInt(&number);
        const QList<QAction*> actions = window_.controlActions(bar);
        // The test of number catches text that is no integer, and the range test covers a bar
        // without controls, where no index fits.
        if (!number || index < 1 || index > actions.size())
            return ControlFailure(QStringLiteral("no such control: ") + rest);
        actions[index - 1]->trigger();
        return ControlSuccess();
    }
    if (command == u"save") {
        const QStringList failed = env.save();
        // A failure lists the files that were not written; the other changed modules have been
        // saved all the same.
        return failed.isEmpty() ? ControlSuccess()
                                : ControlFailure(QStringLiteral("not written: ") + failed.join(u", "));
    }
    if (command == u"close-project") {
        // Any argument other than the exact word "save" passes false.
        window_.closeProjectCommand(rest == u"save");
        return ControlSuccess();
    }
    if (command == u"connect") {
        // Success here says that the call was made, not that the add-in is connected; the outcome
        // is read from "connection" in the state answer. The same goes for disconnect.
        window_.connection().connectAddin();
        return ControlSuccess();
    }
    if (command == u"disconnect") {
        window_.connection().disconnectAddin(1);
        return ControlSuccess();
    }
    if (command == u"close") {
        // After the answer went out: closing may end the process.
        const bool save = rest == u"save";
        // A zero timer fires from the event loop, once run has returned its answer. With the
        // window as context the call is dropped if the window is destroyed first, and save is
        // captured by value because this function has ended by then.
        QTimer::singleShot(0, &window_, [this, save] { window_.closeWindow(save); });
        return ControlSuccess();
    }
    return ControlFailure(QStringLiteral("unknown command: ") + command);
}
