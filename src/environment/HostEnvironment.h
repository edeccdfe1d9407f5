#pragma once
// The state of one instance of our development environment, quillory-ide: the open
// project with its components and their code modules, the selection of the project
// window, and the two command bars that an add-in fills. The window shows it, the
// add-in's connection reads and changes it; both hear of changes by the signals.
#include "project/BasicProject.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

struct HostComponent {
    ProjectComponent data;
    // Removed from its project, or the project was closed: its module fails from then on.
    bool gone = false;
};

struct HostProject {
    std::optional<BasicProject> file;
    QList<std::shared_ptr<HostComponent>> components;
    bool closed = false;
    QString name() const { return file ? file->name() : QString(); }
};

struct HostControl {
    QString caption;
    QString tooltip;
    QByteArray face; // PNG
    bool deleted = false;
};

struct HostCommandBar {
    QString name;
    QList<std::shared_ptr<HostControl>> controls;
};

class HostEnvironment : public QObject {
    Q_OBJECT
public:
    static inline const QString StandardBar = QStringLiteral("Standard");
    static inline const QString AddInsBar = QStringLiteral("Add-Ins");

    explicit HostEnvironment(QObject* parent = nullptr);

    // Opens the project file in place of the open project; false with the reason when
    // it cannot be read (the open project then stays).
    bool openProject(const QString& path, QString* error = nullptr);
    // Opens module files as a project without a project file.
    void openModules(const QStringList& paths);
    void closeProject();
    std::shared_ptr<HostProject> project() const { return project_; }

    void selectComponent(const std::shared_ptr<HostComponent>& component);
    std::shared_ptr<HostComponent> selectedComponent() const { return selected_; }
    void removeComponent(const std::shared_ptr<HostComponent>& component);

    // The code of the component as the user edited it.
    void editCode(const std::shared_ptr<HostComponent>& component, const QStringList& lines);
    // InsertLines on the component's module; false for a line below 1 or a gone module.
    bool insertLines(const std::shared_ptr<HostComponent>& component, int line, const QString& text);
    // DeleteLines and ReplaceLine on the component's module, shown as the user's own edits;
    // false for lines outside the module, a text with a line feed, or a gone module.
    bool deleteLines(const std::shared_ptr<HostComponent>& component, int start, int count);
    bool replaceLine(const std::shared_ptr<HostComponent>& component, int line, const QString& text);

    bool hasUnsavedChanges() const;
    // Writes every changed module and, after a removal, the project file; the files that
    // could not be written (they stay marked changed and keep their old content).
    QStringList save();

    HostCommandBar* commandBar(const QString& name);
    // A new button at the 1-based position, or at the end for 0 or past the end.
    std::shared_ptr<HostControl> addControl(HostCommandBar& bar, int position);
    void setCaption(const std::shared_ptr<HostControl>& control, const QString& caption);
    void setTooltip(const std::shared_ptr<HostControl>& control, const QString& tooltip);
    void setFace(const std::shared_ptr<HostControl>& control, const QByteArray& png);
    void deleteControl(const std::shared_ptr<HostControl>& control);
    // The user used the control.
    void clickControl(const std::shared_ptr<HostControl>& control);

Q_SIGNALS:
    // A project was opened; it is the active one.
    void projectOpened(std::shared_ptr<HostProject> project);
    // The project's components or their names and marks changed, or it was closed.
    void projectChanged();
    void componentSelected(std::shared_ptr<HostComponent> component);
    // The component left its project (removed, or its project closed).
    void componentRemoved(std::shared_ptr<HostProject> project, std::shared_ptr<HostComponent> component);
    void projectClosed(std::shared_ptr<HostProject> project);
    // The module's code changed by an insertion (not by the user's editing).
    void moduleInserted(std::shared_ptr<HostComponent> component);
    // The add-in edited the module's lines; the view shows it as an edit that can be undone.
    void moduleEdited(std::shared_ptr<HostComponent> component);
    void commandBarChanged(const QString& name);
    void controlClicked(std::shared_ptr<HostControl> control);

private:
    void install(HostProject project);

    std::shared_ptr<HostProject> project_;
    std::shared_ptr<HostComponent> selected_;
    HostCommandBar standard_;
    HostCommandBar addIns_;
};
