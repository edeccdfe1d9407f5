/*
 * Answers an add-in's requests from the environment's state and turns the environment's signals
 * into events for the add-in. A request names its target by a string id: handle looks it up in
 * entries_, fails if the object has gone, and otherwise picks the answer by the entry's kind and
 * the method name. Objects in answers go out as ids from idFor, which records them in entries_
 * and, except for event sources, in ids_. The signal handlers search these maps, so an event is
 * sent only to a target whose id the add-in has already been given.
 */
#include "environment/HostEndpoint.h"

#include "protocol/IdeMessage.h"

#include <QJsonArray>
#include <limits>

namespace {

// Stands for an id that was never handed out as well as for an object that has gone, so the add-in
// cannot tell the two apart.
IdeError objectGone()
{
    return {IdeErrors::ObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
}

IdeError invalidArgument()
{
    return {IdeErrors::InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
}

IdeError notSupported()
{
    return {IdeErrors::NotSupported, QStringLiteral("Object doesn't support this property or method")};
}

IdeError noCodeModule()
{
    return {IdeErrors::NoCodeModule, QStringLiteral("The component has no code module")};
}

// JSON null is the answer of a method without a result, and also stands for "no object" where
// there is no active project or selected component.
IdeResult<QJsonValue> done()
{
    return QJsonValue(QJsonValue::Null);
}

// A whole number within int, or nullopt.
std::optional<int> integer(const QJsonValue& value)
{
    // The int limits passed here are what lets the cast below keep the value unchanged.
    const std::optional<qint64> whole =
        JsonWholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return whole ? std::optional<int>(int(*whole)) : std::nullopt;
}

} // namespace

HostEndpoint::HostEndpoint(HostEnvironment& environment, EventSink events, QObject* parent)
    : QObject(parent), env_(environment), events_(std::move(events))
{
    // The root is entered by hand under its fixed id, since no request could be made without a
    // first target. A default Entry already has the kind Vbe.
    entries_[VbeId] = Entry{};
    // The handlers run as members of this object, so the connections end with it. env_ is a plain
    // reference and must outlive the endpoint.
    connect(&env_, &HostEnvironment::projectOpened, this, &HostEndpoint::projectOpened);
    connect(&env_, &HostEnvironment::componentSelected, this, &HostEndpoint::componentSelected);
    connect(&env_, &HostEnvironment::componentRemoved, this, &HostEndpoint::componentRemoved);
    connect(&env_, &HostEnvironment::projectClosed, this, &HostEndpoint::projectClosed);
    connect(&env_, &HostEnvironment::controlClicked, this, &HostEndpoint::controlClicked);
}

// The address that tells objects of one kind apart. A project and its components collection share
// an address, as do a component and its module, so ids_ needs the kind in its key too.
const void* HostEndpoint::keyOf(Kind kind, const Entry& entry) const
{
    switch (kind) {
    case Kind::Vbe:
    case Kind::Projects:
        return &env_;
    case Kind::Project:
    case Kind::Components:
        return entry.project.get();
    case Kind::Component:
    case Kind::Module:
        return entry.component.get();
    case Kind::Bar:
        return entry.bar;
    case Kind::Control:
        return entry.control.get();
    // An event source has no identity to look up: two requests for the same control give two
    // sources, and neither enters ids_.
    case Kind::EventSource:
        return nullptr;
    }
    return nullptr;
}

QString HostEndpoint::idFor(Kind kind, const Entry& entry)
{
    // One letter for each Kind, in the order of the enum, because int(kind) is the index: Control
    // is 7 and gets 't'. A kind added or moved in the enum needs the same change here.
    static const char Prefix[] = {'v', 'p', 'j', 'c', 'k', 'm', 'b', 't', 'e'};
    const auto key = std::make_pair(int(kind), keyOf(kind, entry));
    if (kind != Kind::EventSource) {
        const auto found = ids_.find(key);
        if (found != ids_.end())
            return found->second;
    }
    // All kinds share one counter and no number is used twice. If the first request asks for
    // VBProjects and the next for ActiveVBProject, the ids are "p1" and "j2"; asking for
    // VBProjects again gives "p1".
    const QString id = QLatin1Char(Prefix[int(kind)]) + QString::number(++lastId_);
    // The stored copy keeps its shared pointers for the life of the endpoint, as entries are not
    // erased. So the address of a freed object cannot come back as the key of a new one and bring
    // up an old id.
    Entry stored = entry;
    // The entry passed in often belongs to another kind, such as a component's entry used for its
    // module, so the kind has to be set on the copy.
    stored.kind = kind;
    entries_[id] = stored;
    if (kind != Kind::EventSource)
        ids_[key] = id;
    return id;
}

// Ids are not withdrawn when an object goes; its state is checked at each request instead. The
// result is a copy whose shared pointers keep the object alive while the request runs.
IdeResult<HostEndpoint::Entry> HostEndpoint::resolve(const QJsonValue& target) const
{
    if (!target.isString())
        return objectGone();
    const auto found = entries_.find(target.toString());
    if (found == entries_.end())
        return objectGone();
    const Entry& entry = found->second;
    // A kind fills just the pointers it needs, and empty ones are skipped. A module's entry
    // carries its component and an event source's entry its control, so they expire together with
    // those. The root, the projects collection and the bars have none of the three and do not
    // expire.
    const bool gone = (entry.project && entry.project->closed) ||
                      (entry.component && entry.component->gone) || (entry.control && entry.control->deleted);
    if (gone)
        return objectGone();
    return entry;
}

IdeResult<QJsonValue> HostEndpoint::handle(const QJsonValue& target, const QString& method,
                                           const QJsonObject& params)
{
    const IdeResult<Entry> resolved = resolve(target);
    if (!resolved)
        return resolved.error();
    const Entry& entry = *resolved;
    switch (entry.kind) {
    case Kind::Vbe:
        return vbe(method, params);
    case Kind::Project:
        // The project's own entry is enough here: the collection needs nothing but the project
        // pointer, and idFor changes the kind.
        if (method == u"VBComponents")
            return QJsonValue(idFor(Kind::Components, entry));
        break;
    case Kind::Component:
        return component(entry, method);
    case Kind::Components:
        return components(entry, method, params);
    case Kind::Module:
        return module(entry, method, params);
    case Kind::Bar:
        if (method == u"Controls.Add") {
            const QJsonValue type = params.value(QStringLiteral("type"));
            const QJsonValue before = params.value(QStringLiteral("before"));
            // The type may be left out, but if present it must be the whole number 1. An empty
            // optional compares unequal to 1, so a value that is no whole number is refused by the
            // same test.
            if (!type.isUndefined() && integer(type) != 1)
                return invalidArgument();
            if (!before.isUndefined() && !integer(before))
                return invalidArgument();
            Entry added;
            // A missing position becomes 0, which addControl treats as "append at the end".
            added.control = env_.addControl(*entry.bar, before.isUndefined() ? 0 : *integer(before));
            return QJsonValue(idFor(Kind::Control, added));
        }
        break;
    case Kind::Control:
        return control(entry, method, params);
    // These two answer no method; their ids serve as targets of events.
    case Kind::Projects:
    case Kind::EventSource:
        break;
    }
    return notSupported();
}

// Dotted names such as "CommandBars.Item" are answered in one step, so the objects in the middle
// of the path get no ids of their own.
IdeResult<QJsonValue> HostEndpoint::vbe(const QString& method, const QJsonObject& params)
{
    if (method == u"Version")
        return QJsonValue(Version);
    if (method == u"CommandBars.Item") {
        const QJsonValue name = params.value(QStringLiteral("name"));
        // The lookup ignores case and the id is keyed by the bar's address, so "standard" and
        // "Standard" give the same id.
        HostCommandBar* bar = name.isString() ? env_.commandBar(name.toString()) : nullptr;
        if (!bar)
            return invalidArgument();
        Entry entry;
        entry.bar = bar;
        return QJsonValue(idFor(Kind::Bar, entry));
    }
    if (method == u"Events.CommandBarEvents") {
        const QJsonValue controlId = params.value(QStringLiteral("control"));
        const IdeResult<Entry> control = resolve(controlId);
        // A control that has gone or an id of another kind is a bad argument here, not a lost
        // object, because the target of the request is the root. The source copies the control's
        // entry, by which controlClicked finds it later.
        if (!control || control->kind != Kind::Control)
            return invalidArgument();
        return QJsonValue(idFor(Kind::EventSource, *control));
    }
    if (method == u"VBProjects")
        return QJsonValue(idFor(Kind::Projects, Entry{}));
    if (method == u"ActiveVBProject") {
        if (!env_.project())
            return done();
        Entry entry;
        entry.project = env_.project();
        return QJsonValue(idFor(Kind::Project, entry));
    }
    if (method == u"SelectedVBComponent") {
        if (!env_.selectedComponent())
            return done();
        Entry entry;
        entry.component = env_.selectedComponent();
        return QJsonValue(idFor(Kind::Component, entry));
    }
    return notSupported();
}

IdeResult<QJsonValue> HostEndpoint::component(const Entry& entry, const QString& method)
{
    const ProjectComponent& data = entry.component->data;
    if (method == u"Name")
        return QJsonValue(data.name);
    if (method == u"CodeModule") {
        // This check guards module(), which dereferences the module without testing it. No other
        // place hands out module ids.
        if (!data.module)
            return noCodeModule();
        return QJsonValue(idFor(Kind::Module, entry));
    }
    if (method == u"Type")
        return QJsonValue(ComponentTypeNumber(data.kind));
    if (method == u"Collection") {
        // A component has no pointer back to its project, so the open project is searched for it.
        const std::shared_ptr<HostProject> project = env_.project();
        if (!project || !project->components.contains(entry.component))
            return objectGone();
        Entry holder;
        holder.project = project;
        return QJsonValue(idFor(Kind::Components, holder));
    }
    return notSupported();
}

IdeResult<QJsonValue> HostEndpoint::components(const Entry& entry, const QString& method,
                                               const QJsonObject& params)
{
    const QList<std::shared_ptr<HostComponent>>& list = entry.project->components;
    if (method == u"Count")
        return QJsonValue(int(list.size()));
    if (method == u"Item") {
        const std::optional<int> index = integer(params.value(QStringLiteral("index")));
        // The index counts from 1: with three components 1 to 3 are accepted, and 3 reads list
        // position 2. The list is the live one, so a removal shifts the indexes after it.
        if (!index || *index < 1 || *index > list.size())
            return invalidArgument();
        Entry item;
        item.component = list.at(*index - 1);
        return QJsonValue(idFor(Kind::Component, item));
    }
    return notSupported();
}

IdeResult<QJsonValue> HostEndpoint::control(const Entry& entry, const QString& method,
                                            const QJsonObject& params)
{
    if (method == u"Delete") {
        // The entry stays, but deleteControl marks the control, so later requests with this id
        // fail in resolve.
        env_.deleteControl(entry.control);
        return done();
    }
    if (method == u"PasteFace") {
        const QJsonValue picture = params.value(QStringLiteral("picture"));
        if (!picture.isString())
            return invalidArgument();
        // Decoding stops with an error at malformed Base64, so a damaged text is refused and the
        // old face stays.
        const auto decoded = QByteArray::fromBase64Encoding(picture.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return invalidArgument();
        env_.setFace(entry.control, *decoded);
        return done();
    }
    if (method == u"Caption" || method == u"TooltipText") {
        const QJsonValue value = params.value(QStringLiteral("value"));
        if (!value.isString())
            return invalidArgument();
        if (method == u"Caption")
            env_.setCaption(entry.control, value.toString());
        else
            env_.setTooltip(entry.control, value.toString());
        return done();
    }
    return notSupported();
}

IdeResult<QJsonValue> HostEndpoint::module(const Entry& entry, const QString& method,
                                           const QJsonObject& params)
{
    const CodeModuleFile& file = *entry.component->data.module;
    // The entry already holds the component, and idFor finds the id through which the add-in
    // reached this module, so no new one is made.
    if (method == u"Parent")
        return QJsonValue(idFor(Kind::Component, entry));
    if (method == u"CountOfLines")
        return QJsonValue(file.CountOfLines());
    if (method == u"CountOfDeclarationLines")
        return QJsonValue(file.CountOfDeclarationLines());
    if (method == u"Lines") {
        const std::optional<int> start = integer(params.value(QStringLiteral("start")));
        const std::optional<int> count = integer(params.value(QStringLiteral("count")));
        const int total = file.CountOfLines();
        // The start may be one past the last line, but then the count must be 0. With 10 lines,
        // start 8 allows up to 3 lines and start 11 none. Comparing with the lines left, instead
        // of adding start and count, avoids an overflow for large counts.
        if (!start || !count || *start < 1 || *count < 0 || *start > total + 1 || *count > total - *start + 1)
            return invalidArgument();
        return QJsonValue(file.codeLines().mid(*start - 1, *count).join(QStringLiteral("\r\n")));
    }
    if (method == u"DeleteLines") {
        const std::optional<int> start = integer(params.value(QStringLiteral("start")));
        const std::optional<int> count = integer(params.value(QStringLiteral("count")));
        // The edit goes through the environment, not straight to the module, so that the component
        // is marked changed and the views get their signals. The same holds for ReplaceLine and
        // InsertLines.
        if (!start || !count || !env_.deleteLines(entry.component, *start, *count))
            return invalidArgument();
        return done();
    }
    if (method == u"ReplaceLine") {
        const std::optional<int> line = integer(params.value(QStringLiteral("line")));
        const QJsonValue text = params.value(QStringLiteral("text"));
        if (!line || !text.isString() || !env_.replaceLine(entry.component, *line, text.toString()))
            return invalidArgument();
        return done();
    }
    if (method == u"InsertLines") {
        const std::optional<int> line = integer(params.value(QStringLiteral("line")));
        const QJsonValue text = params.value(QStringLiteral("text"));
        if (!line || !text.isString() || !env_.insertLines(entry.component, *line, text.toString()))
            return invalidArgument();
        return done();
    }
    return notSupported();
}

void HostEndpoint::projectOpened(const std::shared_ptr<HostProject>& project)
{
    // Without an earlier VBProjects request there is no collection to raise the event on, and the
    // opening passes unreported.
    const auto projects = ids_.find({int(Kind::Projects), &env_});
    if (projects == ids_.end() || !events_)
        return;
    Entry entry;
    entry.project = project;
    // The add-in cannot know the new project yet, so its id is made here, and both events below
    // carry the same one.
    const QJsonObject params{{QStringLiteral("project"), idFor(Kind::Project, entry)}};
    events_(projects->second, QStringLiteral("ItemAdded"), params);
    events_(projects->second, QStringLiteral("ItemActivated"), params);
}

void HostEndpoint::componentSelected(const std::shared_ptr<HostComponent>& component)
{
    // When a project closes, the environment has already let go of it before it clears the
    // selection, so that change ends here without an event.
    if (!events_ || !env_.project())
        return;
    const auto components = ids_.find({int(Kind::Components), env_.project().get()});
    if (components == ids_.end())
        return;
    // A cleared selection is reported as null. A component the add-in has not met gets its id
    // here.
    QJsonValue id(QJsonValue::Null);
    if (component) {
        Entry entry;
        entry.component = component;
        id = idFor(Kind::Component, entry);
    }
    events_(components->second, QStringLiteral("ItemSelected"),
            QJsonObject{{QStringLiteral("component"), id}});
}

void HostEndpoint::componentRemoved(const std::shared_ptr<HostProject>& project,
                                    const std::shared_ptr<HostComponent>& component)
{
    const auto components = ids_.find({int(Kind::Components), project.get()});
    // A search instead of idFor: the removal of a component that the add-in was never given is not
    // reported. The component is already marked gone, so the id in the event serves to recognise
    // it, and a request on it fails.
    const auto componentId = ids_.find({int(Kind::Component), component.get()});
    if (!events_ || components == ids_.end() || componentId == ids_.end())
        return;
    events_(components->second, QStringLiteral("ItemRemoved"),
            QJsonObject{{QStringLiteral("component"), componentId->second}});
}

void HostEndpoint::projectClosed(const std::shared_ptr<HostProject>& project)
{
    const auto projects = ids_.find({int(Kind::Projects), &env_});
    // As with components, a project without an id is passed over, and by now its id no longer
    // resolves.
    const auto projectId = ids_.find({int(Kind::Project), project.get()});
    if (!events_ || projects == ids_.end() || projectId == ids_.end())
        return;
    events_(projects->second, QStringLiteral("ItemRemoved"),
            QJsonObject{{QStringLiteral("project"), projectId->second}});
}

void HostEndpoint::controlClicked(const std::shared_ptr<HostControl>& control)
{
    if (!events_)
        return;
    const auto controlId = ids_.find({int(Kind::Control), control.get()});
    if (controlId == ids_.end())
        return;
    // The ids are gathered before the first event goes out, so a source added during delivery does
    // not take part in this click. Each source of the control gets its own event, in the text
    // order of the ids, so "e10" comes before "e9".
    QStringList sources;
    for (const auto& [id, entry] : entries_)
        if (entry.kind == Kind::EventSource && entry.control == control)
            sources.append(id);
    for (const QString& source : sources)
        events_(source, QStringLiteral("Click"), QJsonObject{{QStringLiteral("control"), controlId->second}});
}

void HostEndpoint::releaseControls()
{
    // Event sources hold a control too, so the kind is tested. Controls that the add-in deleted
    // itself are still listed here, but deleteControl ignores them.
    for (const auto& [id, entry] : entries_)
        if (entry.kind == Kind::Control)
            env_.deleteControl(entry.control);
}
