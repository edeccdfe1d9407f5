// The environment's connection to the add-in tells who ended it: the add-in, or the
// environment itself for a reason of its own.
#include "environment/HostConnection.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "protocol/IdeMessage.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class HostConnectionTest : public QObject {
    Q_OBJECT

    ScratchDir dir;
    QByteArray savedSocket;

private Q_SLOTS:
    void init()
    {
        savedSocket = qgetenv("QUILLORY_IDE_SOCKET");
        qputenv("QUILLORY_IDE_SOCKET", dir.file(u"s"_s).toLocal8Bit());
    }
    void cleanup() { qputenv("QUILLORY_IDE_SOCKET", savedSocket); }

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
        QLocalServer addIn;
        QLocalServer::removeServer(dir.file(u"s"_s));
        QVERIFY(addIn.listen(dir.file(u"s"_s)));
        HostEnvironment environment;
        HostConnection connection(environment);
        connection.connectAddin();
        QTRY_VERIFY(addIn.hasPendingConnections());
        QLocalSocket* peer = addIn.nextPendingConnection();
        QTRY_COMPARE(connection.state(), HostConnection::State::Connected);
        QTRY_VERIFY(peer->canReadLine()); // OnConnection
        if (lineTooLong) {
            // One byte past the limit, with no line feed anywhere.
            const QByteArray piece(1 << 20, 'x');
            for (qsizetype sent = 0; sent <= IdeLineReader::MaxLineLength; sent += piece.size()) {
                peer->write(piece);
                while (peer->bytesToWrite() > (4 << 20) && peer->state() == QLocalSocket::ConnectedState)
                    QTest::qWait(1);
            }
        } else {
            peer->disconnectFromServer();
        }
        QTRY_COMPARE_WITH_TIMEOUT(connection.state(), HostConnection::State::Failed, 20000);
        QCOMPARE(connection.stateText(), status);
    }
};

QUILLORY_TEST(HostConnectionTest);
#include "HostConnectionTest.moc"
