// A database file opened for lookups through its kept index must give what a load of the
// file gives, and an index that no longer fits its file must not be used.
#include "store/LookupIndex.h"
#include "common/DatabaseBytes.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "selection/ItemLookup.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseView.h"

#include <QDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Both thresholds go to zero so that a small file written a moment ago still gets an index; a test
// that wants one refused raises a single field afterwards.
LookupIndexOptions optionsIn(const QString& directory)
{
    LookupIndexOptions options;
    options.directory = directory;
    options.minimumSize = 0;
    options.settleNs = 0;
    return options;
}

// Names with runs equal ignoring case, category sizes around the index's interval, and
// one category out of order.
QByteArray sizedDatabase(int constants, int declares, int types, bool typesShuffled)
{
    // Layout built here: the database name, \x02, the names of all categories, \x02, then their
    // definitions in the same order. \x01 parts categories and a zero byte parts items.
    QByteArray bytes = "Sized\x02";
    const int counts[] = {constants, declares, types};
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            bytes += '\x01';
        for (int i = 0; i < counts[k]; ++i) {
            // 37 shares no factor with 2000, the only shuffled count in use, so the items run 0,
            // 37, 74 and so on, and each number comes up exactly once. A count divisible by 37
            // would repeat names instead.
            const int n = (k == 2 && typesShuffled) ? (i * 37) % counts[k] : i;
            if (i > 0)
                bytes += '\0';
            // Three neighbours share a number: n = 3, 4, 5 give Item00001, ITEM00001 and
            // Item00001x plus byte E8. The zero padding makes text order follow number order, and
            // that last byte becomes a different letter under each code page.
            const QByteArray name = "Item" + QByteArray::number(n / 3).rightJustified(5, '0');
            bytes += n % 3 == 0 ? name : n % 3 == 1 ? name.toUpper() : name + "x\xe8";
        }
    }
    bytes += '\x02';
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            bytes += '\x01';
        // The _ba literal knows its length, so the zero byte is really appended. Lengths vary with
        // i % 40: item 41 gets one 'd' and then "41", so an item's offset can't be worked out from
        // its number.
        for (int i = 0; i < counts[k]; ++i)
            bytes += (i > 0 ? "\0"_ba : ""_ba) + "\x0e" + QByteArray(i % 40, 'd') + QByteArray::number(i);
    }
    return bytes;
}

// Names to look up in a loaded database: each stored name in other letter cases, and
// names that are not there.
QStringList wantedNames(const ParsedDatabase& database, int category)
{
    QStringList wanted{u""_s, u"a"_s, u"zzzz"_s, u"Item"_s};
    const QStringList& names = database.Names[size_t(category)];
    // Samples about 60 names however long the list is: 90001 names give a step of 1501, while
    // fewer than 60 names are all visited.
    for (qsizetype i = 0; i < names.size(); i += 1 + names.size() / 60) {
        wanted << names.at(i) << names.at(i).toUpper() << names.at(i).toLower() << names.at(i) + u"0"_s;
        // Near misses on both sides: a stored name with a character added, and one with its last
        // character cut off.
        wanted << names.at(i).left(names.at(i).size() - 1);
    }
    return wanted;
}

// The plain load is the reference: contents, item order and lookups of the view are all held
// against it. A failed check returns from this helper only; the calling test is marked failed but
// runs on.
void compareWithLoad(const DatabaseView& view, const QString& path)
{
    const LoadResult loaded = ReadDatabaseFile(path);
    QVERIFY(loaded.database);
    ItemStore store;
    // The store is given a copy, so that loaded.database stays whole for the comparisons below.
    ApplyParsedDatabase(store, ParsedDatabase(*loaded.database), path);
    QCOMPARE(view.databaseName(), loaded.database->Name);
    QString buffer;
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = loaded.database->Names[size_t(k)];
        const QStringList& definitions = loaded.database->Definitions[size_t(k)];
        QCOMPARE(view.count(k), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            QCOMPARE(view.name(k, i), names.at(i));
            // One buffer serves all the calls, so text left over from an earlier name would show
            // up as a mismatch.
            QCOMPARE(view.probeName(k, i, buffer), QStringView(names.at(i)));
            QCOMPARE(view.definition(k, i), definitions.at(i));
        }
        // One past the last item must read as empty text; in an empty category that is index 0.
        QCOMPARE(view.definition(k, names.size()), QString());
        // The view may decline to say whether names are in order. The fallback is then the
        // expected value itself, so only a wrong answer fails.
        QCOMPARE(view.knownOrder(k).value_or(NamesInOrder(StoreItems(store), k)),
                 NamesInOrder(StoreItems(store), k));
        for (const QString& name : wantedNames(*loaded.database, k)) {
            const std::optional<StoredItem> a = LookUpItem(store, k, name);
            const std::optional<StoredItem> b = LookUpItem(view, k, name);
            // Presence is compared first, which makes it valid to dereference b once a is known to
            // hold an item.
            QCOMPARE(bool(b), bool(a));
            if (a) {
                // Among names equal ignoring case, both sides must settle on the same item, not
                // merely on an equal name.
                QCOMPARE(b->index, a->index);
                QCOMPARE(b->name, a->name);
                QCOMPARE(b->definition, a->definition);
            }
        }
    }
}

qsizetype indexFiles(const QString& directory)
{
    // A folder that was never created lists as empty, so it counts as 0 too.
    return QDir(directory).entryList({u"*.idx"_s}, QDir::Files).size();
}

// Writes the bytes again until the file's stamp differs from `before` (times have a
// granularity; a change within one tick keeps them).
void rewriteUntilStamped(const QString& path, const QByteArray& bytes, const FileStamp& before)
{
    for (int attempt = 0; attempt < 200; ++attempt) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        // Closing flushes the buffered bytes; the stamp is then read through a fresh handle, once
        // the write is complete.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<FileStamp> now = FileStamp::of(file.handle());
        QVERIFY(now);
        if (!(*now == before))
            return;
        QThread::msleep(5);
    }
    QFAIL("the file's times did not change");
}

FileStamp stampOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileStamp();
    return FileStamp::of(file.handle()).value_or(FileStamp());
}

} // namespace

class LookupIndexTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every data row as well, so a code page set by one row can't leak into the next.
    void cleanup() { CodePage::clearOverride(); }

    // The first open scans and keeps an index; the second reads through it.
    void sameAsLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codePage");
        for (const auto& [name, bytes] : oddDatabaseFiles())
            QTest::newRow(name) << bytes << u"windows-1252"_s;
        QTest::newRow("code page 1250") << highBytesDatabase() << u"windows-1250"_s;
        // Constants stop one short of the interval, declares fill it exactly and types run one
        // over.
        QTest::newRow("around the interval")
            << sizedDatabase(int(LookupIndex::Interval) - 1, int(LookupIndex::Interval),
                             int(LookupIndex::Interval) + 1, false)
            << u"windows-1250"_s;
        QTest::newRow("many, types shuffled") << sizedDatabase(3001, 1000, 2000, true) << u"windows-1251"_s;
        // The names of the first category alone take about 960,000 bytes.
        QTest::newRow("past the scan's window") << sizedDatabase(90001, 7, 30000, false) << u"windows-1252"_s;
    }
    void sameAsLoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codePage);
        QVERIFY(CodePage::setOverride(codePage));
        ScratchDir dir;
        const QString path = dir.write(u"db.api"_s, bytes);
        const LookupIndexOptions options = optionsIn(dir.file(u"cache"_s));
        const std::unique_ptr<DatabaseView> scanned = std::move(DatabaseView::open(path, &options).view);
        QVERIFY(scanned);
        // The cache folder is new, so this open can only have scanned; the second open below finds
        // what it kept.
        QVERIFY(!scanned->openedByIndex());
        compareWithLoad(*scanned, path);
        QCOMPARE(indexFiles(options.directory), 1);
        const std::unique_ptr<DatabaseView> indexed = std::move(DatabaseView::open(path, &options).view);
        QVERIFY(indexed);
        QVERIFY(indexed->openedByIndex());
        compareWithLoad(*indexed, path);
    }

    // After the file changed, or when its index is damaged or was made under another
    // code page, the file is scanned again and a fresh index kept.
    void notUsedWhenItNoLongerFits_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("same size, other bytes") << u"rewrite"_s;
        QTest::newRow("times put back") << u"times"_s;
        QTest::newRow("grown") << u"grow"_s;
        QTest::newRow("index cut short") << u"cut"_s;
        QTest::newRow("index not one") << u"garbage"_s;
        QTest::newRow("other code page") << u"codepage"_s;
    }
    void notUsedWhenItNoLongerFits()
    {
        QFETCH(QString, change);
        QVERIFY(CodePage::setOverride(u"windows-1250"_s));
        ScratchDir dir;
        const QByteArray before = sizedDatabase(500, 300, 400, false);
        const QString path = dir.write(u"db.api"_s, before);
        const LookupIndexOptions options = optionsIn(dir.file(u"cache"_s));
        // The view is destroyed at the end of this statement, so nothing holds the database open
        // while it is changed below.
        QVERIFY(DatabaseView::open(path, &options).view);
        QCOMPARE(indexFiles(options.directory), 1);
        const QString indexPath =
            QDir(options.directory).filePath(QDir(options.directory).entryList({u"*.idx"_s}).first());

        // The same size with other names: an index used by mistake shows the old ones.
        QByteArray after = before;
        // The replacement minds letter case, so ITEM00001 stays and now follows Name00001: the
        // names are out of order as well as different.
        after.replace("Item", "Name");
        const FileStamp stamp = stampOf(path);
        if (change == u"rewrite") {
            rewriteUntilStamped(path, after, stamp);
        } else if (change == u"times") {
            rewriteUntilStamped(path, after, stamp);
            // Access time is left alone and the modification time is split into seconds and the
            // rest: 1,500,000,000 ns becomes 1 s and 500,000,000 ns. Size and modification time
            // then match the old file, though the call itself advances the file's status change
            // time.
            const timespec times[2] = {
                {0, UTIME_OMIT},
                {time_t(stamp.modifiedNs / 1'000'000'000), long(stamp.modifiedNs % 1'000'000'000)}};
            QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            // Without an exact match this row would merely repeat the rewrite case.
            QCOMPARE(stampOf(path).modifiedNs, stamp.modifiedNs);
        } else if (change == u"grow") {
            // The file ends inside the last category's definitions, so this adds a definition that
            // no name goes with.
            rewriteUntilStamped(path, after + "\x00Zed"_ba, stamp);
        } else if (change == u"cut") {
            QFile index(indexPath);
            QVERIFY(index.resize(index.size() - 4));
        } else if (change == u"garbage") {
            QFile index(indexPath);
            QVERIFY(index.open(QIODevice::ReadWrite));
            QByteArray bytes = index.readAll();
            // The last mark points past the file.
            bytes.replace(bytes.size() - 4, 4, QByteArray(4, '\xff'));
            // readAll left the position at the end; without the seek the bytes would be appended.
            // Overwriting in place keeps the index's length unchanged.
            index.seek(0);
            index.write(bytes);
        } else {
            QVERIFY(CodePage::setOverride(u"windows-1251"_s));
        }
        const std::unique_ptr<DatabaseView> view = std::move(DatabaseView::open(path, &options).view);
        QVERIFY(view);
        QVERIFY(!view->openedByIndex());
        compareWithLoad(*view, path);
        // Nothing changes between these two opens, so this one must read through the index that
        // the scan has just replaced.
        const std::unique_ptr<DatabaseView> again = std::move(DatabaseView::open(path, &options).view);
        QVERIFY(again && again->openedByIndex());
        compareWithLoad(*again, path);
    }

    // No index is kept for a file changed just now, for a small file, where the folder
    // cannot be made, or without a folder; the lookups work all the same. The folder
    // keeps its newest few.
    void keptOnlyWhereItHelps()
    {
        ScratchDir dir;
        const QByteArray bytes = sizedDatabase(300, 20, 20, false);
        const QString path = dir.write(u"db.api"_s, bytes);

        LookupIndexOptions recent = optionsIn(dir.file(u"recent"_s));
        // An hour in nanoseconds, far longer than the age of the file written above.
        recent.settleNs = 3600'000'000'000;
        LookupIndexOptions small = optionsIn(dir.file(u"small"_s));
        // One byte more than the file has, so it falls just under the limit.
        small.minimumSize = bytes.size() + 1;
        // A regular file stands where the parent folder would have to be, so creating the cache
        // folder fails.
        LookupIndexOptions blocked = optionsIn(dir.write(u"file-in-the-way"_s, "x") + u"/cache"_s);
        LookupIndexOptions none = optionsIn(QString());
        for (const LookupIndexOptions* options : {&recent, &small, &blocked, &none}) {
            // The second run would open by index if the first had kept one.
            for (int run = 0; run < 2; ++run) {
                const std::unique_ptr<DatabaseView> view = std::move(DatabaseView::open(path, options).view);
                QVERIFY(view && !view->openedByIndex());
                compareWithLoad(*view, path);
            }
        }
        QCOMPARE(indexFiles(recent.directory), 0);
        QCOMPARE(indexFiles(small.directory), 0);

        LookupIndexOptions few = optionsIn(dir.file(u"few"_s));
        few.kept = 2;
        for (int i = 0; i < 3; ++i) {
            const QString other = dir.write(u"db%1.api"_s.arg(i), bytes);
            QVERIFY(DatabaseView::open(other, &few).view);
            QThread::msleep(20); // the folder tells the newest by modification time
        }
        QCOMPARE(indexFiles(few.directory), 2);
        QVERIFY(DatabaseView::open(dir.file(u"db2.api"_s), &few).view->openedByIndex());
        // Comes after the count and the db2 check because this open scans db0 again and may keep a
        // new index, pushing another out.
        QVERIFY(!DatabaseView::open(dir.file(u"db0.api"_s), &few).view->openedByIndex());
        QCOMPARE(QFile(few.directory).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
    }
};

QUILLORY_TEST(LookupIndexTest);

#include "LookupIndexTest.moc"
