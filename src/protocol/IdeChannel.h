#pragma once
// One connection between the add-in and a development environment over a local socket:
// requests with ids and a time limit, answers, and events (docs/ide-protocol.md). Both
// sides use it.
//
// Incoming requests and events are handed out from the event loop, never from inside the
// socket's read handler and never while a call of this channel waits for its answer, so a
// handler may make calls of its own and sees the messages in the order they came.
//
// A call made on a fiber suspends the fiber until its answer or its time limit; only a
// call from the thread's own stack waits in an event loop of its own. A handler that calls
// starts its fiber itself: Qt keeps the sender of a slot on the stack that runs the slot,
// so a fiber must not be suspended inside a signal that it received. A peer that reads
// less than it is sent is held back: past OutputLimit of unsent bytes this side stops
// reading from it, and closes the connection when that lasts OutputStallLimit.
#include "protocol/IdeMessage.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class Fiber;
class LocalStream;
class QEventLoop;
class QLocalSocket;
class QTimer;

class IdeChannel : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultTimeout = 2000; // milliseconds
    static constexpr qsizetype OutputLimit = qsizetype(4) << 20;
    static constexpr int OutputStallLimit = 5000; // milliseconds
    // Requests and events read and not yet handed out; more waits in the kernel.
    static constexpr qsizetype IncomingLimit = 4096;

    // Who ended the connection, for the one who tells the user.
    enum class Ending { Open, Peer, Closed, LineTooLong, Timeout, OutputStalled };

    struct Reply {
        std::optional<QJsonValue> result; // set when the call succeeded
        IdeError error;
        bool ok() const { return result.has_value(); }
    };
    using ReplyHandler = std::function<void(const Reply&)>;

    // Takes over the connected socket.
    explicit IdeChannel(QLocalSocket* socket, QObject* parent = nullptr);
    // Takes over the descriptor of a connected local socket.
    explicit IdeChannel(int descriptor, QObject* parent = nullptr);
    ~IdeChannel() override;

    // Sends the request and waits for its answer, at most timeoutMs: on a fiber the fiber
    // waits, elsewhere the event loop runs meanwhile without user input. Fails at once when
    // the connection is closed.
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
    // How long the unsent output may stay over OutputLimit before the connection closes.
    void setOutputStallLimit(int milliseconds);

    Ending ending() const { return ending_; }
    qsizetype bytesToWrite() const;

Q_SIGNALS:
    void requestReceived(qint64 id, const QJsonValue& target, const QString& method,
                         const QJsonObject& params);
    void eventReceived(const QJsonValue& target, const QString& name, const QJsonObject& params);
    // Once, after every message that came before the connection closed.
    void disconnected();

private:
    struct Waiter {
        QEventLoop* loop = nullptr; // a call on the thread's own stack
        Fiber* fiber = nullptr;     // a call on a fiber
        std::optional<Reply> reply;
        bool waiting = false; // suspended or in its loop, to be woken by the answer
    };
    struct Pending {
        Waiter* waiter = nullptr; // a waiting call
        ReplyHandler handler;     // an asynchronous call
        QTimer* timer = nullptr;
    };

    void init();
    void send(const IdeMessage& message);
    void readIncoming();
    void inputEnded();
    void connectionLost();
    void end(Ending why);
    void updateReading();
    void answered(qint64 id);
    void emitDisconnected();
    void finish(qint64 id, const Reply& reply);
    void scheduleDispatch();
    void dispatch();

    LocalStream* stream_ = nullptr;
    QTimer* stall_ = nullptr;
    IdeLineReader reader_;
    qint64 lastId_ = 0;
    std::map<qint64, Pending> pending_;
    // Requests and events not yet handed out; nullopt marks the end of the connection.
    std::deque<std::optional<IdeMessage>> incoming_;
    int waiting_ = 0; // calls of this channel waiting for their answers
    bool dispatchScheduled_ = false;
    bool lost_ = false;      // no answer can come any more
    bool announced_ = false; // disconnected() went out
    bool closeOnTimeout_ = false;
    Ending ending_ = Ending::Open;
    // Requests handed out and not answered yet: a peer that half-closed still gets them.
    std::vector<qint64> unanswered_;
    bool endDispatched_ = false;
};
