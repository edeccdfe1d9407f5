// The environment's side of the connection against a stand-in add-in listening on the
// test's own socket: OnConnection's mode, and OnStartupComplete after a start-up.
#include "environment/HostConnection.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "protocol/IdeChannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>

using namespace Qt::StringLiterals;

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
    void startupCompleteFollowsAStartUpConnection()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, requests);
        ScratchDir dir;
        const QByteArray saved = qgetenv("QUILLORY_IDE_SOCKET");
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
                    seen << (method == u"OnConnection"_s
                                 ? method + u' ' + QString::number(params.value(u"mode"_s).toInt())
                                 : method);
                    addin.answer(id, QJsonValue::Null);
                });
        QTRY_COMPARE(seen.size(), requests.size());
        QTest::qWait(100); // nothing more comes
        QCOMPARE(seen, requests);
        QCOMPARE(connection.state(), HostConnection::State::Connected);
        qputenv("QUILLORY_IDE_SOCKET", saved);
    }
};

QUILLORY_TEST(HostConnectionTest);
#include "HostConnectionTest.moc"
