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
#include <unistd.h>

using namespace Qt::StringLiterals;

class AddInSocketNameTest : public QObject {
    Q_OBJECT

    QByteArray savedOverride, savedRuntime;

private Q_SLOTS:
    void init()
    {
        savedOverride = qgetenv("QUILLORY_IDE_SOCKET");
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    }
    void cleanup()
    {
        qputenv("QUILLORY_IDE_SOCKET", savedOverride);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    void chosenInOrder_data()
    {
        QTest::addColumn<QString>("override");
        QTest::addColumn<int>("runtimeMode");  // 0 none, 1 private, 2 open to the group
        QTest::addColumn<QString>("expected"); // "runtime" for the runtime directory's socket
        const QString fallback = u"quillory-addin-"_s + QString::number(::getuid());
        QTest::newRow("override") << u"/tmp/x/s"_s << 1 << u"/tmp/x/s"_s;
        QTest::newRow("private runtime directory") << QString() << 1 << u"runtime"_s;
        QTest::newRow("open runtime directory") << QString() << 2 << fallback;
        QTest::newRow("no runtime directory") << QString() << 0 << fallback;
    }
    void chosenInOrder()
    {
        QFETCH(QString, override);
        QFETCH(int, runtimeMode);
        QFETCH(QString, expected);
        ScratchDir scratch;
        const QString runtime = scratch.file(u"run"_s);
        QVERIFY(QDir().mkdir(runtime));
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QVERIFY(QFile::setPermissions(runtime,
                                      runtimeMode == 2 ? owner | QFile::ReadGroup | QFile::ExeGroup : owner));
        qputenv("QUILLORY_IDE_SOCKET", override.toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", runtimeMode == 0 ? QByteArray() : runtime.toLocal8Bit());
        QCOMPARE(AddInSocketName(), expected == u"runtime" ? runtime + u"/quillory-addin"_s : expected);
    }

    void aSocketFileOfAnotherUserIsNotTaken()
    {
        ScratchDir scratch;
        const QString name = scratch.file(u"s"_s);
        QVERIFY(AddInSocketIsFree(name)); // nothing there
        scratch.write(u"s"_s, QByteArray());
        QVERIFY(AddInSocketIsFree(name)); // our own, left behind
        if (::getuid() != 0)
            QSKIP("only root can give a file to another user");
        QVERIFY(::chown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
        QVERIFY(!AddInSocketIsFree(name));
    }

    void thePeersUserIsChecked()
    {
        int ends[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0);
        QVERIFY(LocalPeerIsThisUser(ends[0]));
        ::close(ends[0]);
        ::close(ends[1]);
        QVERIFY(!LocalPeerIsThisUser(-1));
        QCOMPARE(AddInSocketPath(u"plain"_s), QDir(QDir::tempPath()).filePath(u"plain"_s));
    }
};
QUILLORY_TEST(AddInSocketNameTest);
#include "AddInSocketNameTest.moc"
