/*
 * Reads and replaces real files in a scratch directory and checks what comes back: content, mode
 * bits, owner, link count and refusals. Qt Test runs a slot once for each row that its _data slot
 * adds. The scratch directory belongs to the test object, so files outlive a row and a test that
 * reuses a name must cope with leftovers.
 */
#include "store/FileText.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/FileGuard.h"
#include "settings/HiveFile.h"
#include "store/DatabaseFile.h"

#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Follows symlinks. The result starts zeroed, so a failing stat gives mode, owner and link count
// 0.
struct stat statusOf(const QString& path)
{
    struct stat status {};
    stat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

// The whole-file reader opens only regular files; the writer replaces a file only when the
// new one keeps what the old one was to its users.
class FileTextTest : public QObject {
    Q_OBJECT
    ScratchDir dir;

private Q_SLOTS:
    void readsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("endless device") << u"/dev/zero"_s;
        // Opening a FIFO for reading normally blocks until a writer appears, so a reader that
        // opened this one would hang the test.
        const QString fifo = dir.file(u"fifo"_s);
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QTest::newRow("FIFO without a writer") << fifo;
        QTest::newRow("directory") << dir.path();
    }
    void readsOnlyRegularFiles()
    {
        QFETCH(QString, path);
        QVERIFY(!ReadFileText(path));
        const LoadResult loaded = ReadDatabaseFile(path);
        QVERIFY(loaded.readFailed);
        QVERIFY(!loaded.database);
        // Starts as true so that the check below proves the call itself set it to false.
        bool found = true;
        QCOMPARE(ReadDatabaseName(path, &found), QString());
        QVERIFY(!found);
        // A settings hive there reads as none.
        QVERIFY(HiveFile::load(path).keys().isEmpty());
    }

    void readsThroughSymlink()
    {
        const QString target = dir.write(u"target.bas"_s, "Attribute VB_Name = \"M\"\r\n");
        const QString link = dir.file(u"link.bas"_s);
        QVERIFY(QFile::link(target, link));
        QCOMPARE(ReadFileText(link), u"Attribute VB_Name = \"M\"\r\n"_s);
    }

    // Mode bits, set-id bits included, come over to the new file.
    void keepsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("private") << 0600;
        QTest::newRow("group readable") << 0640;
        QTest::newRow("set-user-id") << 04755;
        // The owner has no write bit here, yet the write must pass: the group's bit keeps the file
        // from counting as read-only.
        QTest::newRow("writable by the group only") << 0464;
    }
    void keepsTheMode()
    {
        QFETCH(int, mode);
        const QString path = dir.write(u"mode.txt"_s, "old");
        // Set by chmod after the file exists, so the umask cannot alter the bits under test.
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QVERIFY(WriteFileText(path, u"new"_s));
        QCOMPARE(dir.read(path), QByteArray("new"));
        // The mask drops the file type: 0100640 becomes 0640, while 04755 keeps its set-user-id
        // bit.
        QCOMPARE(int(statusOf(path).st_mode & 07777), mode);
    }

    void keepsOwnerAndGroup()
    {
        if (geteuid() != 0)
            QSKIP("giving a file to another user needs root");
        const QString path = dir.write(u"owned.txt"_s, "old");
        // Numeric ids need no account on the machine.
        QCOMPARE(chown(QFile::encodeName(path).constData(), 4321, 8765), 0);
        QVERIFY(WriteFileText(path, u"new"_s));
        QCOMPARE(dir.read(path), QByteArray("new"));
        QCOMPARE(statusOf(path).st_uid, uid_t(4321));
        QCOMPARE(statusOf(path).st_gid, gid_t(8765));
    }

    // Refused also for root, who could write it; nothing changes.
    void refusesReadOnlyAndLinkedFiles_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("refusal");
        QTest::newRow("read-only") << 0444 << false << int(FileGuard::Refusal::ReadOnly);
        QTest::newRow("no permission at all") << 0 << false << int(FileGuard::Refusal::ReadOnly);
        QTest::newRow("two names") << 0644 << true << int(FileGuard::Refusal::Linked);
    }
    void refusesReadOnlyAndLinkedFiles()
    {
        QFETCH(int, mode);
        QFETCH(bool, linked);
        QFETCH(int, refusal);
        const QString path = dir.write(u"refused.txt"_s, "old");
        const QString other = dir.file(u"other-name.txt"_s);
        // The second name is not removed at the end of a row, and link() fails when its target
        // name exists.
        QFile::remove(other);
        if (linked)
            QCOMPARE(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        QCOMPARE(int(FileGuard::replacementRefusal(path)), refusal);
        QVERIFY(!WriteFileText(path, u"new"_s));
        QVERIFY(!WriteDatabaseFile(path, ItemStore()));
        // Gives read permission back, since without root the mode 0 row could not be read for the
        // next check.
        chmod(QFile::encodeName(path).constData(), 0644);
        QCOMPARE(dir.read(path), QByteArray("old"));
        // Still two names on one file shows that no new file was put under one of them.
        QCOMPARE(int(statusOf(path).st_nlink), linked ? 2 : 1);
        if (linked)
            QCOMPARE(dir.read(other), QByteArray("old"));
        QFile::remove(path);
    }

    void writesThroughSymlink()
    {
        const QString target = dir.write(u"real.bas"_s, "old");
        const QString link = dir.file(u"alias.bas"_s);
        QVERIFY(QFile::link(target, link));
        QVERIFY(WriteFileText(link, u"new"_s));
        // The link itself must survive; renaming a new file onto its name would have replaced it
        // and left the target old.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(dir.read(target), QByteArray("new"));
    }
};

QUILLORY_TEST(FileTextTest);
#include "FileTextTest.moc"
