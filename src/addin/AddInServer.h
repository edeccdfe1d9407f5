#pragma once
// The add-in process's side of the sockets (`quillory --component`): it listens on a
// name private to the user, takes each connecting environment as one instance with its
// own connection object, and ends the process when no environment comes or all have
// gone while the main window is not shown.
#include "protocol/LocalListener.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <memory>
#include <tuple>
#include <vector>

class Connect;
class VBE;
class RemoteSession;

class AddInServer : public QObject {
    Q_OBJECT
public:
    enum class Listening { Started, AnotherRunning, Failed };
    static constexpr int IdleLimit = 5000; // milliseconds without any environment

    explicit AddInServer(QObject* parent = nullptr);
    ~AddInServer() override;

    // Listens on the name; AnotherRunning when a process already answers on it.
    Listening listen(const QString& name, int idleLimitMs = IdleLimit);
    QString errorString() const { return failure_; }
    // Environments connected now.
    int connectionCount() const;
    // Sends what waits to be written on every connection.
    void flushAll();

private:
    struct Link {
        QPointer<RemoteSession> session;
        QPointer<Connect> connection;
        std::shared_ptr<VBE> vbe;  // the environment OnConnection named
        bool connected = false;    // OnConnection came
        bool disconnected = false; // OnDisconnection came
        bool open = true;
        // A request that comes while one runs (it may show a message box) waits for it.
        bool busy = false;
        std::deque<std::tuple<qint64, QString, QJsonObject>> waiting;
    };

    void acceptConnection(int descriptor);
    void handleRequest(Link& link, qint64 id, const QString& method, const QJsonObject& params);
    void runRequest(Link& link, qint64 id, const QString& method, const QJsonObject& params);
    void connectionGone(Link& link);

    LocalListener server_;
    QTimer idle_;
    int idleLimit_ = IdleLimit;
    QString failure_;
    std::vector<std::unique_ptr<Link>> links_;
};
