/*
 * Implements the extensibility interfaces as proxies for objects in an environment at the other
 * end of a channel. A proxy holds little more than its session and an id: its requests go through
 * RemoteObject::call to the session and the channel, and an id in the answer becomes a proxy again
 * through RemoteSession::object. The session's table of weak references gives one live proxy per
 * kind and id, which is what makes pointer equality mean the same remote object. Events take the
 * opposite way: onEvent moves them to a fiber, and raiseEvent finds the proxy that is held and
 * raises its event.
 */
#include "addin/RemoteVbe.h"

#include "addin/ActiveCodeModule.h"
#include "protocol/Fiber.h"
#include "protocol/IdeMessage.h"

#include <QJsonObject>
#include <limits>

namespace {

// A request's answer that is not of the kind the method gives.
IdeError badAnswer()
{
    return IdeErrors::callRejected();
}

// Base of the proxies, which turns a raw reply into the typed result a method promises. A result
// of the wrong JSON type becomes badAnswer in text, number and object; status looks at success
// alone.
class RemoteObject {
public:
    RemoteObject(RemoteSession* session, QString id) : session_(session), id_(std::move(id)) {}

protected:
    IdeChannel::Reply call(const QString& method, const QJsonObject& params = {}) const
    {
        if (!session_)
            return IdeChannel::Reply{std::nullopt, IdeErrors::disconnected()};
        return session_->call(id_, method, params);
    }
    IdeResult<QString> text(const QString& method, const QJsonObject& params = {}) const
    {
        const IdeChannel::Reply reply = call(method, params);
        if (!reply.ok())
            return reply.error;
        if (!reply.result->isString())
            return badAnswer();
        return reply.result->toString();
    }
    IdeResult<int> number(const QString& method) const
    {
        const IdeChannel::Reply reply = call(method);
        if (!reply.ok())
            return reply.error;
        // The bounds 0 and the largest int make the cast below lossless; a value refused by
        // JsonWholeNumber is a bad answer, not a zero.
        const std::optional<qint64> value =
            JsonWholeNumber(*reply.result, 0, std::numeric_limits<int>::max());
        if (!value)
            return badAnswer();
        return int(*value);
    }
    IdeStatus status(const QString& method, const QJsonObject& params = {}) const
    {
        const IdeChannel::Reply reply = call(method, params);
        return reply.ok() ? IdeOk() : IdeStatus(reply.error);
    }
    // The object that the method gives, of the remote kind T, as the interface it stands for.
    template <typename Interface, typename T>
    IdeResult<std::shared_ptr<Interface>> object(const QString& method, const QJsonObject& params = {}) const
    {
        const IdeChannel::Reply reply = call(method, params);
        if (!reply.ok())
            return reply.error;
        // JSON null is a success with no object, such as an empty selection; callers therefore
        // test the result and then the pointer.
        if (reply.result->isNull())
            return std::shared_ptr<Interface>();
        // The session is tested once more, because it may have been destroyed while call waited
        // for the reply.
        if (!reply.result->isString() || !session_)
            return badAnswer();
        return std::shared_ptr<Interface>(session_->object<T>(reply.result->toString()));
    }

public:
    const QString& id() const { return id_; }

protected:
    RemoteSession* session() const { return session_; }

private:
    QPointer<RemoteSession> session_;
    QString id_;
};

// The kinds; Kind names them in the session's table of objects.

class RemoteComponent final : public VBComponent, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"component";
    using RemoteObject::RemoteObject;
    IdeResult<QString> Name() override { return text(QStringLiteral("Name")); }
    // Defined after RemoteCodeModule, since object needs that class complete; Collection waits for
    // RemoteComponents in the same way.
    IdeResult<std::shared_ptr<::CodeModule>> CodeModule() override;
    IdeResult<int> Type() override { return number(QStringLiteral("Type")); }
    IdeResult<std::shared_ptr<::VBComponents>> Collection() override;
};

class RemoteCodeModule final : public CodeModule, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"module";
    using RemoteObject::RemoteObject;
    IdeResult<std::shared_ptr<VBComponent>> Parent() override
    {
        return object<VBComponent, RemoteComponent>(QStringLiteral("Parent"));
    }
    IdeResult<int> CountOfLines() override { return number(QStringLiteral("CountOfLines")); }
    // Holds because the session calls ActiveCodeModuleMayBeGone on ItemRemoved and when the
    // channel disconnects.
    bool ReportsRemoval() const override { return true; }
    IdeStatus CheckExists() override
    {
        const RemoteSession* session = this->session();
        // The connection comes first: a closed channel delivers no removals, so the counter alone
        // would keep saying that the module exists.
        if (!session || !session->channel()->isConnected())
            return IdeErrors::disconnected();
        // Nothing was removed since the module last answered: it is still there.
        if (checked_ && *checked_ == session->removals())
            return IdeOk();
        // Read before the request. If the counter is 4 here and a removal raises it to 5 while the
        // answer is awaited, checked_ becomes 4 and the next check asks again; reading it
        // afterwards would store 5 and hide that removal.
        const quint64 removals = session->removals();
        const IdeResult<int> lines = CountOfLines();
        if (!lines)
            return lines.error();
        checked_ = removals;
        return IdeOk();
    }
    IdeResult<int> CountOfDeclarationLines() override
    {
        return number(QStringLiteral("CountOfDeclarationLines"));
    }
    IdeStatus InsertLines(int line, const QString& text) override
    {
        return status(QStringLiteral("InsertLines"),
                      {{QStringLiteral("line"), line}, {QStringLiteral("text"), text}});
    }
    IdeResult<QString> Lines(int start, int count) override
    {
        return text(QStringLiteral("Lines"),
                    {{QStringLiteral("start"), start}, {QStringLiteral("count"), count}});
    }
    IdeStatus DeleteLines(int start, int count) override
    {
        return status(QStringLiteral("DeleteLines"),
                      {{QStringLiteral("start"), start}, {QStringLiteral("count"), count}});
    }
    IdeStatus ReplaceLine(int line, const QString& text) override
    {
        return status(QStringLiteral("ReplaceLine"),
                      {{QStringLiteral("line"), line}, {QStringLiteral("text"), text}});
    }

private:
    // Empty until the first answer, so the first check on an open connection does ask. A failed
    // request leaves it as it was.
    std::optional<quint64> checked_; // removals counted when the module last answered
};

IdeResult<std::shared_ptr<::CodeModule>> RemoteComponent::CodeModule()
{
    return object<::CodeModule, RemoteCodeModule>(QStringLiteral("CodeModule"));
}

class RemoteComponents final : public VBComponents, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"components";
    using RemoteObject::RemoteObject;
    IdeResult<int> Count() override { return number(QStringLiteral("Count")); }
    IdeResult<std::shared_ptr<VBComponent>> Item(int index) override
    {
        return object<VBComponent, RemoteComponent>(QStringLiteral("Item"),
                                                    {{QStringLiteral("index"), index}});
    }
};

IdeResult<std::shared_ptr<::VBComponents>> RemoteComponent::Collection()
{
    return object<::VBComponents, RemoteComponents>(QStringLiteral("Collection"));
}

class RemoteProject final : public VBProject, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"project";
    using RemoteObject::RemoteObject;
    IdeResult<std::shared_ptr<::VBComponents>> VBComponents() override
    {
        return object<::VBComponents, RemoteComponents>(QStringLiteral("VBComponents"));
    }
};

// Has no requests of its own. It exists to be held: raiseEvent looks it up by id and raises the
// inherited events on it.
class RemoteProjects final : public VBProjects, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"projects";
    using RemoteObject::RemoteObject;
};

class RemoteControl final : public CommandBarControl, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"control";
    using RemoteObject::RemoteObject;
    IdeStatus PasteFace(const QByteArray& png) override
    {
        // JSON has no binary type, so the PNG bytes travel as Base64 text.
        return status(QStringLiteral("PasteFace"),
                      {{QStringLiteral("picture"), QString::fromLatin1(png.toBase64())}});
    }
    IdeStatus setCaption(const QString& caption) override
    {
        return status(QStringLiteral("Caption"), {{QStringLiteral("value"), caption}});
    }
    IdeStatus setTooltipText(const QString& text) override
    {
        return status(QStringLiteral("TooltipText"), {{QStringLiteral("value"), text}});
    }
    IdeStatus Delete() override { return status(QStringLiteral("Delete")); }
};

class RemoteCommandBar final : public CommandBar, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"commandbar";
    using RemoteObject::RemoteObject;
    IdeResult<std::shared_ptr<CommandBarControl>> ControlsAdd(int type, int position) override
    {
        // A zero is not sent, so the environment sees no value for it. Type 1 and position 20 send
        // both type and before; 0 and 0 send an empty object.
        QJsonObject params;
        if (type != 0)
            params.insert(QStringLiteral("type"), type);
        if (position != 0)
            params.insert(QStringLiteral("before"), position);
        return object<CommandBarControl, RemoteControl>(QStringLiteral("Controls.Add"), params);
    }
};

class RemoteCommandBarEvents final : public CommandBarEvents, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"events";
    using RemoteObject::RemoteObject;
};

class RemoteVbe final : public VBE, public RemoteObject {
public:
    static constexpr char16_t Kind[] = u"vbe";
    using RemoteObject::RemoteObject;

    IdeResult<QString> Version() override { return text(QStringLiteral("Version")); }
    IdeResult<std::shared_ptr<CommandBar>> CommandBarsItem(const QString& name) override
    {
        return object<CommandBar, RemoteCommandBar>(QStringLiteral("CommandBars.Item"),
                                                    {{QStringLiteral("name"), name}});
    }
    IdeResult<std::shared_ptr<::CommandBarEvents>>
    CommandBarEvents(const std::shared_ptr<CommandBarControl>& control) override
    {
        // Only a remote control has an id to send; null or a control of another class goes out as
        // JSON null, for the environment to judge.
        const auto* remote = dynamic_cast<const RemoteControl*>(control.get());
        const QJsonValue id = remote ? QJsonValue(remote->id()) : QJsonValue(QJsonValue::Null);
        return object<::CommandBarEvents, RemoteCommandBarEvents>(QStringLiteral("Events.CommandBarEvents"),
                                                                  {{QStringLiteral("control"), id}});
    }
    IdeResult<std::shared_ptr<::VBProjects>> VBProjects() override
    {
        return object<::VBProjects, RemoteProjects>(QStringLiteral("VBProjects"));
    }
    IdeResult<std::shared_ptr<VBProject>> ActiveVBProject() override
    {
        return object<VBProject, RemoteProject>(QStringLiteral("ActiveVBProject"));
    }
    IdeResult<std::shared_ptr<VBComponent>> SelectedVBComponent() override
    {
        return object<VBComponent, RemoteComponent>(QStringLiteral("SelectedVBComponent"));
    }
};

// The kind is part of the key, so id 7 as a control and as a project are two entries, control:7
// and project:7.
template <typename T> QString keyOf(const QString& id)
{
    return QString::fromUtf16(T::Kind) + QLatin1Char(':') + id;
}

// A missing or null value becomes an empty string, which raiseEvent reads as no object.
QString idOf(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}
} // namespace

template <typename T> std::shared_ptr<T> RemoteSession::object(const QString& id)
{
    const QString key = keyOf<T>(id);
    if (std::shared_ptr<T> existing = held<T>(id))
        return existing;
    // The table gets a weak reference only, so the caller must keep the result; an expired entry
    // under the same key is overwritten.
    auto created = std::make_shared<T>(this, id);
    objects_[key] = created;
    return created;
}

template <typename T> std::shared_ptr<T> RemoteSession::held(const QString& id) const
{
    const auto found = objects_.find(keyOf<T>(id));
    if (found == objects_.end())
        return nullptr;
    // The cast is unchecked. It is right because the kind in the key lets only a T be stored
    // there. An expired entry gives null, like a missing one.
    return std::static_pointer_cast<T>(found->second.lock());
}

RemoteSession::RemoteSession(IdeChannel* channel, QObject* parent) : QObject(parent), channel_(channel)
{
    channel_->setParent(this);
    channel_->setCloseOnTimeout(true);
    connect(channel_, &IdeChannel::eventReceived, this, &RemoteSession::onEvent);
    connect(channel_, &IdeChannel::disconnected, this, [] { ActiveCodeModuleMayBeGone(); });
}

RemoteSession::~RemoteSession() = default;

std::shared_ptr<VBE> RemoteSession::vbe(const QString& id)
{
    // Asked twice for an id still held, it gives the same pointer, which AnotherIdeAlive relies on
    // to leave one environment out.
    return object<RemoteVbe>(id);
}

IdeChannel::Reply RemoteSession::call(const QString& target, const QString& method, const QJsonObject& params)
{
    return channel_->call(target, method, params);
}

void RemoteSession::onEvent(const QJsonValue& target, const QString& name, const QJsonObject& params)
{
    // The handlers call the environment back; they wait on a fiber, not in this slot.
    QPointer<RemoteSession> self(this);
    // Target, name and parameters are copied into the fiber, as the slot's references end when it
    // returns while a handler may still be waiting.
    Fiber::start([self, target, name, params] {
        if (self)
            self->raiseEvent(target, name, params);
    });
}

// Only proxies that are held can have subscribers, so an event for another source is dropped and
// no proxy is made for it; ItemRemoved alone needs no source. Names not handled here are ignored.
void RemoteSession::raiseEvent(const QJsonValue& target, const QString& name, const QJsonObject& params)
{
    // Expired entries go as events come, so the table stays as small as what is held.
    for (auto it = objects_.begin(); it != objects_.end();)
        it = it->second.expired() ? objects_.erase(it) : std::next(it);

    const QString source = idOf(target);
    if (name == u"ItemRemoved") {
        // Counted before the notice, so that a CheckExists made from there finds its stored count
        // outdated and asks the environment.
        ++removals_;
        ActiveCodeModuleMayBeGone();
    } else if (name == u"Click") {
        // The local pointer keeps the source alive while its handlers run, even if one of them
        // lets go of the last other reference.
        if (const std::shared_ptr<RemoteCommandBarEvents> events = held<RemoteCommandBarEvents>(source)) {
            const QString control = idOf(params.value(u"control"));
            events->Click.raise(control.isEmpty() ? nullptr : object<RemoteControl>(control));
        }
    } else if (name == u"ItemActivated" || name == u"ItemAdded") {
        const std::shared_ptr<RemoteProjects> projects = held<RemoteProjects>(source);
        const QString project = idOf(params.value(u"project"));
        // These events are about a project, so without an id nothing is raised, unlike a click or
        // a selection, where a null object is passed on.
        if (!projects || project.isEmpty())
            return;
        const std::shared_ptr<VBProject> item = object<RemoteProject>(project);
        if (name == u"ItemActivated")
            projects->ItemActivated.raise(item);
        else
            projects->ItemAdded.raise(item);
    } else if (name == u"ItemSelected") {
        if (const std::shared_ptr<RemoteComponents> components = held<RemoteComponents>(source)) {
            const QString component = idOf(params.value(u"component"));
            components->ItemSelected.raise(component.isEmpty() ? nullptr
                                                               : object<RemoteComponent>(component));
        }
    }
}
