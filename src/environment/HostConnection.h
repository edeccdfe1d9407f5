#pragma once
// The environment's connection to the add-in process: find the add-in listening (or start
// `quillory --component` beside our own program and wait for it), connect the add-in,
// answer its calls from the environment's state, and disconnect it at the end.
#include "environment/HostEnvironment.h"

#include <QObject>
#include <QPointer>
#include <functional>

class HostEndpoint;
class IdeChannel;
class QLocalSocket;
class QTimer;

class HostConnection : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Connecting, Connected, Disconnecting, Failed };

    explicit HostConnection(HostEnvironment& environment, QObject* parent = nullptr);
    ~HostConnection() override;

    // Connects, starting the add-in process when nothing listens. `mode` is OnConnection's:
    // 1 at the environment's start-up, whose end OnStartupComplete then reports; 0 later.
    void connectAddin(int mode = 0);
    // OnDisconnection (mode: 0 the environment shuts down, 1 the user unloads the add-in),
    // then the socket closes; `done` runs when that is over, also when there was nothing to
    // disconnect.
    void disconnectAddin(int mode, std::function<void()> done = {});

    State state() const { return state_; }
    QString stateText() const;

Q_SIGNALS:
    void stateChanged();

private:
    void tryConnect();
    void connected(QLocalSocket* socket);
    void lost();
    void setState(State state);

    HostEnvironment& env_;
    QPointer<IdeChannel> channel_;
    HostEndpoint* endpoint_ = nullptr;
    QTimer* retry_ = nullptr;
    int attempts_ = 0;
    bool started_ = false; // we started the add-in process ourselves
    int mode_ = 0;
    State state_ = State::Idle;
    QString failure_;
    std::function<void()> disconnected_; // runs once the connection is over
};
