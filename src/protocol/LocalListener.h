#pragma once
// A listening local socket that keeps listening when the process runs out of descriptors:
// a connection that cannot be given one is taken and closed at once (refused), and the
// ones already served go on. (QLocalServer stops listening for good at the first failed
// accept and removes its socket file.)
#include <QObject>
#include <QString>

class QSocketNotifier;

class LocalListener : public QObject {
    Q_OBJECT
public:
    explicit LocalListener(QObject* parent = nullptr);
    // Stops listening and removes the socket file.
    ~LocalListener() override;

    // Listens on the socket file at the path, open to the user alone. An old file there
    // is replaced.
    bool listen(const QString& path);
    bool isListening() const { return fd_ >= 0; }
    QString errorString() const { return error_; }
    // Connections refused for want of a descriptor.
    int refused() const { return refused_; }

Q_SIGNALS:
    // A new connection's descriptor, which the receiver takes over.
    void newConnection(int descriptor);

private:
    void acceptSome();

    int fd_ = -1;
    int spare_ = -1; // kept free, so that a connection can still be taken and refused
    QSocketNotifier* notifier_ = nullptr;
    QString path_;
    QString error_;
    int refused_ = 0;
};
