// The active code module follows the user's selections in every attached environment,
// falls back to none when its module goes, and the main window's "insert" button and
// insert command follow it.
#include "IdeFixture.h"
#include "addin/Connect.h"
#include "addin/VBIdeControl.h"
#include "addin/frmIdeContainer.h"
#include "common/TestRegistry.h"
#include "selection/Selection.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// A class, a module and a related document in one project, the module selected.
struct Project {
    std::shared_ptr<ScriptedProject> project;
    std::shared_ptr<ScriptedComponent> form, cls, module, document;

    explicit Project(ScriptedIde& ide)
    {
        project = ide.addProject(false);
        form = ide.addComponent(project, u"Form1"_s);
        cls = ide.addComponent(project, u"Class1"_s);
        module = ide.addComponent(project, u"Module1"_s);
        document = ide.addComponent(project, u"readme.txt"_s, false);
        ide.selected = module;
    }
};

std::shared_ptr<CodeModule> moduleOf(const std::shared_ptr<ScriptedComponent>& component)
{
    return component->module;
}

} // namespace

class ActiveModuleTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IdeFixture> f;
    std::vector<std::unique_ptr<Connect>> connections;

    void attach(const std::shared_ptr<ScriptedIde>& ide)
    {
        connections.push_back(std::make_unique<Connect>());
        connections.back()->IDTExtensibility_OnConnection(ide, ConnectMode::AfterStartup, nullptr, {});
    }
    bool insertEnabled(frmMain& w) { return w.toolbarButton(u"insert"_s)->isEnabled(); }
    void selectSomething()
    {
        CurrentSelection().AddToSelection(0, u"ALPHA"_s, u"\u000e1"_s, AddVariant::Main);
    }

private Q_SLOTS:
    void init() { f = std::make_unique<IdeFixture>(); }
    void cleanup()
    {
        QVERIFY2(f->window.dialogs.finished(), qPrintable(f->window.dialogs.shown().join(u'|')));
        connections.clear();
        f.reset();
    }

    void theSelectedComponentsCodeBecomesActive()
    {
        auto ide = f->newIde();
        Project p(*ide);
        attach(ide);
        // The selection at connection counts at once.
        QCOMPARE(GetActiveCodeModule(), moduleOf(p.module));
        ide->select(p.cls);
        QCOMPARE(GetActiveCodeModule(), moduleOf(p.cls));
        ide->select(p.form);
        QCOMPARE(GetActiveCodeModule(), moduleOf(p.form));
        // A component without code, and no component at all, leave no module.
        ide->select(p.document);
        QCOMPARE(GetActiveCodeModule(), nullptr);
        ide->select(p.cls);
        ide->select(nullptr);
        QCOMPARE(GetActiveCodeModule(), nullptr);
    }

    void onlyTheFollowedProjectsSelectionsCount()
    {
        auto ide = f->newIde();
        Project first(*ide);
        Project second(*ide);
        ide->selected = first.module;
        attach(ide); // follows the active project, the first
        ide->select(second.cls);
        QCOMPARE(GetActiveCodeModule(), moduleOf(first.module));
        ide->activate(second.project);
        ide->select(second.cls);
        QCOMPARE(GetActiveCodeModule(), moduleOf(second.cls));
        ide->select(first.cls);
        QCOMPARE(GetActiveCodeModule(), moduleOf(second.cls));
        // A project added later is followed as well.
        auto third = ide->addProject();
        auto code = ide->addComponent(third, u"Module9"_s);
        ide->select(code);
        QCOMPARE(GetActiveCodeModule(), moduleOf(code));
    }

    void withTwoEnvironmentsTheLastSelectionWins()
    {
        auto one = f->newIde();
        auto two = f->newIde();
        Project a(*one);
        Project b(*two);
        attach(one);
        attach(two);
        QCOMPARE(GetActiveCodeModule(), moduleOf(b.module));
        one->select(a.cls);
        QCOMPARE(GetActiveCodeModule(), moduleOf(a.cls));
        two->select(b.form);
        QCOMPARE(GetActiveCodeModule(), moduleOf(b.form));
        // An environment that has gone raises nothing any more.
        one->goAway();
        one->select(a.module);
        QCOMPARE(GetActiveCodeModule(), moduleOf(b.form));
    }

    void aFailureWhileStartingToWatchIsPassedOver()
    {
        auto ide = f->newIde();
        Project p(*ide);
        ide->failNext(u"VBProjects"_s);
        attach(ide);
        QCOMPARE(GetActiveCodeModule(), moduleOf(p.module)); // the later steps ran
        ide->select(p.cls);
        QCOMPARE(GetActiveCodeModule(), moduleOf(p.cls));
    }

    void insertFollowsTheModuleAndTheSelection()
    {
        auto ide = f->newIde();
        Project p(*ide);
        frmMain& w = f->window.load();
        QCOMPARE(w.CodeModuleChecker->interval(), 100);
        QVERIFY(w.CodeModuleChecker->isActive());
        attach(ide);
        // An empty selection keeps "insert" off with a module.
        QVERIFY(!insertEnabled(w));
        selectSomething();
        QVERIFY(insertEnabled(w));
        ide->select(p.document);
        QVERIFY(!insertEnabled(w));
        ide->select(p.cls);
        QVERIFY(insertEnabled(w));

        // The active module's component is removed: the next check drops it.
        ide->remove(p.cls);
        w.CodeModuleChecker_Timer();
        QCOMPARE(GetActiveCodeModule(), nullptr);
        QVERIFY(!insertEnabled(w));
        // Nothing to drop: the check changes nothing.
        w.CodeModuleChecker_Timer();
        QVERIFY(!insertEnabled(w));

        ide->select(p.form);
        QVERIFY(insertEnabled(w));
        ide->goAway(); // the project closed with the environment
        w.CodeModuleChecker_Timer();
        QVERIFY(!insertEnabled(w));
    }

    void insertAsksAndPutsTheTextAfterTheDeclarations()
    {
        auto ide = f->newIde();
        Project p(*ide);
        frmMain& w = f->window.load();
        attach(ide);
        selectSomething();
        ide->select(p.cls);
        p.cls->module->declarationLines = 4;
        const QString question = u"Vložiť do 'Class1' ?"_s;
        f->window.dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerNo);
        w.Toolbar1_ButtonClick(u"insert"_s);
        QVERIFY(p.cls->module->insertions.isEmpty());
        f->window.dialogs.expectMessage(question, Msg::YesNo | Msg::Question, Msg::AnswerYes);
        w.Toolbar1_ButtonClick(u"insert"_s);
        QCOMPARE(p.cls->module->insertions.size(), 1);
        QCOMPARE(p.cls->module->insertions[0].first, 5);
        QCOMPARE(p.cls->module->insertions[0].second, w.CreateSelect());
        QCOMPARE(w.CreateSelect(), u"Private Const ALPHA = 1\r\n"_s);

        // A module that went before the click: no question, and it is no longer active.
        ide->remove(p.cls);
        w.Toolbar1_ButtonClick(u"insert"_s);
        QCOMPARE(GetActiveCodeModule(), nullptr);
        QVERIFY(!insertEnabled(w));
        // A failed insertion drops the module as well.
        ide->select(p.module);
        ide->failNext(u"InsertLines"_s);
        f->window.dialogs.expectMessage(u"Vložiť do 'Module1' ?"_s, Msg::YesNo | Msg::Question,
                                        Msg::AnswerYes);
        w.Toolbar1_ButtonClick(u"insert"_s);
        QCOMPARE(GetActiveCodeModule(), nullptr);
    }

    // Names the module declares, or another standard module declares publicly, are left
    // out and named in the question; an object module gets Private, a standard module the
    // scope box's word.
    void insertLeavesOutDeclaredNames()
    {
        auto ide = f->newIde();
        Project p(*ide);
        frmMain& w = f->window.load();
        attach(ide);
        CurrentSelection().AddToSelection(0, u"ALPHA"_s, u"\u000e1"_s, AddVariant::Main);
        CurrentSelection().AddToSelection(0, u"BETA"_s, u"\u000e2"_s, AddVariant::Main);
        CurrentSelection().AddToSelection(0, u"GAMMA"_s, u"\u000e3"_s, AddVariant::Main);
        w.cmbRange->setCurrentIndex(w.cmbRange->findText(u"Public"_s));
        p.cls->type = ComponentType::ClassModule;
        p.form->type = ComponentType::VBForm;
        p.form->module->lines = {u"Public Const GAMMA = 3"_s};
        p.form->module->declarationLines = 1;
        p.module->module->lines = {u"Private Const BETA = 2"_s, u"Const Gamma = 3"_s, u"Sub Main()"_s,
                                   u"End Sub"_s};
        p.module->module->declarationLines = 2;
        auto shared = ide->addComponent(p.project, u"Shared"_s);
        shared->module->lines = {u"Public Const alpha = 1"_s, u"Private Const BETA = 2"_s};
        shared->module->declarationLines = 2;

        // Into the class: ALPHA is Shared's, BETA is private there, the form's GAMMA is no
        // standard module's.
        ide->select(p.cls);
        p.cls->module->lines = {u"Option Explicit"_s};
        p.cls->module->declarationLines = 1;
        f->window.dialogs.expectMessage(u"Vložiť do 'Class1' ?\r\nUž deklarované, nevloží sa: ALPHA"_s,
                                        Msg::YesNo | Msg::Question, Msg::AnswerYes);
        w.Toolbar1_ButtonClick(u"insert"_s);
        QCOMPARE(p.cls->module->insertions.size(), 1);
        QCOMPARE(p.cls->module->insertions[0],
                 qMakePair(2, u"Private Const BETA = 2\r\nPrivate Const GAMMA = 3\r\n"_s));

        // Into the standard module: its own BETA and Gamma, and Shared's ALPHA: nothing is left.
        ide->select(p.module);
        f->window.dialogs.expectMessage(u"Už deklarované, nevloží sa: ALPHA, BETA, GAMMA"_s,
                                        Msg::OKOnly | Msg::Exclamation);
        w.Toolbar1_ButtonClick(u"insert"_s);
        QVERIFY(p.module->module->insertions.isEmpty());
        p.module->module->lines = {u"Sub Main()"_s, u"End Sub"_s};
        p.module->module->declarationLines = 0;
        f->window.dialogs.expectMessage(u"Vložiť do 'Module1' ?\r\nUž deklarované, nevloží sa: ALPHA"_s,
                                        Msg::YesNo | Msg::Question, Msg::AnswerYes);
        w.Toolbar1_ButtonClick(u"insert"_s);
        QCOMPARE(p.module->module->insertions.value(0),
                 qMakePair(1, u"Public Const BETA = 2\r\nPublic Const GAMMA = 3\r\n"_s));
    }

    void closingOnlyHidesWhileAnEnvironmentAnswers()
    {
        auto ide = f->newIde();
        Project p(*ide);
        frmMain& w = f->window.load();
        attach(ide);
        w.close();
        QVERIFY(!w.isVisible());
        QVERIFY(!f->window.exitCode);
        ide->click(u"Standard"_s);
        QVERIFY(w.isVisible());

        // The unload checks the module once, and with the environment gone the program ends.
        ide->remove(p.module);
        ide->goAway();
        w.close();
        QCOMPARE(GetActiveCodeModule(), nullptr);
        QCOMPARE(f->window.exitCode, std::optional<int>(0));
    }
};
QUILLORY_TEST(ActiveModuleTest);
#include "ActiveModuleTest.moc"
