#pragma once
// A development environment in memory, for the add-in's tests: projects of components
// (with or without code), the two command bars, a log of every call, failures on demand,
// and the user's actions (select, activate, add, remove, click, go away).
#include "addin/Extensibility.h"

#include <QList>
#include <QStringList>
#include <map>

class ScriptedIde;
class ScriptedComponents;

class ScriptedModule final : public CodeModule {
public:
    ScriptedModule(ScriptedIde& ide, std::weak_ptr<VBComponent> parent)
        : ide_(ide), parent_(std::move(parent))
    {
    }
    IdeResult<std::shared_ptr<VBComponent>> Parent() override;
    IdeResult<int> CountOfLines() override;
    IdeResult<int> CountOfDeclarationLines() override;
    IdeStatus InsertLines(int line, const QString& text) override;
    IdeResult<QString> Lines(int start, int count) override;

    QStringList lines;
    int declarationLines = 0;
    bool gone = false;
    QList<QPair<int, QString>> insertions;

private:
    ScriptedIde& ide_;
    std::weak_ptr<VBComponent> parent_;
};

class ScriptedComponent final : public VBComponent, public std::enable_shared_from_this<ScriptedComponent> {
public:
    ScriptedComponent(ScriptedIde& ide, QString name) : ide_(ide), name_(std::move(name)) {}
    IdeResult<QString> Name() override;
    IdeResult<std::shared_ptr<::CodeModule>> CodeModule() override;
    IdeResult<int> Type() override;
    IdeResult<std::shared_ptr<::VBComponents>> Collection() override;

    std::shared_ptr<ScriptedModule> module; // none for a component without code
    bool removed = false;
    int type = ComponentType::StdModule;
    std::weak_ptr<ScriptedComponents> collection;

private:
    ScriptedIde& ide_;
    QString name_;
};

class ScriptedComponents final : public VBComponents {
public:
    IdeResult<int> Count() override { return int(items.size()); }
    IdeResult<std::shared_ptr<VBComponent>> Item(int index) override;
    QList<std::weak_ptr<ScriptedComponent>> items; // the project's, as it holds them
};

class ScriptedProject final : public VBProject {
public:
    explicit ScriptedProject(ScriptedIde& ide) : ide_(ide) {}
    IdeResult<std::shared_ptr<::VBComponents>> VBComponents() override;

    std::shared_ptr<ScriptedComponents> components = std::make_shared<ScriptedComponents>();
    QList<std::shared_ptr<ScriptedComponent>> items;

private:
    ScriptedIde& ide_;
};

class ScriptedProjects final : public VBProjects {};

class ScriptedControl final : public CommandBarControl {
public:
    ScriptedControl(ScriptedIde& ide, QString bar, int type, int position)
        : bar(std::move(bar)), type(type), position(position), ide_(ide)
    {
    }
    IdeStatus PasteFace(const QByteArray& png) override;
    IdeStatus setCaption(const QString& text) override;
    IdeStatus setTooltipText(const QString& text) override;
    IdeStatus Delete() override;

    QString bar;
    int type;
    int position;
    QByteArray face;
    QString caption;
    QString tooltip;
    bool deleted = false;

private:
    ScriptedIde& ide_;
};

class ScriptedBar final : public CommandBar {
public:
    ScriptedBar(ScriptedIde& ide, QString name) : name(std::move(name)), ide_(ide) {}
    IdeResult<std::shared_ptr<CommandBarControl>> ControlsAdd(int type, int position) override;
    QString name;

private:
    ScriptedIde& ide_;
};

class ScriptedEvents final : public CommandBarEvents {
public:
    std::weak_ptr<ScriptedControl> control;
};

class ScriptedIde final : public VBE, public std::enable_shared_from_this<ScriptedIde> {
public:
    ScriptedIde();

    IdeResult<QString> Version() override;
    IdeResult<std::shared_ptr<CommandBar>> CommandBarsItem(const QString& name) override;
    IdeResult<std::shared_ptr<::CommandBarEvents>>
    CommandBarEvents(const std::shared_ptr<CommandBarControl>& control) override;
    IdeResult<std::shared_ptr<::VBProjects>> VBProjects() override;
    IdeResult<std::shared_ptr<VBProject>> ActiveVBProject() override;
    IdeResult<std::shared_ptr<VBComponent>> SelectedVBComponent() override;

    // The user's side.
    std::shared_ptr<ScriptedProject> addProject(bool raiseAdded = true);
    std::shared_ptr<ScriptedComponent> addComponent(const std::shared_ptr<ScriptedProject>& project,
                                                    const QString& name, bool withCode = true);
    void activate(const std::shared_ptr<ScriptedProject>& project);
    void select(const std::shared_ptr<ScriptedComponent>& component);
    void remove(const std::shared_ptr<ScriptedComponent>& component);
    // Clicks the bar's control added `index`-th (0: the first), unless it was deleted.
    void click(const QString& bar, int index = 0);
    // The environment ends: every call fails from now on, and no events come any more.
    void goAway() { alive = false; }

    void addControl(const std::shared_ptr<ScriptedControl>& control);
    // The controls added to a bar, deleted ones included.
    QList<std::shared_ptr<ScriptedControl>> controls(const QString& bar) const;

    // Makes the next `times` calls of that name fail with `error`.
    void failNext(const QString& call, int times = 1,
                  IdeError error = {IdeErrors::InvalidArgument,
                                    QStringLiteral("Invalid procedure call or argument")});
    // A failure for this call when the environment is gone or a failure is due; logs it.
    std::optional<IdeError> enter(const QString& call);

    bool alive = true;
    QStringList calls; // every call, in order, with its main argument
    std::shared_ptr<ScriptedProjects> projects = std::make_shared<ScriptedProjects>();
    QList<std::shared_ptr<ScriptedProject>> projectList;
    std::shared_ptr<ScriptedProject> activeProject;
    std::shared_ptr<ScriptedComponent> selected;

private:
    std::map<QString, std::shared_ptr<ScriptedBar>> bars_;
    QList<std::shared_ptr<ScriptedControl>> controls_;
    QList<std::shared_ptr<ScriptedEvents>> events_;
    std::map<QString, QPair<int, IdeError>> failures_;
};
