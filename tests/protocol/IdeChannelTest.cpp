// The channel between the add-in and an environment over a real local socket: answers
// find their calls, a peer that stays silent or goes away never holds a caller beyond
// the time limit, and incoming messages are handed out where a handler may call back.
#include "protocol/IdeChannel.h"
#include "SocketPair.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "protocol/Fiber.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The far end as bare lines, for peers that misbehave.
struct RawPeer {
    // Borrowed, not owned: these tests pass pair->served, and nothing in this struct deletes it.
    QLocalSocket* socket;
    IdeLineReader reader;
    QList<IdeMessage> requests;

    // Hands out one request per call. Lines that arrived together stay in the reader, so the next
    // call may return at once without touching the socket. An empty result means either that the
    // time ran out or that the line did not decode.
    std::optional<IdeMessage> nextRequest(int timeoutMs = 2000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            reader.append(socket->readAll());
            if (std::optional<QByteArray> line = reader.takeLine())
                return DecodeIdeMessage(*line);
            // The channel under test lives on the same thread, so its output moves only while
            // events run. A plain sleep here would leave the request unsent until the deadline.
            QTest::qWait(5);
        }
        return std::nullopt;
    }
    void write(const IdeMessage& m) { socket->write(EncodeIdeMessage(m)); }
};

// A connection as two bare descriptors: one for a channel, one for a peer written by hand.
struct DescriptorPair {
    // The struct closes only the peer end. This one is handed to an IdeChannel, so closing it here
    // as well would close the same number twice. Both stay -1 when socketpair fails.
    int channel = -1;
    int peer = -1;
    DescriptorPair()
    {
        int ends[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
            channel = ends[0];
            peer = ends[1];
        }
    }
    ~DescriptorPair() { closePeer(); }
    // May be called twice: a test closes the peer early and the destructor comes by again. Setting
    // -1 keeps the second call from closing a number that has since gone to another descriptor.
    void closePeer()
    {
        if (peer >= 0)
            ::close(peer);
        peer = -1;
    }
    // What the peer received until the channel's side closed, events running meanwhile.
    QByteArray readToEnd(int timeoutMs = 5000)
    {
        QByteArray got;
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            // The channel reads, answers and closes on this very thread, so each round has to run
            // its events before looking at the descriptor. The poll below waits at most 10 ms so
            // that they get their turn again soon.
            QCoreApplication::processEvents();
            pollfd waiting{peer, POLLIN, 0};
            // Covers both no data yet (0) and a poll that was interrupted (-1); the deadline ends
            // the loop if neither changes.
            if (::poll(&waiting, 1, 10) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(peer, buffer, sizeof buffer, 0);
            // Zero is the end of the stream, a negative value an error; both end the reading with
            // what has come so far. A caller that compares the bytes exactly thus sees a short
            // answer as a mismatch and does not hang.
            if (n <= 0)
                break;
            got.append(buffer, n);
        }
        return got;
    }
};

} // namespace

// Each test function gets a fresh connection from init. The channels are locals of the test, so
// they are destroyed before cleanup takes the pair away.
class IdeChannelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchDir> scratch;
    // Declared after scratch, so it is destroyed first: the socket's server is gone before the
    // directory that holds its name.
    std::unique_ptr<SocketPair> pair;

    // One letter, because the whole path has to fit the address of a Unix socket, which holds only
    // about a hundred bytes.
    QString socketName() const { return scratch->file(u"s"_s); }

private Q_SLOTS:
    // The directory has to exist before the pair, whose constructor listens and connects at once.
    // Replacing scratch also drops the directory of the test before, which cleanup leaves in
    // place.
    void init()
    {
        scratch = std::make_unique<ScratchDir>();
        pair = std::make_unique<SocketPair>(socketName());
        QVERIFY(pair->ok());
    }
    void cleanup() { pair.reset(); }

    // Both ends share one thread, so call() has to let events run while it waits; otherwise the
    // handler of env could never answer.
    void answersAndErrorsReachTheirCalls()
    {
        IdeChannel addIn(pair->client);
        IdeChannel env(pair->served);
        connect(
            &env, &IdeChannel::requestReceived, &env,
            [&env](qint64 id, const QJsonValue& target, const QString& method, const QJsonObject& params) {
                // The answer is put together from the target and a parameter, so k1/y comes back
                // only if the target, the method and the parameters all crossed unharmed.
                if (method == u"Name")
                    env.answer(id, target.toString() + u"/"_s + params.value(u"x").toString());
                else
                    env.answerError(id, IdeError{438, u"no such method"_s});
            });
        const IdeChannel::Reply name = addIn.call(u"k1"_s, u"Name"_s, {{u"x"_s, u"y"_s}});
        QVERIFY(name.ok());
        QCOMPARE(name.result->toString(), u"k1/y"_s);
        const IdeChannel::Reply other = addIn.call(u"k1"_s, u"Nope"_s);
        QVERIFY(!other.ok());
        QCOMPARE(other.error.number, 438);
        QCOMPARE(other.error.description, u"no such method"_s);
    }

    void aSilentPeerFailsTheCallAtTheLimitAndCountsAsGone()
    {
        IdeChannel addIn(pair->client);
        // Makes a call that runs out of time end the connection too. The next test leaves this off
        // and goes on using its connection after a timeout.
        addIn.setCloseOnTimeout(true);
        RawPeer peer{pair->served, {}, {}};
        QSignalSpy gone(&addIn, &IdeChannel::disconnected);
        const IdeChannel::Reply reply = addIn.call(u"vbe"_s, u"Version"_s, {}, 100);
        QVERIFY(!reply.ok());
        // The call that timed out reports CallRejected; only calls made after the connection is
        // gone report Disconnected. The two numbers tell the cases apart.
        QCOMPARE(reply.error.number, IdeErrors::CallRejected);
        QVERIFY(peer.nextRequest()); // the request did go out
        QVERIFY(!addIn.isConnected());
        // QSignalSpy::wait counts only signals emitted while it waits. The signal therefore has to
        // come from the event loop after call() has returned, not from inside the call.
        QVERIFY(gone.wait(1000));
        // A later call does not wait again.
        QCOMPARE(addIn.call(u"vbe"_s, u"Version"_s).error.number, IdeErrors::Disconnected);
        // The second failing call must not announce the loss again.
        QCOMPARE(gone.size(), 1);
    }

    void aLateAnswerIsNotTakenForTheNextCall()
    {
        IdeChannel addIn(pair->client);
        RawPeer peer{pair->served, {}, {}};
        // Gives up after 50 ms but keeps the connection open, so the answer to this request can
        // still arrive while another call is waiting.
        QCOMPARE(addIn.call(u"vbe"_s, u"Version"_s, {}, 50).error.number, IdeErrors::CallRejected);
        const std::optional<IdeMessage> first = peer.nextRequest();
        QVERIFY(first);
        // Runs while the second call waits. Both answers are written together, the outdated one
        // first, so a channel that took the next answer without comparing ids would return "late"
        // instead of "6.00".
        connect(peer.socket, &QLocalSocket::readyRead, this, [&peer, &first] {
            if (std::optional<IdeMessage> second = peer.nextRequest()) {
                peer.write(IdeMessage::answer(first->id, u"late"_s));
                peer.write(IdeMessage::answer(second->id, u"6.00"_s));
            }
        });
        const IdeChannel::Reply reply = addIn.call(u"vbe"_s, u"Version"_s);
        QVERIFY(reply.ok());
        QCOMPARE(reply.result->toString(), u"6.00"_s);
    }

    void aPeerThatGoesAwayFailsTheWaitingCall()
    {
        IdeChannel addIn(pair->client);
        QLocalSocket* peer = pair->served;
        // The peer drops the connection on the first bytes it gets, so the request has gone out
        // and the call is already waiting when the loss comes.
        connect(peer, &QLocalSocket::readyRead, peer, [peer] { peer->abort(); });
        QSignalSpy gone(&addIn, &IdeChannel::disconnected);
        // The 5000 ms limit is there to be undercut: Disconnected rather than CallRejected shows
        // that the loss ended the wait, not the clock.
        const IdeChannel::Reply reply = addIn.call(u"m1"_s, u"CountOfLines"_s, {}, 5000);
        QCOMPARE(reply.error.number, IdeErrors::Disconnected);
        QVERIFY(gone.wait(1000));
    }

    // The calls nest: env asks addIn, whose handler asks env, gets 6.00, and only then answers the
    // first request. Each side thus has a request open to the other at the same time.
    void aRequestHandlerMayCallThePeerBeforeAnswering()
    {
        IdeChannel addIn(pair->client);
        IdeChannel env(pair->served);
        connect(&env, &IdeChannel::requestReceived, &env,
                [&env](qint64 id, const QJsonValue&, const QString&, const QJsonObject&) {
                    env.answer(id, u"6.00"_s);
                });
        // The add-in, asked to connect, asks the environment first and answers after.
        connect(&addIn, &IdeChannel::requestReceived, &addIn,
                [&addIn](qint64 id, const QJsonValue&, const QString& method, const QJsonObject&) {
                    // Waits inside a handler of the same channel, so the channel has to go on
                    // reading and matching answers although this handler has not returned.
                    const IdeChannel::Reply version = addIn.call(u"vbe"_s, u"Version"_s);
                    // A failed inner call has no result and would give "OnConnection:" without a
                    // version, which the comparison at the end refuses.
                    addIn.answer(id, method + u":"_s + version.result.value_or(QJsonValue()).toString());
                });
        std::optional<IdeChannel::Reply> done;
        // Returns at once; the callback fills done later, while QTRY_VERIFY_WITH_TIMEOUT runs
        // events.
        env.callAsync(QJsonValue::Null, u"OnConnection"_s, {},
                      [&done](const IdeChannel::Reply& r) { done = r; });
        QTRY_VERIFY_WITH_TIMEOUT(done.has_value(), 3000);
        QVERIFY(done->ok());
        QCOMPARE(done->result->toString(), u"OnConnection:6.00"_s);
    }

    void eventsThatComeDuringACallWaitUntilItReturns()
    {
        IdeChannel addIn(pair->client);
        IdeChannel env(pair->served);
        connect(&env, &IdeChannel::requestReceived, &env,
                [&env](qint64 id, const QJsonValue&, const QString&, const QJsonObject&) {
                    // Both events are written ahead of the answer on the same stream, so addIn has
                    // received them by the time its call can return. It has to keep them back, not
                    // merely happen to see them late.
                    env.sendEvent(u"c1"_s, u"ItemSelected"_s, {{u"component"_s, u"k1"_s}});
                    env.sendEvent(u"c1"_s, u"ItemSelected"_s, {{u"component"_s, u"k2"_s}});
                    env.answer(id, 3);
                });
        bool returned = false;
        QStringList seen;
        connect(&addIn, &IdeChannel::eventReceived, &addIn,
                [&](const QJsonValue&, const QString&, const QJsonObject& params) {
                    // A failing QVERIFY leaves only this lambda, but it still marks the test as
                    // failed.
                    QVERIFY(returned);
                    seen << params.value(u"component").toString();
                });
        QCOMPARE(addIn.call(u"m1"_s, u"CountOfLines"_s).result->toInt(), 3);
        // Set after the call and before events run again, so a delivery from inside call() finds
        // it false. The wait below then checks that the events still come, and in the order they
        // were sent.
        returned = true;
        QTRY_COMPARE(seen, QStringList({u"k1"_s, u"k2"_s}));
    }

    void anAsynchronousCallFailsAtItsLimitOrWithTheConnection()
    {
        IdeChannel addIn(pair->client);
        RawPeer peer{pair->served, {}, {}};
        std::optional<IdeChannel::Reply> limited, open;
        // Two calls on one connection, one with a limit of 50 ms and one with the default. Each
        // has to end for its own reason.
        addIn.callAsync(
            u"vbe"_s, u"Version"_s, {}, [&](const IdeChannel::Reply& r) { limited = r; }, 50);
        addIn.callAsync(u"vbe"_s, u"Version"_s, {}, [&](const IdeChannel::Reply& r) { open = r; });
        QTRY_VERIFY(limited.has_value());
        QCOMPARE(limited->error.number, IdeErrors::CallRejected);
        // One call running out of time must neither fail its neighbour nor close the connection.
        QVERIFY(!open);
        peer.socket->abort();
        QTRY_VERIFY(open.has_value());
        QCOMPARE(open->error.number, IdeErrors::Disconnected);
    }

    void linesThatAreNotMessagesAreSkipped()
    {
        IdeChannel addIn(pair->client);
        QLocalSocket* peer = pair->served;
        connect(peer, &QLocalSocket::readyRead, peer, [peer] {
            // Takes the short request to arrive in one piece; the id is picked out of it so that a
            // proper answer can follow the bad lines.
            const QByteArray request = peer->readAll();
            const qint64 id = QJsonDocument::fromJson(request.trimmed()).object().value(u"id").toInteger();
            // Three ways to be no message: not JSON, JSON but not an object, and an object whose
            // id is text. None may end the call or the connection, since the real answer comes
            // right behind.
            peer->write("garbage\n[]\n{\"id\":\"x\"}\n");
            peer->write(EncodeIdeMessage(IdeMessage::answer(id, u"ok"_s)));
        });
        const IdeChannel::Reply reply = addIn.call(u"vbe"_s, u"Version"_s);
        QVERIFY(reply.ok());
        QCOMPARE(reply.result->toString(), u"ok"_s);
    }

    // A peer that sends its request and shuts its writing side still gets the answer.
    void aHalfClosedPeerGetsItsAnswer()
    {
        // Declared before the channel, so the channel is destroyed first and the peer end closes
        // after it.
        DescriptorPair ends;
        IdeChannel env(ends.channel);
        connect(&env, &IdeChannel::requestReceived, &env,
                [&env](qint64 id, const QJsonValue&, const QString&, const QJsonObject&) {
                    env.answer(id, u"6.00"_s);
                });
        QSignalSpy gone(&env, &IdeChannel::disconnected);
        const QByteArray request = EncodeIdeMessage(IdeMessage::request(7, u"vbe"_s, u"Version"_s));
        // No events run between the send and the shutdown, so the channel finds the request and
        // the end of input already waiting together.
        QCOMPARE(::send(ends.peer, request.constData(), size_t(request.size()), 0), ssize_t(request.size()));
        // Ends only the direction towards the channel; this end can still receive. A channel that
        // treated the end of input as a lost connection would drop the answer.
        QCOMPARE(::shutdown(ends.peer, SHUT_WR), 0);
        // readToEnd stops when the channel closes its side, so equality shows one answer, nothing
        // after it, and a close once the answer is out.
        QCOMPARE(ends.readToEnd(), EncodeIdeMessage(IdeMessage::answer(7, u"6.00"_s)));
        QTRY_COMPARE(gone.size(), 1);
    }

    // A peer that sends requests and reads none of the answers is held back once a few
    // megabytes wait for it, and its connection closes when that lasts.
    void aPeerThatReadsNothingIsHeldBackThenClosed()
    {
        DescriptorPair ends;
        IdeChannel env(ends.channel);
        // Shortened to 300 ms so that the stalled connection closes well within the 30 s the loop
        // below allows.
        env.setOutputStallLimit(300);
        // 65536 characters, one byte each in UTF-8. The 1000 requests together ask for over 65
        // million bytes of answers, far more than may wait.
        const QString answer(64 * 1024, u'x');
        connect(&env, &IdeChannel::requestReceived, &env,
                [&env, &answer](qint64 id, const QJsonValue&, const QString&, const QJsonObject&) {
                    env.answer(id, answer);
                });
        QSignalSpy gone(&env, &IdeChannel::disconnected);
        QByteArray requests;
        for (int i = 1; i <= 1000; ++i)
            requests += EncodeIdeMessage(IdeMessage::request(i, u"vbe"_s, u"Name"_s));
        qsizetype offset = 0;
        qsizetype mostUnsent = 0;
        bool heldBack = false;
        QDeadlineTimer deadline(30000);
        while (gone.isEmpty() && !deadline.hasExpired()) {
            // Must not block: the channel runs on this thread, and a send that waited for room
            // would keep it from ever reading. Without MSG_NOSIGNAL, sending after the channel has
            // closed would kill the test process with SIGPIPE.
            const ssize_t n = ::send(ends.peer, requests.constData() + offset,
                                     size_t(requests.size() - offset), MSG_DONTWAIT | MSG_NOSIGNAL);
            // A send may stop in the middle of a line, and the next one goes on from that byte. At
            // the end of the batch the offset wraps to 0, so the requests do not run out before
            // the channel gives up.
            if (n > 0)
                offset = (offset + n) % requests.size();
            else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                heldBack = true;
            QCoreApplication::processEvents();
            // Sampled after each round of events, so it is the most that was left waiting between
            // rounds.
            mostUnsent = std::max(mostUnsent, env.bytesToWrite());
        }
        // Also tells a closed connection from a loop that merely reached its deadline.
        QCOMPARE(gone.size(), 1);
        QCOMPARE(env.ending(), IdeChannel::Ending::OutputStalled);
        QVERIFY(heldBack);
        // The limit may be overshot, because an answer is queued whole: two answers, 131072 bytes,
        // are allowed on top of it.
        QVERIFY2(mostUnsent <= IdeChannel::OutputLimit + 2 * answer.size(), QByteArray::number(mostUnsent));
    }

    // Calls on fibers wait apart: a silent peer holds up no call to another, and thousands
    // of waiting calls pile up on no stack.
    void callsOnFibersWaitApart()
    {
        DescriptorPair silent;
        // Nobody reads or answers at the other end, so calls here wait until the peer closes.
        IdeChannel stalled(silent.channel);
        IdeChannel addIn(pair->client);
        IdeChannel env(pair->served);
        connect(&env, &IdeChannel::requestReceived, &env,
                [&env](qint64 id, const QJsonValue&, const QString&, const QJsonObject&) {
                    env.answer(id, u"6.00"_s);
                });
        constexpr int Waiting = 3000;
        int failed = 0;
        // Each fiber waits with a limit of 600000 ms, ten minutes, so within this test only the
        // closing of the peer can end it. The count goes up just for Disconnected, so any other
        // outcome leaves it short of 3000.
        for (int i = 0; i < Waiting; ++i)
            Fiber::start([&] {
                if (stalled.call(u"vbe"_s, u"Version"_s, {}, 600000).error.number == IdeErrors::Disconnected)
                    ++failed;
            });
        std::optional<IdeChannel::Reply> quick;
        Fiber::start([&] { quick = addIn.call(u"vbe"_s, u"Version"_s); });
        // No events have run since the first start, so each start has to return while its call
        // still waits: 3000 stalled ones and the quick one.
        QCOMPARE(Fiber::running(), Waiting + 1); // none has held up the thread
        QTRY_VERIFY(quick.has_value());
        QVERIFY(quick->ok());
        // The quick call came back while the 3000 others were still waiting, so it did not have to
        // queue behind them.
        QCOMPARE(failed, 0);
        silent.closePeer();
        QTRY_COMPARE(failed, Waiting);
        // The fibers hold references to the locals of this function, so they have to be finished
        // before it returns.
        QTRY_COMPARE(Fiber::running(), 0);
    }
};
QUILLORY_TEST(IdeChannelTest);
#include "IdeChannelTest.moc"
