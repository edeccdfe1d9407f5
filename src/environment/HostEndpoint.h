#pragma once
// The environment's side of one add-in connection: the object ids it hands out, the
// answers to the add-in's requests from the environment's state, and the events it
// raises for the objects the add-in has been given (docs/ide-protocol.md).
#include "environment/HostEnvironment.h"
#include "protocol/IdeResult.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <functional>
#include <map>

class HostEndpoint : public QObject {
    Q_OBJECT
public:
    using EventSink =
        std::function<void(const QJsonValue& target, const QString& name, const QJsonObject& params)>;

    static inline const QString VbeId = QStringLiteral("vbe");
    static inline const QString Version = QStringLiteral("6.00");

    HostEndpoint(HostEnvironment& environment, EventSink events, QObject* parent = nullptr);

    // The answer to one request of the add-in.
    IdeResult<QJsonValue> handle(const QJsonValue& target, const QString& method, const QJsonObject& params);

    // Deletes the controls this connection added and did not delete.
    void releaseControls();

private:
    enum class Kind { Vbe, Projects, Project, Components, Component, Module, Bar, Control, EventSource };
    struct Entry {
        Kind kind = Kind::Vbe;
        std::shared_ptr<HostProject> project;
        std::shared_ptr<HostComponent> component;
        std::shared_ptr<HostControl> control; // of a control and of an event source
        HostCommandBar* bar = nullptr;
    };

    // The id of the object, handed out once; event sources get a new one each time.
    QString idFor(Kind kind, const Entry& entry);
    const void* keyOf(Kind kind, const Entry& entry) const;
    // The object of a live id, or the failure for a request on it.
    IdeResult<Entry> resolve(const QJsonValue& target) const;

    IdeResult<QJsonValue> vbe(const QString& method, const QJsonObject& params);
    IdeResult<QJsonValue> control(const Entry& entry, const QString& method, const QJsonObject& params);
    IdeResult<QJsonValue> module(const Entry& entry, const QString& method, const QJsonObject& params);

    void projectOpened(const std::shared_ptr<HostProject>& project);
    void componentSelected(const std::shared_ptr<HostComponent>& component);
    void componentRemoved(const std::shared_ptr<HostProject>& project,
                          const std::shared_ptr<HostComponent>& component);
    void projectClosed(const std::shared_ptr<HostProject>& project);
    IdeResult<QJsonValue> components(const Entry& entry, const QString& method, const QJsonObject& params);
    IdeResult<QJsonValue> component(const Entry& entry, const QString& method);
    void controlClicked(const std::shared_ptr<HostControl>& control);

    HostEnvironment& env_;
    EventSink events_;
    std::map<QString, Entry> entries_;
    std::map<std::pair<int, const void*>, QString> ids_;
    qint64 lastId_ = 0;
};
