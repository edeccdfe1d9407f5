/*
 * Reads standard input as the event loop reports it, collects the bytes in pending_ and passes
 * each complete line that is not blank to the command function, whose JSON object goes out as one
 * line.
 */
#include "protocol/ControlInput.h"

#include <QJsonDocument>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

ControlInput::ControlInput(Command run, QObject* parent) : QObject(parent), run_(std::move(run))
{
    notifier_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ControlInput::readInput);
}

void ControlInput::readInput()
{
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        // A descriptor at its end keeps reporting itself readable, so an enabled notifier would
        // fire without pause.
        notifier_->setEnabled(false); // the input ended; the program goes on
        return;
    }
    pending_.append(buffer, got);
    qsizetype feed;
    while ((feed = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(feed)).trimmed();
        // The line leaves pending_ before the command runs, so a command that re-enters the event
        // loop cannot have it run twice.
        pending_.remove(0, feed + 1);
        if (line.isEmpty())
            continue;
        const QByteArray answer = QJsonDocument(run_(line)).toJson(QJsonDocument::Compact) + '\n';
        std::fwrite(answer.constData(), 1, size_t(answer.size()), stdout);
        std::fflush(stdout);
    }
}

QJsonObject ControlSuccess(QJsonObject fields)
{
    fields.insert(QStringLiteral("ok"), true);
    return fields;
}

QJsonObject ControlFailure(const QString& message)
{
    return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), message}};
}
