#pragma once
// A Basic project file (`.vbp`): `Key=Value` lines, some of which name the project's
// components and their files. Only the component lines are read; every line is kept
// as it was, so that removing a component rewrites that one line alone.
#include "project/CodeModuleFile.h"

#include <QList>
#include <QString>
#include <optional>

enum class ComponentKind {
    Module,
    Class,
    Form,
    UserControl,
    PropertyPage,
    UserDocument,
    Designer,
    RelatedDoc
};

struct ProjectComponent {
    ComponentKind kind = ComponentKind::Module;
    QString name;
    QString file; // absolute and clean
    // The module as read; nullopt for a related document and for a file that could not
    // be read (`readFailed`).
    std::optional<CodeModuleFile> module;
    bool readFailed = false;
    bool changed = false; // edited or inserted into since the last save

    bool hasCode() const { return kind != ComponentKind::RelatedDoc; }
};

class BasicProject {
public:
    enum class Failure { None, Missing, Unreadable };

    // Reads the project file and the files of its components; the failure says why
    // there is no project.
    static std::optional<BasicProject> read(const QString& path, Failure* failure = nullptr);
    // A project without a file of its own, made of the given module files.
    static BasicProject fromModules(const QStringList& paths);

    QString path() const { return path_; } // empty for a project without a file
    QString name() const { return name_; }

    QList<ProjectComponent>& components() { return components_; }
    const QList<ProjectComponent>& components() const { return components_; }

    // The component of that name, letter case ignored; -1 when there is none.
    qsizetype findComponent(const QString& name) const;

    // Drops the component and its line of the project file (written by writeProject).
    void removeComponent(qsizetype index);
    bool projectChanged() const { return projectChanged_; }

    // Writes the project file when a component was removed; true when nothing needed it.
    bool writeProject();

    // Reads a component's module file again (after it was restored or fixed outside).
    static void loadModule(ProjectComponent& component);

private:
    struct Line {
        QString text; // with its line break
        bool removed = false;
    };
    QString path_;
    QString name_;
    QList<ProjectComponent> components_;
    QList<qsizetype> componentLines_; // per component, its line in lines_
    QList<Line> lines_;
    bool projectChanged_ = false;
};

// The component's kind word as the project file writes it ("Module", "Class", ...).
QString ComponentKindName(ComponentKind kind);
// What a component without code says where its code would be: "%1 nemá modul kódu."
QString NoCodeModuleText(const QString& componentName);
// Its number as the extensibility interface's component Type gives it (vbext_ComponentType).
int ComponentTypeNumber(ComponentKind kind);
