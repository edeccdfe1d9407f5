/*
 * Keeps a watcher element subscribed to the event sources of the environment it was given. setVBI
 * stores the environment, then asks it for its projects, the active project's components and the
 * current selection. Later events run through the same handlers: an activated or added project
 * moves the component subscription to that project, and a selection leaves as ComponentSelected.
 * followProjects and followComponents make the subscription changes, and release or the destructor
 * ends both.
 */
#include "addin/VBIdeControl.h"

#include "addin/Connect.h"

namespace {
// 780 by 780 twips, whatever the container does.
constexpr int SidePixels = 780 / 15;
} // namespace

VBIdeControl::VBIdeControl(int index, QWidget* parent) : QWidget(parent), Index(index)
{
    setFixedSize(SidePixels, SidePixels);
    hide();
}

VBIdeControl::~VBIdeControl()
{
    followProjects(nullptr);
    followComponents(nullptr);
}

void VBIdeControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 780 / 15 gives 52 pixels. The test ends the recursion, because resize() brings another
    // resizeEvent, which finds 52 by 52 and stops.
    if (width() != SidePixels || height() != SidePixels)
        resize(SidePixels, SidePixels);
}

void VBIdeControl::setVBI(std::shared_ptr<VBE> vbe)
{
    vbi_ = vbe;
    if (!vbe)
        return;
    // Each call may wait for the environment; an element given to another environment
    // meanwhile (its own having gone) is left to that one.
    const auto still = [this, &vbe] { return vbi_ == vbe; };
    if (const IdeResult<std::shared_ptr<::VBProjects>> projects = vbe->VBProjects(); projects && still())
        followProjects(*projects);
    // A request can succeed and still yield no project, so the pointer is tested as well as the
    // result.
    if (const IdeResult<std::shared_ptr<VBProject>> project = vbe->ActiveVBProject();
        project && *project && still()) {
        if (const IdeResult<std::shared_ptr<::VBComponents>> components = project.value()->VBComponents();
            components && still())
            followComponents(*components);
    }
    // The present selection takes the event's path, so listeners also learn of a component
    // selected before the watching began.
    if (const IdeResult<std::shared_ptr<VBComponent>> selected = vbe->SelectedVBComponent();
        selected && still())
        VBComponents_ItemSelected(*selected);
}

void VBIdeControl::release()
{
    followProjects(nullptr);
    followComponents(nullptr);
    vbi_.reset();
    InUse = false;
    AddIn = nullptr;
}

void VBIdeControl::VBProjects_ItemActivated(const std::shared_ptr<VBProject>& project)
{
    if (!project)
        return;
    // The request below may wait, and the element may change environments meanwhile; components of
    // the earlier one must not replace those followed now.
    const std::shared_ptr<VBE> watched = vbi_;
    if (const IdeResult<std::shared_ptr<::VBComponents>> components = project->VBComponents();
        components && vbi_ == watched)
        followComponents(*components);
}

void VBIdeControl::VBProjects_ItemAdded(const std::shared_ptr<VBProject>& project)
{
    VBProjects_ItemActivated(project);
}

void VBIdeControl::VBComponents_ItemSelected(const std::shared_ptr<VBComponent>& component)
{
    Q_EMIT ComponentSelected(component);
}

void VBIdeControl::followProjects(std::shared_ptr<::VBProjects> projects)
{
    // The tokens belong to the source that issued them, so they are returned before projects_ is
    // replaced.
    if (projects_) {
        projects_->ItemActivated.unsubscribe(activatedToken_);
        projects_->ItemAdded.unsubscribe(addedToken_);
    }
    projects_ = std::move(projects);
    if (!projects_)
        return;
    QPointer<VBIdeControl> self(this);
    activatedToken_ = projects_->ItemActivated.subscribe([self](std::shared_ptr<VBProject> project) {
        if (self)
            self->VBProjects_ItemActivated(project);
    });
    addedToken_ = projects_->ItemAdded.subscribe([self](std::shared_ptr<VBProject> project) {
        if (self)
            self->VBProjects_ItemAdded(project);
    });
}

void VBIdeControl::followComponents(std::shared_ptr<::VBComponents> components)
{
    if (components_)
        components_->ItemSelected.unsubscribe(selectedToken_);
    components_ = std::move(components);
    if (!components_)
        return;
    QPointer<VBIdeControl> self(this);
    selectedToken_ = components_->ItemSelected.subscribe([self](std::shared_ptr<VBComponent> component) {
        if (self)
            self->VBComponents_ItemSelected(component);
    });
}
