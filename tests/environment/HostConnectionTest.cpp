// The environment's side of the connection against a stand-in add-in listening on the
// test's own socket: OnConnection's mode, OnStartupComplete after a start-up, and a status
// that tells who ended the connection: the add-in, or the environment for a reason of its own.
#include "environment/HostConnection.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "protocol/IdeChannel.h"
#include "protocol/IdeMessage.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

using namespace Qt::StringLiterals;

// Both ends of the socket live in this one thread, so the tests wait with QTRY macros and qWait,
// which keep the event loop running; a plain blocking wait would stop the two sides from
// exchanging lines.
class HostConnectionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startupCompleteFollowsAStartUpConnection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("at start-up") << 1 << QStringList{u"OnConnection 1"_s, u"OnStartupComplete"_s};
        QTest::newRow("later") << 0 << QStringList{u"OnConnection 0"_s};
    }
    // Records the requests that reach the add-in's end and compares the whole list, so order and
    // mode count as well as presence.
    void startupCompleteFollowsAStartUpConnection()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, requests);
        ScratchDir dir;
        const QByteArray saved = qgetenv("QUILLORY_IDE_SOCKET");
        // Set before the connection is made, so that it finds this test's socket in the scratch
        // folder; the previous value is put back at the end.
        qputenv("QUILLORY_IDE_SOCKET", dir.file(u"s"_s).toLocal8Bit());
        QLocalServer server;
        QVERIFY(server.listen(dir.file(u"s"_s)));

        HostEnvironment environment;
        HostConnection connection(environment);
        connection.connectAddin(mode);
        QVERIFY(server.waitForNewConnection(5000));
        IdeChannel addin(server.nextPendingConnection());
        QStringList seen;
        connect(&addin, &IdeChannel::requestReceived, this,
                [&](qint64 id, const QJsonValue&, const QString& method, const QJsonObject& params) {
                    // Only OnConnection carries its mode into the record: mode 1 gives
                    // "OnConnection 1", other requests just their name.
                    seen << (method == u"OnConnection"_s
                                 ? method + u' ' + QString::number(params.value(u"mode"_s).toInt())
                                 : method);
                    // Every request gets a null result, so the environment's side is not left
                    // waiting for a reply.
                    addin.answer(id, QJsonValue::Null);
                });
        QTRY_COMPARE(seen.size(), requests.size());
        // The size check passes as soon as enough requests are in. For mode 0 that is after one,
        // so a stray OnStartupComplete would go unnoticed without this pause; with it, the list
        // has two entries and the comparison fails.
        QTest::qWait(100); // nothing more comes
        QCOMPARE(seen, requests);
        QCOMPARE(connection.state(), HostConnection::State::Connected);
        qputenv("QUILLORY_IDE_SOCKET", saved);
    }

    // Both rows end in the Failed state, so only the status text tells the two causes apart.
    void theStatusSaysWhoEndedTheConnection_data()
    {
        QTest::addColumn<bool>("lineTooLong"); // else the add-in closes the socket
        QTest::addColumn<QString>("status");
        QTest::newRow("the add-in closes")
            << false << u"Doplnok nie je pripojený: doplnok ukončil spojenie"_s;
        QTest::newRow("a line over the limit")
            << true << u"Doplnok nie je pripojený: spojenie ukončené: doplnok poslal príliš dlhý riadok"_s;
    }
    void theStatusSaysWhoEndedTheConnection()
    {
        QFETCH(bool, lineTooLong);
        QFETCH(QString, status);
        ScratchDir dir;
        const QByteArray saved = qgetenv("QUILLORY_IDE_SOCKET");
        qputenv("QUILLORY_IDE_SOCKET", dir.file(u"s"_s).toLocal8Bit());
        QLocalServer addIn;
        QVERIFY(addIn.listen(dir.file(u"s"_s)));
        HostEnvironment environment;
        HostConnection connection(environment);
        connection.connectAddin();
        QTRY_VERIFY(addIn.hasPendingConnections());
        QLocalSocket* peer = addIn.nextPendingConnection();
        QTRY_COMPARE(connection.state(), HostConnection::State::Connected);
        // Waits until a complete request has arrived, so the connection ends while in use and not
        // during its set-up. The request is neither read nor answered.
        QTRY_VERIFY(peer->canReadLine()); // OnConnection
        if (lineTooLong) {
            // One byte past the limit, with no line feed anywhere.
            const QByteArray piece(1 << 20, 'x');
            // The counter holds what was sent before the current piece, so the loop ends only once
            // the total exceeds the limit. Pieces are 1 MiB: a limit of exactly 3 MiB would take
            // four.
            for (qsizetype sent = 0; sent <= IdeLineReader::MaxLineLength; sent += piece.size()) {
                peer->write(piece);
                // Holds back while over 4 MiB are queued, and lets the event loop pass them on.
                // The state check is needed because the other side may hang up midway, after which
                // the queue might never shrink.
                while (peer->bytesToWrite() > (4 << 20) && peer->state() == QLocalSocket::ConnectedState)
                    QTest::qWait(1);
            }
        } else {
            peer->disconnectFromServer();
        }
        // Longer than the macro's usual five seconds, since the long line has to travel through
        // the socket first.
        QTRY_COMPARE_WITH_TIMEOUT(connection.state(), HostConnection::State::Failed, 20000);
        QCOMPARE(connection.stateText(), status);
        qputenv("QUILLORY_IDE_SOCKET", saved);
    }
};

// Defines a static object that adds the class to the registry before main() runs; without it the
// class compiles but is never run.
QUILLORY_TEST(HostConnectionTest);
#include "HostConnectionTest.moc"
