/*
 * Carries requests, answers and events over a LocalStream in both directions. readIncoming() cuts
 * the bytes into messages: answers go straight to finish(), which wakes the waiting call or runs
 * its handler, while requests and events queue in incoming_ until dispatch() emits them.
 * Dispatching pauses while a call() waits or too much output is unsent; call() and updateReading()
 * schedule it again. The end of the connection is an empty entry in the same queue, so
 * disconnected() follows the messages read before it.
 */
#include "protocol/IdeChannel.h"

#include "protocol/Fiber.h"
#include "protocol/LocalStream.h"

#include <QEventLoop>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <unistd.h>

namespace {

constexpr qsizetype ReadPiece = qsizetype(256) << 10; // bytes taken from the kernel at a time

} // namespace

IdeChannel::IdeChannel(QLocalSocket* socket, QObject* parent) : QObject(parent)
{
    // The descriptor goes to a stream of our own; what Qt already read comes first.
    const QByteArray early = socket->readAll();
    // abort() below closes the socket's own descriptor; the duplicate keeps the connection open. A
    // socket that is not connected gives -1.
    const int descriptor =
        socket->state() == QLocalSocket::ConnectedState ? ::dup(int(socket->socketDescriptor())) : -1;
    socket->setParent(this);
    socket->abort();
    stream_ = new LocalStream(descriptor, this);
    reader_.append(early);
    init();
}

IdeChannel::IdeChannel(int descriptor, QObject* parent) : QObject(parent)
{
    stream_ = new LocalStream(descriptor, this);
    init();
}

void IdeChannel::init()
{
    stall_ = new QTimer(this);
    stall_->setSingleShot(true);
    stall_->setInterval(OutputStallLimit);
    connect(stall_, &QTimer::timeout, this, [this] { end(Ending::OutputStalled); });
    connect(stream_, &LocalStream::readyRead, this, &IdeChannel::readIncoming);
    connect(stream_, &LocalStream::bytesWritten, this, &IdeChannel::updateReading);
    connect(stream_, &LocalStream::closed, this, &IdeChannel::connectionLost);
    // Lines that came with the socket, or a socket that was never there.
    QTimer::singleShot(0, this, stream_->isOpen() ? &IdeChannel::readIncoming : &IdeChannel::connectionLost);
}

IdeChannel::~IdeChannel()
{
    // Callers still waiting get their failure when they run again.
    for (auto& [id, pending] : pending_)
        if (Waiter* waiter = pending.waiter) {
            // The waiter lives on the caller's stack, so call() can still read this reply once the
            // channel is gone.
            waiter->reply = Reply{std::nullopt, IdeErrors::disconnected()};
            if (waiter->loop)
                waiter->loop->quit();
            else if (waiter->fiber && waiter->waiting)
                ResumeLater(waiter->fiber);
        }
    // The stream is a child and outlives this body until ~QObject; its signals must not reach
    // members that are already destroyed.
    disconnect(stream_, nullptr, this, nullptr);
}

void IdeChannel::setOutputStallLimit(int milliseconds)
{
    stall_->setInterval(milliseconds);
}

bool IdeChannel::isConnected() const
{
    // After the peer's last byte the stream may still be open for answers, yet this is false: a
    // new call could get no reply.
    return !lost_ && stream_->isOpen();
}

qsizetype IdeChannel::bytesToWrite() const
{
    return stream_->bytesToWrite();
}

void IdeChannel::send(const IdeMessage& message)
{
    // Answers still go out after the peer has sent its last byte.
    if (!stream_->isOpen())
        return;
    // updateReading() must see the new backlog, since this write may be the one that passes
    // OutputLimit and starts the stall timer.
    stream_->write(EncodeIdeMessage(message));
    updateReading();
}

IdeChannel::Reply IdeChannel::call(const QJsonValue& target, const QString& method, const QJsonObject& params,
                                   int timeoutMs)
{
    if (!isConnected())
        return Reply{std::nullopt, IdeErrors::disconnected()};
    // Ids start at 1 and are not reused, so a late answer to a call that timed out finds no entry
    // in pending_.
    const qint64 id = ++lastId_;
    Waiter waiter;
    waiter.fiber = Fiber::current();
    std::optional<QEventLoop> loop;
    if (!waiter.fiber) {
        loop.emplace();
        waiter.loop = &*loop;
    }
    Pending& pending = pending_[id];
    pending.waiter = &waiter;
    pending.timer = new QTimer(this);
    pending.timer->setSingleShot(true);
    connect(pending.timer, &QTimer::timeout, this, [this, id] {
        finish(id, Reply{std::nullopt, IdeErrors::callRejected()});
    });
    pending.timer->start(timeoutMs);
    send(IdeMessage::request(id, target, method, params));

    QPointer<IdeChannel> self(this);
    ++waiting_;
    // If the reply was already set during send(), waiting was still false and nobody would wake
    // us, so suspending now would hang.
    if (!waiter.reply) {
        waiter.waiting = true;
        if (waiter.fiber)
            waiter.fiber->suspend();
        else
            loop->exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!self) // the channel went away meanwhile
        return waiter.reply.value_or(Reply{std::nullopt, IdeErrors::disconnected()});
    --waiting_;

    const Reply reply = waiter.reply.value_or(Reply{std::nullopt, IdeErrors::callRejected()});
    // The time limit shows as CallRejected. The connection is ended here, after waiting_ has gone
    // down, not in the timer.
    if (!reply.ok() && reply.error.number == IdeErrors::CallRejected && closeOnTimeout_)
        end(Ending::Timeout);
    // scheduleDispatch() did nothing while calls waited. With two fibers waiting, the first to
    // return leaves waiting_ at 1 and the second, reaching 0, restarts the queue.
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
    // Without a limit the entry stays until an answer comes or the connection is lost.
    if (timeoutMs > 0) {
        pending.timer = new QTimer(this);
        pending.timer->setSingleShot(true);
        connect(pending.timer, &QTimer::timeout, this, [this, id] {
            finish(id, Reply{std::nullopt, IdeErrors::callRejected()});
            if (closeOnTimeout_)
                end(Ending::Timeout);
        });
        pending.timer->start(timeoutMs);
    }
    send(IdeMessage::request(id, target, method, params));
}

void IdeChannel::answer(qint64 id, const QJsonValue& result)
{
    // Send before answered(): when this is the last answer owed after the peer's end, answered()
    // closes the stream.
    send(IdeMessage::answer(id, result));
    answered(id);
}

void IdeChannel::answerError(qint64 id, const IdeError& error)
{
    send(IdeMessage::failure(id, error));
    answered(id);
}

void IdeChannel::sendEvent(const QJsonValue& target, const QString& name, const QJsonObject& params)
{
    if (isConnected())
        send(IdeMessage::event(target, name, params));
}

void IdeChannel::close()
{
    end(Ending::Closed);
}

void IdeChannel::end(Ending why)
{
    // The first reason stays. After a timeout, the closing stream leads to connectionLost(), which
    // would otherwise report Peer.
    if (ending_ == Ending::Open)
        ending_ = why;
    stream_->close(); // closed() follows, or came before
    connectionLost();
}

bool IdeChannel::flush(int timeoutMs)
{
    return stream_->flush(timeoutMs);
}

// An answer or a failure for a call; the call is then no longer pending for handlers.
void IdeChannel::finish(qint64 id, const Reply& reply)
{
    const auto found = pending_.find(id);
    if (found == pending_.end())
        return; // a late answer, or one to a request never sent
    // Taken out before anyone is told: a handler may start calls that change pending_, and a
    // second answer to this id must find nothing.
    Pending pending = std::move(found->second);
    pending_.erase(found);
    // finish() may be running inside this timer's own timeout signal, so the timer cannot be
    // deleted directly.
    if (pending.timer)
        pending.timer->deleteLater();
    if (Waiter* waiter = pending.waiter) {
        waiter->reply = reply;
        // Not waiting yet means that call() is still on its way to suspend; it finds the reply
        // itself.
        if (waiter->waiting) {
            if (waiter->loop)
                waiter->loop->quit();
            else
                ResumeLater(waiter->fiber); // the caller goes on from the event loop
        }
        return;
    }
    if (pending.handler)
        pending.handler(reply);
}

void IdeChannel::readIncoming()
{
    if (stream_->isOpen() && !stream_->atEnd())
        reader_.append(stream_->read(ReadPiece));
    QPointer<IdeChannel> self(this);
    while (std::optional<QByteArray> line = reader_.takeLine()) {
        std::optional<IdeMessage> message = DecodeIdeMessage(*line);
        // A line that does not decode is skipped without an answer, and reading goes on.
        if (!message)
            continue;
        if (message->kind == IdeMessage::Kind::Answer) {
            Reply reply;
            if (message->error)
                reply.error = *message->error;
            else
                reply.result = message->result;
            finish(message->id, reply);
            if (!self)
                return;
            continue;
        }
        // IncomingLimit is not checked here, so the queue can pass 4096 by the lines still in the
        // reader.
        incoming_.push_back(std::move(*message));
        scheduleDispatch();
    }
    if (reader_.overflowed()) {
        end(Ending::LineTooLong);
        return;
    }
    // Checked after the lines are taken, so the end marker queues behind the last of them.
    if (stream_->atEnd())
        inputEnded();
    updateReading();
}

void IdeChannel::updateReading()
{
    if (!stream_->isOpen())
        return;
    const bool overLimit = stream_->bytesToWrite() > OutputLimit;
    // A running timer is not restarted by further writes: it measures how long the output has
    // stayed over the limit. Falling to exactly 4194304 bytes stops it.
    if (overLimit && !stall_->isActive())
        stall_->start();
    else if (!overLimit)
        stall_->stop();
    // Either full side pauses reading. At 4096 queued messages it stops, at 4095 it goes on,
    // provided the output is within its limit.
    stream_->setReading(!overLimit && qsizetype(incoming_.size()) < IncomingLimit);
    // Requests read while the output was full are handed out once it drains.
    if (!overLimit && !incoming_.empty())
        scheduleDispatch();
}

// The peer has sent all it will: no answer can come, but what it asked is still answered.
void IdeChannel::inputEnded()
{
    if (lost_)
        return;
    if (ending_ == Ending::Open)
        ending_ = Ending::Peer;
    connectionLost();
}

void IdeChannel::connectionLost()
{
    // Reached more than once, as end() calls this besides the closed() signal. If the marker is
    // still queued, dispatch() will notice the closed stream itself.
    if (lost_) {
        if (endDispatched_)
            emitDisconnected(); // the stream closed while answers were still owed
        return;
    }
    // Set before the handlers run, so that isConnected() is already false for them.
    lost_ = true;
    if (ending_ == Ending::Open)
        ending_ = Ending::Peer;
    // Collected first: a handler may start new calls, which fail at once.
    std::vector<qint64> open;
    for (const auto& [id, pending] : pending_)
        open.push_back(id);
    QPointer<IdeChannel> self(this);
    for (qint64 id : open) {
        finish(id, Reply{std::nullopt, IdeErrors::disconnected()});
        if (!self)
            return;
    }
    incoming_.push_back(std::nullopt);
    scheduleDispatch();
}

void IdeChannel::answered(qint64 id)
{
    // An id that was not handed out, or was answered before, is ignored.
    const auto found = std::find(unanswered_.begin(), unanswered_.end(), id);
    if (found != unanswered_.end())
        unanswered_.erase(found);
    // If request 7 is followed by the peer's end, the marker finds 7 still owed and only sets
    // endDispatched_; answer(7) then gets here and announces the end.
    if (endDispatched_ && unanswered_.empty())
        emitDisconnected();
}

void IdeChannel::emitDisconnected()
{
    if (announced_)
        return;
    // Set before close(), whose closed() signal can lead back here through connectionLost().
    announced_ = true;
    stream_->flush(0);
    stream_->close();
    Q_EMIT disconnected();
}

void IdeChannel::scheduleDispatch()
{
    // One queued dispatch() empties the queue, so a second is not needed.
    if (dispatchScheduled_ || waiting_ > 0)
        return;
    dispatchScheduled_ = true;
    QMetaObject::invokeMethod(this, &IdeChannel::dispatch, Qt::QueuedConnection);
}

void IdeChannel::dispatch()
{
    // Cleared first, so that messages arriving while a handler runs can schedule the next round.
    dispatchScheduled_ = false;
    QPointer<IdeChannel> self(this);
    // No more answers are made while the peer does not take the ones it has.
    while (self && waiting_ == 0 && !incoming_.empty() && stream_->bytesToWrite() <= OutputLimit) {
        // Removed before it is emitted: a handler that runs an event loop may cause another
        // dispatch(), which must not hand it out again.
        std::optional<IdeMessage> message = std::move(incoming_.front());
        incoming_.pop_front();
        updateReading();
        if (!message) {
            endDispatched_ = true;
            // Answers owed to a peer that only stopped sending go out first.
            if (unanswered_.empty() || !stream_->isOpen())
                emitDisconnected();
            continue;
        }
        // Noted before the signal, because the slot may answer at once. Added afterwards, the id
        // would stay in the list and hold back disconnected().
        if (message->kind == IdeMessage::Kind::Request)
            unanswered_.push_back(message->id);
        if (message->kind == IdeMessage::Kind::Request)
            Q_EMIT requestReceived(message->id, message->target, message->name, message->params);
        else
            Q_EMIT eventReceived(message->target, message->name, message->params);
    }
}
