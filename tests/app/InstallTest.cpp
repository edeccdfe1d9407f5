// The programs as a user starts them: --help and --version before anything else, and the
// databases' directory of a program run from the build folder and of one installed into a
// prefix by `cmake --install`.
#include "app/ControlledProcess.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int Limit = 15000; // milliseconds

// A direct start of the window in control mode, with a home of its own.
struct Window {
    ScratchDir home;
    ControlledProcess process;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home.path());
        env.insert(u"XDG_DATA_HOME"_s, home.file(u"data"_s));
        env.insert(u"XDG_CONFIG_HOME"_s, home.file(u"config"_s));
        env.insert(u"QUILLORY_IDE_SOCKET"_s, home.file(u"socket"_s));
        env.insert(u"QUILLORY_CONTROL"_s, u"1"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return env;
    }

    bool start(const QString& program, const QStringList& arguments = {}, const QString& directory = {})
    {
        process.process().setWorkingDirectory(directory.isEmpty() ? home.path() : directory);
        return process.start(program, arguments, environment());
    }

    // The database box's entries once the load has put `expected` there (the window
    // answers while it loads); what it lists at the deadline otherwise.
    QStringList databasesOnceListed(const QStringList& expected)
    {
        QStringList listed;
        QDeadlineTimer deadline(Limit);
        do {
            listed.clear();
            for (const QJsonValue& name : process.state().value(u"databases"_s).toArray())
                listed.append(name.toString());
            listed.sort();
            if (listed == expected)
                break;
            QTest::qWait(50);
        } while (!deadline.hasExpired());
        return listed;
    }

    bool closes()
    {
        process.command(u"close"_s);
        return process.finished(Limit) && process.exitCode() == 0;
    }
};

const QStringList Bundled{u"Win32 API"_s, u"Win64 API"_s};

} // namespace

class InstallTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Answered without a window system: no display, and a platform that would need one.
    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("expected");
        const std::pair<const char*, QString> programs[] = {{"quillory", u"" QUILLORY_PROGRAM ""_s},
                                                            {"quillory-cli", u"" QUILLORY_CLI ""_s},
                                                            {"quillory-ide", u"" QUILLORY_IDE ""_s}};
        for (const auto& [name, path] : programs) {
            const QString program = QString::fromUtf8(name);
            QTest::addRow("%s --version", name)
                << path << u"--version"_s << program + u" " QUILLORY_EXPECTED_VERSION "\n"_s;
            QTest::addRow("%s --help", name) << path << u"--help"_s << u"usage: "_s + program + u' ';
        }
    }
    void helpAndVersion()
    {
        QFETCH(QString, program);
        QFETCH(QString, flag);
        QFETCH(QString, expected);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(program, {flag});
        QVERIFY(process.waitForFinished(Limit));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (flag == u"--version")
            QCOMPARE(out, expected);
        else
            QVERIFY2(out.startsWith(expected) && out.contains(u"--version"_s), qPrintable(out));
    }

    // Only the flag alone is one: a database of that name opens by its path.
    void databaseNamedLikeAFlagOpens()
    {
        Window w;
        w.home.write(u"--help"_s, "Flagged\x02\x02");
        QVERIFY(w.start(QStringLiteral(QUILLORY_PROGRAM), {u"./--help"_s}));
        QTRY_COMPARE_WITH_TIMEOUT(w.process.state().value(u"database"_s).toString(), u"Flagged"_s, Limit);
        QVERIFY(w.closes());
    }

    // From the build folder the databases beside the program are the ones offered, and no
    // user directory is made.
    void buildFolderOffersTheDatabasesBesideIt()
    {
        Window w;
        QVERIFY(w.start(QStringLiteral(QUILLORY_PROGRAM)));
        QCOMPARE(w.databasesOnceListed(Bundled), Bundled);
        QVERIFY(w.closes());
        QVERIFY(!QFileInfo::exists(w.home.file(u"data/quillory"_s)));
    }

    // Installed into a prefix, the program offers copies in the user's data directory that
    // the user may change, and a later start keeps the user's change.
    void installedProgramUsesTheUserDirectory()
    {
        Window w;
        const QString prefix = w.home.file(u"prefix"_s);
        QProcess install;
        install.start(QStringLiteral(QUILLORY_CMAKE),
                      {u"--install"_s, QStringLiteral(QUILLORY_BUILD_DIR), u"--prefix"_s, prefix});
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        QVERIFY(QFileInfo::exists(prefix + u"/share/quillory/Win32 API.api"_s));
        QVERIFY(!QFileInfo::exists(prefix + u"/bin/Win32 API.api"_s));

        const QString program = prefix + u"/bin/quillory"_s;
        QVERIFY(w.start(program));
        QCOMPARE(w.databasesOnceListed(Bundled), Bundled);
        QVERIFY(w.closes());
        const QString copy = w.home.file(u"data/quillory/Win32 API.api"_s);
        QCOMPARE(w.home.read(copy), w.home.read(prefix + u"/share/quillory/Win32 API.api"_s));
        QVERIFY(QFileInfo(copy).permission(QFileDevice::WriteOwner));

        w.home.write(u"data/quillory/Win32 API.api"_s, "Mine\x02\x02");
        QVERIFY(w.start(program));
        QCOMPARE(w.databasesOnceListed({u"Mine"_s, u"Win64 API"_s}),
                 (QStringList{u"Mine"_s, u"Win64 API"_s}));
        QVERIFY(w.closes());
    }
};

QUILLORY_TEST(InstallTest);
#include "InstallTest.moc"
