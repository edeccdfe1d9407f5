#pragma once
// Two ends of one local connection inside the test process, on a socket name of the
// test's own.
#include "common/ScratchDir.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTest>
#include <memory>

struct SocketPair {
    QLocalServer server;
    QLocalSocket* client = nullptr;
    QLocalSocket* served = nullptr;

    explicit SocketPair(const QString& name)
    {
        QLocalServer::removeServer(name);
        if (!server.listen(name))
            return;
        client = new QLocalSocket;
        client->connectToServer(name);
        if (!client->waitForConnected(2000))
            return;
        if (!server.hasPendingConnections())
            server.waitForNewConnection(2000);
        served = server.nextPendingConnection();
    }
    bool ok() const { return client && served; }
};
