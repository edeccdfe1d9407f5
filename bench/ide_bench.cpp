// The add-in's traffic with a development environment: one call over a real local socket
// (what the 100 ms code-module check costs when a module is active), and the lines of an
// insertion of a large selection through the codec.
//
//   bench_ide [benchmark options]
#include "common/BenchReport.h"
#include "protocol/IdeChannel.h"
#include "protocol/IdeMessage.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A declaration line of about the length of a real Declare statement.
QString declarationText(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text +=
            QStringLiteral("Private Declare Function GetWindowText%1 Lib \"user32\" Alias \"GetWindowTextA\" "
                           "(ByVal hWnd As Long, ByVal lpString As String, ByVal cch As Long) As Long\r\n")
                .arg(i);
    return text;
}

void CallRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("s"));
    QLocalServer server;
    server.listen(name);
    auto* client = new QLocalSocket;
    client->connectToServer(name);
    client->waitForConnected(2000);
    server.waitForNewConnection(2000);
    IdeChannel addIn(client);
    IdeChannel env(server.nextPendingConnection());
    QObject::connect(
        &env, &IdeChannel::requestReceived, &env,
        [&env](qint64 id, const QJsonValue&, const QString&, const QJsonObject&) { env.answer(id, 42); });
    for (auto _ : state) {
        const IdeChannel::Reply reply = addIn.call(QStringLiteral("m1"), QStringLiteral("CountOfLines"));
        benchmark::DoNotOptimize(reply.result);
        if (!reply.ok())
            state.SkipWithError("the call failed");
    }
}
BENCHMARK(CallRoundTrip)->Unit(benchmark::kMicrosecond);

// The yardstick of a call: one line there and one back over the same kind of socket, with
// nothing decoded.
void PlainSocketRoundTrip(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("s"));
    QLocalServer server;
    server.listen(name);
    QLocalSocket client;
    client.connectToServer(name);
    client.waitForConnected(2000);
    server.waitForNewConnection(2000);
    QLocalSocket* peer = server.nextPendingConnection();
    QObject::connect(peer, &QLocalSocket::readyRead, peer, [peer] {
        while (peer->canReadLine())
            peer->write(peer->readLine());
    });
    const QByteArray line = R"({"id":1,"object":"m1","call":"CountOfLines"})"
                            "\n";
    for (auto _ : state) {
        client.write(line);
        while (!client.canReadLine()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            client.waitForReadyRead(0);
        }
        benchmark::DoNotOptimize(client.readLine());
    }
}
BENCHMARK(PlainSocketRoundTrip)->Unit(benchmark::kMicrosecond);

void InsertLinesCodec(benchmark::State& state)
{
    const QString text = declarationText(int(state.range(0)));
    for (auto _ : state) {
        const QByteArray line = EncodeIdeMessage(
            IdeMessage::request(7, QStringLiteral("m3"), QStringLiteral("InsertLines"),
                                {{QStringLiteral("line"), 4}, {QStringLiteral("text"), text}}));
        const std::optional<IdeMessage> back = DecodeIdeMessage(line.chopped(1));
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(InsertLinesCodec)->Arg(10)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A call costs a small multiple of the socket's own round trip, and the codec grows
    // with the text: twenty times the lines at most about twenty times the time.
    return bench::Run(
        argc, argv,
        {bench::Ratio("call round trip / plain line round trip", "CallRoundTrip", "PlainSocketRoundTrip", 3),
         bench::Ratio("InsertLines codec, 20,000 / 1,000 lines", "InsertLinesCodec/20000",
                      "InsertLinesCodec/1000", 25)});
}
