/*
 * Keeps the open project, the selected component and two command bars, and announces changes to
 * them by signals. Opening goes through install, which closes the old project first and then moves
 * the modules from the project file into shared components. Objects that leave are marked gone,
 * closed or deleted, because others may still hold pointers to them, and the changing methods test
 * these marks first. The marks and lists are updated before the signals go out, so a listener that
 * reads back sees the new state.
 */
#include "environment/HostEnvironment.h"

HostEnvironment::HostEnvironment(QObject* parent) : QObject(parent)
{
    standard_.name = StandardBar;
    addIns_.name = AddInsBar;
}

// Expects a project whose file is set and whose component list is still empty.
void HostEnvironment::install(HostProject project)
{
    // Closing comes first, so listeners hear projectClosed for the old project before
    // projectOpened for the new one.
    closeProject();
    // The modules move to the environment's components; the project file keeps the
    // component list, in the same order, for removals.
    for (ProjectComponent& component : project.file->components()) {
        auto host = std::make_shared<HostComponent>();
        host->data = component;
        component.module.reset();
        project.components.append(host);
    }
    // The project is in place before either signal, so project() already returns it to their
    // listeners.
    project_ = std::make_shared<HostProject>(std::move(project));
    Q_EMIT projectChanged();
    Q_EMIT projectOpened(project_);
}

bool HostEnvironment::openProject(const QString& path, QString* error)
{
    BasicProject::Failure failure = BasicProject::Failure::None;
    std::optional<BasicProject> file = BasicProject::read(path, &failure);
    if (!file) {
        // The caller may pass no error string. A missing file gets its own message, and every
        // other failure shares the second one.
        if (error)
            *error = failure == BasicProject::Failure::Missing
                         ? QStringLiteral("Súbor projektu %1 neexistuje.").arg(path)
                         : QStringLiteral("Súbor projektu %1 sa nepodarilo prečítať.").arg(path);
        return false;
    }
    HostProject project;
    project.file = std::move(file);
    install(std::move(project));
    return true;
}

void HostEnvironment::openModules(const QStringList& paths)
{
    HostProject project;
    project.file = BasicProject::fromModules(paths);
    install(std::move(project));
}

void HostEnvironment::closeProject()
{
    if (!project_)
        return;
    // The marks are set before any signal, so a request that arrives through an old id during the
    // closing already fails.
    for (const std::shared_ptr<HostComponent>& component : project_->components)
        component->gone = true;
    project_->closed = true;
    // The move leaves project_ empty, so project() returns null during the signals, while the
    // local pointer keeps the closed project alive for their listeners.
    const std::shared_ptr<HostProject> closed = std::move(project_);
    Q_EMIT projectClosed(closed);
    if (selected_) {
        selected_.reset();
        Q_EMIT componentSelected(nullptr);
    }
    Q_EMIT projectChanged();
}

void HostEnvironment::selectComponent(const std::shared_ptr<HostComponent>& component)
{
    // Null passes this test and clears the selection; a component that has left its project cannot
    // be selected.
    if (component && component->gone)
        return;
    // Selecting the same component again emits nothing, which also ends the round when a listener
    // answers the signal by selecting.
    if (component == selected_)
        return;
    selected_ = component;
    Q_EMIT componentSelected(selected_);
}

void HostEnvironment::removeComponent(const std::shared_ptr<HostComponent>& component)
{
    if (!project_ || !component)
        return;
    // One index serves both lists, because install filled the components in the order of the
    // project file. Both must drop the same position to stay in step: removing index 1 of three
    // moves the third to index 1 in each.
    const qsizetype index = project_->components.indexOf(component);
    if (index < 0)
        return;
    component->gone = true;
    project_->components.removeAt(index);
    project_->file->removeComponent(index);
    Q_EMIT componentRemoved(project_, component);
    // The removal is announced first and the cleared selection after it, while the project is
    // still open.
    if (selected_ == component) {
        selected_.reset();
        Q_EMIT componentSelected(nullptr);
    }
    Q_EMIT projectChanged();
}

void HostEnvironment::editCode(const std::shared_ptr<HostComponent>& component, const QStringList& lines)
{
    if (!component || component->gone || !component->data.module)
        return;
    // Handing back the same text leaves the component unmarked, so a view may report its content
    // without a real edit.
    if (component->data.module->codeLines() == lines)
        return;
    component->data.module->setCodeLines(lines);
    // Just the first edit after a save changes what listeners show of the project, so further
    // edits do not emit projectChanged.
    if (!component->data.changed) {
        component->data.changed = true;
        Q_EMIT projectChanged();
    }
}

bool HostEnvironment::insertLines(const std::shared_ptr<HostComponent>& component, int line,
                                  const QString& text)
{
    if (!component || component->gone || !component->data.module)
        return false;
    if (!component->data.module->InsertLines(line, text))
        return false;
    component->data.changed = true;
    // An insertion has a signal of its own, while deleting and replacing lines emit moduleEdited,
    // so a view can treat the two differently.
    Q_EMIT moduleInserted(component);
    Q_EMIT projectChanged();
    return true;
}

bool HostEnvironment::deleteLines(const std::shared_ptr<HostComponent>& component, int start, int count)
{
    if (!component || component->gone || !component->data.module)
        return false;
    if (!component->data.module->DeleteLines(start, count))
        return false;
    component->data.changed = true;
    Q_EMIT moduleEdited(component);
    Q_EMIT projectChanged();
    return true;
}

bool HostEnvironment::replaceLine(const std::shared_ptr<HostComponent>& component, int line,
                                  const QString& text)
{
    if (!component || component->gone || !component->data.module)
        return false;
    if (!component->data.module->ReplaceLine(line, text))
        return false;
    component->data.changed = true;
    Q_EMIT moduleEdited(component);
    Q_EMIT projectChanged();
    return true;
}

bool HostEnvironment::hasUnsavedChanges() const
{
    if (!project_)
        return false;
    // The project file counts as well as the modules: after a removal there may be no changed
    // module left to find.
    if (project_->file->projectChanged())
        return true;
    for (const std::shared_ptr<HostComponent>& component : project_->components)
        if (component->data.changed)
            return true;
    return false;
}

QStringList HostEnvironment::save()
{
    QStringList failed;
    if (!project_)
        return failed;
    for (const std::shared_ptr<HostComponent>& component : project_->components) {
        ProjectComponent& data = component->data;
        if (!data.changed || !data.module)
            continue;
        // A failed write does not stop the loop. The module keeps its changed mark, so the next
        // save tries it again.
        if (data.module->write(data.file))
            data.changed = false;
        else
            failed.append(data.file);
    }
    // The project file has its turn at every save, even if a module could not be written.
    if (!project_->file->writeProject())
        failed.append(project_->file->path());
    Q_EMIT projectChanged();
    return failed;
}

// The result points to a member of the environment, so the caller must not delete it, and it is
// valid as long as the environment lives. An unknown name gives null.
HostCommandBar* HostEnvironment::commandBar(const QString& name)
{
    if (name.compare(StandardBar, Qt::CaseInsensitive) == 0)
        return &standard_;
    if (name.compare(AddInsBar, Qt::CaseInsensitive) == 0)
        return &addIns_;
    return nullptr;
}

std::shared_ptr<HostControl> HostEnvironment::addControl(HostCommandBar& bar, int position)
{
    auto control = std::make_shared<HostControl>();
    // With three controls, position 1 inserts at the front and 3 before the present third one; 0,
    // a negative number or 4 appends.
    if (position >= 1 && position <= bar.controls.size())
        bar.controls.insert(position - 1, control);
    else
        bar.controls.append(control);
    Q_EMIT commandBarChanged(bar.name);
    return control;
}

namespace {

// The shared path of the three setters: a null or deleted control is ignored, the change is
// applied, and then the bar that holds the control is announced by name.
template <typename Change>
void changeControl(HostEnvironment* env, HostCommandBar& standard, HostCommandBar& addIns,
                   const std::shared_ptr<HostControl>& control, Change change)
{
    if (!control || control->deleted)
        return;
    change(*control);
    for (HostCommandBar* bar : {&standard, &addIns})
        if (bar->controls.contains(control))
            Q_EMIT env->commandBarChanged(bar->name);
}

} // namespace

void HostEnvironment::setCaption(const std::shared_ptr<HostControl>& control, const QString& caption)
{
    changeControl(this, standard_, addIns_, control, [&](HostControl& c) { c.caption = caption; });
}

void HostEnvironment::setTooltip(const std::shared_ptr<HostControl>& control, const QString& tooltip)
{
    changeControl(this, standard_, addIns_, control, [&](HostControl& c) { c.tooltip = tooltip; });
}

void HostEnvironment::setFace(const std::shared_ptr<HostControl>& control, const QByteArray& png)
{
    changeControl(this, standard_, addIns_, control, [&](HostControl& c) { c.face = png; });
}

void HostEnvironment::deleteControl(const std::shared_ptr<HostControl>& control)
{
    if (!control || control->deleted)
        return;
    // The mark is set before the signal, so a second deletion, even one from a listener, returns
    // at the test above.
    control->deleted = true;
    // removeOne is true for the bar that held the control, so the other bar is not announced.
    for (HostCommandBar* bar : {&standard_, &addIns_})
        if (bar->controls.removeOne(control))
            Q_EMIT commandBarChanged(bar->name);
}

void HostEnvironment::clickControl(const std::shared_ptr<HostControl>& control)
{
    // A click on a control that was deleted in the meantime is dropped.
    if (control && !control->deleted)
        Q_EMIT controlClicked(control);
}
