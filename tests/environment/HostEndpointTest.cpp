/*
 * Drives a HostEndpoint as an add-in would, by target, method name and JSON parameters, and checks
 * both the answers and the state of the HostEnvironment behind it. Objects are named by string
 * handles that one call returns and later calls pass back as targets, with "vbe" as the fixed
 * starting point. Changes made directly on the environment, such as selecting or removing a
 * component, come back through the endpoint's callback and are collected as events. Each test
 * builds its own Session on a scratch folder and opens the project itself if it needs one, so
 * nothing carries over between tests.
 */
#include "environment/HostEndpoint.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One callback of the endpoint. The target is the handle of the object that raised the event, so
// tests compare it with a handle obtained earlier through a call.
struct Event {
    QString target;
    QString name;
    QJsonObject params;
};

// An environment with a project and one connection whose events are collected.
struct Session {
    // The order of these members matters: the endpoint is built from env and its callback appends
    // to events, so both must be constructed before it and outlive it.
    ScratchDir dir;
    HostEnvironment env;
    QList<Event> events;
    HostEndpoint endpoint{env,
                          [this](const QJsonValue& target, const QString& name, const QJsonObject& params) {
                              events.append({target.toString(), name, params});
                          }};

    // Writes the project's files but does not open the project; a test has to call env.openProject
    // before it uses component() or any project handle. The three components differ on purpose: a
    // module, a class with a header, and a document that has no code.
    Session()
    {
        dir.write(u"App.vbp"_s, "Type=Exe\r\nModule=Helpers; Helpers.bas\r\nClass=CThing; Thing.cls\r\n"
                                "RelatedDoc=notes.txt\r\nName=\"App\"\r\n");
        dir.write(u"Helpers.bas"_s,
                  "Attribute VB_Name = \"Helpers\"\r\nOption Explicit\r\nSub A()\r\nEnd Sub\r\n");
        dir.write(u"Thing.cls"_s, "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"CThing\"\r\n"
                                  "Dim x\r\n");
        dir.write(u"notes.txt"_s, "n");
    }

    // A refused call comes back as Undefined, while a call that succeeds without a value gives
    // Null. Checking isNull() therefore also proves that the call was accepted.
    QJsonValue call(const QJsonValue& target, const QString& method, const QJsonObject& params = {})
    {
        const IdeResult<QJsonValue> result = endpoint.handle(target, method, params);
        return result ? *result : QJsonValue(QJsonValue::Undefined);
    }
    // Returns 0 for a call that succeeds, so comparing with a number checks both that the call was
    // refused and why. In these tests 5 answers a bad argument, 91 a target that is null, unknown
    // or gone, and 438 a method the target does not have.
    int error(const QJsonValue& target, const QString& method, const QJsonObject& params = {})
    {
        const IdeResult<QJsonValue> result = endpoint.handle(target, method, params);
        return result ? 0 : result.error().number;
    }
    // Needs an open project, since env.project() is dereferenced. Names are compared exactly and
    // nullptr means that no component has the name.
    std::shared_ptr<HostComponent> component(const QString& name) const
    {
        for (const auto& c : env.project()->components)
            if (c->data.name == name)
                return c;
        return nullptr;
    }
};

} // namespace

class HostEndpointTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs without opening a project: the command bars belong to the environment itself. One
    // control is followed from its creation through its clicks to its deletion.
    void commandBarsAndControls()
    {
        Session s;
        QCOMPARE(s.call(u"vbe"_s, u"Version"_s).toString(), u"6.00"_s);
        const QJsonValue standard = s.call(u"vbe"_s, u"CommandBars.Item"_s, {{u"name"_s, u"Standard"_s}});
        QVERIFY(standard.isString());
        QCOMPARE(s.call(u"vbe"_s, u"CommandBars.Item"_s, {{u"name"_s, u"Standard"_s}}), standard);
        QCOMPARE(s.error(u"vbe"_s, u"CommandBars.Item"_s, {{u"name"_s, u"Menu Bar"_s}}), 5);

        // Position 20 is past the end of the empty bar, so the control is simply appended. The
        // second goes before position 1 and pushes the first to the end, which is why
        // controls.last() is the first one below. It also shows that the type may be left out.
        const QJsonValue first = s.call(standard, u"Controls.Add"_s, {{u"type"_s, 1}, {u"before"_s, 20}});
        const QJsonValue second = s.call(standard, u"Controls.Add"_s, {{u"before"_s, 1}});
        QVERIFY(first.isString() && second.isString() && first != second);
        const HostCommandBar* bar = s.env.commandBar(u"Standard"_s);
        QCOMPARE(bar->controls.size(), 2);
        QCOMPARE(s.error(standard, u"Controls.Add"_s, {{u"type"_s, 10}}), 5);

        // The picture travels as base64 and is kept as the decoded bytes. These four bytes are not
        // a complete image, so the environment stores a face without having to read it as a
        // picture.
        QCOMPARE(s.call(first, u"PasteFace"_s,
                        {{u"picture"_s, QString::fromLatin1(QByteArray("\x89PNG").toBase64())}}),
                 QJsonValue(QJsonValue::Null));
        QCOMPARE(s.error(first, u"PasteFace"_s, {{u"picture"_s, u"not base64!"_s}}), 5);
        QVERIFY(s.call(first, u"TooltipText"_s, {{u"value"_s, u"Kestrelon Quillory 3.0"_s}}).isNull());
        QVERIFY(s.call(first, u"Caption"_s, {{u"value"_s, u"Quill&ory"_s}}).isNull());
        // A number is refused rather than converted to text, and the caption set before it stays,
        // as the comparison of control->caption shows.
        QCOMPARE(s.error(first, u"Caption"_s, {{u"value"_s, 3}}), 5);
        const std::shared_ptr<HostControl> control = bar->controls.last(); // the first one went to the end
        QCOMPARE(control->face, QByteArray("\x89PNG"));
        QCOMPARE(control->tooltip, u"Kestrelon Quillory 3.0"_s);
        QCOMPARE(control->caption, u"Quill&ory"_s);

        // Every event source handed out for the control hears each click.
        const QJsonValue source1 = s.call(u"vbe"_s, u"Events.CommandBarEvents"_s, {{u"control"_s, first}});
        const QJsonValue source2 = s.call(u"vbe"_s, u"Events.CommandBarEvents"_s, {{u"control"_s, first}});
        QVERIFY(source1.isString() && source1 != source2);
        QCOMPARE(s.error(u"vbe"_s, u"Events.CommandBarEvents"_s, {{u"control"_s, u"zz"_s}}), 5);
        s.env.clickControl(control);
        QCOMPARE(s.events.size(), 2);
        for (const Event& e : s.events) {
            QCOMPARE(e.name, u"Click"_s);
            QCOMPARE(e.params.value(u"control"_s), first);
        }
        // The order in which the two sources are told is left open, so source2 is looked for in
        // both places.
        QCOMPARE(QStringList({s.events[0].target, s.events[1].target}).contains(source2.toString()), true);

        QVERIFY(s.call(first, u"Delete"_s).isNull());
        QCOMPARE(bar->controls.size(), 1);
        QCOMPARE(s.error(first, u"Caption"_s, {{u"value"_s, u"x"_s}}), 91);
        s.events.clear();
        // The shared pointer held by the test keeps the control object alive after Delete, so it
        // can still be clicked here. A deleted control must raise nothing, even though two event
        // sources were handed out for it.
        s.env.clickControl(control);
        QVERIFY(s.events.isEmpty());

        // A known target with an unknown method gives 438, whereas a null target or a handle that
        // was never given out gives 91, whatever the method.
        QCOMPARE(s.error(u"vbe"_s, u"Frobnicate"_s), 438);
        QCOMPARE(s.error(QJsonValue(QJsonValue::Null), u"Version"_s), 91);
        QCOMPARE(s.error(u"k999"_s, u"Name"_s), 91);
    }

    // Follows handles through their whole life: asking twice gives the same handle, events carry
    // that same handle, and it fails with 91 once its object is removed or its project closed. The
    // steps build on each other, so their order has to be kept.
    void projectsComponentsAndModules()
    {
        Session s;
        QVERIFY(s.env.openProject(s.dir.file(u"App.vbp"_s)));
        const QJsonValue projects = s.call(u"vbe"_s, u"VBProjects"_s);
        QCOMPARE(s.call(u"vbe"_s, u"VBProjects"_s), projects);
        const QJsonValue project = s.call(u"vbe"_s, u"ActiveVBProject"_s);
        QVERIFY(project.isString());
        QVERIFY(s.call(u"vbe"_s, u"SelectedVBComponent"_s).isNull());

        // No one holds the components yet: a selection raises nothing.
        s.env.selectComponent(s.component(u"Helpers"_s));
        QVERIFY(s.events.isEmpty());
        // Asking for the collection is what makes selections audible: the one before this call
        // raised nothing, the one after it raises ItemSelected with this handle as its target.
        const QJsonValue components = s.call(project, u"VBComponents"_s);
        QCOMPARE(s.call(project, u"VBComponents"_s), components);

        s.env.selectComponent(s.component(u"CThing"_s));
        QCOMPARE(s.events.size(), 1);
        QCOMPARE(s.events[0].target, components.toString());
        QCOMPARE(s.events[0].name, u"ItemSelected"_s);
        const QJsonValue thing = s.events[0].params.value(u"component"_s);
        QCOMPARE(s.call(u"vbe"_s, u"SelectedVBComponent"_s), thing);
        QCOMPARE(s.call(thing, u"Name"_s).toString(), u"CThing"_s);

        const QJsonValue module = s.call(thing, u"CodeModule"_s);
        QCOMPARE(s.call(thing, u"CodeModule"_s), module);
        QCOMPARE(s.call(module, u"Parent"_s), thing);
        // The class file has five lines, but the header and the attribute are not code, so only
        // "Dim x" counts.
        QCOMPARE(s.call(module, u"CountOfLines"_s).toInt(), 1);
        QCOMPARE(s.call(module, u"CountOfDeclarationLines"_s).toInt(), 1);
        // Lines are numbered from 1 and must be whole numbers, so both 0 and 1.5 are refused.
        QCOMPARE(s.error(module, u"InsertLines"_s, {{u"line"_s, 0}, {u"text"_s, u"X"_s}}), 5);
        QCOMPARE(s.error(module, u"InsertLines"_s, {{u"line"_s, 1.5}, {u"text"_s, u"X"_s}}), 5);
        QCOMPARE(s.error(module, u"Name"_s), 438);

        // An insertion changes the module in the environment; the file waits for Save.
        QVERIFY(s.call(module, u"InsertLines"_s, {{u"line"_s, 2}, {u"text"_s, u"Dim y\r\n"_s}}).isNull());
        QCOMPARE(s.call(module, u"CountOfLines"_s).toInt(), 2);
        QVERIFY(s.component(u"CThing"_s)->data.changed);
        QVERIFY(s.env.hasUnsavedChanges());
        QVERIFY(!s.dir.read(u"Thing.cls"_s).contains("Dim y"));
        QVERIFY(s.env.save().isEmpty());
        QVERIFY(!s.env.hasUnsavedChanges());
        QCOMPARE(
            s.dir.read(u"Thing.cls"_s),
            QByteArray(
                "VERSION 1.0 CLASS\r\nBEGIN\r\nEND\r\nAttribute VB_Name = \"CThing\"\r\nDim x\r\nDim y\r\n"));

        s.events.clear();
        s.env.selectComponent(s.component(u"notes.txt"_s));
        // value(0) gives an empty Event if nothing arrived, so a missing event fails the next
        // check instead of reading past the end of the list.
        const QJsonValue notes = s.events.value(0).params.value(u"component"_s);
        QCOMPARE(s.error(notes, u"CodeModule"_s), 40198);

        // Removing the component makes its module fail; the selection becomes empty.
        s.env.selectComponent(s.component(u"CThing"_s));
        s.events.clear();
        s.env.removeComponent(s.component(u"CThing"_s));
        QCOMPARE(s.error(module, u"CountOfLines"_s), 91);
        QCOMPARE(s.error(thing, u"Name"_s), 91);
        QCOMPARE(s.events.size(), 2);
        QCOMPARE(s.events[0].name, u"ItemRemoved"_s);
        QCOMPARE(s.events[0].target, components.toString());
        QCOMPARE(s.events[0].params.value(u"component"_s), thing);
        QCOMPARE(s.events[1].name, u"ItemSelected"_s);
        QVERIFY(s.events[1].params.value(u"component"_s).isNull());

        // Closing the project makes the others fail; a new project is added and active.
        QVERIFY(s.call(u"vbe"_s, u"SelectedVBComponent"_s).isNull());
        // Writes the removal to App.vbp. Without it, opening the same file again further down
        // would bring CThing back.
        QVERIFY(s.env.save().isEmpty());
        s.env.selectComponent(s.component(u"Helpers"_s));
        const QJsonValue helpersModule =
            s.call(s.events.last().params.value(u"component"_s), u"CodeModule"_s);
        QCOMPARE(s.call(helpersModule, u"CountOfLines"_s).toInt(), 3);
        s.events.clear();
        QVERIFY(s.env.openProject(s.dir.file(u"App.vbp"_s)));
        QCOMPARE(s.error(helpersModule, u"CountOfLines"_s), 91);
        QCOMPARE(s.error(project, u"VBComponents"_s), 91);
        // Helpers was selected when its project closed, yet no ItemSelected arrives: the old
        // project is removed, then the new one is added and activated.
        QCOMPARE(s.events.size(), 3);
        QCOMPARE(s.events[0].name, u"ItemRemoved"_s);
        QCOMPARE(s.events[0].params.value(u"project"_s), project);
        QCOMPARE(s.events[1].name, u"ItemAdded"_s);
        QCOMPARE(s.events[2].name, u"ItemActivated"_s);
        QCOMPARE(s.events[1].target, projects.toString());
        const QJsonValue reopened = s.events[1].params.value(u"project"_s);
        // The same file opened again is a new project with a new handle, so an old handle cannot
        // reach it by accident.
        QVERIFY(reopened != project);
        QCOMPARE(s.call(u"vbe"_s, u"ActiveVBProject"_s), reopened);
        // The removal was saved with the project file.
        QCOMPARE(s.env.project()->components.size(), 2);
    }

    // The component list, each component's kind and the module's lines.
    void componentListKindsAndLines()
    {
        Session s;
        QVERIFY(s.env.openProject(s.dir.file(u"App.vbp"_s)));
        const QJsonValue project = s.call(u"vbe"_s, u"ActiveVBProject"_s);
        const QJsonValue components = s.call(project, u"VBComponents"_s);
        const int count = s.call(components, u"Count"_s).toInt();
        QCOMPARE(count, int(s.env.project()->components.size()));
        QStringList kinds;
        // Item counts from 1, so the loop runs up to and including count; 0 and count + 1 are
        // refused below, as is a call without an index.
        for (int i = 1; i <= count; ++i) {
            const QJsonValue item = s.call(components, u"Item"_s, {{u"index"_s, i}});
            QCOMPARE(s.call(item, u"Collection"_s), components);
            kinds << s.call(item, u"Name"_s).toString() + u'=' +
                         QString::number(s.call(item, u"Type"_s).toInt());
        }
        // The components stand in the order of their lines in App.vbp, and the related document is
        // listed among them although it has no code module.
        QCOMPARE(kinds, (QStringList{u"Helpers=1"_s, u"CThing=2"_s, u"notes.txt=10"_s}));
        QCOMPARE(s.error(components, u"Item"_s, {{u"index"_s, 0}}), 5);
        QCOMPARE(s.error(components, u"Item"_s, {{u"index"_s, count + 1}}), 5);
        QCOMPARE(s.error(components, u"Item"_s), 5);

        const QJsonValue helpers = s.call(s.call(components, u"Item"_s, {{u"index"_s, 1}}), u"CodeModule"_s);
        QCOMPARE(s.call(helpers, u"CountOfLines"_s).toInt(), 3);
        // Lines joins the requested lines with CRLF and puts no break after the last one.
        QCOMPARE(s.call(helpers, u"Lines"_s, {{u"start"_s, 1}, {u"count"_s, 3}}).toString(),
                 s.env.project()->components[0]->data.module->codeLines().join(u"\r\n"_s));
        QCOMPARE(s.call(helpers, u"Lines"_s, {{u"start"_s, 2}, {u"count"_s, 1}}).toString(),
                 s.env.project()->components[0]->data.module->codeLines().at(1));
        QCOMPARE(s.call(helpers, u"Lines"_s, {{u"start"_s, 4}, {u"count"_s, 0}}).toString(), QString());
        QCOMPARE(s.error(helpers, u"Lines"_s, {{u"start"_s, 0}, {u"count"_s, 1}}), 5);
        QCOMPARE(s.error(helpers, u"Lines"_s, {{u"start"_s, 3}, {u"count"_s, 2}}), 5);
        QCOMPARE(s.error(helpers, u"Lines"_s, {{u"start"_s, 1}}), 5);
    }

    // DeleteLines and ReplaceLine change the module in the environment, marked changed
    // until saved; the lines outside it are refused.
    void deleteAndReplaceLines()
    {
        Session s;
        QVERIFY(s.env.openProject(s.dir.file(u"App.vbp"_s)));
        const QJsonValue project = s.call(u"vbe"_s, u"ActiveVBProject"_s);
        const QJsonValue components = s.call(project, u"VBComponents"_s);
        const QJsonValue helpers = s.call(s.call(components, u"Item"_s, {{u"index"_s, 1}}), u"CodeModule"_s);
        // Unlike InsertLines, which takes the position after the last line, ReplaceLine needs a
        // line that exists, so 4 of 3 is refused. The text must be a single line and must be
        // given.
        QCOMPARE(s.error(helpers, u"ReplaceLine"_s, {{u"line"_s, 4}, {u"text"_s, u"x"_s}}), 5);
        QCOMPARE(s.error(helpers, u"ReplaceLine"_s, {{u"line"_s, 1}, {u"text"_s, u"a\nb"_s}}), 5);
        QCOMPARE(s.error(helpers, u"ReplaceLine"_s, {{u"line"_s, 1}}), 5);
        QCOMPARE(s.error(helpers, u"DeleteLines"_s, {{u"start"_s, 3}, {u"count"_s, 2}}), 5);
        QCOMPARE(s.error(helpers, u"DeleteLines"_s, {{u"start"_s, 0}, {u"count"_s, 1}}), 5);
        // None of the refused calls may leave a trace, not even the changed mark.
        QVERIFY(!s.component(u"Helpers"_s)->data.changed);

        QVERIFY(s.call(helpers, u"ReplaceLine"_s, {{u"line"_s, 2}, {u"text"_s, u"Sub B()"_s}}).isNull());
        QVERIFY(s.call(helpers, u"DeleteLines"_s, {{u"start"_s, 1}, {u"count"_s, 1}}).isNull());
        QCOMPARE(s.call(helpers, u"Lines"_s, {{u"start"_s, 1}, {u"count"_s, 2}}).toString(),
                 u"Sub B()\r\nEnd Sub"_s);
        QVERIFY(s.component(u"Helpers"_s)->data.changed);
        QVERIFY(s.env.save().isEmpty());
        QCOMPARE(s.dir.read(u"Helpers.bas"_s),
                 QByteArray("Attribute VB_Name = \"Helpers\"\r\nSub B()\r\nEnd Sub\r\n"));
    }

    // A module that cannot be written stays changed, and the file keeps its old content.
    void failedSaveKeepsTheChange()
    {
        Session s;
        QVERIFY(s.env.openProject(s.dir.file(u"App.vbp"_s)));
        const std::shared_ptr<HostComponent> thing = s.component(u"CThing"_s);
        QVERIFY(s.env.insertLines(thing, 1, u"Dim y\r\n"_s));
        const QString file = s.dir.file(u"Thing.cls"_s);
        // The file has to go first, since a folder cannot be created under a name that is taken.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file)); // a folder in the file's place cannot be replaced
        // save() returns the paths it could not write; an empty list means that everything was
        // saved.
        QCOMPARE(s.env.save(), QStringList{file});
        QVERIFY(thing->data.changed);
        QVERIFY(s.env.hasUnsavedChanges());
        // Only an empty folder can be removed this way, so this also shows that the failed save
        // left nothing inside it.
        QVERIFY(QDir().rmdir(file));
        QVERIFY(s.env.save().isEmpty());
        QVERIFY(!thing->data.changed);
        QVERIFY(s.dir.read(u"Thing.cls"_s).contains("Dim y\r\n\r\nDim x"));
    }
};

// Q_OBJECT is used in a source file here, so the output of moc must be included after the class,
// as the next line does; without it the class has no meta-object and does not link.
QUILLORY_TEST(HostEndpointTest);
#include "HostEndpointTest.moc"
