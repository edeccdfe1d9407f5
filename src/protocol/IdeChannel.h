#pragma once
// One connection between the add-in and a development environment over a local socket:
// requests with ids and a time limit, answers, and events (docs/ide-protocol.md). Both
// sides use it.
//
// Incoming requests and events are handed out from the event loop, never from inside the
// socket's read handler and never while a call of this channel waits for its answer, so a
// handler may make calls of its own and sees the messages in the order they came.
#include "protocol/IdeMessage.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <deque>
#include <functional>
#include <map>
#include <optional>

class QEventLoop;
class QLocalSocket;
class QTimer;

class IdeChannel : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeout = 2000; // milliseconds

    struct Reply {
        std::optional<QJsonValue> result; // set when the call succeeded
        IdeError error;
        bool ok() const { return result.has_value(); }
    };
    using ReplyHandler = std::function<void(const Reply&)>;

    // Takes over the connected socket.
    explicit IdeChannel(QLocalSocket* socket, QObject* parent = nullptr);
    ~IdeChannel() override;

    // Sends the request and waits for its answer, at most timeoutMs; the event loop runs
    // meanwhile without user input. Fails at once when the connection is closed.
    Reply call(const QJsonValue& target, const QString& method, const QJsonObject& params = {},
               int timeoutMs = DefaultTimeout);
    // Sends the request; `done` runs with the answer, the failure of the connection, or
    // (timeoutMs > 0) the time limit's failure. It may run before this returns.
    void callAsync(const QJsonValue& target, const QString& method, const QJsonObject& params,
                   ReplyHandler done, int timeoutMs = 0);

    void answer(qint64 id, const QJsonValue& result);
    void answerError(qint64 id, const IdeError& error);
    void sendEvent(const QJsonValue& target, const QString& name, const QJsonObject& params = {});

    bool isConnected() const;
    // Closes the connection: open calls fail, disconnected() follows.
    void close();
    // Waits until what was sent has been written to the socket, at most timeoutMs.
    bool flush(int timeoutMs = 1000);

    // A call that times out closes the connection: a peer that does not answer in time
    // counts as gone, and a late answer cannot change what the caller already decided.
    void setCloseOnTimeout(bool close) { closeOnTimeout_ = close; }

Q_SIGNALS:
    void requestReceived(qint64 id, const QJsonValue& target, const QString& method,
                         const QJsonObject& params);
    void eventReceived(const QJsonValue& target, const QString& name, const QJsonObject& params);
    // Once, after every message that came before the connection closed.
    void disconnected();

private:
    struct Pending {
        QEventLoop* loop = nullptr; // a waiting call
        ReplyHandler handler;       // an asynchronous call
        QTimer* timer = nullptr;
        std::optional<Reply> reply;
    };

    void send(const IdeMessage& message);
    void readIncoming();
    void connectionLost();
    void finish(qint64 id, const Reply& reply);
    void scheduleDispatch();
    void dispatch();

    QLocalSocket* socket_ = nullptr;
    IdeLineReader reader_;
    qint64 lastId_ = 0;
    std::map<qint64, Pending> pending_;
    // Requests and events not yet handed out; nullopt marks the end of the connection.
    std::deque<std::optional<IdeMessage>> incoming_;
    int waiting_ = 0; // calls of this channel waiting for their answers
    bool dispatchScheduled_ = false;
    bool lost_ = false;
    bool closeOnTimeout_ = false;
};
