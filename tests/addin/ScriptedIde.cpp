/*
 * Plays an in-memory VBE object tree, where most interface methods first pass through
 * ScriptedIde::enter(), which logs the call and may return an error in place of the answer. Only
 * then do they look at their own state, such as a removed component or a deleted control, and
 * answer from it. Test code drives the other side: it adds projects and components, then selects,
 * activates, removes or clicks, which changes that state and in most cases raises the matching
 * event. Objects keep a plain reference to their ScriptedIde, so it must outlive them.
 */
#include "ScriptedIde.h"

namespace {
IdeError goneError()
{
    return IdeErrors::objectNotSet();
}
} // namespace

IdeResult<std::shared_ptr<VBComponent>> ScriptedModule::Parent()
{
    // Logging comes before the check for a removed module, so a call on a dead object still
    // appears in the log and still uses up a failure that is due.
    if (auto e = ide_.enter(QStringLiteral("Parent")))
        return *e;
    if (gone)
        return goneError();
    // The component owns its module, so the link back is weak to avoid an ownership cycle. Once
    // the component is destroyed this is a successful result holding null, not an error.
    return parent_.lock();
}

IdeResult<int> ScriptedModule::CountOfLines()
{
    if (auto e = ide_.enter(QStringLiteral("CountOfLines")))
        return *e;
    if (gone)
        return goneError();
    return int(lines.size());
}

IdeResult<int> ScriptedModule::CountOfDeclarationLines()
{
    if (auto e = ide_.enter(QStringLiteral("CountOfDeclarationLines")))
        return *e;
    if (gone)
        return goneError();
    return declarationLines;
}

IdeStatus ScriptedModule::InsertLines(int line, const QString& text)
{
    if (auto e = ide_.enter(QStringLiteral("InsertLines")))
        return *e;
    if (gone)
        return goneError();
    // The insertion is only recorded for the test to inspect. Neither `lines` nor
    // `declarationLines` changes, so CountOfLines() gives the same number before and after.
    insertions << qMakePair(line, text);
    return IdeOk();
}

IdeResult<QString> ScriptedModule::Lines(int start, int count)
{
    if (auto e = ide_.enter(QStringLiteral("Lines")))
        return *e;
    if (gone)
        return goneError();
    // Lines count from 1 and the range must end within the text. With 4 lines, start 3 and count 2
    // pass (2 + 2 = 4), start 4 and count 2 fail (3 + 2 = 5), and start 5 with count 0 passes and
    // gives an empty text.
    if (start < 1 || count < 0 || start - 1 + count > lines.size())
        return IdeError{IdeErrors::InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
    return lines.mid(start - 1, count).join(QStringLiteral("\r\n"));
}

IdeResult<int> ScriptedComponent::Type()
{
    // Type() and Collection() do not go through enter(): they leave no log entry, cannot be made
    // to fail with failNext(), and still answer after goAway().
    if (removed)
        return goneError();
    return type;
}

IdeResult<std::shared_ptr<::VBComponents>> ScriptedComponent::Collection()
{
    if (removed)
        return goneError();
    return std::shared_ptr<::VBComponents>(collection.lock());
}

IdeResult<std::shared_ptr<VBComponent>> ScriptedComponents::Item(int index)
{
    // Indexes run from 1 to the item count, so index 1 reads items.at(0). Index 0 is an error.
    if (index < 1 || index > items.size())
        return IdeError{IdeErrors::InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
    return std::shared_ptr<VBComponent>(items.at(index - 1).lock());
}

IdeResult<QString> ScriptedComponent::Name()
{
    if (auto e = ide_.enter(QStringLiteral("Name")))
        return *e;
    if (removed)
        return goneError();
    return name_;
}

IdeResult<std::shared_ptr<::CodeModule>> ScriptedComponent::CodeModule()
{
    if (auto e = ide_.enter(QStringLiteral("CodeModule")))
        return *e;
    if (removed)
        return goneError();
    // Checked after removal, so a removed component without code reports that it is gone rather
    // than that it has no module.
    if (!module)
        return IdeError{IdeErrors::NoCodeModule, QStringLiteral("The component has no code module")};
    return std::shared_ptr<::CodeModule>(module);
}

IdeResult<std::shared_ptr<::VBComponents>> ScriptedProject::VBComponents()
{
    if (auto e = ide_.enter(QStringLiteral("VBComponents")))
        return *e;
    return std::shared_ptr<::VBComponents>(components);
}

IdeStatus ScriptedControl::PasteFace(const QByteArray& png)
{
    // The bar's name is for the log only. enter() matches failures on the word before the first
    // space, here "PasteFace".
    if (auto e = ide_.enter(QStringLiteral("PasteFace ") + bar))
        return *e;
    if (deleted)
        return goneError();
    // An empty picture is refused before the assignment, so the previous face stays.
    if (png.isEmpty())
        return IdeError{IdeErrors::InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
    face = png;
    return IdeOk();
}

IdeStatus ScriptedControl::setCaption(const QString& text)
{
    if (auto e = ide_.enter(QStringLiteral("Caption ") + text))
        return *e;
    if (deleted)
        return goneError();
    caption = text;
    return IdeOk();
}

IdeStatus ScriptedControl::setTooltipText(const QString& text)
{
    if (auto e = ide_.enter(QStringLiteral("TooltipText ") + text))
        return *e;
    if (deleted)
        return goneError();
    tooltip = text;
    return IdeOk();
}

IdeStatus ScriptedControl::Delete()
{
    if (auto e = ide_.enter(QStringLiteral("Delete ") + bar))
        return *e;
    if (deleted)
        return goneError();
    // The control is only marked and stays in the environment's list, so the indexes click() uses
    // for later controls do not shift. A second Delete() fails.
    deleted = true;
    return IdeOk();
}

IdeResult<std::shared_ptr<CommandBarControl>> ScriptedBar::ControlsAdd(int type, int position)
{
    if (auto e = ide_.enter(QStringLiteral("Controls.Add %1 %2 %3").arg(name).arg(type).arg(position)))
        return *e;
    // `position` is stored but does not order anything: controls are listed and clicked in the
    // order they were added.
    auto control = std::make_shared<ScriptedControl>(ide_, name, type, position);
    ide_.addControl(control);
    return std::shared_ptr<CommandBarControl>(control);
}

ScriptedIde::ScriptedIde()
{
    for (const QString& name : {QStringLiteral("Standard"), QStringLiteral("Add-Ins")})
        bars_[name] = std::make_shared<ScriptedBar>(*this, name);
}

// The gate for scripted calls: a returned error means the caller must stop and pass it on, an
// empty optional means go ahead.
std::optional<IdeError> ScriptedIde::enter(const QString& call)
{
    calls << call;
    // A dead environment answers before failures are looked up, so pending ones are not used up by
    // calls made after goAway().
    if (!alive)
        return IdeErrors::disconnected();
    // Keeps the part before the first space: "Controls.Add Standard 1 2" is looked up as
    // "Controls.Add".
    const QString name = call.section(QLatin1Char(' '), 0, 0);
    const auto due = failures_.find(name);
    if (due != failures_.end() && due->second.first > 0) {
        // After failNext("Name", 2) the count goes 2, 1, 0: two calls fail and the third succeeds.
        // The spent entry stays in the map and the test for a count above 0 ignores it.
        --due->second.first;
        return due->second.second;
    }
    return std::nullopt;
}

void ScriptedIde::failNext(const QString& call, int times, IdeError error)
{
    // A second request for the same name replaces the first instead of adding to it, so a count of
    // 0 cancels what is pending. The key must be the bare name without arguments, or enter() will
    // not find it.
    failures_[call] = qMakePair(times, error);
}

IdeResult<QString> ScriptedIde::Version()
{
    if (auto e = enter(QStringLiteral("Version")))
        return *e;
    return QStringLiteral("6.00");
}

IdeResult<std::shared_ptr<CommandBar>> ScriptedIde::CommandBarsItem(const QString& name)
{
    if (auto e = enter(QStringLiteral("CommandBars.Item ") + name))
        return *e;
    const auto found = bars_.find(name);
    if (found == bars_.end())
        return IdeError{IdeErrors::InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
    return std::shared_ptr<CommandBar>(found->second);
}

IdeResult<std::shared_ptr<::CommandBarEvents>>
ScriptedIde::CommandBarEvents(const std::shared_ptr<CommandBarControl>& control)
{
    // The cast comes before enter() so that the log entry can name the control's bar. A null
    // control, or one of another class, is logged without a bar and then refused.
    auto scripted = std::dynamic_pointer_cast<ScriptedControl>(control);
    if (auto e = enter(QStringLiteral("CommandBarEvents ") + (scripted ? scripted->bar : QString())))
        return *e;
    if (!scripted)
        return goneError();
    auto events = std::make_shared<ScriptedEvents>();
    // The source refers to its control weakly, while `events_` keeps the source itself for as long
    // as the environment exists.
    events->control = scripted;
    events_ << events;
    return std::shared_ptr<::CommandBarEvents>(events);
}

IdeResult<std::shared_ptr<::VBProjects>> ScriptedIde::VBProjects()
{
    if (auto e = enter(QStringLiteral("VBProjects")))
        return *e;
    return std::shared_ptr<::VBProjects>(projects);
}

IdeResult<std::shared_ptr<VBProject>> ScriptedIde::ActiveVBProject()
{
    if (auto e = enter(QStringLiteral("ActiveVBProject")))
        return *e;
    // With no project yet, this succeeds with a null pointer.
    return std::shared_ptr<VBProject>(activeProject);
}

IdeResult<std::shared_ptr<VBComponent>> ScriptedIde::SelectedVBComponent()
{
    if (auto e = enter(QStringLiteral("SelectedVBComponent")))
        return *e;
    return std::shared_ptr<VBComponent>(selected);
}

std::shared_ptr<ScriptedProject> ScriptedIde::addProject(bool raiseAdded)
{
    auto project = std::make_shared<ScriptedProject>(*this);
    projectList << project;
    // The first project becomes active without an ItemActivated event. This happens before
    // ItemAdded is raised, so a handler that asks for the active project already gets it.
    if (!activeProject)
        activeProject = project;
    if (raiseAdded && alive)
        projects->ItemAdded.raise(project);
    return project;
}

std::shared_ptr<ScriptedComponent> ScriptedIde::addComponent(const std::shared_ptr<ScriptedProject>& project,
                                                             const QString& name, bool withCode)
{
    auto component = std::make_shared<ScriptedComponent>(*this, name);
    // The module needs a pointer to its component, so the component has to exist first.
    if (withCode)
        component->module = std::make_shared<ScriptedModule>(*this, component);
    // The project's list owns the component, while the collection's list and the component's link
    // to its collection are weak. Both lists must be kept in step, as remove() does.
    project->items << component;
    project->components->items << component;
    component->collection = project->components;
    return component;
}

void ScriptedIde::activate(const std::shared_ptr<ScriptedProject>& project)
{
    activeProject = project;
    if (alive)
        projects->ItemActivated.raise(project);
}

void ScriptedIde::select(const std::shared_ptr<ScriptedComponent>& component)
{
    selected = component;
    if (!alive)
        return;
    // A cleared selection has no component to lead to a project, so the active project's
    // collection raises the event with null.
    if (!component) {
        if (activeProject)
            activeProject->components->ItemSelected.raise(nullptr);
        return;
    }
    // The event comes only from the collection of the project that owns the component. A component
    // found in no project becomes `selected` without any event.
    for (const auto& project : projectList)
        if (project->items.contains(component)) {
            project->components->ItemSelected.raise(component);
            return;
        }
}

void ScriptedIde::remove(const std::shared_ptr<ScriptedComponent>& component)
{
    // Others may still hold these objects, so they are flagged as well as unlisted: later calls on
    // them then fail. No event is raised here.
    component->removed = true;
    if (component->module)
        component->module->gone = true;
    for (const auto& project : projectList) {
        project->items.removeAll(component);
        project->components->items.removeIf(
            [&](const std::weak_ptr<ScriptedComponent>& item) { return item.lock() == component; });
    }
    if (selected == component)
        selected.reset();
}

void ScriptedIde::click(const QString& bar, int index)
{
    if (!alive)
        return;
    std::shared_ptr<ScriptedControl> chosen;
    int seen = 0;
    // `seen` advances only for controls on this bar, because && skips the increment otherwise.
    // With controls on Standard, Add-Ins, Standard, index 1 on Standard picks the third. Deleted
    // controls count too.
    for (const auto& control : controls_)
        if (control->bar == bar && seen++ == index)
            chosen = control;
    if (!chosen || chosen->deleted)
        return;
    // Loops over a copy because a Click handler may call CommandBarEvents(), which appends to
    // `events_` and would invalidate the iteration.
    const QList<std::shared_ptr<ScriptedEvents>> sources = events_;
    for (const auto& events : sources)
        if (events->control.lock() == chosen)
            events->Click.raise(chosen);
}

void ScriptedIde::addControl(const std::shared_ptr<ScriptedControl>& control)
{
    controls_ << control;
}

QList<std::shared_ptr<ScriptedControl>> ScriptedIde::controls(const QString& bar) const
{
    QList<std::shared_ptr<ScriptedControl>> found;
    for (const auto& control : controls_)
        if (control->bar == bar)
            found << control;
    return found;
}
