/*
 * Turns messages into JSON lines and back, and cuts the incoming bytes into such lines. The wire
 * has no field for the kind: EncodeIdeMessage() writes the keys of one kind and DecodeIdeMessage()
 * tells the kind from the keys it finds. IdeLineReader is fed by append() and drained by calling
 * takeLine() until it gives nothing; an unfinished line stays in its buffer for the next bytes.
 */
#include "protocol/IdeMessage.h"

#include <algorithm>

#include <QJsonDocument>
#include <cmath>

IdeMessage IdeMessage::request(qint64 id, const QJsonValue& target, const QString& method,
                               const QJsonObject& params)
{
    IdeMessage m;
    m.kind = Kind::Request;
    m.id = id;
    m.target = target;
    m.name = method;
    m.params = params;
    return m;
}

IdeMessage IdeMessage::answer(qint64 id, const QJsonValue& result)
{
    IdeMessage m;
    m.kind = Kind::Answer;
    m.id = id;
    m.result = result;
    return m;
}

IdeMessage IdeMessage::failure(qint64 id, const IdeError& error)
{
    IdeMessage m;
    m.kind = Kind::Answer;
    m.id = id;
    m.error = error;
    return m;
}

IdeMessage IdeMessage::event(const QJsonValue& target, const QString& name, const QJsonObject& params)
{
    IdeMessage m;
    m.kind = Kind::Event;
    m.target = target;
    m.name = name;
    m.params = params;
    return m;
}

namespace {

// Undefined stands for null on the wire.
QJsonValue nullIfUndefined(const QJsonValue& value)
{
    return value.isUndefined() ? QJsonValue(QJsonValue::Null) : value;
}

// A missing target counts as null; a number, boolean, array or object makes the line invalid.
bool isTarget(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || value.isString();
}

} // namespace

std::optional<qint64> JsonWholeNumber(const QJsonValue& value, qint64 min, qint64 max)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    constexpr double Exact = double(qint64(1) << 53);
    // Tested before the cast, since converting a double outside the range of qint64 is undefined.
    // 1.5 fails because its floor is 1; 2^53 itself passes.
    if (std::floor(number) != number || number < -Exact || number > Exact)
        return std::nullopt;
    const qint64 whole = qint64(number);
    if (whole < min || whole > max)
        return std::nullopt;
    return whole;
}

QByteArray EncodeIdeMessage(const IdeMessage& message)
{
    QJsonObject object;
    switch (message.kind) {
    case IdeMessage::Kind::Request:
        object.insert(u"id", message.id);
        object.insert(u"target", nullIfUndefined(message.target));
        object.insert(u"method", message.name);
        // Left out when empty; the decoder turns a missing params into an empty object, so nothing
        // is lost.
        if (!message.params.isEmpty())
            object.insert(u"params", message.params);
        break;
    case IdeMessage::Kind::Answer:
        object.insert(u"id", message.id);
        if (message.error) {
            QJsonObject error;
            error.insert(u"number", message.error->number);
            error.insert(u"description", message.error->description);
            object.insert(u"error", error);
        } else {
            // Written even for null, so a successful answer has a result key on the wire.
            object.insert(u"result", nullIfUndefined(message.result));
        }
        break;
    case IdeMessage::Kind::Event:
        object.insert(u"event", message.name);
        object.insert(u"target", nullIfUndefined(message.target));
        if (!message.params.isEmpty())
            object.insert(u"params", message.params);
        break;
    }
    // JSON escapes line feeds inside strings and the compact form adds none, so the one appended
    // here is the only one in the line.
    QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    line.append('\n');
    return line;
}

std::optional<IdeMessage> DecodeIdeMessage(const QByteArray& line)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue params = object.value(u"params");
    if (!params.isUndefined() && !params.isObject())
        return std::nullopt;
    const QJsonValue target = object.value(u"target");

    IdeMessage m;
    m.params = params.toObject();
    m.target = nullIfUndefined(target);
    // Looked for first: a line with both method and event is a request. Without a usable id it is
    // refused, as no answer could name it.
    if (object.contains(u"method")) {
        const std::optional<qint64> id = JsonWholeNumber(object.value(u"id"));
        if (!id || !object.value(u"method").isString() || !isTarget(target))
            return std::nullopt;
        m.kind = IdeMessage::Kind::Request;
        m.id = *id;
        m.name = object.value(u"method").toString();
        return m;
    }
    if (object.contains(u"event")) {
        if (!object.value(u"event").isString() || !isTarget(target))
            return std::nullopt;
        m.kind = IdeMessage::Kind::Event;
        m.name = object.value(u"event").toString();
        return m;
    }
    // Neither method nor event leaves an answer, which needs the id to find its call.
    const std::optional<qint64> id = JsonWholeNumber(object.value(u"id"));
    if (!id)
        return std::nullopt;
    m.kind = IdeMessage::Kind::Answer;
    m.id = *id;
    m.target = QJsonValue();
    if (object.contains(u"error")) {
        const QJsonObject error = object.value(u"error").toObject();
        // Limited to int so that the cast below cannot cut it: 4294967296 is refused and does not
        // become 0.
        const std::optional<qint64> number = JsonWholeNumber(error.value(u"number"), INT_MIN, INT_MAX);
        // An error key that holds null or a string spoils the whole line; it is not taken as
        // success. A missing description just becomes empty.
        if (!object.value(u"error").isObject() || !number)
            return std::nullopt;
        m.error = IdeError{int(*number), error.value(u"description").toString()};
        return m;
    }
    // A missing result becomes null, which still counts as success.
    m.result = nullIfUndefined(object.value(u"result"));
    return m;
}

void IdeLineReader::append(const QByteArray& bytes)
{
    // After an overflow the place of the next line is unknown, so later bytes are dropped and the
    // buffer stays empty.
    if (overflowed_)
        return;
    buffer_.append(bytes);
}

std::optional<QByteArray> IdeLineReader::takeLine()
{
    if (overflowed_)
        return std::nullopt;
    // The search goes on where the last one stopped, so a long line arriving in many pieces is not
    // scanned from its start each time.
    const qsizetype end = buffer_.indexOf('\n', std::max(start_, scanned_));
    if (end < 0) {
        scanned_ = buffer_.size();
        // An unfinished line is refused as soon as it passes the limit, without waiting for its
        // line feed. Exactly 67108864 bytes are still allowed.
        if (buffer_.size() - start_ > MaxLineLength) {
            overflowed_ = true;
            buffer_.clear();
            start_ = scanned_ = 0;
        } else if (start_ > 0) {
            // The lines taken leave the buffer once, not one by one.
            buffer_.remove(0, start_);
            // Offsets move with the bytes. For "ab\ncd", taking "ab" sets start_ to 3; the next
            // search ends with scanned_ at 5, and removing 3 bytes leaves "cd" with scanned_ at 2.
            scanned_ -= start_;
            start_ = 0;
        }
        return std::nullopt;
    }
    // A line can also arrive too long and complete at once, without passing the check above.
    if (end - start_ > MaxLineLength) {
        overflowed_ = true;
        buffer_.clear();
        start_ = scanned_ = 0;
        return std::nullopt;
    }
    QByteArray line = buffer_.mid(start_, end - start_);
    start_ = end + 1;
    scanned_ = start_;
    // Everything is taken, so the buffer is emptied here without moving any bytes.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = scanned_ = 0;
    }
    // Dropped after the length check, so the CR counts towards the limit.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}
