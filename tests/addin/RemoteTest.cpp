// The add-in over a real socket: the add-in server of component mode in this process,
// a scripted environment at the far end speaking the protocol, and what happens when
// environments come, go, or die.
#include "IdeFixture.h"
#include "ServedIde.h"
#include "addin/AddInBitmap.h"
#include "addin/AddInServer.h"
#include "addin/IdeInstances.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "mainwindow/StartUp.h"
#include "mainwindow/frmSplash.h"

#include <QApplication>
#include <QDir>

#include <QJsonArray>
#include <QLocalSocket>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Answers every message box with Ignore, but only after the event loop has run a while,
// as it does while a real box waits for the user.
class SlowIgnoringDialogs : public ScriptedDialogs {
public:
    int messageBox(const QString& prompt, int, const QString&) override
    {
        shown << prompt;
        // qWait runs the event loop, so requests arriving on the socket are delivered while this
        // box is still open, inside the call that showed it.
        QTest::qWait(20);
        return Msg::AnswerIgnore;
    }
    QStringList shown;
};

} // namespace

// Both ends of the socket depend on this process's event loop. Effects that arrive as events are
// therefore awaited with QTRY macros, which keep the loop running; a plain check right after the
// action would come too early.
class RemoteTest : public QObject {
    Q_OBJECT

    std::unique_ptr<IdeFixture> f;
    // Holds the socket's name. It is not released in cleanup() but replaced by the next init(),
    // when the server that listened there is already gone.
    std::unique_ptr<ScratchDir> scratch;
    std::unique_ptr<AddInServer> server;
    // Held by pointer because environment() hands out raw pointers, which must stay valid when a
    // second environment makes the vector grow.
    std::vector<std::unique_ptr<ServedIde>> served;

    QString name() const { return scratch->file(u"addin"_s); }

    // A new environment connected to the server, not yet OnConnection.
    ServedIde* environment()
    {
        auto* socket = new QLocalSocket;
        socket->connectToServer(name());
        // On failure the socket is still ours and is deleted here; after success it is handed to
        // the ServedIde. Callers have to test the result for null.
        if (!socket->waitForConnected(2000)) {
            delete socket;
            return nullptr;
        }
        served.push_back(std::make_unique<ServedIde>(socket, f->newIde()));
        // Taken before the loop below lets the server handle the new connection, so one more than
        // this means that it was accepted: from 0 to 1 for the first environment, from 1 to 2 for
        // the second. The deadline keeps a failure from hanging the test.
        const int before = server->connectionCount();
        QDeadlineTimer deadline(2000);
        while (server->connectionCount() == before && !deadline.hasExpired())
            QTest::qWait(5);
        return server->connectionCount() > before ? served.back().get() : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<IdeFixture>();
        scratch = std::make_unique<ScratchDir>();
        server = std::make_unique<AddInServer>();
        // A server that no environment comes to ends the program after this many milliseconds; a
        // minute keeps that out of the tests, while the one about it uses 50.
        QCOMPARE(int(server->listen(name(), 60000)), int(AddInServer::Listening::Started));
    }
    void cleanup()
    {
        // The far ends go first, then the server, and the fixture last, because a closing
        // connection can still reach the end handler and the window that the fixture holds.
        served.clear();
        server.reset();
        QVERIFY2(f->window.dialogs.finished(), qPrintable(f->window.dialogs.shown().join(u'|')));
        f.reset();
    }

    void theConnectionInstallsTheControlsOverTheWire()
    {
        ServedIde* env = environment();
        QVERIFY(env);
        QVERIFY(env->connectAddIn());
        const auto button = env->ide->controls(u"Standard"_s).value(0);
        const auto item = env->ide->controls(u"Add-Ins"_s).value(0);
        QVERIFY(button && item);
        QCOMPARE(button->position, 20);
        QCOMPARE(button->caption, u"Kestrelon Quillory 3.0"_s);
        QCOMPARE(item->caption, u"Quill&ory"_s);
        QCOMPARE(QImage::fromData(item->face, "PNG").convertToFormat(QImage::Format_ARGB32),
                 AddInBitmap101().convertToFormat(QImage::Format_ARGB32));

        frmMain& w = f->window.create();
        env->ide->click(u"Add-Ins"_s);
        // The click travels over the socket as an event, so the window appears only after the loop
        // has run.
        QTRY_VERIFY(w.isVisible());
    }

    void selectionsAndInsertionsTravelAndAGoneEnvironmentFailsAtOnce()
    {
        ServedIde* env = environment();
        QVERIFY(env);
        auto project = env->ide->addProject(false);
        auto cls = env->ide->addComponent(project, u"Class1"_s);
        auto doc = env->ide->addComponent(project, u"notes.txt"_s, false);
        QVERIFY(env->connectAddIn());
        QCOMPARE(GetActiveCodeModule(), nullptr);

        env->ide->select(cls);
        QTRY_VERIFY(GetActiveCodeModule() != nullptr);
        const std::shared_ptr<CodeModule> module = GetActiveCodeModule();
        const auto parent = module->Parent();
        // Two things are checked: that the call succeeded and that the pointer it returned is not
        // null.
        QVERIFY(parent && *parent);
        QCOMPARE(parent.value()->Name().value(), u"Class1"_s);
        cls->module->declarationLines = 2;
        QCOMPARE(module->CountOfDeclarationLines().value(), 2);
        QVERIFY(module->InsertLines(3, u"Private Const A = 1\r\n"_s).ok());
        QCOMPARE(cls->module->insertions.value(0), qMakePair(3, u"Private Const A = 1\r\n"_s));
        // The same environment object stays the same object on this side.
        QCOMPARE(module->Parent().value(), parent.value());

        env->ide->select(doc);
        QTRY_COMPARE(GetActiveCodeModule(), nullptr);
        env->ide->select(cls);
        QTRY_VERIFY(GetActiveCodeModule() != nullptr);

        // The environment dies: the module fails at once, the window stays usable.
        frmMain& w = f->window.load();
        env->kill();
        QTRY_COMPARE(server->connectionCount(), 0);
        // The dead environment's module is still the active one at this point; its calls fail with
        // Disconnected, and the checker's next run drops it on that failure.
        QCOMPARE(GetActiveCodeModule()->CountOfLines().error().number, IdeErrors::Disconnected);
        w.CodeModuleChecker_Timer();
        QCOMPARE(GetActiveCodeModule(), nullptr);
        QVERIFY(!AnotherIdeAlive(nullptr));
        QVERIFY(f->ends.isEmpty()); // the window is shown: it holds the process
        w.close();
        QCOMPARE(f->window.exitCode, std::optional<int>(0));
    }

    // The active module's check goes to the environment only after it reported a removal,
    // and its timer rests meanwhile; a removal still drops the module within its interval.
    void theCheckAsksOnlyAfterARemoval()
    {
        ServedIde* env = environment();
        QVERIFY(env);
        auto project = env->ide->addProject(false);
        auto cls = env->ide->addComponent(project, u"Class1"_s);
        auto other = env->ide->addComponent(project, u"Class2"_s);
        QVERIFY(env->connectAddIn());
        frmMain& w = f->window.load();
        env->ide->select(cls);
        QTRY_VERIFY(GetActiveCodeModule() != nullptr);
        // The first check asks once, then the timer rests.
        QTRY_VERIFY(!w.CodeModuleChecker->isActive());
        QCOMPARE(env->requests.count(u"CountOfLines"_s), 1);
        // Longer than three of the checker's 100 ms intervals, so a timer still running would have
        // raised the count above 1.
        QTest::qWait(350);
        QCOMPARE(env->requests.count(u"CountOfLines"_s), 1);

        // Another component goes: one question, and the module stays.
        env->remove(other);
        QTRY_COMPARE(env->requests.count(u"CountOfLines"_s), 2);
        QTRY_VERIFY(!w.CodeModuleChecker->isActive());
        QVERIFY(GetActiveCodeModule() != nullptr);

        // Its own component goes: the module is dropped, "insert" goes off.
        env->remove(cls);
        // No direct call of the check here: the reported removal alone has to wake the resting
        // timer.
        QTRY_COMPARE(GetActiveCodeModule(), nullptr);
    }

    void startupCompleteAndAddInsUpdateReachTheConnection()
    {
        ServedIde* env = environment();
        QVERIFY(env);
        const QJsonObject custom{{u"custom"_s, QJsonArray()}};
        // ask() is false when the server refuses the request, as it does for a notification before
        // OnConnection and for an unknown method below.
        QVERIFY(!env->ask(u"OnStartupComplete"_s, custom)); // not connected yet
        QVERIFY(env->connectAddIn());
        QVERIFY(env->ask(u"OnStartupComplete"_s, custom));
        QVERIFY(env->ask(u"OnAddInsUpdate"_s, custom));
        QVERIFY(!env->ask(u"OnSomethingElse"_s, custom));
        QVERIFY(env->disconnectAddIn());
    }

    void aDeadEnvironmentEndsAProcessThatNothingHolds()
    {
        ServedIde* env = environment();
        QVERIFY(env);
        QVERIFY(env->connectAddIn());
        env->kill();
        // No window is loaded and no other environment exists, so the lost connection has the same
        // effect as a disconnection: one end with code 0.
        QTRY_COMPARE(f->ends, QList<int>({0}));
    }

    void aRequestThatComesDuringAMessageBoxWaitsForTheOneShowingIt()
    {
        ServedIde* env = environment();
        QVERIFY(env);
        // The failed button brings up the boxes during which the second request arrives. Ignoring
        // it makes the later steps on the button fail too, so the connection stays open through
        // several waits.
        env->ide->failNext(u"Controls.Add"_s);
        SlowIgnoringDialogs slow;
        std::optional<IdeChannel::Reply> connected, disconnected;
        // Both requests are sent without waiting for a reply, so OnDisconnection is already on its
        // way while OnConnection shows its first box.
        env->channel->callAsync(QJsonValue::Null, u"OnConnection"_s,
                                {{u"application"_s, u"vbe"_s}, {u"mode"_s, 0}},
                                [&](const IdeChannel::Reply& r) { connected = r; });
        env->channel->callAsync(QJsonValue::Null, u"OnDisconnection"_s, {{u"mode"_s, 1}},
                                [&](const IdeChannel::Reply& r) { disconnected = r; });
        QTRY_VERIFY_WITH_TIMEOUT(connected && disconnected, 10000);
        // Back to the fixture's script before the slow one goes out of scope and cleanup() asks
        // whether the script is finished.
        setDialogs(&f->window.dialogs);
        QVERIFY(connected->ok() && disconnected->ok());
        // The toolbar button failed and was passed over; the menu item came, then went.
        QVERIFY(!slow.shown.isEmpty());
        const qsizetype lastOfConnection = env->requests.lastIndexOf(u"Events.CommandBarEvents"_s);
        const qsizetype firstDelete = env->requests.indexOf(u"Delete"_s);
        // Had the disconnection run inside a box, a Delete would precede the last event
        // subscription. The test for zero matters, since an index of -1 would let the comparison
        // pass without any subscription.
        QVERIFY(lastOfConnection >= 0 && firstDelete > lastOfConnection);
        QVERIFY(env->ide->controls(u"Add-Ins"_s).value(0)->deleted);
        QCOMPARE(f->ends, QList<int>({0}));
    }

    void twoEnvironmentsShareTheProcess()
    {
        ServedIde* one = environment();
        ServedIde* two = environment();
        QVERIFY(one && two);
        QVERIFY(one->connectAddIn());
        QVERIFY(two->connectAddIn());
        QVERIFY(AnotherIdeAlive(nullptr));
        // A connection is connected once.
        QVERIFY(!one->connectAddIn());
        // Still two, so the refused second connection installed nothing.
        QCOMPARE(one->ide->controls(u"Standard"_s).size(), 2); // our button and the check's

        QVERIFY(one->disconnectAddIn());
        QVERIFY(one->ide->controls(u"Standard"_s).value(0)->deleted);
        QVERIFY(one->ide->controls(u"Add-Ins"_s).value(0)->deleted);
        QVERIFY(!two->ide->controls(u"Standard"_s).value(0)->deleted);
        // Disconnecting the add-in leaves the socket open; closing it is a separate step, and only
        // then does the count fall from 2 to 1.
        one->channel->close();
        QTRY_COMPARE(server->connectionCount(), 1);
        QVERIFY(f->ends.isEmpty());

        QVERIFY(two->disconnectAddIn());
        // Checked without waiting: the end is already recorded when the reply to the disconnection
        // arrives.
        QCOMPARE(f->ends, QList<int>({0}));
    }

    void aSecondComponentProcessFindsTheFirst()
    {
        AddInServer second;
        // The name is taken and somebody answers on it, so this server does not start. The first
        // one goes on accepting environments, as the end of the test shows.
        QCOMPARE(int(second.listen(name())), int(AddInServer::Listening::AnotherRunning));
        // Its look does not count as an environment that came and went.
        QTest::qWait(100);
        QVERIFY(f->ends.isEmpty());
        ServedIde* env = environment();
        QVERIFY(env && env->connectAddIn());
    }

    void aProcessThatNoEnvironmentComesToEnds()
    {
        // A directory of its own, so that this server does not meet the one from init() under the
        // same name.
        ScratchDir other;
        AddInServer lonely;
        QCOMPARE(int(lonely.listen(other.file(u"alone"_s), 50)), int(AddInServer::Listening::Started));
        QTRY_COMPARE(f->ends, QList<int>({0}));
    }

    void aStartAsComponentShowsNoWindow()
    {
        ScratchDir program;
        // Starting as a component moves the process into the program directory, so the old one is
        // remembered and restored at the end for the tests that follow.
        const QString startedIn = QDir::currentPath();
        SetProgramDirectory(program.path());
        const QByteArray saved = qgetenv("QUILLORY_IDE_SOCKET");
        // Points the start at a socket name in the scratch directory, away from the name it would
        // otherwise use.
        qputenv("QUILLORY_IDE_SOCKET", program.file(u"s"_s).toLocal8Bit());
        AddInServer component;
        const AddInServer::Listening started = StartAsComponent(component);
        qputenv("QUILLORY_IDE_SOCKET", saved);
        QCOMPARE(int(started), int(AddInServer::Listening::Started));
        // The scratch path may lead through a symbolic link, while the current directory is
        // reported resolved, hence the canonical path.
        QCOMPARE(QDir::currentPath(), QDir(program.path()).canonicalPath());
        QVERIFY(!SplashShown);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        SetProgramDirectory(QString());
        QDir::setCurrent(startedIn);
    }

    void aStaleSocketFileDoesNotStopTheListening()
    {
        ScratchDir other;
        // An ordinary empty file under the socket's name, with nobody answering behind it. A file
        // that merely exists must not be taken for another running server.
        const QString stale = other.write(u"stale"_s, QByteArray());
        AddInServer fresh;
        QCOMPARE(int(fresh.listen(stale, 60000)), int(AddInServer::Listening::Started));
    }
};
QUILLORY_TEST(RemoteTest);
#include "RemoteTest.moc"
