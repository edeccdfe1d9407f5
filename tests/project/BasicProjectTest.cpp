/*
 * Reads a small project file into components, looks them up by name, removes one and writes the
 * project back, and also builds a project from loose module files. The tests share one scratch
 * directory, and init writes the same files into it before each of them, so a test that rewrites
 * Sample.vbp does not affect the next.
 */
#include "project/BasicProject.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Six of these lines become components, in this order; Reference, Startup, Name and HelpContextID
// do not. Gone.ctl is never written to disk, which gives the case of a component whose file can't
// be read.
const QByteArray ProjectText =
    "Type=Exe\r\n"
    "Reference=*\\G{00020430-0000-0000-C000-000000000046}#2.0#0#stdole2.tlb#OLE\r\n"
    "Form=Forms\\Main.frm\r\n"
    "Module=Helpers; Helpers.bas\r\n"
    "Class=CThing;Sub\\Thing.cls\r\n"
    "UserControl=Gone.ctl\r\n"
    "RelatedDoc=Docs\\read me.txt\r\n"
    "Designer=Report.dsr\r\n"
    "Startup=\"frmMain\"\r\n"
    "Name=\"Sample\"\r\n"
    "HelpContextID=\"0\"\r\n";

} // namespace

class BasicProjectTest : public QObject {
    Q_OBJECT
    ScratchDir dir;
    QString projectPath;

private Q_SLOTS:
    void init()
    {
        QDir(dir.path()).mkpath(u"Forms"_s);
        QDir(dir.path()).mkpath(u"Sub"_s);
        QDir(dir.path()).mkpath(u"Docs"_s);
        projectPath = dir.write(u"Sample.vbp"_s, ProjectText);
        dir.write(u"Forms/Main.frm"_s, "VERSION 5.00\r\nBegin VB.Form frmMain\r\nEnd\r\n"
                                       "Attribute VB_Name = \"frmMain\"\r\nOption Explicit\r\n");
        // The name differs from the "Helpers" of the project line on purpose: read through the
        // project the module is Helpers, read on its own in projectOfModuleFiles it is Other.
        dir.write(u"Helpers.bas"_s, "Attribute VB_Name = \"Other\"\r\nDim a\r\n");
        dir.write(u"Sub/Thing.cls"_s,
                  "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"CThing\"\r\n");
        dir.write(u"Docs/read me.txt"_s, "notes");
        dir.write(u"Report.dsr"_s, "VERSION 5.00\r\nBegin {78E93846-85FD-11D0-8487-00A0C90DC8A9} rptSales\r\n"
                                   "End\r\nAttribute VB_Name = \"rptSales\"\r\n");
    }

    void componentsOfTheProjectFile()
    {
        // Starts with a value that success must overwrite, so the check for None can't pass by
        // accident.
        BasicProject::Failure failure = BasicProject::Failure::Missing;
        const std::optional<BasicProject> project = BasicProject::read(projectPath, &failure);
        // QVERIFY leaves the test function on failure, so the lines below never dereference an
        // empty optional.
        QVERIFY(project);
        QCOMPARE(failure, BasicProject::Failure::None);
        QCOMPARE(project->name(), u"Sample"_s);

        struct Expected {
            ComponentKind kind;
            QString name;
            QString file;
            bool module;
        };
        const QList<Expected> expected = {
            {ComponentKind::Form, u"frmMain"_s, u"Forms/Main.frm"_s, true},
            // The name in the line wins over the file's own.
            {ComponentKind::Module, u"Helpers"_s, u"Helpers.bas"_s, true},
            {ComponentKind::Class, u"CThing"_s, u"Sub/Thing.cls"_s, true},
            // A missing file: named by the file, no module.
            {ComponentKind::UserControl, u"Gone"_s, u"Gone.ctl"_s, false},
            {ComponentKind::RelatedDoc, u"read me.txt"_s, u"Docs/read me.txt"_s, false},
            {ComponentKind::Designer, u"rptSales"_s, u"Report.dsr"_s, true},
        };
        const QList<ProjectComponent>& components = project->components();
        QCOMPARE(components.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(components[i].kind, expected[i].kind);
            QCOMPARE(components[i].name, expected[i].name);
            // The project's backslashes become slashes and the path is resolved against the
            // project's folder: Forms\Main.frm is Forms/Main.frm inside the scratch directory.
            QCOMPARE(components[i].file, dir.file(expected[i].file));
            QCOMPARE(components[i].module.has_value(), expected[i].module);
        }
        // Items 3 and 4 both lack a module but for different reasons: Gone.ctl could not be read,
        // while a related document is no code and so has not failed.
        QVERIFY(components[3].readFailed);
        QVERIFY(!components[4].readFailed);
        QVERIFY(!components[4].hasCode());
        // The form's header and its Attribute line are not part of the code, which leaves one
        // line.
        QCOMPARE(components[0].module->codeLines(), QStringList{u"Option Explicit"_s});

        // Names match without regard to case. The result is a zero-based index in file order, or
        // -1 when nothing matches.
        QCOMPARE(project->findComponent(u"cthing"_s), 2);
        QCOMPARE(project->findComponent(u"Other"_s), -1);
    }

    void removingAComponentRewritesItsLineAlone()
    {
        std::optional<BasicProject> project = BasicProject::read(projectPath);
        QVERIFY(project);
        QVERIFY(project->writeProject()); // nothing changed: nothing written
        project->removeComponent(project->findComponent(u"CThing"_s));
        QCOMPARE(project->findComponent(u"CThing"_s), -1);
        // Removing item 2 moves the later ones down, so rptSales goes from 5 to 4 and an index
        // taken earlier is no longer valid.
        QCOMPARE(project->findComponent(u"rptSales"_s), 4);
        QVERIFY(project->projectChanged());
        QVERIFY(project->writeProject());
        // Compared byte for byte: the other lines keep their order, spelling and line breaks, even
        // the one for the absent Gone.ctl.
        QCOMPARE(dir.read(projectPath),
                 QByteArray(ProjectText).replace("Class=CThing;Sub\\Thing.cls\r\n", ""));
    }

    void missingProject()
    {
        BasicProject::Failure failure = BasicProject::Failure::None;
        QVERIFY(!BasicProject::read(dir.file(u"none.vbp"_s), &failure));
        QCOMPARE(failure, BasicProject::Failure::Missing);
        // A path that exists but is a directory is reported in the same way as one that does not
        // exist.
        QVERIFY(!BasicProject::read(dir.path(), &failure));
        QCOMPARE(failure, BasicProject::Failure::Missing);
    }

    void projectOfModuleFiles()
    {
        // No project line supplies a kind or name here, so both have to be worked out from the
        // files. The components keep the order of the list.
        const BasicProject project =
            BasicProject::fromModules({dir.file(u"Helpers.bas"_s), dir.file(u"Sub/Thing.cls"_s)});
        QVERIFY(project.path().isEmpty());
        QCOMPARE(project.components().size(), 2);
        QCOMPARE(project.components()[0].kind, ComponentKind::Module);
        QCOMPARE(project.components()[0].name, u"Other"_s);
        QCOMPARE(project.components()[1].kind, ComponentKind::Class);
        QCOMPARE(project.components()[1].name, u"CThing"_s);
    }
};

QUILLORY_TEST(BasicProjectTest);
#include "BasicProjectTest.moc"
