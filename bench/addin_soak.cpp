// A soak of the add-in: one `quillory --component` against many environments at once, which
// connect, call, stall and leave at random. Prints the add-in's peak memory, the longest
// wait of a well-behaved probe, and the failed calls of the well-behaved environments
// (which should be 0).
//
//   bench_addin_soak [SECONDS [ENVIRONMENTS]]      (60 and 1000 by default)
//
// Kinds of environment, chosen anew at each connection: well-behaved (answers every call
// through the same endpoint as quillory-ide, selects components, disconnects in order);
// stalling (sends OnConnection and then neither reads nor answers); leaving (answers for a
// while, then closes the socket in the middle of whatever goes on). A probe connects a fresh
// well-behaved environment every half second and times its OnConnection and
// OnDisconnection; one environment stays the whole time and shows the main window, so the
// add-in does not end when the others happen to be gone.
#include "environment/HostEndpoint.h"
#include "environment/HostEnvironment.h"
#include "protocol/IdeChannel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int CallLimit = 60000; // the environment's limit for OnConnection and OnDisconnection

enum class Kind { WellBehaved, Stalling, Leaving };

struct Figures {
    qint64 failedCalls = 0; // of well-behaved environments and probes
    qint64 calls = 0;
    qint64 connections = 0;
    qint64 longestProbeWait = 0; // milliseconds
    qint64 probes = 0;
};

int connectTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QJsonObject connectionParams()
{
    return {{QStringLiteral("application"), HostEndpoint::VbeId},
            {QStringLiteral("mode"), 0},
            {QStringLiteral("custom"), QJsonArray()}};
}

// One environment: its own project, endpoint and channel, through one connection.
class Environment : public QObject {
public:
    Environment(const QString& socket, const QString& project, Kind kind, Figures& figures,
                bool probe = false)
        : kind_(kind), figures_(figures), probe_(probe)
    {
        env_.openProject(project);
        const int fd = connectTo(socket);
        if (fd < 0) {
            QTimer::singleShot(0, this, [this] { finish(); });
            return;
        }
        ++figures_.connections;
        channel_ = new IdeChannel(fd, this);
        endpoint_ = new HostEndpoint(
            env_,
            [this](const QJsonValue& target, const QString& name, const QJsonObject& params) {
                if (channel_)
                    channel_->sendEvent(target, name, params);
            },
            this);
        if (kind_ != Kind::Stalling)
            connect(channel_, &IdeChannel::requestReceived, this,
                    [this](qint64 id, const QJsonValue& target, const QString& method,
                           const QJsonObject& params) {
                        const IdeResult<QJsonValue> result = endpoint_->handle(target, method, params);
                        if (result)
                            channel_->answer(id, *result);
                        else
                            channel_->answerError(id, result.error());
                    });
        connect(channel_, &IdeChannel::disconnected, this, [this] { finish(); });
        waited_.start();
        channel_->callAsync(
            QJsonValue(QJsonValue::Null), QStringLiteral("OnConnection"), connectionParams(),
            [this](const IdeChannel::Reply& reply) { connected(reply); }, CallLimit);
        auto* life = new QTimer(this);
        life->setSingleShot(true);
        connect(life, &QTimer::timeout, this, [this] { endOfLife(); });
        life->start(probe_ ? 0 : QRandomGenerator::global()->bounded(200, 5000));
    }

    ~Environment() override
    {
        // The endpoint and the channel go before the environment they serve.
        delete endpoint_;
        delete channel_;
    }

    bool done() const { return done_; }
    HostEnvironment& environment() { return env_; }

private:
    void count(const IdeChannel::Reply& reply)
    {
        if (kind_ != Kind::WellBehaved)
            return;
        ++figures_.calls;
        if (!reply.ok())
            ++figures_.failedCalls;
    }
    void connected(const IdeChannel::Reply& reply)
    {
        count(reply);
        connected_ = reply.ok();
        if (probe_)
            figures_.longestProbeWait = std::max(figures_.longestProbeWait, waited_.elapsed());
        if (!connected_ || kind_ == Kind::Stalling || !env_.project())
            return;
        // The user goes through the components now and then; each selection makes the
        // add-in ask for the code module.
        auto* selecting = new QTimer(this);
        connect(selecting, &QTimer::timeout, this, [this] {
            const auto& components = env_.project()->components;
            if (!components.isEmpty())
                env_.selectComponent(components[QRandomGenerator::global()->bounded(int(components.size()))]);
        });
        selecting->start(QRandomGenerator::global()->bounded(50, 500));
    }
    void endOfLife()
    {
        if (!channel_) {
            finish();
            return;
        }
        if (kind_ == Kind::WellBehaved && connected_ && !endless_) {
            waited_.restart();
            channel_->callAsync(
                QJsonValue(QJsonValue::Null), QStringLiteral("OnDisconnection"),
                QJsonObject{{QStringLiteral("mode"), 1}, {QStringLiteral("custom"), QJsonArray()}},
                [this](const IdeChannel::Reply& reply) {
                    count(reply);
                    if (probe_)
                        figures_.longestProbeWait = std::max(figures_.longestProbeWait, waited_.elapsed());
                    if (channel_)
                        channel_->close();
                },
                CallLimit);
            return;
        }
        if (kind_ == Kind::WellBehaved && !connected_) {
            // Still connecting: it leaves once its OnConnection is answered.
            QTimer::singleShot(100, this, [this] { endOfLife(); });
            return;
        }
        if (!endless_)
            channel_->close();
    }
    void finish() { done_ = true; }

public:
    bool endless_ = false; // the one that stays and holds the add-in

private:
    Kind kind_;
    Figures& figures_;
    bool probe_;
    HostEnvironment env_;
    QPointer<IdeChannel> channel_;
    HostEndpoint* endpoint_ = nullptr;
    QElapsedTimer waited_;
    bool connected_ = false;
    bool done_ = false;
};

Kind randomKind()
{
    const int roll = QRandomGenerator::global()->bounded(100);
    return roll < 70 ? Kind::WellBehaved : roll < 85 ? Kind::Stalling : Kind::Leaving;
}

// The add-in's peak resident memory in kilobytes, from the kernel's record of it.
qint64 peakMemoryKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 60;
    const int count = argc > 2 ? std::max(1, atoi(argv[2])) : 1000;

    // Every environment is a descriptor here and one in the add-in, which inherits this.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, rlim_t(count) * 2 + 512);
    setrlimit(RLIMIT_NOFILE, &limit);

    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("s"));
    const QString project = dir.filePath(QStringLiteral("App.vbp"));
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    write(
        QStringLiteral("App.vbp"),
        "Type=Exe\r\nClass=CWindow; CWindow.cls\r\nModule=Helpers; Helpers.bas\r\nRelatedDoc=notes.txt\r\n");
    write(QStringLiteral("CWindow.cls"), "VERSION 1.0 CLASS\r\nBEGIN\r\n  MultiUse = -1  'True\r\nEND\r\n"
                                         "Attribute VB_Name = \"CWindow\"\r\nOption Explicit\r\n");
    write(QStringLiteral("Helpers.bas"), "Attribute VB_Name = \"Helpers\"\r\nOption Explicit\r\n");
    write(QStringLiteral("notes.txt"), "n");

    QProcess addIn;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUILLORY_IDE_SOCKET"), socket);
    environment.insert(QStringLiteral("QUILLORY_CONTROL"), QStringLiteral("1")); // message boxes answered
    environment.insert(QStringLiteral("QUILLORY_HIVE"), dir.filePath(QStringLiteral("hive.reg")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    addIn.setProcessEnvironment(environment);
    addIn.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    addIn.start(QStringLiteral(QUILLORY_PROGRAM), {QStringLiteral("--component")});
    if (!addIn.waitForStarted(10000)) {
        std::fprintf(stderr, "the add-in does not start\n");
        return 1;
    }
    for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
        QThread::msleep(50);
    // The add-in writes an answer per scripted command; nobody reads them here.
    QObject::connect(&addIn, &QProcess::readyReadStandardOutput, &addIn,
                     [&addIn] { addIn.readAllStandardOutput(); });

    Figures figures;
    // The one that stays shows the main window, as a user would, by the add-in's button.
    auto anchor = std::make_unique<Environment>(socket, project, Kind::WellBehaved, figures);
    anchor->endless_ = true;
    QTimer::singleShot(1000, anchor.get(), [&anchor] {
        HostEnvironment& env = anchor->environment();
        if (HostCommandBar* bar = env.commandBar(HostEnvironment::AddInsBar); bar && !bar->controls.isEmpty())
            env.clickControl(bar->controls.first());
    });

    std::vector<std::unique_ptr<Environment>> places(static_cast<size_t>(count));
    std::vector<std::unique_ptr<Environment>> probes;
    QTimer refill;
    QObject::connect(&refill, &QTimer::timeout, &refill, [&] {
        for (auto& place : places)
            if (!place || place->done()) {
                place.reset();
                if (QRandomGenerator::global()->bounded(4) == 0) // a pause between two connections
                    place = std::make_unique<Environment>(socket, project, randomKind(), figures);
            }
        std::erase_if(probes, [](const auto& probe) { return probe->done(); });
    });
    refill.start(20);
    QTimer probing;
    QObject::connect(&probing, &QTimer::timeout, &probing, [&] {
        probes.push_back(std::make_unique<Environment>(socket, project, Kind::WellBehaved, figures, true));
        ++figures.probes;
    });
    probing.start(500);

    qint64 peak = -1;
    QTimer::singleShot(seconds * 1000, &app, [&] {
        refill.stop();
        probing.stop();
        peak = peakMemoryKb(addIn.processId());
        app.quit();
    });
    QObject::connect(&addIn, &QProcess::finished, &app, [&app] {
        std::fprintf(stderr, "the add-in ended before the soak did\n");
        app.exit(2);
    });
    const int status = app.exec();
    QObject::disconnect(&addIn, &QProcess::finished, nullptr, nullptr);
    places.clear();
    probes.clear();
    anchor.reset();
    const bool lived = addIn.state() == QProcess::Running;
    addIn.write("close\n");
    if (!addIn.waitForFinished(15000))
        addIn.kill();

    std::printf("soak: %d s, %d environments at once, %lld connections\n", seconds, count,
                static_cast<long long>(figures.connections));
    std::printf("add-in peak memory: %.1f MB\n", peak < 0 ? -1.0 : double(peak) / 1024.0);
    std::printf("longest wait of a well-behaved probe: %lld ms (%lld probes)\n",
                static_cast<long long>(figures.longestProbeWait), static_cast<long long>(figures.probes));
    std::printf("failed calls of well-behaved environments: %lld of %lld\n",
                static_cast<long long>(figures.failedCalls), static_cast<long long>(figures.calls));
    std::printf("add-in %s, exit status %d\n", lived ? "lived" : "DIED",
                addIn.exitStatus() == QProcess::NormalExit ? addIn.exitCode() : -1);
    return status == 0 && lived && figures.failedCalls == 0 ? 0 : 1;
}
