/*
 * Checks where the program finds its databases: beside the binary, in a user directory filled from
 * bundled copies, or in the bundle itself when that directory can't be used. The tests on an
 * installed tree build one with Prefix, point XDG_DATA_HOME into it with DataHome, call the
 * functions under test and then look at the files on disk. The environment belongs to the whole
 * process, so a DataHome has to stay in scope for as long as the directory is being resolved.
 */
#include "platform/ProgramDirectory.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {
// XDG_DATA_HOME for one test, restored afterwards.
struct DataHome {
    // Both members are initialised before the constructor body runs, so they hold the state from
    // before its qputenv.
    bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    QByteArray saved = qgetenv("XDG_DATA_HOME");
    explicit DataHome(const QString& value) { qputenv("XDG_DATA_HOME", value.toUtf8()); }
    ~DataHome()
    {
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so the
        // flag decides whether to set or unset.
        if (had)
            qputenv("XDG_DATA_HOME", saved);
        else
            qunsetenv("XDG_DATA_HOME");
    }
};

// A prefix as `cmake --install` leaves it: bin/ and share/quillory/ with read-only databases.
struct Prefix {
    // Must stay the first member: the path initialisers below call it, and members are initialised
    // in declaration order.
    ScratchDir scratch;
    QString bin = scratch.file(u"prefix/bin"_s);
    QString share = scratch.file(u"prefix/share/quillory"_s);
    QString home = scratch.file(u"home"_s);
    // Only bin and share are created. The home directory stays absent, so a test can tell whether
    // the code under test made it.
    QString user = home + u"/quillory"_s;

    Prefix()
    {
        QDir().mkpath(bin);
        QDir().mkpath(share);
        bundle(u"Win32 API.api"_s, "Win32 API\x02\x01\x01\x02\x01\x01");
        bundle(u"Win64 API.api"_s, "Win64 API\x02\x02");
    }
    void bundle(const QString& name, const QByteArray& bytes) const
    {
        const QString path = scratch.write(u"prefix/share/quillory/"_s + name, bytes);
        // With the source lacking every write bit, a writable copy proves that the copying code
        // added the bit itself.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
};
} // namespace

class ProgramDirectoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dataDirectoryFollowsXdg_data()
    {
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<QString>("expected");
        // The trailing slash must not be doubled: "/srv/data/" becomes "/srv/data/quillory".
        QTest::newRow("set") << u"/srv/data/"_s << u"/srv/data/quillory"_s;
        QTest::newRow("empty") << QString() << QDir::homePath() + u"/.local/share/quillory"_s;
        QTest::newRow("relative") << u"data"_s << QDir::homePath() + u"/.local/share/quillory"_s;
    }
    void dataDirectoryFollowsXdg()
    {
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        const DataHome home(xdg);
        QCOMPARE(DatabaseDataDirectory(), expected);
    }

    // A build or unpacked folder keeps its databases beside the binary, even when a
    // share/quillory/ happens to lie above it, and no user directory is made.
    void buildFolderKeepsItsOwnDirectory()
    {
        const Prefix prefix;
        const DataHome home(prefix.home);
        // One database beside the binary is enough to outweigh the two under share/.
        prefix.scratch.write(u"prefix/bin/Own.api"_s, "Own\x02\x02");
        QCOMPARE(BundledDatabaseDirectory(prefix.bin), QString());
        QCOMPARE(ResolveProgramDirectory(prefix.bin), prefix.bin);
        QVERIFY(!QFileInfo::exists(prefix.home));

        const ScratchDir bare; // nothing beside it, nothing under share/
        QCOMPARE(ResolveProgramDirectory(bare.path()), bare.path());
        QVERIFY(!QFileInfo::exists(prefix.home));
    }

    void installedProgramUsesTheUserDirectory()
    {
        const Prefix prefix;
        const DataHome home(prefix.home);
        QCOMPARE(BundledDatabaseDirectory(prefix.bin), prefix.share);
        // This call also creates the user directory and copies the files that the checks below
        // read, so it has to come first.
        QCOMPARE(ResolveProgramDirectory(prefix.bin), prefix.user);
        QCOMPARE(QDir(prefix.user).entryList(QDir::Files),
                 (QStringList{u"Win32 API.api"_s, u"Win64 API.api"_s}));
        QCOMPARE(prefix.scratch.read(prefix.user + u"/Win32 API.api"_s),
                 prefix.scratch.read(prefix.share + u"/Win32 API.api"_s));
        // Copied from read-only files, the copies are the user's to save.
        const QFileInfo copy(prefix.user + u"/Win64 API.api"_s);
        // The mode bit is tested apart from opening the file, because root can open a file for
        // writing without it.
        QVERIFY(copy.permission(QFileDevice::WriteOwner));
        QFile file(copy.filePath());
        QVERIFY(file.open(QIODevice::ReadWrite));
    }

    // An upgrade of the package brings new bundled files; the user's changed ones stay.
    void userFilesAreNeverOverwritten()
    {
        const Prefix prefix;
        QDir().mkpath(prefix.user);
        prefix.scratch.write(u"home/quillory/Win32 API.api"_s, "Mine\x02\x02");
        bool ok = false;
        // The list names only what this call copied: Win32 API.api is already there, so Win64
        // API.api alone is reported.
        QCOMPARE(CopyBundledDatabases(prefix.share, prefix.user, &ok), QStringList{u"Win64 API.api"_s});
        QVERIFY(ok);
        QCOMPARE(prefix.scratch.read(u"home/quillory/Win32 API.api"_s), "Mine\x02\x02"_ba);
        prefix.bundle(u"Win16 API.api"_s, "Win16\x02\x02");
        QCOMPARE(CopyBundledDatabases(prefix.share, prefix.user, &ok), QStringList{u"Win16 API.api"_s});
        // With all three files in place nothing is copied, and that still counts as success.
        QCOMPARE(CopyBundledDatabases(prefix.share, prefix.user, &ok), QStringList());
        QVERIFY(ok);
    }

    // Without a usable user directory the bundled databases can still be browsed.
    void unusableUserDirectoryFallsBackToTheBundledOnes()
    {
        const Prefix prefix;
        // A regular file in the directory's place makes creation fail for root too, which
        // permission bits would not.
        const QString blocker = prefix.scratch.write(u"not-a-folder"_s, "x");
        const DataHome home(blocker);
        bool ok = true;
        QCOMPARE(CopyBundledDatabases(prefix.share, blocker + u"/quillory"_s, &ok), QStringList());
        QVERIFY(!ok);
        QCOMPARE(ResolveProgramDirectory(prefix.bin), prefix.share);
    }
};

QUILLORY_TEST(ProgramDirectoryTest);
#include "ProgramDirectoryTest.moc"
