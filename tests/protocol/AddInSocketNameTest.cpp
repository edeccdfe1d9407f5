// Where the add-in listens: the override first, then the user's private runtime
// directory, and never a runtime directory that others can enter nor a socket file that
// another user put in its place.
#include "protocol/AddInSocketName.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The name depends on four environment variables that the whole process shares. They are saved
// before each test function and put back after it, so the rows can set them freely.
class AddInSocketNameTest : public QObject {
    Q_OBJECT

    QByteArray savedOverride, savedRuntime, savedState, savedHome;

private Q_SLOTS:
    void init()
    {
        savedOverride = qgetenv("QUILLORY_IDE_SOCKET");
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        savedState = qgetenv("XDG_STATE_HOME");
        savedHome = qgetenv("HOME");
    }
    // Qt Test calls this even after a failed check has left the test function early, which is why
    // the values are not put back at the end of the test itself.
    void cleanup()
    {
        qputenv("QUILLORY_IDE_SOCKET", savedOverride);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("XDG_STATE_HOME", savedState);
        qputenv("HOME", savedHome);
    }

    void chosenInOrder_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<int>("runtimeMode"); // 0 none, 1 private, 2 open to the group
        QTest::addColumn<bool>("stateHome");  // XDG_STATE_HOME set
        // "runtime", "state", "home": the socket in the runtime directory, in
        // $XDG_STATE_HOME/quillory, in ~/.local/state/quillory
        QTest::addColumn<QString>("expected");
        // The runtime directory and the state home are both usable in this row, so the result
        // shows that the override comes before them.
        QTest::newRow("override") << u"/tmp/x/s"_s << 1 << true << u"/tmp/x/s"_s;
        QTest::newRow("private runtime directory") << QString() << 1 << true << u"runtime"_s;
        // A directory that others can enter is passed over like an absent one, and the search goes
        // on to the state home.
        QTest::newRow("open runtime directory") << QString() << 2 << true << u"state"_s;
        QTest::newRow("no runtime directory") << QString() << 0 << true << u"state"_s;
        QTest::newRow("no runtime directory nor state home") << QString() << 0 << false << u"home"_s;
    }
    void chosenInOrder()
    {
        QFETCH(QString, override);
        QFETCH(int, runtimeMode);
        QFETCH(bool, stateHome);
        QFETCH(QString, expected);
        ScratchDir scratch;
        const QString runtime = scratch.file(u"run"_s);
        QVERIFY(QDir().mkdir(runtime));
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // The mode is set explicitly because the one mkdir leaves depends on the umask. Owner
        // alone gives 0700, and the group's read and execute bits make it 0750.
        QVERIFY(QFile::setPermissions(runtime,
                                      runtimeMode == 2 ? owner | QFile::ReadGroup | QFile::ExeGroup : owner));
        qputenv("QUILLORY_IDE_SOCKET", override.toLocal8Bit());
        // The directory exists in every row; for mode 0 only the variable is empty. An empty value
        // stands for "not set" in the override and the state home as well.
        qputenv("XDG_RUNTIME_DIR", runtimeMode == 0 ? QByteArray() : runtime.toLocal8Bit());
        qputenv("XDG_STATE_HOME", stateHome ? scratch.file(u"state"_s).toLocal8Bit() : QByteArray());
        // Keeps the last fallback inside the scratch directory instead of the real home.
        qputenv("HOME", scratch.path().toLocal8Bit());
        // Turns the row's label into a directory. The override row matches no label, so its
        // directory stays empty and the expected text is compared as it stands.
        const QString directory = expected == u"runtime" ? runtime
                                  : expected == u"state" ? scratch.file(u"state/quillory"_s)
                                  : expected == u"home"  ? scratch.file(u".local/state/quillory"_s)
                                                         : QString();
        QCOMPARE(AddInSocketName(), directory.isEmpty() ? expected : directory + u"/quillory-addin"_s);
        if (expected == u"state" || expected == u"home") {
            // Closed to everyone else, so no other user can take the name first.
            struct stat status {};
            // Nothing in the test made this directory, so AddInSocketName must have created it.
            // The mask 0777 drops the file type bits from the mode.
            QCOMPARE(::stat(QFile::encodeName(directory).constData(), &status), 0);
            QCOMPARE(int(status.st_mode & 0777), 0700);
        }
    }

    void aSocketFileOfAnotherUserIsNotTaken()
    {
        ScratchDir scratch;
        const QString name = scratch.file(u"s"_s);
        QVERIFY(AddInSocketIsFree(name)); // nothing there
        scratch.write(u"s"_s, QByteArray());
        QVERIFY(AddInSocketIsFree(name)); // our own, left behind
        // The two checks above have already run for every user; only the change of owner needs
        // root.
        if (::getuid() != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(::chown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
        QVERIFY(!AddInSocketIsFree(name));
    }

    void thePeersUserIsChecked()
    {
        int ends[2];
        // Both ends belong to this process, so the peer's user is certain to be our own.
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
        QVERIFY(LocalPeerIsThisUser(ends[0]));
        ::close(ends[0]);
        ::close(ends[1]);
        // When the peer can't be determined the answer is no, so an invalid descriptor is turned
        // away.
        QVERIFY(!LocalPeerIsThisUser(-1));
        // A name without a directory is placed in the temporary directory, where QLocalServer puts
        // such names on Unix.
        QCOMPARE(AddInSocketPath(u"plain"_s), QDir(QDir::tempPath()).filePath(u"plain"_s));
    }
};
QUILLORY_TEST(AddInSocketNameTest);
#include "AddInSocketNameTest.moc"
