#include "protocol/LocalStream.h"

#include <QDeadlineTimer>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

LocalStream::LocalStream(int descriptor, QObject* parent) : QObject(parent), fd_(descriptor)
{
    if (fd_ < 0)
        return;
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    readNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, [this] {
        // Raised once per wake-up; the reader takes what it wants and the notifier
        // comes back while bytes are left.
        Q_EMIT readyRead();
    });
    writeNotifier_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &LocalStream::sendSome);
}

LocalStream::~LocalStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QByteArray LocalStream::read(qsizetype limit)
{
    if (fd_ < 0 || atEnd_)
        return QByteArray();
    // Read into one buffer for all streams; each keeps only what it got, so a thousand
    // quiet connections do not hold a read buffer each.
    static thread_local std::vector<char> scratch;
    scratch.resize(size_t(limit));
    qsizetype got = 0;
    while (got < limit) {
        const ssize_t n = ::recv(fd_, scratch.data() + got, size_t(limit - got), 0);
        if (n > 0) {
            got += n;
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // The peer's side is done (or broken); what it sent is all there will be.
            atEnd_ = true;
            readNotifier_->setEnabled(false);
            break;
        }
        if (errno != EINTR)
            break;
    }
    return QByteArray(scratch.data(), got);
}

void LocalStream::write(const QByteArray& bytes)
{
    if (fd_ < 0)
        return;
    if (sent_ > 0 && sent_ == out_.size()) {
        out_.clear();
        sent_ = 0;
    }
    out_.append(bytes);
    sendSome();
}

void LocalStream::sendSome()
{
    while (fd_ >= 0 && sent_ < out_.size()) {
        const ssize_t n = ::send(fd_, out_.constData() + sent_, size_t(out_.size() - sent_), MSG_NOSIGNAL);
        if (n > 0) {
            sent_ += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            writeNotifier_->setEnabled(true);
            return;
        }
        close(); // the peer is gone
        return;
    }
    if (fd_ < 0)
        return;
    writeNotifier_->setEnabled(false);
    // Written bytes leave the buffer now and then, not on every send; an empty buffer
    // gives its memory back.
    if (sent_ == out_.size()) {
        out_.clear();
        sent_ = 0;
    } else if (sent_ > (qsizetype(1) << 16)) {
        out_.remove(0, sent_);
        sent_ = 0;
    }
    Q_EMIT bytesWritten();
}

bool LocalStream::flush(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (fd_ >= 0 && bytesToWrite() > 0) {
        pollfd waiting{fd_, POLLOUT, 0};
        const int remaining = int(qMax<qint64>(0, deadline.remainingTime()));
        if (::poll(&waiting, 1, remaining) <= 0)
            return false;
        sendSome();
    }
    return fd_ >= 0;
}

void LocalStream::setReading(bool on)
{
    reading_ = on;
    if (readNotifier_ && fd_ >= 0 && !atEnd_)
        readNotifier_->setEnabled(on);
}

void LocalStream::close()
{
    if (fd_ < 0)
        return;
    readNotifier_->setEnabled(false);
    writeNotifier_->setEnabled(false);
    ::close(fd_);
    fd_ = -1;
    out_.clear();
    sent_ = 0;
    Q_EMIT closed();
}
