#pragma once
// The window of one instance of quillory-ide: the project tree, the code of the selected
// component, the "Standard" toolbar and the "Add-Ins" menu that the add-in fills, and the
// File commands.
#include "environment/HostEnvironment.h"

#include <QHash>
#include <QMainWindow>
#include <memory>
#include <optional>

class HostConnection;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QTextDocument;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString Title = QStringLiteral("quillory-ide");

    explicit HostWindow(QWidget* parent = nullptr);
    ~HostWindow() override;

    HostEnvironment& environment() { return *env_; }
    HostConnection& connection() { return *connection_; }

    // A project file, or module files as a project of their own; false with a message
    // shown when the project cannot be read.
    bool openPaths(const QStringList& paths);

    // The File and Project commands. With `save` given, no question is asked about
    // unsaved changes: true saves them, false drops them.
    void openProjectCommand();
    bool saveCommand();
    bool closeProjectCommand(std::optional<bool> save = std::nullopt);
    void removeComponentCommand(std::optional<bool> save = std::nullopt);
    // Closes the window as the user does: the add-in is disconnected first, then
    // finished() follows.
    void closeWindow(std::optional<bool> save = std::nullopt);

    // The component's entry in the tree; nullptr when it has none.
    QTreeWidgetItem* itemOf(const std::shared_ptr<HostComponent>& component) const;
    // The actions that stand for the add-in's controls on a bar, in the bar's order.
    QList<QAction*> controlActions(const QString& bar) const;

    QTreeWidget* projectTree() const { return tree_; }
    QPlainTextEdit* codeView() const { return code_; }
    QToolBar* standardBar() const { return standard_; }
    QMenu* addInsMenu() const { return addIns_; }
    QAction* undoAction() const { return undoAction_; }
    QAction* redoAction() const { return redoAction_; }

Q_SIGNALS:
    // The window closed and the add-in was disconnected.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void rebuildTree();
    void rebuildBar(const QString& name);
    void treeSelectionChanged();
    void showComponent(const std::shared_ptr<HostComponent>& component);
    void codeEdited();
    void moduleInserted(const std::shared_ptr<HostComponent>& component);
    void moduleEdited(const std::shared_ptr<HostComponent>& component);
    // The module's document in the code view, made from its code lines the first time.
    QTextDocument* documentOf(const std::shared_ptr<HostComponent>& component);
    // Drops the documents of components that left the project.
    void dropGoneDocuments();
    void updateTitle();
    // Saves, drops or keeps the unsaved changes; false when the user cancelled or a
    // save failed.
    bool settleChanges(std::optional<bool> save, const QString& question);

    HostEnvironment* env_ = nullptr;
    HostConnection* connection_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QPlainTextEdit* code_ = nullptr;
    QToolBar* standard_ = nullptr;
    QMenu* addIns_ = nullptr;
    QAction* addInsSeparator_ = nullptr;
    QAction* removeAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QLabel* status_ = nullptr;
    QHash<QTreeWidgetItem*, std::shared_ptr<HostComponent>> components_;
    QHash<QString, QList<QAction*>> controlActions_;
    QHash<const HostComponent*, QTextDocument*> documents_;
    QTextDocument* noCode_ = nullptr; // shown for a component without a module
    qreal tabStop_ = 0;
    std::shared_ptr<HostComponent> shown_;
    bool settingText_ = false;
    bool rebuilding_ = false;
    bool closing_ = false;
    bool closed_ = false;
};
