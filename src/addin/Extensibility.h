#pragma once
// The development environment's extensibility object model, as far as the add-in uses
// it. Every call can fail when the environment or the object is gone. Objects are shared:
// the same environment object is the same C++ object while anyone holds it, so "the same
// object" is pointer equality.
#include "addin/IdeEvent.h"
#include "protocol/IdeResult.h"

#include <QByteArray>
#include <QString>
#include <memory>

class VBComponent;
class VBComponents;
class VBProject;
class CommandBarControl;

namespace ExtensibilityErrors {
inline IdeError notSupported()
{
    return {IdeErrors::NotSupported, QStringLiteral("Object doesn't support this property or method")};
}
} // namespace ExtensibilityErrors

class CodeModule {
public:
    virtual ~CodeModule() = default;
    virtual IdeResult<std::shared_ptr<VBComponent>> Parent() = 0;
    virtual IdeResult<int> CountOfLines() = 0;
    virtual IdeResult<int> CountOfDeclarationLines() = 0;
    // Inserts the text (lines separated by CR LF) in front of the 1-based line.
    virtual IdeStatus InsertLines(int line, const QString& text) = 0;
    // Whether the module still exists, for the active module's frequent check: by default
    // CountOfLines; a module across a connection answers from the events it last heard.
    virtual IdeStatus CheckExists()
    {
        const IdeResult<int> lines = CountOfLines();
        return lines ? IdeOk() : IdeStatus(lines.error());
    }
    // True when the environment reports the module's going (ItemRemoved, or the
    // connection closing, then ActiveCodeModuleMayBeGone runs): nothing needs to ask it
    // on a timer until then.
    virtual bool ReportsRemoval() const { return false; }
    // `count` lines from the 1-based `start`, joined by CR LF (no final one).
    virtual IdeResult<QString> Lines(int /*start*/, int /*count*/)
    {
        return ExtensibilityErrors::notSupported();
    }
    // Removes `count` lines from the 1-based `start` on.
    virtual IdeStatus DeleteLines(int /*start*/, int /*count*/)
    {
        return ExtensibilityErrors::notSupported();
    }
    // Puts the text (one line) in place of the 1-based line.
    virtual IdeStatus ReplaceLine(int /*line*/, const QString& /*text*/)
    {
        return ExtensibilityErrors::notSupported();
    }
};

// vbext_ComponentType: what a component's Type answers.
namespace ComponentType {
inline constexpr int StdModule = 1;
inline constexpr int ClassModule = 2;
inline constexpr int VBForm = 5;
inline constexpr int PropPage = 7;
inline constexpr int UserControl = 8;
inline constexpr int DocObject = 9;
inline constexpr int RelatedDocument = 10;
inline constexpr int ActiveXDesigner = 11;
} // namespace ComponentType

class VBComponent {
public:
    virtual ~VBComponent() = default;
    virtual IdeResult<QString> Name() = 0;
    // Fails for a component without code.
    virtual IdeResult<std::shared_ptr<::CodeModule>> CodeModule() = 0;
    // One of ComponentType.
    virtual IdeResult<int> Type() { return ExtensibilityErrors::notSupported(); }
    // The components of the project that holds it.
    virtual IdeResult<std::shared_ptr<::VBComponents>> Collection()
    {
        return ExtensibilityErrors::notSupported();
    }
};

// A project's components; the source of ItemSelected.
class VBComponents {
public:
    virtual ~VBComponents() = default;
    virtual IdeResult<int> Count() { return ExtensibilityErrors::notSupported(); }
    // The component at the 1-based index.
    virtual IdeResult<std::shared_ptr<VBComponent>> Item(int /*index*/)
    {
        return ExtensibilityErrors::notSupported();
    }
    // The component may be null (the selection became empty).
    IdeEvent<std::shared_ptr<VBComponent>> ItemSelected;
};

class VBProject {
public:
    virtual ~VBProject() = default;
    virtual IdeResult<std::shared_ptr<::VBComponents>> VBComponents() = 0;
};

// The environment's projects; the source of ItemActivated and ItemAdded.
class VBProjects {
public:
    virtual ~VBProjects() = default;
    IdeEvent<std::shared_ptr<VBProject>> ItemActivated;
    IdeEvent<std::shared_ptr<VBProject>> ItemAdded;
};

class CommandBarControl {
public:
    virtual ~CommandBarControl() = default;
    // The face from a picture; the picture is a PNG image (the add-in's clipboard picture).
    virtual IdeStatus PasteFace(const QByteArray& png) = 0;
    virtual IdeStatus setCaption(const QString& caption) = 0;
    virtual IdeStatus setTooltipText(const QString& text) = 0;
    virtual IdeStatus Delete() = 0;
};

class CommandBar {
public:
    virtual ~CommandBar() = default;
    // Controls.Add; type 1 is a button; position 0 means the bar's default place.
    virtual IdeResult<std::shared_ptr<CommandBarControl>> ControlsAdd(int type = 1, int position = 0) = 0;
};

// Click events of one control.
class CommandBarEvents {
public:
    virtual ~CommandBarEvents() = default;
    IdeEvent<std::shared_ptr<CommandBarControl>> Click;
};

class VBE {
public:
    virtual ~VBE() = default;
    virtual IdeResult<QString> Version() = 0;
    // CommandBars.Item: "Standard" or "Add-Ins".
    virtual IdeResult<std::shared_ptr<CommandBar>> CommandBarsItem(const QString& name) = 0;
    // Events.CommandBarEvents for a control.
    virtual IdeResult<std::shared_ptr<::CommandBarEvents>>
    CommandBarEvents(const std::shared_ptr<CommandBarControl>& control) = 0;
    virtual IdeResult<std::shared_ptr<::VBProjects>> VBProjects() = 0;
    // The active project, possibly null.
    virtual IdeResult<std::shared_ptr<VBProject>> ActiveVBProject() = 0;
    // The selected component, possibly null.
    virtual IdeResult<std::shared_ptr<VBComponent>> SelectedVBComponent() = 0;
};

// The IDTExtensibility connection modes.
namespace ConnectMode {
inline constexpr int AfterStartup = 0;
inline constexpr int Startup = 1;
inline constexpr int External = 2;
inline constexpr int CommandLine = 3;
} // namespace ConnectMode
namespace DisconnectMode {
inline constexpr int HostShutdown = 0;
inline constexpr int UserClosed = 1;
} // namespace DisconnectMode
