#pragma once
// `quillory-ide --control`: commands on standard input, one a line, each answered by one
// JSON line on standard output, so that scripts and tests can drive the environment as a
// user would (select a component, use an add-in's control, save, close).
#include <QJsonObject>
#include <QObject>

class HostWindow;

class HostScript : public QObject {
    Q_OBJECT
public:
    explicit HostScript(HostWindow& window, QObject* parent = nullptr);

    // Runs one command line; the answer, with "ok" false and an "error" for a bad one.
    QJsonObject run(const QString& line);

private:
    QJsonObject state() const;

    HostWindow& window_;
};
