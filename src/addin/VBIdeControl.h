#pragma once
// The invisible watcher of one attached environment: it follows the environment's
// projects and the components of one project, and reports the component the user
// selects. One element of frmIdeContainer's VBIDEC per attached environment.
#include "addin/Extensibility.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class Connect;

class VBIdeControl : public QWidget {
    Q_OBJECT
public:
    VBIdeControl(int index, QWidget* parent);
    ~VBIdeControl() override;

    const int Index;
    bool InUse = false;
    QPointer<Connect> AddIn;

    std::shared_ptr<VBE> VBI() const { return vbi_; }
    // Stores the environment and starts watching it; every failure inside is passed over.
    void setVBI(std::shared_ptr<VBE> vbe);
    // The environment is gone: the element stops watching it and may watch another.
    void release();

    void VBProjects_ItemActivated(const std::shared_ptr<VBProject>& project);
    void VBProjects_ItemAdded(const std::shared_ptr<VBProject>& project);
    void VBComponents_ItemSelected(const std::shared_ptr<VBComponent>& component);

    // The event sources followed now.
    std::shared_ptr<::VBProjects> VBProjects() const { return projects_; }
    std::shared_ptr<::VBComponents> VBComponents() const { return components_; }

Q_SIGNALS:
    void ComponentSelected(std::shared_ptr<VBComponent> component);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void followProjects(std::shared_ptr<::VBProjects> projects);
    void followComponents(std::shared_ptr<::VBComponents> components);

    std::shared_ptr<VBE> vbi_;
    std::shared_ptr<::VBProjects> projects_;
    std::shared_ptr<::VBComponents> components_;
    int activatedToken_ = 0;
    int addedToken_ = 0;
    int selectedToken_ = 0;
};
