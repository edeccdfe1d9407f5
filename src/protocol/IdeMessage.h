#pragma once
// The messages between the add-in and a development environment: one JSON object a line,
// requests with an id, answers with the same id, and events (docs/ide-protocol.md).
#include "protocol/IdeResult.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

struct IdeMessage {
    enum class Kind { Request, Answer, Event };

    Kind kind = Kind::Event;
    qint64 id = 0;                 // requests and answers
    QJsonValue target;             // an object id (string) or null; requests and events
    QString name;                  // the method of a request, the name of an event
    QJsonObject params;            // requests and events
    QJsonValue result;             // answers without error
    std::optional<IdeError> error; // failed answers

    static IdeMessage request(qint64 id, const QJsonValue& target, const QString& method,
                              const QJsonObject& params = {});
    static IdeMessage answer(qint64 id, const QJsonValue& result);
    static IdeMessage failure(qint64 id, const IdeError& error);
    static IdeMessage event(const QJsonValue& target, const QString& name, const QJsonObject& params = {});
};

// The message as one line, ended by a line feed.
QByteArray EncodeIdeMessage(const IdeMessage& message);
// The message of one line (without its line feed); nullopt for a line that is not one.
std::optional<IdeMessage> DecodeIdeMessage(const QByteArray& line);

// The whole number a JSON value holds, if it lies within [min, max]: not a string, not 1.5,
// and not past 2^53, beyond which a double no longer tells neighbouring numbers apart.
std::optional<qint64> JsonWholeNumber(const QJsonValue& value, qint64 min = -(qint64(1) << 53),
                                      qint64 max = qint64(1) << 53);

// Cuts a byte stream into lines.
class IdeLineReader {
public:
    static constexpr qsizetype MaxLineLength = qsizetype(64) * 1024 * 1024;

    void append(const QByteArray& bytes);
    // The next complete line without its line feed (a CR before it is dropped too).
    std::optional<QByteArray> takeLine();
    // A line grew past MaxLineLength: the stream cannot be trusted any more.
    bool overflowed() const { return overflowed_; }

private:
    QByteArray buffer_;
    qsizetype start_ = 0;   // bytes of buffer_ already taken as lines
    qsizetype scanned_ = 0; // buffer_ up to here is known to hold no line feed after start_
    bool overflowed_ = false;
};
