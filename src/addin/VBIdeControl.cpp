#include "addin/VBIdeControl.h"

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
    if (width() != SidePixels || height() != SidePixels)
        resize(SidePixels, SidePixels);
}

void VBIdeControl::setVBI(std::shared_ptr<VBE> vbe)
{
    vbi_ = std::move(vbe);
    if (!vbi_)
        return;
    if (const IdeResult<std::shared_ptr<::VBProjects>> projects = vbi_->VBProjects())
        followProjects(*projects);
    if (const IdeResult<std::shared_ptr<VBProject>> project = vbi_->ActiveVBProject(); project && *project) {
        if (const IdeResult<std::shared_ptr<::VBComponents>> components = project.value()->VBComponents())
            followComponents(*components);
    }
    if (const IdeResult<std::shared_ptr<VBComponent>> selected = vbi_->SelectedVBComponent())
        VBComponents_ItemSelected(*selected);
}

void VBIdeControl::VBProjects_ItemActivated(const std::shared_ptr<VBProject>& project)
{
    if (!project)
        return;
    if (const IdeResult<std::shared_ptr<::VBComponents>> components = project->VBComponents())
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
