// The add-in's traffic with a development environment: one call over a real local socket
// (what the 100 ms code-module check costs when a module is active), and the lines of an
// insertion of a large selection through the codec.
//
//   bench_ide [benchmark options]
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
