// The protocol: whatever a peer sends, every line the reader cuts decodes to nothing or to
// a message that encodes and decodes to itself; and a channel fed the stream, with calls of
// its own waiting on fibers whose time limits run out meanwhile, hands out its requests and
// events, answers each request once, answers what came before the peer stopped sending, and
// ends with no call left waiting.
//
// Input: one byte for the calls' time limits, one for the size of the pieces the stream
// comes in, then the stream.
#include "FuzzInput.h"
#include "protocol/Fiber.h"
#include "protocol/IdeChannel.h"
#include "protocol/IdeMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The same message as far as its kind has fields.
bool sameMessage(const IdeMessage& a, const IdeMessage& b)
{
    if (a.kind != b.kind)
        return false;
    if (a.kind == IdeMessage::Kind::Answer) {
        const bool sameError = a.error.has_value() == b.error.has_value() &&
                               (!a.error || (a.error->number == b.error->number &&
                                             a.error->description == b.error->description));
        return a.id == b.id && sameError && (a.error || a.result == b.result);
    }
    return (a.kind == IdeMessage::Kind::Event || a.id == b.id) && a.target == b.target && a.name == b.name &&
           a.params == b.params;
}

void checkCodec(const QByteArray& stream, int piece)
{
    IdeLineReader reader;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        reader.append(stream.mid(at, piece));
        while (std::optional<QByteArray> line = reader.takeLine()) {
            const std::optional<IdeMessage> message = DecodeIdeMessage(*line);
            if (!message)
                continue;
            const QByteArray encoded = EncodeIdeMessage(*message);
            FUZZ_CHECK(encoded.endsWith('\n') && encoded.count('\n') == 1, QString::fromUtf8(*line));
            const std::optional<IdeMessage> again = DecodeIdeMessage(encoded.chopped(1));
            FUZZ_CHECK(again && sameMessage(*message, *again), QString::fromUtf8(*line));
        }
    }
}

void checkChannel(const QByteArray& stream, int limit, int piece)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const int peer = ends[1];
    ::fcntl(peer, F_SETFL, ::fcntl(peer, F_GETFL) | O_NONBLOCK);
    int requests = 0;
    int answers = 0;
    int calls = 0;
    int disconnects = 0;
    {
        IdeChannel channel(ends[0]);
        channel.setCloseOnTimeout(limit % 2 == 1);
        channel.setOutputStallLimit(50);
        QObject::connect(&channel, &IdeChannel::requestReceived, &channel,
                         [&](qint64 id, const QJsonValue&, const QString& method, const QJsonObject&) {
                             ++requests;
                             // Some requests call the peer back before they are answered.
                             Fiber::start([&, id, method] {
                                 if (method.size() % 3 == 0)
                                     channel.call(QStringLiteral("vbe"), QStringLiteral("Version"), {},
                                                  limit);
                                 if (method.size() % 2 == 0)
                                     channel.answer(id, method);
                                 else
                                     channel.answerError(id, IdeError{5, method});
                                 ++answers;
                             });
                         });
        QObject::connect(&channel, &IdeChannel::disconnected, &channel, [&] { ++disconnects; });
        // Calls of its own, whose answers may be in the stream (ids 1 to 3) or never come.
        for (int i = 0; i < 3; ++i)
            Fiber::start([&] {
                channel.call(QStringLiteral("m1"), QStringLiteral("CountOfLines"), {}, limit + i);
                ++calls;
            });

        qsizetype sent = 0;
        bool shut = false;
        QDeadlineTimer deadline(3000);
        while (disconnects == 0 && !deadline.hasExpired()) {
            if (sent < stream.size()) {
                const ssize_t n =
                    ::send(peer, stream.constData() + sent,
                           size_t(std::min<qsizetype>(piece, stream.size() - sent)), MSG_NOSIGNAL);
                if (n > 0)
                    sent += n;
            } else if (!shut) {
                ::shutdown(peer, SHUT_WR);
                shut = true;
            }
            char sink[4096];
            while (::recv(peer, sink, sizeof sink, 0) > 0) {
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        FUZZ_CHECK(disconnects == 1, QString::fromLatin1(stream.left(200)));
        // What waits for the channel's end runs now; none may be left to wake later.
        for (int i = 0; i < 100 && Fiber::running() > 0; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        FUZZ_CHECK(Fiber::running() == 0, QString::fromLatin1(stream.left(200)));
    }
    QCoreApplication::processEvents();
    ::close(peer);
    FUZZ_CHECK(calls == 3, QString::fromLatin1(stream.left(200)));
    FUZZ_CHECK(answers == requests, QString::fromLatin1(stream.left(200)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_protocol";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    if (size < 2)
        return 0;
    const int limit = 1 + data[0] % 8; // milliseconds
    const int piece = 1 + data[1];
    const QByteArray stream(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    checkCodec(stream, piece);
    checkChannel(stream, limit, piece);
    return 0;
}
