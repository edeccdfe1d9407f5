#include "protocol/LocalListener.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int AcceptsPerWakeUp = 64; // then the other connections get their turn
constexpr int Backlog = 128;

} // namespace

LocalListener::LocalListener(QObject* parent) : QObject(parent) {}

LocalListener::~LocalListener()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(QFile::encodeName(path_).constData());
    }
    if (spare_ >= 0)
        ::close(spare_);
}

bool LocalListener::listen(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof address.sun_path) {
        error_ = QStringLiteral("the socket path is too long: ") + path;
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::unlink(name.constData());
    // The file comes into being open to the user alone; no moment with wider access.
    const mode_t oldMask = ::umask(0077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::umask(oldMask);
    if (!bound || ::listen(fd, Backlog) != 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalListener::acceptSome);
    return true;
}

void LocalListener::acceptSome()
{
    for (int i = 0; i < AcceptsPerWakeUp && fd_ >= 0; ++i) {
        const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            Q_EMIT newConnection(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if ((errno == EMFILE || errno == ENFILE) && spare_ >= 0) {
            // The waiting connection is taken with the spare descriptor and closed, or the
            // listening socket would wake us for it without end.
            ::close(spare_);
            const int refused = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (refused >= 0) {
                ::close(refused);
                ++refused_;
            }
            spare_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        } else if (errno == EMFILE || errno == ENFILE) {
            // Not even the spare: look again a little later instead of spinning.
            notifier_->setEnabled(false);
            QTimer::singleShot(100, this, [this] {
                if (notifier_)
                    notifier_->setEnabled(true);
            });
        }
        return; // EAGAIN: nothing more waits
    }
}
