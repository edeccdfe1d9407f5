/*
 * Tests the window from two sides at once: the user's side through mouse, keyboard and actions,
 * and the add-in's side through a HostEndpoint attached to the window's own environment. What one
 * side does is checked on the other, so a click in the tree must arrive as an event, and a call
 * that inserts lines must appear in the code view. Files on disk are compared as well, since edits
 * stay in memory until they are saved. Where a command opens a dialog, its answer is scripted
 * beforehand with ScriptedDialogs. Each test has its own Fixture and opens its project itself.
 */
#include "environment/HostWindow.h"
#include "common/ScratchDir.h"
#include "common/ScriptedDialogs.h"
#include "common/TestRegistry.h"
#include "environment/HostEndpoint.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

const QByteArray ClassText = "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                             "Attribute VB_Name = \"CThing\"\r\nAttribute VB_Exposed = False\r\n"
                             "Option Explicit\r\nPrivate m As Long\r\n\r\nPublic Sub Run()\r\nEnd Sub\r\n";

// The unnamed namespace keeps this type apart from the Event of the same name in
// HostEndpointTest.cpp.
struct Event {
    QString target;
    QString name;
    QJsonObject params;
};

// A window on a small project, with an add-in's endpoint wired to it directly.
struct Fixture {
    // The endpoint is declared last because it is built from the window's environment and writes
    // to events; it is also destroyed first, while both still exist.
    ScratchDir dir;
    HostWindow window;
    QList<Event> events;
    HostEndpoint endpoint{window.environment(),
                          [this](const QJsonValue& target, const QString& name, const QJsonObject& params) {
                              events.append({target.toString(), name, params});
                          }};

    // Only writes the files; each test opens a project with openPaths when it needs one. There is
    // one component of each kind, so that the tree shows all its groups.
    Fixture()
    {
        dir.write(u"App.vbp"_s, "Type=Exe\r\nForm=Main.frm\r\nModule=Helpers; Helpers.bas\r\n"
                                "Class=CThing; Thing.cls\r\nRelatedDoc=notes.txt\r\nName=\"App\"\r\n");
        dir.write(u"Main.frm"_s, "VERSION 5.00\r\nBegin VB.Form frmMain\r\n   Caption = \"Main\"\r\nEnd\r\n"
                                 "Attribute VB_Name = \"frmMain\"\r\nOption Explicit\r\n");
        dir.write(u"Helpers.bas"_s, "Attribute VB_Name = \"Helpers\"\r\nSub A()\r\nEnd Sub\r\n");
        dir.write(u"Thing.cls"_s, ClassText);
        dir.write(u"notes.txt"_s, "n");
    }

    // Undefined stands for a refused call and Null for one that succeeded without a value. Errors
    // are not told apart here; tests that expect a refusal check for Undefined or ask the endpoint
    // directly.
    QJsonValue call(const QJsonValue& target, const QString& method, const QJsonObject& params = {})
    {
        const IdeResult<QJsonValue> result = endpoint.handle(target, method, params);
        return result ? *result : QJsonValue(QJsonValue::Undefined);
    }
    // Searches the whole tree for the exact text, including the " *" of a changed component.
    // Finding an entry with or without the star is thus also a check of its changed state; nullptr
    // means there is none.
    QTreeWidgetItem* entry(const QString& text) const
    {
        const QList<QTreeWidgetItem*> found =
            window.projectTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Clicks with the mouse instead of setting the current item, so the selection takes the user's
    // path. The item must exist, and it is scrolled into view first because its rectangle is only
    // useful while it is visible.
    void click(QTreeWidgetItem* item)
    {
        QTreeWidget* tree = window.projectTree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // The module of the selected component, through the add-in's calls.
    QJsonValue selectedModule() { return call(call(u"vbe"_s, u"SelectedVBComponent"_s), u"CodeModule"_s); }
};

// A complete PNG, unlike the four bytes used in HostEndpointTest.cpp, because the window has to
// turn it into an icon that is not null.
QByteArray pngFace()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class HostWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Checks the way from a click in the tree to the add-in's event and to the code view, for a
    // component with code, one without, and the project's own entry.
    void projectTreeAndCodeView()
    {
        Fixture f;
        QVERIFY(f.window.openPaths({f.dir.file(u"App.vbp"_s)}));
        f.window.show();
        // The clicks below need a window that is really laid out on the screen, so the test waits
        // for it.
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        for (const QString& text : {u"Formuláre"_s, u"frmMain (Main.frm)"_s, u"Moduly"_s,
                                    u"Helpers (Helpers.bas)"_s, u"Moduly tried"_s, u"CThing (Thing.cls)"_s,
                                    u"Súvisiace dokumenty"_s, u"notes.txt (notes.txt)"_s})
            QVERIFY2(f.entry(text), qPrintable(text));
        QCOMPARE(f.window.windowTitle(), u"quillory-ide - App"_s);

        const QJsonValue project = f.call(u"vbe"_s, u"ActiveVBProject"_s);
        // The add-in must have asked for the component collection before the click, otherwise the
        // selection raises no event and there is nothing to count.
        const QJsonValue components = f.call(project, u"VBComponents"_s);
        f.click(f.entry(u"CThing (Thing.cls)"_s));
        QCOMPARE(f.events.size(), 1);
        QCOMPARE(f.events[0].target, components.toString());
        QCOMPARE(f.call(f.events[0].params.value(u"component"_s), u"Name"_s).toString(), u"CThing"_s);
        // The code only: no header, no attributes.
        QCOMPARE(f.window.codeView()->toPlainText(),
                 u"Option Explicit\nPrivate m As Long\n\nPublic Sub Run()\nEnd Sub"_s);
        QVERIFY(!f.window.codeView()->isReadOnly());

        f.click(f.entry(u"notes.txt (notes.txt)"_s));
        QCOMPARE(f.events.size(), 2);
        QVERIFY(f.window.codeView()->toPlainText().isEmpty());
        QVERIFY(f.window.codeView()->isReadOnly());
        // The selection itself succeeded, as the second event shows; it is the CodeModule call
        // that is refused for a document.
        QVERIFY(f.selectedModule().isUndefined()); // no code module

        // The project's own entry selects no component.
        f.click(f.window.projectTree()->topLevelItem(0));
        QVERIFY(f.events.last().params.value(u"component"_s).isNull());
    }

    // Mixes typing by the user with an insertion by the add-in in one module, then saves once and
    // checks that both reached the file.
    void editingInsertingAndSaving()
    {
        Fixture f;
        QVERIFY(f.window.openPaths({f.dir.file(u"App.vbp"_s)}));
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.click(f.entry(u"CThing (Thing.cls)"_s));
        QPlainTextEdit* code = f.window.codeView();

        // Typing at the start of "Private m As Long" changes the module at once.
        QTextCursor cursor(code->document()->findBlockByNumber(1));
        code->setTextCursor(cursor);
        code->setFocus();
        QTest::keyClicks(code, u"Dim k"_s);
        QTest::keyClick(code, Qt::Key_Return);
        const QJsonValue module = f.selectedModule();
        // The declarations are now "Option Explicit", "Dim k" and "Private m As Long". The empty
        // line after them is not counted, and no save was needed for the add-in to see the typed
        // line.
        QCOMPARE(f.call(module, u"CountOfDeclarationLines"_s).toInt(), 3);
        QVERIFY(f.entry(u"CThing (Thing.cls) *"_s));
        QCOMPARE(f.window.windowTitle(), u"quillory-ide - App *"_s);

        // An insertion shows in the view; the file waits for Save.
        QVERIFY(f.call(module, u"InsertLines"_s, {{u"line"_s, 4}, {u"text"_s, u"Private Const X = 1\r\n"_s}})
                    .isNull());
        QCOMPARE(
            code->toPlainText(),
            u"Option Explicit\nDim k\nPrivate m As Long\nPrivate Const X = 1\n\n\nPublic Sub Run()\nEnd Sub"_s);
        QCOMPARE(f.dir.read(u"Thing.cls"_s), ClassText);
        QTest::keySequence(&f.window, QKeySequence::Save);
        QCOMPARE(
            f.dir.read(u"Thing.cls"_s),
            QByteArray(ClassText).replace("Private m As Long\r\n\r\n",
                                          "Dim k\r\nPrivate m As Long\r\nPrivate Const X = 1\r\n\r\n\r\n"));
        QVERIFY(f.entry(u"CThing (Thing.cls)"_s));
        QCOMPARE(f.window.windowTitle(), u"quillory-ide - App"_s);
    }

    // The add-in's ReplaceLine and DeleteLines show in the view as edits: Undo takes them
    // back, and the module follows the view.
    void editsOfTheAddinCanBeUndone()
    {
        Fixture f;
        QVERIFY(f.window.openPaths({f.dir.file(u"App.vbp"_s)}));
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.click(f.entry(u"CThing (Thing.cls)"_s));
        QPlainTextEdit* code = f.window.codeView();
        const QString before = code->toPlainText();
        const QJsonValue module = f.selectedModule();
        QVERIFY(f.call(module, u"ReplaceLine"_s, {{u"line"_s, 2}, {u"text"_s, u"Private m As LongPtr"_s}})
                    .isNull());
        QVERIFY(f.call(module, u"DeleteLines"_s, {{u"start"_s, 3}, {u"count"_s, 1}}).isNull());
        QCOMPARE(code->toPlainText(),
                 QString(before).replace(u"Private m As Long\n\n"_s, u"Private m As LongPtr\n"_s));
        QVERIFY(f.entry(u"CThing (Thing.cls) *"_s));

        code->setFocus();
        // Each call of the add-in is one step in the history, so two calls need exactly two Undos
        // to get back to the text before them.
        QTest::keySequence(code, QKeySequence::Undo);
        QTest::keySequence(code, QKeySequence::Undo);
        QCOMPARE(code->toPlainText(), before);
        // The module is read in full through the add-in, with its own line count as the count. It
        // separates lines with CRLF where the view uses a single line feed, hence the conversion.
        QCOMPARE(f.call(module, u"Lines"_s,
                        {{u"start"_s, 1}, {u"count"_s, f.call(module, u"CountOfLines"_s).toInt()}})
                     .toString(),
                 QString(before).replace(u'\n', u"\r\n"_s));
    }

    // Follows two controls, a toolbar button and a menu item, from the add-in's calls to the real
    // widgets, back through clicks to events, and finally to their removal. No project is needed
    // for this.
    void addinControls()
    {
        Fixture f;
        f.window.show();
        const QJsonValue standard = f.call(u"vbe"_s, u"CommandBars.Item"_s, {{u"name"_s, u"Standard"_s}});
        const QJsonValue menu = f.call(u"vbe"_s, u"CommandBars.Item"_s, {{u"name"_s, u"Add-Ins"_s}});
        const QJsonValue button = f.call(standard, u"Controls.Add"_s, {{u"type"_s, 1}, {u"before"_s, 20}});
        const QJsonValue item = f.call(menu, u"Controls.Add"_s);
        const QString face = QString::fromLatin1(pngFace().toBase64());
        // The controls differ only in their captions. The "&" in the menu item's caption makes O
        // its access key, which the keyboard step below relies on.
        for (const QJsonValue& control : {button, item}) {
            f.call(control, u"PasteFace"_s, {{u"picture"_s, face}});
            f.call(control, u"Caption"_s,
                   {{u"value"_s, control == item ? u"Quill&ory"_s : u"Kestrelon Quillory 3.0"_s}});
        }
        f.call(button, u"TooltipText"_s, {{u"value"_s, u"Kestrelon Quillory 3.0"_s}});
        // Clicks reach the add-in only through an event source, so each control needs its own
        // before it is used. Their different handles tell the two events apart.
        const QJsonValue buttonEvents =
            f.call(u"vbe"_s, u"Events.CommandBarEvents"_s, {{u"control"_s, button}});
        const QJsonValue menuEvents = f.call(u"vbe"_s, u"Events.CommandBarEvents"_s, {{u"control"_s, item}});

        QCOMPARE(f.window.controlActions(u"Standard"_s).size(), 1);
        QAction* toolbarAction = f.window.controlActions(u"Standard"_s).first();
        QVERIFY(!toolbarAction->icon().isNull());
        QCOMPARE(toolbarAction->toolTip(), u"Kestrelon Quillory 3.0"_s);
        QVERIFY(f.window.standardBar()->actions().contains(toolbarAction));
        QAction* menuAction = f.window.controlActions(u"Add-Ins"_s).first();
        QCOMPARE(menuAction->text(), u"Quill&ory"_s);
        QVERIFY(!menuAction->icon().isNull());
        // The add-in's item is placed before the entries that the menu has of its own.
        QCOMPARE(f.window.addInsMenu()->actions().first(), menuAction);

        // A click on the toolbar's button, and the menu item used from the keyboard.
        auto* toolButton = qobject_cast<QToolButton*>(f.window.standardBar()->widgetForAction(toolbarAction));
        QVERIFY(toolButton);
        QTest::mouseClick(toolButton, Qt::LeftButton);
        QCOMPARE(f.events.size(), 1);
        QCOMPARE(f.events[0].target, buttonEvents.toString());
        QCOMPARE(f.events[0].name, u"Click"_s);
        // popup() returns at once, unlike exec(), which would block the test before it could send
        // the key.
        f.window.addInsMenu()->popup(f.window.pos());
        QVERIFY(QTest::qWaitForWindowExposed(f.window.addInsMenu()));
        QTest::keyClick(f.window.addInsMenu(), Qt::Key_O);
        // The result is polled for up to two seconds, so the test does not depend on the event
        // arriving within the key press itself.
        QTRY_COMPARE_WITH_TIMEOUT(f.events.size(), 2, 2000);
        QCOMPARE(f.events[1].target, menuEvents.toString());

        f.call(button, u"Delete"_s);
        f.call(item, u"Delete"_s);
        QVERIFY(f.window.controlActions(u"Standard"_s).isEmpty());
        QVERIFY(f.window.controlActions(u"Add-Ins"_s).isEmpty());
        // Only the pointer's value is compared and the action is not touched, so the check holds
        // even if it has been deleted by now.
        QVERIFY(!f.window.standardBar()->actions().contains(toolbarAction));
    }

    // Replaces one open project by another through the menu command's dialog, and checks that
    // handles from the first one stop working.
    void openingAnotherProject()
    {
        Fixture f;
        QVERIFY(f.window.openPaths({f.dir.file(u"App.vbp"_s)}));
        f.window.show();
        const QJsonValue projects = f.call(u"vbe"_s, u"VBProjects"_s);
        f.click(f.entry(u"Helpers (Helpers.bas)"_s));
        const QJsonValue helpers = f.selectedModule();
        QVERIFY(f.call(helpers, u"CountOfLines"_s).isDouble());
        // The second project has no Name line, so the "Other" expected in the window's title comes
        // from the file's name.
        f.dir.write(u"Other.vbp"_s, "Module=Tools; Tools.bas\r\n");
        f.dir.write(u"Tools.bas"_s, "Attribute VB_Name = \"Tools\"\r\n");
        f.events.clear();
        {
            ScriptedDialogs script;
            // The answer must be scripted before the command runs, since the dialog is opened and
            // answered inside that call. It is expected to start in the folder of the project that
            // is open.
            script.expectOpenFile(f.dir.file(u"Other.vbp"_s));
            f.window.openProjectCommand();
            QVERIFY(script.finished());
            QCOMPARE(script.lastFileRequest().initialDir, f.dir.path());
        }
        QVERIFY(f.entry(u"Tools (Tools.bas)"_s));
        QVERIFY(!f.entry(u"Helpers (Helpers.bas)"_s));
        QVERIFY(!f.endpoint.handle(helpers, u"CountOfLines"_s, {}));
        // The add-in asked for the project collection but never for the first project itself, and
        // just these two events arrive. In HostEndpointTest, where the project's handle had been
        // given out, an ItemRemoved comes before them.
        QCOMPARE(f.events.size(), 2);
        QCOMPARE(f.events[0].name, u"ItemAdded"_s);
        QCOMPARE(f.events[1].name, u"ItemActivated"_s);
        QCOMPARE(f.events[1].target, projects.toString());
        QCOMPARE(f.events[1].params.value(u"project"_s), f.call(u"vbe"_s, u"ActiveVBProject"_s));
        QCOMPARE(f.window.windowTitle(), u"quillory-ide - Other"_s);
    }

    // The inserted block is shown selected, the cursor after it; Undo takes it back
    // (the module as before, still marked changed) and Redo brings it again.
    void anInsertionIsShownAndUndone()
    {
        Fixture f;
        QVERIFY(f.window.openPaths({f.dir.file(u"App.vbp"_s)}));
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.click(f.entry(u"CThing (Thing.cls)"_s));
        QPlainTextEdit* code = f.window.codeView();
        const QString before = code->toPlainText();
        // Opening and showing a module must not count as an edit, or Undo could empty the view.
        QVERIFY(!f.window.undoAction()->isEnabled());
        const QJsonValue module = f.selectedModule();
        const QString block = u"Private Const X = 1\r\nPrivate Const Y = 2\r\n"_s;
        QVERIFY(f.call(module, u"InsertLines"_s, {{u"line"_s, 3}, {u"text"_s, block}}).isNull());
        QCOMPARE(code->toPlainText(),
                 u"Option Explicit\nPrivate m As Long\nPrivate Const X = 1\nPrivate Const Y = 2\n\n\n"
                 u"Public Sub Run()\nEnd Sub"_s);
        // QTextCursor gives line breaks in a selection as U+2029. There are three: one after each
        // inserted line and one for the empty line that the block's final break leaves.
        QCOMPARE(code->textCursor().selectedText(),
                 u"Private Const X = 1\u2029Private Const Y = 2\u2029\u2029"_s);
        // Counted from 0: two old lines, two inserted ones and the empty one come first, so the
        // cursor stands in block 5, the empty line that was there before.
        QCOMPARE(code->textCursor().blockNumber(), 5); // after the block
        QVERIFY(f.window.undoAction()->isEnabled());

        // Each module keeps its history while another one is shown.
        f.click(f.entry(u"Helpers (Helpers.bas)"_s));
        QVERIFY(!f.window.undoAction()->isEnabled());
        // The entry now carries the star, so the plain text would not be found.
        f.click(f.entry(u"CThing (Thing.cls) *"_s));
        QVERIFY(f.window.undoAction()->isEnabled());
        f.window.undoAction()->trigger();
        QCOMPARE(code->toPlainText(), before);
        // Back from 8 lines to 5. The component stays marked although its text equals the file
        // again, because undoing is a change like any other.
        QCOMPARE(f.call(module, u"CountOfLines"_s).toInt(), 5);
        QVERIFY(f.entry(u"CThing (Thing.cls) *"_s));
        QTest::keySequence(&f.window, QKeySequence::Save);
        QCOMPARE(f.dir.read(u"Thing.cls"_s), ClassText);

        // Redo still works after the save, so saving must not clear the module's history.
        f.window.redoAction()->trigger();
        QCOMPARE(f.call(module, u"CountOfLines"_s).toInt(), 8);
        QTest::keySequence(&f.window, QKeySequence::Save);
        QCOMPARE(f.dir.read(u"Thing.cls"_s),
                 QByteArray(ClassText).replace("Private m As Long\r\n",
                                               "Private m As Long\r\nPrivate Const X = 1\r\n"
                                               "Private Const Y = 2\r\n\r\n"));

        // The user's own typing is undone by Ctrl+Z in the view, as in any editor.
        code->setFocus();
        code->moveCursor(QTextCursor::End);
        QTest::keyClicks(code, u"'"_s);
        QVERIFY(f.call(module, u"Lines"_s, {{u"start"_s, 8}, {u"count"_s, 1}}).toString().endsWith(u'\''));
        QTest::keySequence(code, QKeySequence::Undo);
        QCOMPARE(f.call(module, u"Lines"_s, {{u"start"_s, 8}, {u"count"_s, 1}}).toString(), u"End Sub"_s);
    }

    // A module file the project names but that is missing or unreadable: the opening says
    // so once, and its entry is marked with the reason.
    void missingModuleFilesAreMarked()
    {
        Fixture f;
        // Three cases in one project: a file that does not exist, a good one, and a name that
        // belongs to a folder. The folder exists but cannot be read as a file, which gives the
        // second reason.
        f.dir.write(u"Broken.vbp"_s, "Module=Gone; Gone.bas\r\nClass=CThing; Thing.cls\r\n"
                                     "Module=Dir; folder.bas\r\n");
        QDir(f.dir.path()).mkdir(u"folder.bas"_s);
        {
            ScriptedDialogs script;
            // Both failures are listed in a single message, in the order of the project's lines.
            // The opening still succeeds, so the good class can be used.
            script.expectMessage(u"Niektoré moduly projektu nemožno otvoriť:\r\nSúbor neexistuje: "_s +
                                     f.dir.file(u"Gone.bas"_s) + u"\r\nSúbor sa nepodarilo prečítať: "_s +
                                     f.dir.file(u"folder.bas"_s),
                                 Msg::OKOnly | Msg::Exclamation);
            QVERIFY(f.window.openPaths({f.dir.file(u"Broken.vbp"_s)}));
            QVERIFY(script.finished());
        }
        QTreeWidgetItem* gone = f.entry(u"Gone (Gone.bas) - chýba"_s);
        QVERIFY(gone);
        QCOMPARE(gone->toolTip(0), u"Súbor neexistuje: "_s + f.dir.file(u"Gone.bas"_s));
        QVERIFY(!gone->icon(0).isNull());
        QTreeWidgetItem* folder = f.entry(u"Dir (folder.bas) - nečitateľný"_s);
        QVERIFY(folder);
        // The intact class has no icon, so an icon in the tree marks trouble and nothing else
        // here.
        QVERIFY(f.entry(u"CThing (Thing.cls)"_s)->icon(0).isNull());
        f.window.show();
        f.click(gone);
        // Selecting the missing module shows the same reason in the empty code view as in the
        // entry's tooltip.
        QCOMPARE(f.window.codeView()->placeholderText(), gone->toolTip(0));
    }

    // The menus in Slovak; the add-in's button is reached with Tab and used with Space.
    void slovakMenusAndTheButtonByKeyboard()
    {
        Fixture f;
        QVERIFY(f.window.openPaths({f.dir.file(u"App.vbp"_s)}));
        f.window.show();
        QStringList texts;
        for (QAction* action : f.window.addInsMenu()->actions())
            texts << action->text();
        // Without controls from an add-in, the menu starts with an action that has no text,
        // followed by its own two commands.
        QCOMPARE(texts, (QStringList{QString(), u"&Pripojiť doplnok"_s, u"O&dpojiť doplnok"_s}));
        QCOMPARE(f.window.addInsMenu()->title(), u"&Doplnky"_s);
        f.click(f.entry(u"notes.txt (notes.txt)"_s));
        QCOMPARE(f.window.codeView()->placeholderText(), u"notes.txt nemá modul kódu."_s);
        QStringList projectMenu;
        for (QAction* action : f.window.menuBar()->actions())
            projectMenu << action->text();
        QVERIFY(projectMenu.contains(u"Ú&pravy"_s));
        QVERIFY2(f.window.findChildren<QAction*>().end() !=
                     std::find_if(f.window.findChildren<QAction*>().begin(),
                                  f.window.findChildren<QAction*>().end(),
                                  [](QAction* a) { return a->text() == u"&Odstrániť notes.txt"_s; }),
                 "remove caption");

        const QJsonValue standard = f.call(u"vbe"_s, u"CommandBars.Item"_s, {{u"name"_s, u"Standard"_s}});
        const QJsonValue button = f.call(standard, u"Controls.Add"_s, {{u"type"_s, 1}, {u"before"_s, 20}});
        f.call(button, u"Caption"_s, {{u"value"_s, u"Kestrelon Quillory 3.0"_s}});
        const QJsonValue events = f.call(u"vbe"_s, u"Events.CommandBarEvents"_s, {{u"control"_s, button}});
        f.events.clear();
        QWidget* toolButton =
            f.window.standardBar()->widgetForAction(f.window.controlActions(u"Standard"_s).first());
        QVERIFY(toolButton->focusPolicy() & Qt::TabFocus);
        // A widget only has the keyboard focus while its window is the active one, so activation
        // must come before setFocus and the hasFocus check.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        toolButton->setFocus(Qt::TabFocusReason);
        QVERIFY(toolButton->hasFocus());
        QTest::keyClick(toolButton, Qt::Key_Space);
        QTRY_COMPARE(f.events.size(), 1);
        QCOMPARE(f.events[0].target, events.toString());
    }

    // Goes through the questions asked when a changed component is removed and when a changed
    // project is closed, with a different answer each time, and checks which handles survive.
    void removingAndClosing()
    {
        Fixture f;
        QVERIFY(f.window.openPaths({f.dir.file(u"App.vbp"_s)}));
        f.window.show();
        f.click(f.entry(u"Helpers (Helpers.bas)"_s));
        const QJsonValue helpers = f.selectedModule();
        f.click(f.entry(u"CThing (Thing.cls)"_s));
        const QJsonValue thing = f.selectedModule();
        // Makes CThing changed, which is what brings up the question when it is removed.
        f.call(thing, u"InsertLines"_s, {{u"line"_s, 1}, {u"text"_s, u"' x\r\n"_s}});

        // A changed component: the question, answered No, and the module fails.
        {
            ScriptedDialogs script;
            script.expectMessage(u"Uložiť zmeny v CThing pred jeho odstránením?"_s,
                                 Msg::YesNoCancel | Msg::Exclamation, Msg::AnswerNo);
            f.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f.window));
            f.window.projectTree()->setFocus();
            // The key goes to the tree, where CThing is still selected from the click above, so
            // that is the component removed.
            QTest::keyClick(f.window.projectTree(), Qt::Key_Delete);
            QVERIFY(script.finished());
        }
        QVERIFY(!f.entry(u"CThing (Thing.cls) *"_s));
        QVERIFY(!f.endpoint.handle(thing, u"CountOfLines"_s, {}));
        // Answering No drops the inserted line, and removing a component from the project leaves
        // its file on disk as it was.
        QCOMPARE(f.dir.read(u"Thing.cls"_s), ClassText);
        // The other component's module keeps working: a removal ends only the handles of what was
        // removed.
        QVERIFY(f.call(helpers, u"CountOfLines"_s).isDouble());

        // Closing asks about the removal; Cancel keeps everything open.
        QSignalSpy finished(&f.window, &HostWindow::finished);
        {
            ScriptedDialogs script;
            // CThing's own changes are gone, but the list of components differs from the project
            // file, so closing still has something to ask about.
            script.expectMessage(u"Uložiť zmeny projektu pred zatvorením?"_s,
                                 Msg::YesNoCancel | Msg::Exclamation, Msg::AnswerCancel);
            f.window.close();
            QVERIFY(script.finished());
        }
        QVERIFY(f.window.isVisible());
        QVERIFY(f.call(helpers, u"CountOfLines"_s).isDouble());
        // A cancelled close must not report that the window has finished; the signal is expected
        // once, from the closing below.
        QCOMPARE(finished.count(), 0);

        // Without an add-in the window is done at once, and the project is closed.
        f.window.closeWindow(true);
        QCOMPARE(finished.count(), 1);
        QVERIFY(!f.window.isVisible());
        QVERIFY(!f.endpoint.handle(helpers, u"CountOfLines"_s, {}));
        // By now the removal has been written to the project file, so the line for the class is
        // gone from it.
        QVERIFY(!f.dir.read(u"App.vbp"_s).contains("Class="));
    }
};

// As Q_OBJECT is used in a source file, moc's output has to follow the class, as on the next line.
QUILLORY_TEST(HostWindowTest);
#include "HostWindowTest.moc"
