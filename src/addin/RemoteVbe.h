#pragma once
// The environment at the other end of a channel, as the extensibility interface: every
// call is a request (docs/ide-protocol.md), every object an id the environment handed
// out, and the environment's events are raised on the objects they name. Once the
// connection is gone, every call fails at once.
#include "addin/Extensibility.h"
#include "protocol/IdeChannel.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <memory>

class RemoteSession : public QObject {
    Q_OBJECT
public:
    // Takes over the channel.
    explicit RemoteSession(IdeChannel* channel, QObject* parent = nullptr);
    ~RemoteSession() override;

    IdeChannel* channel() const { return channel_; }
    // The environment's root object with that id.
    std::shared_ptr<VBE> vbe(const QString& id);

    IdeChannel::Reply call(const QString& target, const QString& method, const QJsonObject& params = {});

    // Counts the environment's reports of removed components and closed projects.
    quint64 removals() const { return removals_; }

    // The object of kind T with that id: the same C++ object while anyone holds it.
    template <typename T> std::shared_ptr<T> object(const QString& id);
    // The held object of kind T with that id, or nullptr; for events, which only reach
    // objects that someone listens on.
    template <typename T> std::shared_ptr<T> held(const QString& id) const;

private:
    void onEvent(const QJsonValue& target, const QString& name, const QJsonObject& params);
    void raiseEvent(const QJsonValue& target, const QString& name, const QJsonObject& params);

    IdeChannel* channel_;
    std::map<QString, std::weak_ptr<void>> objects_; // by kind and id
    quint64 removals_ = 0;
};
