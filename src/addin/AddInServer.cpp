#include "addin/AddInServer.h"

#include "addin/Connect.h"
#include "addin/IdeInstances.h"
#include "addin/RemoteVbe.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/frmMain.h"
#include "protocol/AddInSocketName.h"
#include "protocol/Fiber.h"

#include <QJsonArray>
#include <QLocalSocket>

#include <unistd.h>

namespace {

bool mainWindowShown()
{
    return MainWindowLoaded && MainWindowExists() && MainWindow().isVisible();
}

IdeError invalidCall()
{
    return {IdeErrors::InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
}

} // namespace

AddInServer::AddInServer(QObject* parent) : QObject(parent)
{
    // Only this user's processes may connect (the socket file is the user's alone): the
    // peer drives the program's windows and writes into the user's files through the
    // insert command.
    connect(&server_, &LocalListener::newConnection, this, &AddInServer::acceptConnection);
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, [this] {
        if (links_.empty() && !mainWindowShown())
            EndProgram(0);
    });
    SetBeforeProgramEnd([this] { flushAll(); });
}

AddInServer::~AddInServer()
{
    SetBeforeProgramEnd({});
    flushAll();
}

AddInServer::Listening AddInServer::listen(const QString& name, int idleLimitMs)
{
    if (!AddInSocketIsFree(name)) {
        failure_ = QStringLiteral("the socket belongs to another user");
        return Listening::Failed;
    }
    // Asked first: listening with user access replaces an existing socket file, even one
    // that a running process listens on.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(1000))
        return Listening::AnotherRunning;
    // A socket file left by a process that ended without removing it is replaced.
    if (!server_.listen(AddInSocketPath(name))) {
        failure_ = server_.errorString();
        return Listening::Failed;
    }
    idleLimit_ = idleLimitMs;
    idle_.start(idleLimit_);
    return Listening::Started;
}

int AddInServer::connectionCount() const
{
    int count = 0;
    for (const auto& link : links_)
        count += link->open ? 1 : 0;
    return count;
}

void AddInServer::flushAll()
{
    for (const auto& link : links_)
        if (link->open && link->session)
            link->session->channel()->flush(500);
}

void AddInServer::acceptConnection(int descriptor)
{
    {
        // Only the user's own processes drive the add-in; the socket's access already says
        // so, and the peer's credentials make sure.
        if (!LocalPeerIsThisUser(descriptor)) {
            ::close(descriptor);
            return;
        }
        idle_.stop();
        auto* channel = new IdeChannel(descriptor);
        auto link = std::make_unique<Link>();
        link->session = new RemoteSession(channel, this);
        Link* raw = link.get();
        links_.push_back(std::move(link));
        connect(channel, &IdeChannel::requestReceived, this,
                [this, raw](qint64 id, const QJsonValue&, const QString& method, const QJsonObject& params) {
                    // Each procedure waits for its environment on a fiber of its own: one
                    // that never answers holds up no other.
                    QPointer<AddInServer> self(this);
                    Fiber::start([self, raw, id, method, params] {
                        if (self)
                            self->handleRequest(*raw, id, method, params);
                    });
                });
        connect(channel, &IdeChannel::disconnected, this, [this, raw] { connectionGone(*raw); });
    }
}

void AddInServer::handleRequest(Link& link, qint64 id, const QString& method, const QJsonObject& params)
{
    if (link.busy) {
        link.waiting.emplace_back(id, method, params);
        return;
    }
    link.busy = true;
    runRequest(link, id, method, params);
    link.busy = false;
    if (link.waiting.empty())
        return;
    Link* raw = &link;
    QTimer::singleShot(0, this, [this, raw] {
        if (raw->busy || raw->waiting.empty())
            return;
        auto [nextId, nextMethod, nextParams] = raw->waiting.front();
        raw->waiting.pop_front();
        QPointer<AddInServer> self(this);
        Fiber::start([self, raw, id = nextId, method = nextMethod, params = nextParams] {
            if (self)
                self->handleRequest(*raw, id, method, params);
        });
    });
}

void AddInServer::runRequest(Link& link, qint64 id, const QString& method, const QJsonObject& params)
{
    const QPointer<RemoteSession> session = link.session;
    if (!session)
        return;
    const QVariantList custom = params.value(u"custom").toArray().toVariantList();
    const int mode = params.value(u"mode").toInt();
    if (method == u"OnConnection") {
        const QJsonValue application = params.value(u"application");
        if (link.connected || !application.isString() || application.toString().isEmpty()) {
            session->channel()->answerError(id, invalidCall());
            return;
        }
        link.connected = true;
        link.connection = new Connect(this);
        link.vbe = session->vbe(application.toString());
        link.connection->IDTExtensibility_OnConnection(link.vbe, mode, nullptr, custom);
    } else if (method == u"OnDisconnection") {
        if (!link.connected || link.disconnected || !link.connection) {
            session->channel()->answerError(id, invalidCall());
            return;
        }
        link.disconnected = true;
        link.connection->IDTExtensibility_OnDisconnection(mode, custom);
    } else if (method == u"OnStartupComplete" || method == u"OnAddInsUpdate") {
        if (!link.connected || link.disconnected || !link.connection) {
            session->channel()->answerError(id, invalidCall());
            return;
        }
        if (method == u"OnStartupComplete")
            link.connection->IDTExtensibility_OnStartupComplete(custom);
        else
            link.connection->IDTExtensibility_OnAddInsUpdate(custom);
    } else {
        session->channel()->answerError(
            id, {IdeErrors::NotSupported, QStringLiteral("Object doesn't support this property or method")});
        return;
    }
    if (session)
        session->channel()->answer(id, QJsonValue::Null);
}

void AddInServer::connectionGone(Link& link)
{
    if (!link.open)
        return;
    link.open = false;
    DetachIde(link.vbe);
    link.vbe.reset();
    if (link.session)
        link.session->deleteLater();
    if (connectionCount() > 0 || mainWindowShown())
        return;
    // An environment that went without disconnecting is gone all the same: nothing else
    // would end the process when it was the last one and the window is not shown. A
    // peer that never connected the add-in (a second process looking for this one)
    // leaves the process waiting for environments as at its start.
    if (link.connected && !link.disconnected)
        EndProgram(0);
    else if (!link.connected)
        idle_.start(idleLimit_);
}
