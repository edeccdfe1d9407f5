/*
 * Shows the environment's project as a tree with the selected component's code beside it, and
 * turns menu commands and typing into calls on the environment. Changes come back as the
 * environment's signals, on which the window rebuilds the tree, switches the document or patches
 * the text in place. The flags rebuilding_ and settingText_ mark changes the window makes itself,
 * so that they are not reported back as the user's. Closing first settles unsaved changes, then
 * waits for the add-in's disconnection, and only then closes the project and emits finished().
 */
#include "environment/HostWindow.h"

#include "environment/HostConnection.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>

namespace {

const QString OpenFilter =
    QStringLiteral("Projekty a moduly|*.vbp;*.bas;*.cls;*.frm;*.ctl;*.pag;*.dob;*.dsr|Všetky súbory|*");

// The tree's folders, in the order the project window shows them.
struct Folder {
    ComponentKind kind;
    const char* caption;
};
// rebuildTree walks this table, so a component whose kind is not listed here gets no entry in the
// tree.
const Folder Folders[] = {
    {ComponentKind::Form, "Formuláre"},
    {ComponentKind::Module, "Moduly"},
    {ComponentKind::Class, "Moduly tried"},
    {ComponentKind::UserControl, "Používateľské ovládacie prvky"},
    {ComponentKind::PropertyPage, "Stránky vlastností"},
    {ComponentKind::UserDocument, "Používateľské dokumenty"},
    {ComponentKind::Designer, "Návrháre"},
    {ComponentKind::RelatedDoc, "Súvisiace dokumenty"},
};

// Why a component's module file gave no module: it is missing, or it could not be read.
QString unreadableReason(const ProjectComponent& component)
{
    // The disk is asked at the time of the call, not when the read failed, so the reason follows a
    // file that vanished or came back since.
    return QFileInfo::exists(component.file)
               ? QStringLiteral("Súbor sa nepodarilo prečítať: ") + component.file
               : QStringLiteral("Súbor neexistuje: ") + component.file;
}

QString entryText(const ProjectComponent& component)
{
    // A changed component Form1 whose file Main.frm is gone reads "Form1 (Main.frm) - chýba *"
    // when its read failed.
    QString text = component.name + QStringLiteral(" (") + QFileInfo(component.file).fileName() + u')';
    if (component.readFailed)
        text +=
            QFileInfo::exists(component.file) ? QStringLiteral(" - nečitateľný") : QStringLiteral(" - chýba");
    if (component.changed)
        text += QStringLiteral(" *");
    return text;
}

} // namespace

HostWindow::HostWindow(QWidget* parent) : QMainWindow(parent)
{
    // The environment has to exist first, because the connection is given a reference to it.
    env_ = new HostEnvironment(this);
    connection_ = new HostConnection(*env_, this);
    setObjectName(QStringLiteral("HostWindow"));

    tree_ = new QTreeWidget;
    tree_->setObjectName(QStringLiteral("projectTree"));
    tree_->setHeaderHidden(true);
    // Long entries scroll instead of hiding the change mark at their end.
    tree_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The single column is also the last one. Stretched, it would take the view's width instead of
    // its contents' and long entries could not scroll.
    tree_->header()->setStretchLastSection(false);
    code_ = new QPlainTextEdit;
    code_->setObjectName(QStringLiteral("codeView"));
    code_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    code_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Basic code is indented by four columns; the members of generated types by a tab.
    tabStop_ = QFontMetricsF(code_->font()).horizontalAdvance(u' ') * 4;
    code_->setTabStopDistance(tabStop_);
    code_->setReadOnly(true);
    // Documents the view shows belong to the window: the view deletes only its own.
    noCode_ = new QTextDocument(this);
    // A QPlainTextEdit works only with documents that have this layout; the plain QTextDocument
    // default does not fit it.
    noCode_->setDocumentLayout(new QPlainTextDocumentLayout(noCode_));
    noCode_->setDefaultFont(code_->font());
    code_->setDocument(noCode_);
    // The tab stop is stored in the document's text options, not in the view, so it has to be set
    // again after each setDocument.
    code_->setTabStopDistance(tabStop_);
    auto* splitter = new QSplitter;
    splitter->addWidget(tree_);
    splitter->addWidget(code_);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({260, 640});
    setCentralWidget(splitter);
    status_ = new QLabel;
    statusBar()->addWidget(status_, 1);
    resize(900, 600);

    buildMenus();

    connect(tree_, &QTreeWidget::currentItemChanged, this, &HostWindow::treeSelectionChanged);
    connect(code_, &QPlainTextEdit::textChanged, this, &HostWindow::codeEdited);
    // Slots run in the order they were connected: the tree is rebuilt first, then the documents of
    // components that are gone are dropped.
    connect(env_, &HostEnvironment::projectChanged, this, &HostWindow::rebuildTree);
    connect(env_, &HostEnvironment::projectChanged, this, &HostWindow::dropGoneDocuments);
    connect(env_, &HostEnvironment::moduleInserted, this, &HostWindow::moduleInserted);
    connect(env_, &HostEnvironment::moduleEdited, this, &HostWindow::moduleEdited);
    connect(env_, &HostEnvironment::commandBarChanged, this, &HostWindow::rebuildBar);
    connect(env_, &HostEnvironment::componentSelected, this, &HostWindow::showComponent);
    connect(connection_, &HostConnection::stateChanged, this,
            [this] { status_->setText(connection_->stateText()); });
    // The signal reports only later changes, so the first state is fetched here.
    status_->setText(connection_->stateText());
    updateTitle();
}

HostWindow::~HostWindow() = default;

void HostWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Súbor"));
    QAction* open =
        file->addAction(QStringLiteral("&Otvoriť projekt..."), this, &HostWindow::openProjectCommand);
    open->setShortcut(QKeySequence::Open);
    QAction* save = file->addAction(QStringLiteral("&Uložiť"), this, &HostWindow::saveCommand);
    save->setShortcut(QKeySequence::Save);
    // The lambda swallows the checked flag of triggered(). Connected directly, that false would
    // arrive as `save` and drop unsaved changes without a question. The remove command is wrapped
    // for the same reason.
    file->addAction(QStringLiteral("&Zatvoriť projekt"), this, [this] { closeProjectCommand(); });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("&Koniec"), this, [this] { close(); });
    exit->setShortcut(QKeySequence::Quit);

    // Undo and redo of the code view: the user's edits and the add-in's insertions.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Ú&pravy"));
    undoAction_ = edit->addAction(QStringLiteral("&Späť"), code_, &QPlainTextEdit::undo);
    undoAction_->setShortcut(QKeySequence::Undo);
    undoAction_->setEnabled(false);
    redoAction_ = edit->addAction(QStringLiteral("&Znova"), code_, &QPlainTextEdit::redo);
    redoAction_->setShortcut(QKeySequence::Redo);
    redoAction_->setEnabled(false);
    connect(code_, &QPlainTextEdit::undoAvailable, undoAction_, &QAction::setEnabled);
    connect(code_, &QPlainTextEdit::redoAvailable, redoAction_, &QAction::setEnabled);

    QMenu* project = menuBar()->addMenu(QStringLiteral("&Projekt"));
    removeAction_ =
        project->addAction(QStringLiteral("&Odstrániť"), this, [this] { removeComponentCommand(); });
    removeAction_->setEnabled(false);
    // Delete in the tree removes the component; in the code view it stays a key of the text.
    auto* removeKey = new QAction(tree_);
    removeKey->setShortcut(QKeySequence::Delete);
    // With this context the key works only while the tree itself has the focus.
    removeKey->setShortcutContext(Qt::WidgetShortcut);
    connect(removeKey, &QAction::triggered, this, [this] { removeComponentCommand(); });
    tree_->addAction(removeKey);

    addIns_ = menuBar()->addMenu(QStringLiteral("&Doplnky"));
    addIns_->setObjectName(QStringLiteral("Add-Ins"));
    // rebuildBar inserts the add-in's controls in front of this separator, which keeps them above
    // the two fixed entries.
    addInsSeparator_ = addIns_->addSeparator();
    addIns_->addAction(QStringLiteral("&Pripojiť doplnok"), this, [this] { connection_->connectAddin(); });
    addIns_->addAction(QStringLiteral("O&dpojiť doplnok"), this, [this] { connection_->disconnectAddin(1); });

    standard_ = addToolBar(QStringLiteral("Standard"));
    standard_->setObjectName(QStringLiteral("Standard"));
    standard_->setWindowTitle(QStringLiteral("Štandardný"));
    standard_->addAction(open);
    standard_->addAction(save);
    standard_->addSeparator();
}

bool HostWindow::openPaths(const QStringList& paths)
{
    // Nothing to open counts as success and leaves the window as it is.
    if (paths.isEmpty())
        return true;
    // Only a single .vbp is opened as a project file. Several paths, even with a .vbp among them,
    // go to openModules together.
    if (paths.size() == 1 && paths.first().endsWith(QStringLiteral(".vbp"), Qt::CaseInsensitive)) {
        QString error;
        if (!env_->openProject(paths.first(), &error)) {
            dialogs().messageBox(error, Msg::OKOnly | Msg::Critical, Title);
            return false;
        }
    } else {
        env_->openModules(paths);
    }
    // Once for the opening; the tree keeps marking the entries.
    QStringList unreadable;
    // Unreadable modules do not fail the opening: they are listed in one message and the result
    // stays true.
    for (const std::shared_ptr<HostComponent>& component : env_->project()->components)
        if (component->data.readFailed)
            unreadable.append(unreadableReason(component->data));
    if (!unreadable.isEmpty())
        dialogs().messageBox(QStringLiteral("Niektoré moduly projektu nemožno otvoriť:\r\n") +
                                 unreadable.join(QStringLiteral("\r\n")),
                             Msg::OKOnly | Msg::Exclamation, Title);
    return true;
}

void HostWindow::openProjectCommand()
{
    // Asked before the file dialog. Answering No discards nothing by itself, so cancelling the
    // file dialog afterwards keeps the project open with its changes.
    if (!settleChanges(std::nullopt, QStringLiteral("Uložiť zmeny otvoreného projektu?")))
        return;
    FileDialogRequest request;
    request.filter = OpenFilter;
    request.title = QStringLiteral("Otvoriť projekt");
    // The dialog starts beside the open project's file; a project with an empty path gives no
    // starting directory.
    if (env_->project() && !env_->project()->file->path().isEmpty())
        request.initialDir = QFileInfo(env_->project()->file->path()).absolutePath();
    const std::optional<QString> path = dialogs().openFile(request);
    if (path)
        openPaths({*path});
}

bool HostWindow::saveCommand()
{
    // The environment returns the files it could not write. The false result stops settleChanges,
    // and with it the close or open that asked for the save.
    const QStringList failed = env_->save();
    if (failed.isEmpty())
        return true;
    dialogs().messageBox(QStringLiteral("Tieto súbory sa nepodarilo zapísať:\r\n") +
                             failed.join(QStringLiteral("\r\n")),
                         Msg::OKOnly | Msg::Critical, Title);
    return false;
}

bool HostWindow::settleChanges(std::optional<bool> save, const QString& question)
{
    if (!env_->hasUnsavedChanges())
        return true;
    // Without a preset answer the user decides. Anything but Yes or No, such as closing the
    // message box, counts as cancelling.
    if (!save) {
        const int answer = dialogs().messageBox(question, Msg::YesNoCancel | Msg::Exclamation, Title);
        if (answer != Msg::AnswerYes && answer != Msg::AnswerNo)
            return false;
        save = answer == Msg::AnswerYes;
    }
    // For No the save is skipped and true returned, with the changes still in the environment: the
    // caller drops them by what it does next. For Yes the result is that of the save.
    return !*save || saveCommand();
}

bool HostWindow::closeProjectCommand(std::optional<bool> save)
{
    // Having no project counts as closed, so callers need not check first.
    if (!env_->project())
        return true;
    if (!settleChanges(save, QStringLiteral("Uložiť zmeny projektu?")))
        return false;
    env_->closeProject();
    return true;
}

void HostWindow::removeComponentCommand(std::optional<bool> save)
{
    // The copied pointer keeps this component alive, and the command aimed at it, while the
    // question is open, even if the selection moves.
    const std::shared_ptr<HostComponent> component = env_->selectedComponent();
    if (!component)
        return;
    if (component->data.changed) {
        if (!save) {
            const int answer = dialogs().messageBox(
                QStringLiteral("Uložiť zmeny v %1 pred jeho odstránením?").arg(component->data.name),
                Msg::YesNoCancel | Msg::Exclamation, Title);
            if (answer != Msg::AnswerYes && answer != Msg::AnswerNo)
                return;
            save = answer == Msg::AnswerYes;
        }
        // Only this module's file is written, not the rest of the project. If that fails the
        // component stays, so its edits are not lost with it.
        if (*save && !component->data.module->write(component->data.file)) {
            dialogs().messageBox(QStringLiteral("%1 sa nepodarilo zapísať.").arg(component->data.file),
                                 Msg::OKOnly | Msg::Critical, Title);
            return;
        }
    }
    env_->removeComponent(component);
}

void HostWindow::closeWindow(std::optional<bool> save)
{
    // A further request is ignored while the disconnection is under way and after it is done.
    if (closing_ || closed_)
        return;
    if (!settleChanges(save, QStringLiteral("Uložiť zmeny projektu pred zatvorením?")))
        return;
    // Set only after the changes are settled, so a cancelled question leaves the window open to a
    // later close.
    closing_ = true;
    hide();
    // The project is closed in the callback, so it is still open while the add-in disconnects.
    // closed_ is set before finished() is emitted, so a close event caused by that signal is
    // accepted.
    connection_->disconnectAddin(0, [this] {
        env_->closeProject();
        closed_ = true;
        Q_EMIT finished();
    });
}

void HostWindow::closeEvent(QCloseEvent* event)
{
    if (closed_) {
        event->accept();
        return;
    }
    // The first close event only starts the orderly close. The window hides itself in closeWindow,
    // or stays when the user cancels.
    event->ignore();
    closeWindow();
}

void HostWindow::rebuildTree()
{
    // Clearing the tree and setting the current item both emit currentItemChanged. Without the
    // flag, treeSelectionChanged would pass these on as the user's choice and could lose the
    // environment's selection.
    rebuilding_ = true;
    tree_->clear();
    // The keys are pointers to items that clear() has just deleted, so both must be emptied
    // together.
    components_.clear();
    const std::shared_ptr<HostProject> project = env_->project();
    QTreeWidgetItem* current = nullptr;
    if (project) {
        QString rootText = project->name();
        if (!project->file->path().isEmpty())
            rootText += QStringLiteral(" (") + QFileInfo(project->file->path()).fileName() + u')';
        auto* root = new QTreeWidgetItem(tree_, {rootText});
        for (const Folder& folder : Folders) {
            QTreeWidgetItem* folderItem = nullptr;
            for (const std::shared_ptr<HostComponent>& component : project->components) {
                if (component->data.kind != folder.kind)
                    continue;
                // A folder is created at its first component, so empty folders do not appear.
                // Within a folder, components keep the project's order.
                if (!folderItem)
                    folderItem = new QTreeWidgetItem(root, {QString::fromUtf8(folder.caption)});
                auto* item = new QTreeWidgetItem(folderItem, {entryText(component->data)});
                if (component->data.readFailed) {
                    item->setToolTip(0, unreadableReason(component->data));
                    item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
                }
                components_.insert(item, component);
                // The selection is found again by component, since the earlier items no longer
                // exist.
                if (component == env_->selectedComponent())
                    current = item;
            }
        }
        tree_->expandAll();
    }
    if (current)
        tree_->setCurrentItem(current);
    rebuilding_ = false;
    // The guarded rebuild sends no selection on, so the action's state has to be refreshed here.
    removeAction_->setEnabled(env_->selectedComponent() != nullptr);
    updateTitle();
}

QTreeWidgetItem* HostWindow::itemOf(const std::shared_ptr<HostComponent>& component) const
{
    // The map leads from item to component, so the reverse is a linear search that compares the
    // pointers, not names.
    for (auto it = components_.begin(); it != components_.end(); ++it)
        if (it.value() == component)
            return it.key();
    return nullptr;
}

void HostWindow::treeSelectionChanged()
{
    if (rebuilding_)
        return;
    // The project's line and the folders are not in the map. For them value() gives a null
    // pointer, which is passed on as no component.
    env_->selectComponent(components_.value(tree_->currentItem()));
}

void HostWindow::showComponent(const std::shared_ptr<HostComponent>& component)
{
    shown_ = component;
    removeAction_->setEnabled(component != nullptr);
    removeAction_->setText(component ? QStringLiteral("&Odstrániť %1").arg(component->data.name)
                                     : QStringLiteral("&Odstrániť"));
    // When the selection did not start in the tree, the tree follows it. The flag keeps that move
    // from selecting the component a second time.
    if (component && tree_->currentItem() != itemOf(component)) {
        rebuilding_ = true;
        tree_->setCurrentItem(itemOf(component));
        rebuilding_ = false;
    }
    // Clearing or exchanging the document can emit textChanged. shown_ already names the new
    // component, so codeEdited would otherwise write that text into it.
    settingText_ = true;
    const bool hasModule = component && component->data.module;
    // Each module keeps its own document, and so its own undo history.
    QTextDocument* document = hasModule ? documentOf(component) : nullptr;
    if (!document) {
        noCode_->clear();
        document = noCode_;
    }
    code_->setDocument(document);
    code_->setTabStopDistance(tabStop_);
    // The availability signals report changes only, so after a switch the state is read from the
    // document itself. The empty document offers neither action.
    undoAction_->setEnabled(hasModule && document->isUndoAvailable());
    redoAction_->setEnabled(hasModule && document->isRedoAvailable());
    code_->setReadOnly(!hasModule);
    // The placeholder is visible because noCode_ is empty. A component that has no code by its
    // kind is told apart first; one that should have code but has no module gets the read failure.
    if (!component)
        code_->setPlaceholderText(QString());
    else if (!component->data.hasCode())
        code_->setPlaceholderText(NoCodeModuleText(component->data.name));
    else if (!hasModule)
        code_->setPlaceholderText(unreadableReason(component->data));
    settingText_ = false;
}

QTextDocument* HostWindow::documentOf(const std::shared_ptr<HostComponent>& component)
{
    // The reference is to the slot in the hash, which starts as null and is filled below. Callers
    // make sure that the component has a module.
    QTextDocument*& document = documents_[component.get()];
    if (!document) {
        document = new QTextDocument(this);
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        document->setDefaultFont(code_->font());
        // setPlainText resets the undo history, so Undo cannot go back past the loaded code to an
        // empty text.
        document->setPlainText(component->data.module->codeLines().join(u'\n'));
    }
    return document;
}

void HostWindow::dropGoneDocuments()
{
    // The keys are addresses that are only compared, never followed, because the component may be
    // gone already. Dropping stale ones also keeps a new component at a reused address from
    // getting an old document.
    for (auto it = documents_.begin(); it != documents_.end();) {
        bool live = false;
        if (env_->project())
            for (const std::shared_ptr<HostComponent>& component : env_->project()->components)
                live = live || component.get() == it.key();
        if (live) {
            ++it;
            continue;
        }
        // The view must be moved off a document before that document is deleted.
        if (code_->document() == it.value())
            code_->setDocument(noCode_);
        delete it.value();
        it = documents_.erase(it);
    }
}

void HostWindow::codeEdited()
{
    if (settingText_ || !shown_)
        return;
    const QString text = code_->toPlainText();
    // An empty text means no lines at all, while split would return one empty line.
    env_->editCode(shown_, text.isEmpty() ? QStringList() : text.split(u'\n'));
}

void HostWindow::moduleInserted(const std::shared_ptr<HostComponent>& component)
{
    // A module never shown gets its document, with the change in it, when it is shown.
    QTextDocument* document = documents_.value(component.get());
    if (!document)
        return;
    // The document takes the change as one edit, so that Undo takes it back; the view
    // shows the new lines selected with the cursor after them.
    const QStringList now = component->data.module->codeLines();
    const QString oldText = document->toPlainText();
    const QStringList before = oldText.isEmpty() ? QStringList() : oldText.split(u'\n');
    // Finds the changed stretch by lines: `first` counts the equal lines at the start, `common`
    // those at the end. From A,B,C to A,X,B,C they are 1 and 2, so X is added and oldEnd is 1.
    qsizetype first = 0;
    while (first < before.size() && first < now.size() && before[first] == now[first])
        ++first;
    qsizetype common = 0;
    // The limits keep the two runs from overlapping. From A,A to A,A,A `first` is 2, which leaves
    // no old line for `common`, and one A is added.
    while (common < before.size() - first && common < now.size() - first &&
           before[before.size() - 1 - common] == now[now.size() - 1 - common])
        ++common;
    const QStringList added = now.mid(first, now.size() - first - common);
    const int oldEnd = int(before.size() - common); // first old line after the change
    QTextCursor edit(document);
    QString text = added.join(u'\n');
    // Whole lines are replaced, each with the break after it. In the example the selection from
    // block 1 to block 1 is empty and "X" with a line break goes in front of B.
    if (common > 0) {
        edit.setPosition(document->findBlockByNumber(int(first)).position());
        edit.setPosition(document->findBlockByNumber(oldEnd).position(), QTextCursor::KeepAnchor);
        if (!added.isEmpty())
            text += u'\n';
    } else {
        // The change runs to the end: the line break before it belongs to it.
        edit.movePosition(QTextCursor::End);
        // From A,B to A the selection starts one character before B and takes the break with it,
        // leaving "A". From A,B to A,B,X nothing is selected and a break with X is appended.
        if (first < before.size())
            edit.setPosition(document->findBlockByNumber(int(first)).position() - (first > 0 ? 1 : 0),
                             QTextCursor::KeepAnchor);
        if (first > 0 && !added.isEmpty())
            text.prepend(u'\n');
    }
    // The environment already has these lines; the flag stops codeEdited from sending them back as
    // a user's edit.
    settingText_ = true;
    edit.beginEditBlock();
    edit.insertText(text);
    edit.endEditBlock();
    settingText_ = false;

    // A pure removal has nothing to select, and a document not in view leaves the view's cursor
    // alone.
    if (added.isEmpty() || component != shown_)
        return;
    QTextCursor shown(document);
    shown.setPosition(document->findBlockByNumber(int(first)).position());
    // Scrolling to the first new line before selecting up to the end brings the start of a long
    // insertion into view first.
    code_->setTextCursor(shown);
    code_->ensureCursorVisible();
    // The selection ends at the start of the line after the insertion, or at the end of the text
    // when the insertion runs to the end.
    const QTextBlock after = document->findBlockByNumber(int(first + added.size()));
    if (after.isValid() && common > 0)
        shown.setPosition(after.position(), QTextCursor::KeepAnchor);
    else
        shown.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    code_->setTextCursor(shown);
    code_->ensureCursorVisible();
}

void HostWindow::moduleEdited(const std::shared_ptr<HostComponent>& component)
{
    // A module never shown gets its document, with the change in it, when it is shown.
    QTextDocument* document = documents_.value(component.get());
    if (!document || !component->data.module)
        return;
    // Only the characters that changed are replaced, as one edit of the module's own
    // document, so that Undo takes the add-in's edit back as it takes back the user's.
    const QString before = document->toPlainText();
    const QString after = component->data.module->codeLines().join(u'\n');
    // From "x = 10" to "x = 120" the equal prefix is 5 characters and the equal suffix 1. Nothing
    // is selected, and the "2" between them is inserted.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may use only what the prefix left, in both texts, so no character is counted
    // twice.
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // The document already holds this text; an edit here would only add to its undo history.
    if (prefix == before.size() && prefix == after.size())
        return;
    QTextCursor edit(document);
    edit.setPosition(int(prefix));
    edit.setPosition(int(before.size() - suffix), QTextCursor::KeepAnchor);
    settingText_ = true;
    // The edit block joins the removal of the selection and the insertion into one undo step.
    edit.beginEditBlock();
    edit.insertText(after.mid(prefix, after.size() - suffix - prefix));
    edit.endEditBlock();
    settingText_ = false;
}

void HostWindow::updateTitle()
{
    // A changed project Demo gives "quillory-ide - Demo *". The title is refreshed from the
    // constructor and rebuildTree, so the star follows projectChanged.
    const std::shared_ptr<HostProject> project = env_->project();
    QString title = Title;
    if (project)
        title += QStringLiteral(" - ") + project->name();
    if (env_->hasUnsavedChanges())
        title += QStringLiteral(" *");
    setWindowTitle(title);
}
