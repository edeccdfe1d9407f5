// A real quillory-ide and a real `quillory --component`, each in its own process on the
// offscreen platform, talking over a socket of this test's own.
#include "app/CliRun.h"
#include "app/ControlledProcess.h"
#include "common/ClassModuleText.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Limit = 15000; // milliseconds for anything that crosses the processes

const QByteArray ClassText = CWindowClassHead + "Private m_hWnd As Long\r\n"
                                                "\r\n"
                                                "' the window's size\r\n"
                                                "Public Function Width() As Long\r\n"
                                                "End Function\r\n";

const QString Database = QStringLiteral(QUILLORY_DATA_DIR "/Win32 API.api");

// The project of a form, a class and a module, and both programs started on it.
class Session {
public:
    ScratchDir dir;
    ControlledProcess addin;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    Session()
    {
        dir.write(u"App.vbp"_s, "Type=Exe\r\nForm=Main.frm\r\nClass=CWindow; CWindow.cls\r\n"
                                "Module=Helpers; Helpers.bas\r\nName=\"App\"\r\n");
        dir.write(u"Main.frm"_s, "VERSION 5.00\r\nBegin VB.Form frmMain\r\n   Caption = \"Main\"\r\nEnd\r\n"
                                 "Attribute VB_Name = \"frmMain\"\r\nOption Explicit\r\n");
        dir.write(u"CWindow.cls"_s, ClassText);
        dir.write(u"Helpers.bas"_s, "Attribute VB_Name = \"Helpers\"\r\nOption Explicit\r\n");
        environment.insert(u"QUILLORY_IDE_SOCKET"_s, dir.file(u"s"_s));
        environment.insert(u"QUILLORY_CONTROL"_s, u"1"_s);
        environment.insert(u"QUILLORY_HIVE"_s, dir.file(u"hive.reg"_s));
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    }

    bool startAddin()
    {
        if (!addin.start(QStringLiteral(QUILLORY_PROGRAM), {u"--component"_s}, environment))
            return false;
        // The environment finds it listening, and does not start another.
        QDeadlineTimer deadline(Limit);
        while (!QFileInfo::exists(dir.file(u"s"_s)) && !deadline.hasExpired())
            QTest::qWait(20);
        return QFileInfo::exists(dir.file(u"s"_s));
    }

    bool startEnvironment(ControlledProcess& ide)
    {
        return ide.start(QStringLiteral(QUILLORY_IDE), {u"--control"_s, dir.file(u"App.vbp"_s)}, environment);
    }
};

bool addinInstalled(const QJsonObject& ideState)
{
    const QJsonArray menu = ideState.value(u"Add-Ins"_s).toArray();
    return ideState.value(u"connection"_s) == u"Connected"_s && menu.size() == 1 &&
           menu[0].toObject().value(u"caption"_s) == u"Quill&ory"_s &&
           ideState.value(u"Standard"_s).toArray().size() == 2; // our button and the check's
}

// Sets the soft limit of open files; false when the hard limit is below it.
bool setOpenFileLimit(rlim_t soft)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < soft)
        return false;
    limit.rlim_cur = soft;
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// An environment that connects the add-in and then answers nothing, nor reads.
int stalledEnvironment(const QString& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const timeval wait{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray line = "{\"id\":1,\"target\":null,\"method\":\"OnConnection\","
                                "\"params\":{\"application\":\"vbe\",\"mode\":0,\"custom\":[]}}\n";
        // A connection the add-in refused has no one to read this.
        (void)::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL);
    }
    return fd;
}

} // namespace

class EndToEndTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void menuItemAndInsertion()
    {
        Session s;
        QVERIFY(s.startAddin());
        ControlledProcess ide;
        QVERIFY(s.startEnvironment(ide));
        QTRY_VERIFY_WITH_TIMEOUT(addinInstalled(ide.state()), Limit);
        const QJsonObject button = ide.state().value(u"Standard"_s).toArray().first().toObject();
        QCOMPARE(button.value(u"tooltip"_s).toString(), u"Kestrelon Quillory 3.0"_s);
        QVERIFY(button.value(u"face"_s).toBool());
        QCOMPARE(s.addin.state().value(u"mainWindowLoaded"_s), false);

        // The menu item opens the main window.
        QVERIFY(ide.command(u"click Add-Ins 1"_s).value(u"ok"_s).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(s.addin.state().value(u"mainWindowVisible"_s).toBool(), Limit);

        // Selecting the class makes its module the active one.
        QVERIFY(ide.command(u"select CWindow"_s).value(u"ok"_s).toBool());
        QTRY_COMPARE_WITH_TIMEOUT(s.addin.state().value(u"activeModule"_s).toString(), u"CWindow"_s, Limit);
        QVERIFY(s.addin.command(u"database Win32 API"_s).value(u"ok"_s).toBool());
        QVERIFY(s.addin.command(u"add 1 GetWindowRect"_s).value(u"ok"_s).toBool());
        QVERIFY(s.addin.command(u"add 2 RECT"_s).value(u"ok"_s).toBool());
        QVERIFY(s.addin.state().value(u"insertEnabled"_s).toBool());
        s.addin.command(u"answer yes"_s);
        QVERIFY(s.addin.command(u"click insert"_s).value(u"ok"_s).toBool());
        QCOMPARE(s.addin.state().value(u"prompts"_s).toArray(), QJsonArray{u"Vložiť do 'CWindow' ?"_s});

        // The module changed in the environment; the file waits for Save.
        QTRY_COMPARE_WITH_TIMEOUT(ide.state().value(u"changed"_s).toArray(), QJsonArray{u"CWindow"_s}, Limit);
        QCOMPARE(s.dir.read(u"CWindow.cls"_s), ClassText);
        QVERIFY(ide.command(u"save"_s).value(u"ok"_s).toBool());

        // The same text at the same place as the command line's insertion of those items.
        ScratchDir other;
        other.write(u"App.vbp"_s, "Class=CWindow; CWindow.cls\r\n");
        other.write(u"CWindow.cls"_s, ClassText);
        const CliRun cli = runCli({u"insert"_s, Database, other.file(u"App.vbp"_s), u"CWindow"_s,
                                   u"declares:GetWindowRect"_s, u"types:RECT"_s});
        QCOMPARE(cli.exitCode, 0);
        const QByteArray saved = s.dir.read(u"CWindow.cls"_s);
        QCOMPARE(saved, other.read(u"CWindow.cls"_s));
        QVERIFY(saved.startsWith(ClassText.left(ClassText.indexOf("\r\n\r\n")) +
                                 "\r\nPrivate Declare Function GetWindowRect Lib \"user32\""));
        QVERIFY(
            saved.endsWith("End Type\r\n\r\n\r\n' the window's size\r\nPublic Function Width() As Long\r\n"
                           "End Function\r\n"));

        // The same items again: the module declares them all, so nothing goes in.
        QVERIFY(s.addin.command(u"click insert"_s).value(u"ok"_s).toBool());
        QCOMPARE(s.addin.state().value(u"prompts"_s).toArray().last().toString(),
                 u"Už deklarované, nevloží sa: GetWindowRect, RECT"_s);
        QVERIFY(ide.command(u"save"_s).value(u"ok"_s).toBool());
        QCOMPARE(s.dir.read(u"CWindow.cls"_s), saved);

        // The module's component is removed: the environment says so, and "insert" goes off.
        QVERIFY(ide.command(u"remove CWindow"_s).value(u"ok"_s).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(s.addin.state().value(u"activeModule"_s).isNull(), Limit);
        QVERIFY(!s.addin.state().value(u"insertEnabled"_s).toBool());

        // Closing the environment disconnects the add-in; the visible main window keeps the
        // add-in's process until it is closed too.
        ide.command(u"close"_s);
        QVERIFY(ide.finished(Limit));
        QCOMPARE(ide.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(s.addin.state().value(u"activeModule"_s).isNull(), Limit);
        QVERIFY(s.addin.running());
        s.addin.command(u"close"_s);
        QVERIFY(s.addin.finished(Limit));
        QCOMPARE(s.addin.exitCode(), 0);
    }

    // "Skontrolovať deklarácie" on the selected module puts its wrong Declare right through
    // the environment, which shows it changed until it is saved.
    void checkAndFixThroughTheEnvironment()
    {
        Session s;
        s.dir.write(u"Helpers.bas"_s,
                    "Attribute VB_Name = \"Helpers\"\r\nOption Explicit\r\n"
                    "Private Declare Sub Sleep Lib \"kernel32\" _\r\n    (ms As Long) ' wait\r\n"
                    "Sub Pause()\r\n    Sleep 10\r\nEnd Sub\r\n");
        QVERIFY(s.startAddin());
        ControlledProcess ide;
        QVERIFY(s.startEnvironment(ide));
        QTRY_VERIFY_WITH_TIMEOUT(addinInstalled(ide.state()), Limit);
        QVERIFY(ide.command(u"click Add-Ins 1"_s).value(u"ok"_s).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(s.addin.state().value(u"mainWindowVisible"_s).toBool(), Limit);
        QVERIFY(s.addin.command(u"database Win32 API"_s).value(u"ok"_s).toBool());
        QCOMPARE(s.addin.command(u"check fix"_s).value(u"enabled"_s), false); // no active module yet

        QVERIFY(ide.command(u"select Helpers"_s).value(u"ok"_s).toBool());
        QTRY_COMPARE_WITH_TIMEOUT(s.addin.state().value(u"activeModule"_s).toString(), u"Helpers"_s, Limit);
        QCOMPARE(s.addin.command(u"check fix"_s).value(u"enabled"_s), true);
        QTRY_COMPARE_WITH_TIMEOUT(ide.state().value(u"changed"_s).toArray(), QJsonArray{u"Helpers"_s}, Limit);
        QVERIFY(ide.command(u"save"_s).value(u"ok"_s).toBool());
        QCOMPARE(s.dir.read(u"Helpers.bas"_s),
                 QByteArray("Attribute VB_Name = \"Helpers\"\r\nOption Explicit\r\n"
                            "Private Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long) ' wait\r\n"
                            "Sub Pause()\r\n    Sleep 10\r\nEnd Sub\r\n"));
        // Checked again, the module matches the database.
        QVERIFY(s.addin.command(u"check fix"_s).value(u"ok"_s).toBool());
        QCOMPARE(s.addin.state().value(u"prompts"_s).toArray().last().toString(),
                 u"Deklarácie v 'Helpers' zodpovedajú databáze."_s);
        // The environment's own check button does the same for its selected module.
        const QJsonObject check = ide.state().value(u"Standard"_s).toArray().at(1).toObject();
        QCOMPARE(check.value(u"caption"_s).toString(), u"Skontrolovať deklarácie"_s);
        const qsizetype prompts = s.addin.state().value(u"prompts"_s).toArray().size();
        QVERIFY(ide.command(u"click Standard 2"_s).value(u"ok"_s).toBool());
        QTRY_COMPARE_WITH_TIMEOUT(s.addin.state().value(u"prompts"_s).toArray().size(), prompts + 1, Limit);
        QCOMPARE(s.addin.state().value(u"prompts"_s).toArray().last().toString(),
                 u"Deklarácie v 'Helpers' zodpovedajú databáze."_s);

        ide.command(u"close"_s);
        QVERIFY(ide.finished(Limit));
        s.addin.command(u"close"_s);
        QVERIFY(s.addin.finished(Limit));
    }

    // Nothing listens: the environment starts the add-in beside its own program, which
    // ends by itself once the environment has disconnected and no window of it is open.
    void startsTheAddinWhenNoneListens()
    {
        Session s;
        s.environment.remove(u"QUILLORY_CONTROL"_s); // the started process shares our input
        ControlledProcess ide;
        QVERIFY(s.startEnvironment(ide));
        QTRY_VERIFY_WITH_TIMEOUT(addinInstalled(ide.state()), Limit);
        QVERIFY(QFileInfo::exists(s.dir.file(u"s"_s)));
        ide.command(u"close"_s);
        QVERIFY(ide.finished(Limit));
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(s.dir.file(u"s"_s)), Limit);
    }

    // Environments that connect and never answer hold up no other, and however many come,
    // the add-in lives.
    void stalledEnvironmentsHoldUpNoOther()
    {
        constexpr int Stalled = 3000;
        rlimit original{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &original) == 0);
        // The add-in, which inherits the limit, could take them all.
        if (!setOpenFileLimit(Stalled + 256))
            QSKIP("the hard limit of open files is too low");
        Session s;
        QVERIFY(s.startAddin());
        ControlledProcess ide;
        QVERIFY(s.startEnvironment(ide));
        QTRY_VERIFY_WITH_TIMEOUT(addinInstalled(ide.state()), Limit);
        ide.command(u"click Add-Ins 1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(s.addin.state().value(u"mainWindowVisible"_s).toBool(), Limit);
        ide.command(u"select CWindow"_s);
        QTRY_COMPARE_WITH_TIMEOUT(s.addin.state().value(u"activeModule"_s).toString(), u"CWindow"_s, Limit);

        QVERIFY(s.addin.command(u"database Win32 API"_s).value(u"ok"_s).toBool());
        QVERIFY(s.addin.command(u"add 0 MAX_PATH"_s).value(u"ok"_s).toBool());

        std::vector<int> stalled;
        for (int i = 0; i < Stalled; ++i)
            stalled.push_back(stalledEnvironment(s.dir.file(u"s"_s)));
        QVERIFY(s.addin.running());

        // The well-behaved environment is served beside them: its insertion works.
        s.addin.command(u"answer yes"_s);
        QVERIFY(s.addin.command(u"click insert"_s).value(u"ok"_s).toBool());
        QVERIFY(s.addin.state().value(u"prompts"_s).toArray().contains(u"Vložiť do 'CWindow' ?"_s));
        QTRY_COMPARE_WITH_TIMEOUT(ide.state().value(u"changed"_s).toArray(), QJsonArray{u"CWindow"_s}, Limit);

        for (const int fd : stalled)
            if (fd >= 0)
                ::close(fd);
        setrlimit(RLIMIT_NOFILE, &original);
        QVERIFY(s.addin.running());
        QVERIFY(s.addin.state().value(u"ok"_s).toBool());
        ide.command(u"close"_s);
        QVERIFY(ide.finished(Limit));
        s.addin.command(u"close"_s);
        QVERIFY(s.addin.finished(Limit));
        QCOMPARE(s.addin.exitCode(), 0);
    }

    void environmentKilledMidSession()
    {
        Session s;
        QVERIFY(s.startAddin());
        ControlledProcess ide;
        QVERIFY(s.startEnvironment(ide));
        QTRY_VERIFY_WITH_TIMEOUT(addinInstalled(ide.state()), Limit);
        ide.command(u"click Add-Ins 1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(s.addin.state().value(u"mainWindowVisible"_s).toBool(), Limit);
        ide.command(u"select CWindow"_s);
        QTRY_COMPARE_WITH_TIMEOUT(s.addin.state().value(u"activeModule"_s).toString(), u"CWindow"_s, Limit);
        s.addin.command(u"database Win32 API"_s);
        s.addin.command(u"add 0 MAX_PATH"_s);
        QVERIFY(s.addin.state().value(u"insertEnabled"_s).toBool());

        // The environment dies without a word: its module fails and "insert" goes off,
        // while the add-in keeps answering.
        ide.kill();
        QTRY_VERIFY_WITH_TIMEOUT(s.addin.state().value(u"activeModule"_s).isNull(), Limit);
        const QJsonObject after = s.addin.state();
        QVERIFY(after.value(u"ok"_s).toBool());
        QVERIFY(!after.value(u"insertEnabled"_s).toBool());
        QVERIFY(after.value(u"mainWindowVisible"_s).toBool());

        // A new environment is served by the same process, and disconnecting it removes
        // the add-in's controls.
        ControlledProcess second;
        QVERIFY(s.startEnvironment(second));
        QTRY_VERIFY_WITH_TIMEOUT(addinInstalled(second.state()), Limit);
        QVERIFY(s.addin.running());
        second.command(u"disconnect"_s);
        QTRY_VERIFY_WITH_TIMEOUT(second.state().value(u"connection"_s) == u"Idle"_s, Limit);
        const QJsonObject disconnected = second.state();
        QVERIFY(disconnected.value(u"Add-Ins"_s).toArray().isEmpty());
        QVERIFY(disconnected.value(u"Standard"_s).toArray().isEmpty());
        second.command(u"close"_s);
        QVERIFY(second.finished(Limit));
        s.addin.command(u"close"_s);
        QVERIFY(s.addin.finished(Limit));
    }
};

QUILLORY_TEST(EndToEndTest);
#include "EndToEndTest.moc"
