/*
 * Runs the add-in connection as a small state machine. connectAddin() resets the counters and
 * tryConnect() repeats through the timer until a socket connects or the attempts run out;
 * connected() then checks the peer, builds the channel and endpoint and calls OnConnection.
 * Requests from the channel go to the endpoint, and its events go back the same way. Every end of
 * an established channel passes through lost(), which tears both down and picks the next state
 * from the current one. disconnectAddin() only asks the add-in and closes the channel, leaving the
 * rest to lost().
 */
#include "environment/HostConnection.h"

#include "environment/HostEndpoint.h"
#include "protocol/AddInSocketName.h"
#include "protocol/IdeChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>

namespace {

// Together with RetryAttempts this bounds the wait: the 80th failure ends it after 79 pauses, so
// 7.9 seconds plus the time the attempts themselves take.
constexpr int RetryInterval = 100;     // milliseconds between connection attempts
constexpr int RetryAttempts = 80;      // the add-in process gets this many to come up
// The same limit also applies to OnStartupComplete and OnDisconnection.
constexpr int ConnectionLimit = 60000; // OnConnection may wait on the user's answer to a message

// Why the connection ended: the add-in ended it, or this side did and for what.
QString endingText(IdeChannel::Ending ending)
{
    switch (ending) {
    // Both fall to the last text. lost() also passes Peer when the channel object is already gone.
    case IdeChannel::Ending::Open:
    case IdeChannel::Ending::Peer:
        break;
    case IdeChannel::Ending::Closed:
        return QStringLiteral("spojenie sa ukončilo");
    case IdeChannel::Ending::LineTooLong:
        return QStringLiteral("spojenie ukončené: doplnok poslal príliš dlhý riadok");
    case IdeChannel::Ending::Timeout:
        return QStringLiteral("spojenie ukončené: doplnok neodpovedal včas");
    case IdeChannel::Ending::OutputStalled:
        return QStringLiteral("spojenie ukončené: doplnok neprijímal odpovede");
    }
    return QStringLiteral("doplnok ukončil spojenie");
}

} // namespace

HostConnection::HostConnection(HostEnvironment& environment, QObject* parent)
    : QObject(parent), env_(environment)
{
    retry_ = new QTimer(this);
    // Each failed attempt arms the timer for just one more, so a slow attempt is not overtaken by
    // the next.
    retry_->setSingleShot(true);
    retry_->setInterval(RetryInterval);
    connect(retry_, &QTimer::timeout, this, &HostConnection::tryConnect);
}

HostConnection::~HostConnection() = default;

QString HostConnection::stateText() const
{
    switch (state_) {
    case State::Idle:
        return QStringLiteral("Doplnok nie je pripojený");
    case State::Connecting:
        return QStringLiteral("Doplnok sa pripája...");
    case State::Connected:
        return QStringLiteral("Doplnok je pripojený");
    case State::Disconnecting:
        return QStringLiteral("Doplnok sa odpája...");
    case State::Failed:
        return QStringLiteral("Doplnok nie je pripojený: ") + failure_;
    }
    return {};
}

// Directly connected listeners run inside the emit and may read stateText(), so failure_ has to be
// set before a call with Failed.
void HostConnection::setState(State state)
{
    state_ = state;
    Q_EMIT stateChanged();
}

void HostConnection::connectAddin(int mode)
{
    // A new attempt starts only from Idle or Failed; in the other states the call is ignored and
    // its mode is not stored.
    if (state_ == State::Connecting || state_ == State::Connected || state_ == State::Disconnecting)
        return;
    mode_ = mode;
    attempts_ = 0;
    started_ = false;
    setState(State::Connecting);
    tryConnect();
}

void HostConnection::tryConnect()
{
    // Each attempt gets a fresh socket. A failed one is released with deleteLater(), since the
    // handler runs inside that socket's own signal.
    auto* socket = new QLocalSocket(this);
    connect(socket, &QLocalSocket::connected, this, [this, socket] { connected(socket); });
    connect(socket, &QLocalSocket::errorOccurred, this, [this, socket](QLocalSocket::LocalSocketError) {
        socket->deleteLater();
        // The first failure is taken to mean that nothing listens yet, and starts the add-in
        // process. started_ keeps the later failures from starting another one while the first is
        // still coming up.
        if (!started_) {
            started_ = true;
            const QString program =
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("quillory"));
            // Detached, so the process is not tied to the lifetime of this one. Success only means
            // it was launched; whether it listens is found out by the retries.
            if (!QProcess::startDetached(program, {QStringLiteral("--component")})) {
                failure_ = QStringLiteral("nedá sa spustiť ") + program;
                setState(State::Failed);
                return;
            }
        }
        // The failure that started the process counts as well, so it leaves 79 further attempts.
        if (++attempts_ >= RetryAttempts) {
            failure_ = QStringLiteral("žiadny doplnok neodpovedá na ") + AddInSocketName();
            setState(State::Failed);
            return;
        }
        retry_->start();
    });
    socket->connectToServer(AddInSocketName());
}

void HostConnection::connected(QLocalSocket* socket)
{
    // From here on the socket is no longer an attempt: were the error handler still connected, a
    // later socket error would delete the socket and start the retries again.
    disconnect(socket, nullptr, this, nullptr);
    // In a shared folder another user could stand at the add-in's name and be handed the
    // project's code: talk only to an add-in of this user.
    if (!LocalPeerIsThisUser(socket->socketDescriptor())) {
        // abort() drops the connection at once instead of waiting for pending data, and nothing
        // has been written to this peer by then.
        socket->abort();
        socket->deleteLater();
        failure_ =
            QStringLiteral("na ") + AddInSocketName() + QStringLiteral(" odpovedá proces iného používateľa");
        setState(State::Failed);
        return;
    }
    channel_ = new IdeChannel(socket, this);
    endpoint_ = new HostEndpoint(
        env_,
        [this](const QJsonValue& target, const QString& name, const QJsonObject& params) {
            if (channel_)
                channel_->sendEvent(target, name, params);
        },
        this);
    // Requests are wired up before OnConnection is sent, so calls the add-in makes while that call
    // is still pending are answered. Each answer carries the id of its request.
    connect(channel_, &IdeChannel::requestReceived, this,
            [this](qint64 id, const QJsonValue& target, const QString& method, const QJsonObject& params) {
                if (!channel_ || !endpoint_)
                    return;
                const IdeResult<QJsonValue> result = endpoint_->handle(target, method, params);
                if (result)
                    channel_->answer(id, *result);
                else
                    channel_->answerError(id, result.error());
            });
    connect(channel_, &IdeChannel::disconnected, this, &HostConnection::lost);
    // Connected means that the channel is up, not that the add-in has accepted; a failed
    // OnConnection can still turn it into Failed.
    setState(State::Connected);
    const QJsonObject params{{QStringLiteral("application"), HostEndpoint::VbeId},
                             {QStringLiteral("mode"), mode_},
                             {QStringLiteral("custom"), QJsonArray()}};
    QPointer<IdeChannel> channel = channel_;
    channel_->callAsync(
        QJsonValue(QJsonValue::Null), QStringLiteral("OnConnection"), params,
        [this, channel](const IdeChannel::Reply& reply) {
            // A reply may arrive after this channel was lost or replaced by a newer one; it must
            // not touch the state of the current connection.
            if (!channel || channel != channel_)
                return;
            if (!reply.ok()) {
                // A connection that ended fails the call too; lost() tells who ended it.
                if (channel->isConnected()) {
                    // Stored before closing, because lost() puts in a text of its own only when
                    // failure_ is empty.
                    failure_ = reply.error.description;
                    channel->close();
                }
                return;
            }
            // The projects of the command line are open: the start-up is complete.
            if (mode_ == 1)
                channel->callAsync(
                    QJsonValue(QJsonValue::Null), QStringLiteral("OnStartupComplete"),
                    QJsonObject{{QStringLiteral("custom"), QJsonArray()}}, [](const IdeChannel::Reply&) {},
                    ConnectionLimit);
        },
        ConnectionLimit);
}

void HostConnection::lost()
{
    // The ending is read first, since channel_ is cleared further down.
    const IdeChannel::Ending ending = channel_ ? channel_->ending() : IdeChannel::Ending::Peer;
    if (endpoint_) {
        // Controls of an add-in that went away without removing them would do nothing.
        endpoint_->releaseControls();
        endpoint_->deleteLater();
        endpoint_ = nullptr;
    }
    if (channel_)
        channel_->deleteLater();
    channel_ = nullptr;
    // Still Connected here means that no disconnect was asked for, so the end counts as a failure;
    // after disconnectAddin() the state is Disconnecting and goes to Idle.
    if (state_ == State::Connected) {
        if (failure_.isEmpty())
            failure_ = endingText(ending);
        setState(State::Failed);
    } else {
        setState(State::Idle);
    }
    // Taken out of the member before it runs, so the callback can itself start a new connect or
    // disconnect without its successor being overwritten. The explicit reset is needed because a
    // moved-from std::function has no specified content.
    std::function<void()> done = std::move(disconnected_);
    disconnected_ = nullptr;
    if (done)
        done();
}

void HostConnection::disconnectAddin(int mode, std::function<void()> done)
{
    retry_->stop();
    if (state_ != State::Connected || !channel_) {
        if (state_ == State::Connecting || state_ == State::Failed)
            setState(State::Idle);
        // On this path the callback runs before disconnectAddin() returns, so callers must not
        // count on it coming later.
        if (done)
            done();
        return;
    }
    // Stored before the call goes out, so that lost() finds it even when the add-in drops the
    // connection without replying.
    disconnected_ = std::move(done);
    failure_.clear();
    setState(State::Disconnecting);
    const QJsonObject params{{QStringLiteral("mode"), mode}, {QStringLiteral("custom"), QJsonArray()}};
    QPointer<IdeChannel> channel = channel_;
    // The reply's content does not matter: success, error or timeout all lead to closing, so an
    // add-in that stays silent delays the end by at most the limit. The flush comes first to push
    // out data still waiting to be written. The callback does not run done itself; lost() does.
    channel_->callAsync(
        QJsonValue(QJsonValue::Null), QStringLiteral("OnDisconnection"), params,
        [channel](const IdeChannel::Reply&) {
            if (channel) {
                channel->flush();
                channel->close();
            }
        },
        ConnectionLimit);
}
