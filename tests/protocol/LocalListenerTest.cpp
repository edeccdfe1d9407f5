// The add-in's listening socket outlives running out of descriptors: connections that
// cannot be given one are refused, and once descriptors are free again the next is taken.
#include "protocol/LocalListener.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Gives a connected descriptor that the caller has to close, or -1. The path must be shorter than
// sun_path; the zeroed address ends it.
int connectTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The other side closed the connection (a refused one), events running meanwhile.
bool closedByListener(int fd)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // The listener accepts and refuses on this thread, so nothing happens to the connection
        // unless events run here.
        QCoreApplication::processEvents();
        pollfd waiting{fd, POLLIN, 0};
        char byte;
        // Zero bytes mean the other side closed; data or an error counts as not refused.
        if (::poll(&waiting, 1, 10) > 0)
            return ::recv(fd, &byte, 1, 0) == 0;
    }
    return false;
}

} // namespace

class LocalListenerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void refusesWithoutDescriptorsAndListensOn()
    {
        ScratchDir dir;
        LocalListener listener;
        QVERIFY(listener.listen(dir.file(u"s"_s)));
        std::vector<int> accepted;
        connect(&listener, &LocalListener::newConnection, this,
                [&accepted](int fd) { accepted.push_back(fd); });

        rlimit original{};
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &original) == 0);
        rlimit low = original;
        // Only the soft limit is lowered, so the process may raise it again later, and 256
        // descriptors are quickly used up.
        low.rlim_cur = 256;
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        // The client's sockets first, then every descriptor left is taken.
        const int refused = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(refused >= 0);
        std::vector<int> filler;
        // Opens until open fails, which leaves no descriptor for an accepted connection.
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            filler.push_back(fd);
        // Written out here because connectTo would need a new descriptor, and none is left.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(dir.file(u"s"_s));
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // Succeeds although nothing has been accepted yet: the kernel queues the connection for
        // the listening socket.
        QCOMPARE(::connect(refused, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        QVERIFY(closedByListener(refused));
        QCOMPARE(listener.refused(), 1);
        QVERIFY(accepted.empty());

        // Frees the descriptors and restores the limit before the second connection, which needs
        // one for each of its ends.
        for (const int fd : filler)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &original);
        QVERIFY(listener.isListening());
        const int served = connectTo(dir.file(u"s"_s));
        QVERIFY(served >= 0);
        // Exactly one: the refused connection must not turn up afterwards. The descriptor that was
        // handed out is closed below by its receiver.
        QTRY_COMPARE(accepted.size(), size_t(1));
        ::close(refused);
        ::close(served);
        for (const int fd : accepted)
            ::close(fd);
    }
};

QUILLORY_TEST(LocalListenerTest);
#include "LocalListenerTest.moc"
