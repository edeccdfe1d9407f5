#pragma once
// The control mode of both programs: commands on standard input, one a line, each answered
// by one compact JSON line on standard output.
#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <functional>

class QSocketNotifier;

class ControlInput : public QObject {
    Q_OBJECT
public:
    using Command = std::function<QJsonObject(const QString& line)>;

    explicit ControlInput(Command run, QObject* parent = nullptr);

private:
    void readInput();

    Command run_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray pending_;
};

// The answers: "ok" true with the fields, or "ok" false with an "error".
QJsonObject ControlSuccess(QJsonObject fields = {});
QJsonObject ControlFailure(const QString& message);
