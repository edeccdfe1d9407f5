#include "protocol/IdeChannel.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

IdeChannel::IdeChannel(QLocalSocket* socket, QObject* parent) : QObject(parent), socket_(socket)
{
    socket_->setParent(this);
    connect(socket_, &QLocalSocket::readyRead, this, &IdeChannel::readIncoming);
    connect(socket_, &QLocalSocket::disconnected, this, &IdeChannel::connectionLost);
    connect(socket_, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        if (socket_->state() != QLocalSocket::ConnectedState)
            connectionLost();
    });
    if (socket_->state() != QLocalSocket::ConnectedState)
        QTimer::singleShot(0, this, &IdeChannel::connectionLost);
    else if (socket_->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &IdeChannel::readIncoming);
}

IdeChannel::~IdeChannel()
{
    // Callers still waiting get their failure; their loops end when they run again.
    for (auto& [id, pending] : pending_)
        if (pending.loop)
            pending.loop->quit();
    disconnect(socket_, nullptr, this, nullptr);
}

bool IdeChannel::isConnected() const
{
    return !lost_ && socket_->state() == QLocalSocket::ConnectedState;
}

void IdeChannel::send(const IdeMessage& message)
{
    if (isConnected())
        socket_->write(EncodeIdeMessage(message));
}

IdeChannel::Reply IdeChannel::call(const QJsonValue& target, const QString& method, const QJsonObject& params,
                                   int timeoutMs)
{
    if (!isConnected())
        return Reply{std::nullopt, IdeErrors::disconnected()};
    const qint64 id = ++lastId_;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    pending_[id].loop = &loop;
    send(IdeMessage::request(id, target, method, params));
    timer.start(timeoutMs);

    QPointer<IdeChannel> self(this);
    ++waiting_;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self) // the channel went away meanwhile
        return Reply{std::nullopt, IdeErrors::disconnected()};
    --waiting_;

    Reply reply{std::nullopt, IdeErrors::callRejected()};
    const auto found = pending_.find(id);
    if (found != pending_.end()) {
        if (found->second.reply)
            reply = *found->second.reply;
        else if (lost_)
            reply.error = IdeErrors::disconnected();
        pending_.erase(found);
    }
    if (!reply.ok() && reply.error.number == IdeErrors::CallRejected && closeOnTimeout_)
        close();
    if (waiting_ == 0 && !incoming_.empty())
        scheduleDispatch();
    return reply;
}

void IdeChannel::callAsync(const QJsonValue& target, const QString& method, const QJsonObject& params,
                           ReplyHandler done, int timeoutMs)
{
    if (!isConnected()) {
        if (done)
            done(Reply{std::nullopt, IdeErrors::disconnected()});
        return;
    }
    const qint64 id = ++lastId_;
    Pending& pending = pending_[id];
    pending.handler = std::move(done);
    if (timeoutMs > 0) {
        pending.timer = new QTimer(this);
        pending.timer->setSingleShot(true);
        connect(pending.timer, &QTimer::timeout, this, [this, id] {
            finish(id, Reply{std::nullopt, IdeErrors::callRejected()});
            if (closeOnTimeout_)
                close();
        });
        pending.timer->start(timeoutMs);
    }
    send(IdeMessage::request(id, target, method, params));
}

void IdeChannel::answer(qint64 id, const QJsonValue& result)
{
    send(IdeMessage::answer(id, result));
}

void IdeChannel::answerError(qint64 id, const IdeError& error)
{
    send(IdeMessage::failure(id, error));
}

void IdeChannel::sendEvent(const QJsonValue& target, const QString& name, const QJsonObject& params)
{
    send(IdeMessage::event(target, name, params));
}

void IdeChannel::close()
{
    if (socket_->state() != QLocalSocket::UnconnectedState)
        socket_->abort();
    connectionLost();
}

bool IdeChannel::flush(int timeoutMs)
{
    if (!isConnected())
        return false;
    socket_->flush();
    while (socket_->bytesToWrite() > 0)
        if (!socket_->waitForBytesWritten(timeoutMs))
            return false;
    return true;
}

// An answer or a failure for a call; the call is then no longer pending for handlers.
void IdeChannel::finish(qint64 id, const Reply& reply)
{
    const auto found = pending_.find(id);
    if (found == pending_.end())
        return; // a late answer, or one to a request never sent
    Pending& pending = found->second;
    if (pending.loop) {
        pending.reply = reply;
        pending.loop->quit();
        return;
    }
    ReplyHandler handler = std::move(pending.handler);
    if (pending.timer)
        pending.timer->deleteLater();
    pending_.erase(found);
    if (handler)
        handler(reply);
}

void IdeChannel::readIncoming()
{
    reader_.append(socket_->readAll());
    while (std::optional<QByteArray> line = reader_.takeLine()) {
        std::optional<IdeMessage> message = DecodeIdeMessage(*line);
        if (!message)
            continue;
        if (message->kind == IdeMessage::Kind::Answer) {
            Reply reply;
            if (message->error)
                reply.error = *message->error;
            else
                reply.result = message->result;
            finish(message->id, reply);
            continue;
        }
        incoming_.push_back(std::move(*message));
        scheduleDispatch();
    }
    if (reader_.overflowed())
        close();
}

void IdeChannel::connectionLost()
{
    if (lost_)
        return;
    lost_ = true;
    // Collected first: a handler may start new calls, which fail at once.
    std::vector<qint64> open;
    for (const auto& [id, pending] : pending_)
        open.push_back(id);
    for (qint64 id : open)
        finish(id, Reply{std::nullopt, IdeErrors::disconnected()});
    incoming_.push_back(std::nullopt);
    scheduleDispatch();
}

void IdeChannel::scheduleDispatch()
{
    if (dispatchScheduled_ || waiting_ > 0)
        return;
    dispatchScheduled_ = true;
    QMetaObject::invokeMethod(this, &IdeChannel::dispatch, Qt::QueuedConnection);
}

void IdeChannel::dispatch()
{
    dispatchScheduled_ = false;
    QPointer<IdeChannel> self(this);
    while (self && waiting_ == 0 && !incoming_.empty()) {
        const std::optional<IdeMessage> message = std::move(incoming_.front());
        incoming_.pop_front();
        if (!message)
            Q_EMIT disconnected();
        else if (message->kind == IdeMessage::Kind::Request)
            Q_EMIT requestReceived(message->id, message->target, message->name, message->params);
        else
            Q_EMIT eventReceived(message->target, message->name, message->params);
    }
}
