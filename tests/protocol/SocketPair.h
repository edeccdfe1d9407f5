#pragma once
// Two ends of one local connection inside the test process, on a socket name of the
// test's own.
#include "common/ScratchDir.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTest>
#include <memory>

struct SocketPair {
    QLocalServer server;
    QPointer<QLocalSocket> client;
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
    // A client that no channel took over is ours to delete.
    ~SocketPair()
    {
        if (client && !client->parent())
            delete client;
    }
    bool ok() const { return client && served; }
};
