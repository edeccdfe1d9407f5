#pragma once
// The add-in's connection object: the environment connects it (a toolbar button and a
// menu item appear, both showing the main window, and a second button that checks the
// declarations of the environment's selected module) and disconnects it (they go, and the
// process ends when nothing holds it).
#include "addin/Extensibility.h"
#include "product/Product.h"

#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>

class Connect : public QObject {
    Q_OBJECT
public:
    static inline const QString Description = QStringLiteral(QUILLORY_VENDOR " " QUILLORY_PRODUCT);

    explicit Connect(QObject* parent = nullptr);
    ~Connect() override;

    std::shared_ptr<VBE> VBInstance;
    std::shared_ptr<CommandBarControl> ToolbarButton;
    std::shared_ptr<CommandBarControl> MenuItem;
    std::shared_ptr<CommandBarEvents> QuilloryButtonHandler;
    std::shared_ptr<CommandBarEvents> QuilloryMenuHandler;
    std::shared_ptr<CommandBarControl> CheckButton;
    std::shared_ptr<CommandBarEvents> CheckButtonHandler;

    static inline const QString CheckCaption = QStringLiteral("Skontrolovať deklarácie");

    void IDTExtensibility_OnConnection(std::shared_ptr<VBE> application, int connectMode, QObject* addInInst,
                                       const QVariantList& custom);
    void IDTExtensibility_OnDisconnection(int removeMode, const QVariantList& custom);
    void IDTExtensibility_OnStartupComplete(const QVariantList& custom);
    void IDTExtensibility_OnAddInsUpdate(const QVariantList& custom);

    void QuilloryButtonHandler_Click(const std::shared_ptr<CommandBarControl>& control, bool& handled,
                                     bool& cancelDefault);
    void QuilloryMenuHandler_Click(const std::shared_ptr<CommandBarControl>& control, bool& handled,
                                   bool& cancelDefault);
    // Shows the main window and checks the code module selected in this environment.
    void CheckButtonHandler_Click(const std::shared_ptr<CommandBarControl>& control, bool& handled,
                                  bool& cancelDefault);

private:
    enum class Control { Button, Menu, Check };
    // Runs one numbered step; a failure asks Abort, Retry or Ignore. False: stop (Abort).
    bool runStep(const QString& procedure, int step, const std::function<IdeStatus()>& action);
    IdeResult<std::shared_ptr<CommandBarControl>> addControl(const QString& bar, int type, int position);
    IdeResult<std::shared_ptr<CommandBarEvents>>
    clickSource(const std::shared_ptr<CommandBarControl>& control, Control which);
    void dropClickSource(Control which);
    std::shared_ptr<CommandBarEvents>& handlerOf(Control which);
    int& tokenOf(Control which);

    int buttonClickToken_ = 0;
    int menuClickToken_ = 0;
    int checkClickToken_ = 0;
};

// The two failure messages of a numbered step.
QString RuntimeErrorMessage(const IdeError& error);
QString StepFailureMessage(const QString& procedure, int step);

// Shows the main window, not modal, loading it first when it has not been loaded.
void ShowMainWindowFromIde();
