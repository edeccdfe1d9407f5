/*
 * Wraps a QProcess so that a test can talk to it in blocking calls. After start(), command()
 * writes a line and collects output in buffer_ until a line end completes the answer. Answers are
 * matched to commands by order alone, so each command must print exactly one line.
 */
#pragma once
// A program started by a test and driven through its control mode: one command a line
// on standard input, one JSON answer a line on standard output.
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

class ControlledProcess {
public:
    ControlledProcess() = default;
    ControlledProcess(const ControlledProcess&) = delete;
    ControlledProcess& operator=(const ControlledProcess&) = delete;
    // A failed QVERIFY returns from the test early; this still ends the program.
    ~ControlledProcess() { kill(); }

    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
    {
        process_.setProcessEnvironment(environment);
        // Keeps messages on the error stream out of the JSON answers.
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(program, arguments);
        return process_.waitForStarted(10000);
    }

    // The answer to the command; {"ok": false, "error": ...} when none came in time.
    QJsonObject command(const QString& line, int timeoutMs = 10000)
    {
        if (process_.state() != QProcess::Running)
            return failure(QStringLiteral("not running"));
        process_.write(line.toUtf8() + '\n');
        QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            // Read before the checks below, so an answer that came just before the program ended
            // still counts.
            buffer_ += process_.readAllStandardOutput();
            const qsizetype feed = buffer_.indexOf('\n');
            if (feed >= 0) {
                const QByteArray answer = buffer_.left(feed);
                buffer_.remove(0, feed + 1);
                return QJsonDocument::fromJson(answer).object();
            }
            if (deadline.hasExpired() || process_.state() != QProcess::Running)
                return failure(QStringLiteral("no answer to ") + line);
            process_.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }

    QJsonObject state() { return command(QStringLiteral("state")); }

    bool finished(int timeoutMs)
    {
        // waitForFinished() returns false for a process that has already ended, hence the look at
        // the state first.
        return process_.state() == QProcess::NotRunning || process_.waitForFinished(timeoutMs);
    }
    int exitCode() const { return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1; }
    bool running() const { return process_.state() == QProcess::Running; }
    QProcess& process() { return process_; }

    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    static QJsonObject failure(const QString& message)
    {
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
    }

    QProcess process_;
    // Output received but not yet returned as an answer.
    QByteArray buffer_;
};
