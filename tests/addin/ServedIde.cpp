/*
 * Bridges an IdeChannel to a ScriptedIde by turning object ids into objects and back. An incoming
 * request goes to serve(), which finds the target by id and kind, calls the scripted object and
 * answers with a plain value, an error or the id of the resulting object. idFor() registers an
 * object the first time it is sent and subscribes to its events, which then go out under that id.
 * In the other direction, ask() sends the environment's own calls and waits for the reply while
 * requests are still being served.
 */
#include "ServedIde.h"

#include <QJsonArray>
#include <QLocalSocket>
#include <QTest>

namespace {
// These two errors are for requests turned down here, before any scripted object is called.
const IdeError NotSet{IdeErrors::ObjectNotSet,
                      QStringLiteral("Object variable or With block variable not set")};
const IdeError BadArgument{IdeErrors::InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
} // namespace

ServedIde::ServedIde(QLocalSocket* socket, std::shared_ptr<ScriptedIde> scripted)
    : channel(new IdeChannel(socket, this)), ide(std::move(scripted))
{
    // Converted to the interface type before it is stored, because find() casts the untyped
    // pointer straight back to VBE. The address of a base class may differ from that of the whole
    // object.
    const std::shared_ptr<VBE> root = ide;
    // The root has a fixed id instead of a generated one, and connectAddIn() passes the same id as
    // `application`.
    objects_.insert(QStringLiteral("vbe"), Entry{root, QStringLiteral("vbe")});
    ids_.insert(root.get(), QStringLiteral("vbe"));
    connect(channel, &IdeChannel::requestReceived, this, &ServedIde::serve);
}

ServedIde::~ServedIde() = default;

bool ServedIde::ask(const QString& method, const QJsonObject& params)
{
    std::optional<IdeChannel::Reply> reply;
    channel->callAsync(QJsonValue::Null, method, params, [&reply](const IdeChannel::Reply& r) { reply = r; });
    QDeadlineTimer deadline(5000);
    // Waits with qWait() so that the event loop keeps running: the add-in may send requests of its
    // own before it replies, and serve() has to answer them meanwhile. The wait ends after 5
    // seconds at the latest.
    while (!reply && !deadline.hasExpired())
        QTest::qWait(5);
    return reply && reply->ok();
}

bool ServedIde::connectAddIn()
{
    return ask(QStringLiteral("OnConnection"), {{QStringLiteral("application"), QStringLiteral("vbe")},
                                                {QStringLiteral("mode"), 0},
                                                {QStringLiteral("custom"), QJsonArray()}});
}

bool ServedIde::disconnectAddIn()
{
    return ask(QStringLiteral("OnDisconnection"),
               {{QStringLiteral("mode"), 1}, {QStringLiteral("custom"), QJsonArray()}});
}

void ServedIde::remove(const std::shared_ptr<ScriptedComponent>& component)
{
    // The cast gives the same interface pointer that other calls register, so a component already
    // sent keeps its id. Taking the id before the loop also matters because idFor() may insert
    // into `objects_`, which must not change while it is iterated.
    const QJsonValue componentId =
        idFor(std::static_pointer_cast<VBComponent>(component), QStringLiteral("component"));
    ide->remove(component);
    // The scripted remove() raises no event, so the message is sent directly. If the add-in has
    // not obtained any components collection, nothing is sent.
    for (auto it = objects_.cbegin(); it != objects_.cend(); ++it)
        if (it->kind == u"components")
            channel->sendEvent(it.key(), QStringLiteral("ItemRemoved"),
                               {{QStringLiteral("component"), componentId}});
}

void ServedIde::kill()
{
    // The environment is marked dead before the channel closes, so anything still reaching it
    // fails as disconnected. No OnDisconnection is sent.
    ide->goAway();
    channel->close();
}

// Gives an object's wire id, registering it on first use. A null pointer becomes JSON null.
template <typename T> QJsonValue ServedIde::idFor(const std::shared_ptr<T>& object, const QString& kind)
{
    if (!object)
        return QJsonValue::Null;
    // The same object keeps one id, so the far side can compare ids, and returning here also
    // prevents a second event subscription. Lookup by address holds because `objects_` keeps each
    // registered object alive, so its address cannot be reused.
    if (const QString known = ids_.value(object.get()); !known.isEmpty())
        return known;
    // One counter serves all kinds, so ids stay distinct although several kinds share a first
    // letter: a control may get "c1" and the next component "c2".
    const QString id = kind.left(1) + QString::number(++lastId_);
    objects_.insert(id, Entry{object, kind});
    ids_.insert(object.get(), id);
    // Must follow the insertion, because listen() fetches the object through find() and uses the
    // result without a null check.
    listen(id, kind);
    return id;
}

template <typename T> std::shared_ptr<T> ServedIde::find(const QJsonValue& id, const QString& kind) const
{
    const auto found = objects_.find(id.toString());
    // The cast below is unchecked, so the kind is what guarantees the type: each kind string has
    // to be used with the same T everywhere. An id that is not a string finds nothing.
    if (found == objects_.end() || found->kind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(found->held);
}

void ServedIde::listen(const QString& id, const QString& kind)
{
    // Subscriptions live in the scripted objects, which are shared and may outlast this server.
    // The guarded pointer turns null when the server is destroyed, and the handlers then do
    // nothing.
    QPointer<ServedIde> self(this);
    if (kind == u"projects") {
        auto projects = find<VBProjects>(id, kind);
        // Subscribes to both events with one handler body. `activated` is captured by value, so
        // each subscription keeps its own event name.
        for (bool activated : {true, false})
            (activated ? projects->ItemActivated : projects->ItemAdded)
                .subscribe([self, id, activated](std::shared_ptr<VBProject> project) {
                    // A project the add-in has not seen yet is registered while the event is
                    // built, so it can be used as a target straight away.
                    if (self)
                        self->channel->sendEvent(
                            id, activated ? QStringLiteral("ItemActivated") : QStringLiteral("ItemAdded"),
                            {{QStringLiteral("project"), self->idFor(project, QStringLiteral("project"))}});
                });
    } else if (kind == u"components") {
        find<VBComponents>(id, kind)->ItemSelected.subscribe(
            [self, id](std::shared_ptr<VBComponent> component) {
                // A cleared selection arrives as a null component and goes out as JSON null.
                if (self)
                    self->channel->sendEvent(
                        id, QStringLiteral("ItemSelected"),
                        {{QStringLiteral("component"), self->idFor(component, QStringLiteral("component"))}});
            });
    } else if (kind == u"events") {
        find<CommandBarEvents>(id, kind)->Click.subscribe(
            [self, id](std::shared_ptr<CommandBarControl> control) {
                if (self)
                    self->channel->sendEvent(
                        id, QStringLiteral("Click"),
                        {{QStringLiteral("control"), self->idFor(control, QStringLiteral("control"))}});
            });
    }
}

// Picks the branch by the target's kind, since find() gives null for the others. Every path sends
// exactly one answer, because each matched method returns.
void ServedIde::serve(qint64 id, const QJsonValue& target, const QString& method, const QJsonObject& params)
{
    requests << method;
    // Generic because the result's pointer type differs from call to call. A successful null, such
    // as no active project, is answered with JSON null and not as an error.
    const auto answer = [this, id](const auto& result, const QString& kind) {
        if (!result)
            channel->answerError(id, result.error());
        else
            channel->answer(id, idFor(*result, kind));
    };
    // For methods that return no value: success is answered with JSON null.
    const auto done = [this, id](const IdeStatus& status) {
        if (status)
            channel->answer(id, QJsonValue::Null);
        else
            channel->answerError(id, status.error());
    };
    const auto text = [this, id](const IdeResult<QString>& result) {
        result ? channel->answer(id, *result) : channel->answerError(id, result.error());
    };
    const auto number = [this, id](const IdeResult<int>& result) {
        result ? channel->answer(id, *result) : channel->answerError(id, result.error());
    };

    if (auto vbe = find<VBE>(target, QStringLiteral("vbe"))) {
        if (method == u"Version")
            return text(vbe->Version());
        if (method == u"CommandBars.Item")
            return answer(vbe->CommandBarsItem(params.value(u"name").toString()),
                          QStringLiteral("commandbar"));
        if (method == u"Events.CommandBarEvents") {
            auto control = find<CommandBarControl>(params.value(u"control"), QStringLiteral("control"));
            // An unknown control id is refused here, so the call shows up in `requests` but not in
            // the scripted environment's own log.
            if (!control)
                return channel->answerError(id, NotSet);
            return answer(vbe->CommandBarEvents(control), QStringLiteral("events"));
        }
        if (method == u"VBProjects")
            return answer(vbe->VBProjects(), QStringLiteral("projects"));
        if (method == u"ActiveVBProject")
            return answer(vbe->ActiveVBProject(), QStringLiteral("project"));
        if (method == u"SelectedVBComponent")
            return answer(vbe->SelectedVBComponent(), QStringLiteral("component"));
    } else if (auto bar = find<CommandBar>(target, QStringLiteral("commandbar"))) {
        if (method == u"Controls.Add")
            return answer(bar->ControlsAdd(params.value(u"type").toInt(), params.value(u"before").toInt()),
                          QStringLiteral("control"));
    } else if (auto control = find<CommandBarControl>(target, QStringLiteral("control"))) {
        if (method == u"PasteFace")
            return done(
                control->PasteFace(QByteArray::fromBase64(params.value(u"picture").toString().toLatin1())));
        if (method == u"Caption")
            return done(control->setCaption(params.value(u"value").toString()));
        if (method == u"TooltipText")
            return done(control->setTooltipText(params.value(u"value").toString()));
        if (method == u"Delete")
            return done(control->Delete());
    } else if (auto project = find<VBProject>(target, QStringLiteral("project"))) {
        if (method == u"VBComponents")
            return answer(project->VBComponents(), QStringLiteral("components"));
    } else if (auto component = find<VBComponent>(target, QStringLiteral("component"))) {
        if (method == u"Name")
            return text(component->Name());
        if (method == u"CodeModule")
            return answer(component->CodeModule(), QStringLiteral("module"));
    } else if (auto module = find<CodeModule>(target, QStringLiteral("module"))) {
        if (method == u"Parent")
            return answer(module->Parent(), QStringLiteral("component"));
        if (method == u"CountOfLines")
            return number(module->CountOfLines());
        if (method == u"CountOfDeclarationLines")
            return number(module->CountOfDeclarationLines());
        if (method == u"InsertLines") {
            // Types are checked first because toInt() and toString() would quietly turn a missing
            // parameter into 0 or an empty text, and that would be recorded as a real insertion.
            if (!params.value(u"line").isDouble() || !params.value(u"text").isString())
                return channel->answerError(id, BadArgument);
            return done(module->InsertLines(params.value(u"line").toInt(), params.value(u"text").toString()));
        }
    } else {
        // The target id is unknown or is not a string.
        return channel->answerError(id, NotSet);
    }
    // Reached when the target exists but its branch has no such method, for example "Lines" on a
    // module or "Type" on a component.
    channel->answerError(
        id, {IdeErrors::NotSupported, QStringLiteral("Object doesn't support this property or method")});
}
