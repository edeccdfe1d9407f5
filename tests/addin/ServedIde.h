#pragma once
// A scripted environment at the far end of a real socket: it answers the add-in's
// requests as docs/ide-protocol.md says, hands out ids for its objects and sends their
// events, so that the add-in's remote side is tested over the wire.
#include "ScriptedIde.h"
#include "protocol/IdeChannel.h"

#include <QHash>
#include <memory>

class QLocalSocket;

class ServedIde : public QObject {
    Q_OBJECT
public:
    ServedIde(QLocalSocket* socket, std::shared_ptr<ScriptedIde> ide);
    ~ServedIde() override;

    // Sends OnConnection / OnDisconnection and waits for the answer; false when none came.
    bool connectAddIn();
    bool disconnectAddIn();
    // The environment dies without a word.
    void kill();
    // The user removes the component: ItemRemoved goes to every components collection held.
    void remove(const std::shared_ptr<ScriptedComponent>& component);
    // One of the environment's requests to the add-in; false without a `null` answer.
    bool ask(const QString& method, const QJsonObject& params);

    IdeChannel* channel;
    std::shared_ptr<ScriptedIde> ide;
    QStringList requests; // method names, in order

private:
    struct Entry {
        std::shared_ptr<void> held;
        QString kind;
    };
    void serve(qint64 id, const QJsonValue& target, const QString& method, const QJsonObject& params);
    template <typename T> QJsonValue idFor(const std::shared_ptr<T>& object, const QString& kind);
    template <typename T> std::shared_ptr<T> find(const QJsonValue& id, const QString& kind) const;
    void listen(const QString& id, const QString& kind);

    QHash<QString, Entry> objects_;
    QHash<const void*, QString> ids_;
    int lastId_ = 0;
};
