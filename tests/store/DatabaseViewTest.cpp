// The view of a database file that lookups read: it must give what a load gives, and the
// lookups and searches over it what they give over the store.
#include "store/DatabaseView.h"
#include "common/DatabaseBytes.h"
#include "common/ScratchDir.h"
#include "common/TestRegistry.h"
#include "platform/CodePage.h"
#include "search/DetailedSearch.h"
#include "search/QuickFind.h"
#include "selection/ItemLookup.h"
#include "selection/NeededItems.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The detailed searches require a progress receiver; this one discards every report, so only the
// results matter.
class NoProgress : public SearchProgress {
public:
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void showCount(const QString&) override {}
};

// A database well past the view's release window (2 MiB), its names out of order in
// places and some equal ignoring case.
QByteArray bigDatabase()
{
    // The layout is the name, 02, all names, 02, all definitions; inside each section 01 parts the
    // categories and 00 the items.
    QByteArray bytes = "Big\x02";
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            bytes += '\x01';
        // The categories get 180000, 120000 and 60000 names. At 12 bytes and a separator each, the
        // names alone take over 4 MB.
        for (int i = 0; i < 60000 * (3 - k); ++i) {
            if (i > 0)
                bytes += '\0';
            bytes += QByteArray("Name") + QByteArray::number(k) + '_' + QByteArray::number(100000 + i);
            // Every 97th name ends in a byte outside ASCII, which windows-1250 reads as č, so that
            // decoding matters and a search for č has something to find.
            if (i % 97 == 0)
                bytes += "\xe8";
        }
    }
    bytes += '\x02';
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            bytes += '\x01';
        for (int i = 0; i < 60000 * (3 - k); ++i) {
            if (i > 0)
                bytes += '\0';
            // The length changes from one item to the next, so no definition can be located by
            // multiplication: item 3 is 0E, xxx, &H3 and item 50 is 0E, &H32.
            bytes += "\x0e" + QByteArray(i % 50, 'x') + "&H" + QByteArray::number(i, 16);
        }
    }
    return bytes;
}

// Reads one file both ways and compares every item through every accessor. A failed check leaves
// only this helper, not the calling test, so callers should do nothing after it that relies on
// success.
void compareWithLoad(const QString& path)
{
    const LoadResult loaded = ReadDatabaseFile(path);
    QVERIFY(loaded.database);
    const DatabaseView::Opened opened = DatabaseView::open(path);
    QVERIFY(opened.view);
    const DatabaseView& view = *opened.view;
    QCOMPARE(view.databaseName(), loaded.database->Name);
    // One buffer serves all the calls that take one, so each returned view is compared before the
    // next call can overwrite the text behind it.
    QString buffer;
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = loaded.database->Names[size_t(k)];
        const QStringList& definitions = loaded.database->Definitions[size_t(k)];
        QCOMPARE(view.count(k), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            QCOMPARE(view.name(k, i), names.at(i));
            QCOMPARE(view.nameView(k, i, buffer), QStringView(names.at(i)));
            QCOMPARE(view.probeName(k, i, buffer), QStringView(names.at(i)));
            QCOMPARE(view.definition(k, i), definitions.at(i));
            QCOMPARE(view.definitionView(k, i, buffer), QStringView(definitions.at(i)));
            // Reports finished rows in runs of 5000, the end being one past the last: at i = 4999
            // the range is 0 to 5000, at 9999 it is 5000 to 10000. The rows that follow must still
            // read correctly.
            if (i % 5000 == 4999)
                view.passed(k, i - 4999, i + 1);
        }
    }
    // A fresh view finds its first definitions by counting up to them: the first, the
    // middle and the last of each category, and one past the last.
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& definitions = loaded.database->Definitions[size_t(k)];
        // In an empty category size() - 1 is -1, so an index before the first is asked for as
        // well; it must give an empty string, as one past the last does.
        for (qsizetype i :
             {qsizetype(0), definitions.size() / 2, definitions.size() - 1, definitions.size()}) {
            const std::unique_ptr<DatabaseView> fresh = std::move(DatabaseView::open(path).view);
            QVERIFY(fresh);
            QCOMPARE(fresh->definition(k, i),
                     i >= 0 && i < definitions.size() ? definitions.at(i) : QString());
        }
    }
}

// A literal's bytes, the zero bytes in it included.
template <size_t N> QByteArray bytesOf(const char (&literal)[N])
{
    // N counts the literal's closing zero, which is taken off: "a\0a" has N = 4 and gives 3 bytes.
    // Building from the bare pointer would stop at the first zero.
    return QByteArray(literal, qsizetype(N) - 1);
}

} // namespace

class DatabaseViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this after each data row, so a code page set by one row does not reach the
    // next.
    void cleanup() { CodePage::clearOverride(); }

    void sameAsLoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("codePage");
        for (const auto& [name, bytes] : oddDatabaseFiles())
            QTest::newRow(name) << bytes << u"windows-1252"_s;
        // The same bytes are read under two code pages, so a view that decoded with a fixed one
        // would differ from the load in at least one row.
        QTest::newRow("code page 1250") << highBytesDatabase() << u"windows-1250"_s;
        QTest::newRow("code page 1251") << highBytesDatabase() << u"windows-1251"_s;
        QTest::newRow("big") << bigDatabase() << u"windows-1250"_s;
    }
    void sameAsLoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, codePage);
        // The override has to be in place before the file is read, since both readers turn bytes
        // into text by it.
        QVERIFY(CodePage::setOverride(codePage));
        ScratchDir dir;
        compareWithLoad(dir.write(u"db.api"_s, bytes));
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("sample") << u"store_sample.api"_s;
        QTest::newRow("every byte") << u"store_all_bytes.api"_s;
        QTest::newRow("count mismatch") << u"store_count_mismatch.api"_s;
    }
    // No override is set here; the view and the load read the fixture under the same default code
    // page.
    void fixtures()
    {
        QFETCH(QString, file);
        compareWithLoad(QStringLiteral(QUILLORY_FIXTURES "/") + file);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // written unless the name is "missing"
        QTest::addColumn<bool>("readFailed");
        // An empty file can be read, so it counts as a bad format and not as a failed read.
        QTest::newRow("empty file") << u"empty.api"_s << QByteArray("") << false;
        // The length is given because the bytes include a zero; there is no 02 among them.
        QTest::newRow("no separator") << u"name.api"_s << QByteArray("MyDb\x00\x01", 6) << false;
        // The one 02 ends the database name, but a second one, between names and definitions, is
        // required.
        QTest::newRow("one separator") << u"one.api"_s
                                       << QByteArray("MyDb\x02"
                                                     "A\x00"
                                                     "B\x01")
                                       << false;
        QTest::newRow("missing") << u"missing"_s << QByteArray() << true;
        QTest::newRow("directory") << u"."_s << QByteArray() << true;
    }
    void badInput()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readFailed);
        ScratchDir dir;
        // The row's name picks the case: "." is the scratch directory itself, "missing" a path
        // where nothing is written, and anything else a file with the row's bytes.
        const QString path = name == u"."         ? dir.path()
                             : name == u"missing" ? dir.file(name)
                                                  : dir.write(name, bytes);
        const DatabaseView::Opened opened = DatabaseView::open(path);
        QVERIFY(!opened.view);
        QCOMPARE(opened.readFailed, readFailed);
        // The message must agree with the flag, and below also with what a load reports for the
        // same path.
        QCOMPARE(opened.errorMessage, readFailed ? ReadErrorMessage : InvalidFormatMessage);
        const LoadResult loaded = ReadDatabaseFile(path);
        QCOMPARE(opened.errorMessage, loaded.errorMessage);
    }

    // An import of nothing copies the file only when loading it, merging nothing and
    // saving it would write the same bytes.
    void savesAsItIs_data()
    {
        QTest::addColumn<QByteArray>("names"); // the Constants part; Types hold "T"
        QTest::addColumn<bool>("copied");
        QByteArray eight;
        for (int i = 1; i <= 8; ++i)
            eight += "n" + QByteArray::number(i) + '\0';
        // Order ignores case: by raw bytes B would come before a.
        QTest::newRow("in order") << bytesOf("a\0B\0c\0Cd\0e") << true;
        QTest::newRow("case variants in order") << bytesOf("FOO\0Foo\0foo") << true;
        // The eight leading names put zz and ZZ at places 9 and 10, and the copy is refused. In
        // the next row y moves the pair to 10 and 11 and the copy is allowed, so the answer
        // depends on where such a pair stands, not just on its order.
        QTest::newRow("case variants at 9 and 10") << eight + bytesOf("zz\0ZZ") << false;
        QTest::newRow("case variants at 10 and 11") << eight + bytesOf("y\0zz\0ZZ") << true;
        QTest::newRow("out of order") << bytesOf("b\0a") << false;
        QTest::newRow("beginning before a control") << bytesOf("a\0a\x05") << false;
        QTest::newRow("beginning before a letter") << bytesOf("a\0ab") << true;
        QTest::newRow("same name twice") << bytesOf("a\0a") << false;
        // The equal names stand first and third with a case variant between them, so comparing
        // direct neighbours for exact equality would miss the repeat.
        QTest::newRow("same name apart") << bytesOf("Ab\0aB\0Ab") << false;
        QTest::newRow("empty name") << bytesOf("\0a") << false;
        // The literal is split because a hex escape takes every hex digit that follows: \x1b1
        // would be read as one escape.
        QTest::newRow("code 27") << bytesOf("a\x1b"
                                            "1\0b")
                                 << false;
        // The bytes E8 and E9 ascend, but in windows-1250 they are č (U+010D) and é (U+00E9),
        // which descend. The order must be judged on the decoded text.
        QTest::newRow("high bytes out of order") << bytesOf("\xe8"
                                                            "b\0\xe9")
                                                 << false;
        // C8 and E8 are Č and č in windows-1250, so the names are Ča, čb, ČC and čd: in order only
        // when case is ignored beyond ASCII too.
        QTest::newRow("high bytes") << bytesOf("\xc8"
                                               "a\0\xe8"
                                               "b\0\xc8"
                                               "C\0\xe8"
                                               "d")
                                    << true;
    }
    void savesAsItIs()
    {
        QFETCH(QByteArray, names);
        QFETCH(bool, copied);
        QVERIFY(CodePage::setOverride(u"windows-1250"_s));
        QByteArray definitions;
        // One definition for each name, so that the counts match: for two names the bytes are 0E,
        // 0, 00, 0E, 1.
        for (qsizetype i = 0, n = names.count('\0') + 1; i < n; ++i)
            definitions += (i ? QByteArray(1, '\0') : QByteArray()) + "\x0e" + QByteArray::number(i);
        const QByteArray bytes = "Db\x02" + names + "\x01\x01T\x02" + definitions + "\x01\x01t";
        // After the whole file come one with a third 02 at its end, one with a fourth category
        // holding X, and one with two definitions for the single type T.
        const QByteArray variants[] = {
            bytes, bytes + "\x02", "Db\x02" + names + "\x01\x01T\x01X\x02" + definitions + "\x01\x01t",
            "Db\x02" + names + "\x01\x01T\x02" + definitions + bytesOf("\x01\x01t\0u")};
        // The loop must take a reference: the check below recognises the first variant by its
        // address, which a copy would not have.
        for (const QByteArray& file : variants) {
            ScratchDir dir;
            const QString path = dir.write(u"db.api"_s, file);
            ItemStore store;
            ApplyParsedDatabase(store, std::move(*ReadDatabaseFile(path).database), path);
            MergeItems(store, NewItems(), true);
            // The comparison is made in bytes, after encoding, because the question is whether the
            // file itself would stay the same.
            const bool same = CodePage::fromUnicode(ComposeDatabaseText(store)) == file;
            const std::unique_ptr<DatabaseView> view = std::move(DatabaseView::open(path).view);
            QVERIFY(view);
            // Only the first variant is whole; the others end with what a save drops.
            QVERIFY2(view->savesAsItIs() == (copied && &file == &variants[0]), file.toHex().constData());
            // This holds a yes to its promise, whatever the table expects: a file that is copied
            // must be the one a save would have written.
            if (view->savesAsItIs())
                QVERIFY(same);
        }
    }

    // An import that adds items writes from the view what a load, a merge and a save
    // write: new items among present ones, the duplicates the key rule drops, a file out
    // of order, with fewer or more definitions than names, with what a save drops, and
    // one well past the view's release window.
    void mergedWriteSameAsStore_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("newNames"); // Constants; Types get "T" and "u"
        // The new names are neither sorted nor all new: a and B meet names in several of the
        // files, B in another case, and č is outside ASCII.
        const QStringList added{u"c"_s, u"B"_s, u"a"_s, u"zz"_s, u"\u010D"_s};
        QTest::newRow("in order") << bytesOf("Db\x02"
                                             "a\0b\0d\x01\x01T\x02"
                                             "1\0"
                                             "2\0"
                                             "3\x01\x01t")
                                  << added;
        QTest::newRow("out of order, case variants") << bytesOf("Db\x02"
                                                                "d\0A\0b\0a\0B\x01x\x01T\x02"
                                                                "1\0"
                                                                "2\0"
                                                                "3\0"
                                                                "4\0"
                                                                "5\x01y\x01t")
                                                     << added;
        QTest::newRow("same name twice, code 27") << bytesOf("Db\x02"
                                                             "a\0a\x1b"
                                                             "1\0a\x01\x01T\x02"
                                                             "1\0"
                                                             "2\0"
                                                             "3\x01\x01t")
                                                  << added;
        // Three constants share one definition and T has none, so the writer must cope with names
        // whose definition is absent.
        QTest::newRow("fewer definitions") << bytesOf("Db\x02"
                                                      "a\0b\0c\x01\x01T\x02"
                                                      "1\x01\x01")
                                           << added;
        // Here definitions outnumber names: a has 1 and 2, T has t and u. The fourth part (X, v)
        // and the third section (w) lie beyond what the store keeps.
        QTest::newRow("more definitions, a fourth part and section") << bytesOf("Db\x02"
                                                                                "a\x01\x01T\x01X\x02"
                                                                                "1\0"
                                                                                "2\x01\x01t\0u\x01v\x02w")
                                                                     << added;
        // The middle constant has an empty name and an empty definition, while Declares and Types
        // have no items at all.
        QTest::newRow("high bytes, empty parts") << bytesOf("D\xe8\x02\xc8"
                                                            "a\0\0\xe8"
                                                            "b\x01\x01\x02\x0e\xe8\0\0\xc8\x01\x01")
                                                 << added;
        // Only the list of new constants is empty. The types still bring T, which the file has,
        // and u, which it lacks, while b and a stand out of order.
        QTest::newRow("nothing new") << bytesOf("Db\x02"
                                                "b\0a\x01\x01T\x02"
                                                "1\0"
                                                "2\x01\x01t")
                                     << QStringList();
        // Name0_100007 is already among the constants. name1_100008 resembles a Declares name but
        // is offered to the constants, where no such name exists.
        QTest::newRow("big") << bigDatabase() << (added + QStringList{u"Name0_100007"_s, u"name1_100008"_s});
    }
    void mergedWriteSameAsStore()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, newNames);
        QVERIFY(CodePage::setOverride(u"windows-1250"_s));
        NewItems items;
        items.Names[Constants] = newNames;
        for (const QString& name : newNames)
            items.Definitions[Constants] << u"\x0e"_s + name + u"\x0e = 1"_s;
        items.Names[Types] = QStringList{u"T"_s, u"u"_s};
        items.Definitions[Types] = QStringList{u"new T"_s}; // one short: the other is empty
        ScratchDir dir;
        const QString path = dir.write(u"db.api"_s, file);

        ItemStore store;
        ApplyParsedDatabase(store, std::move(*ReadDatabaseFile(path).database), path);
        MergeItems(store, items, true);
        const QString loadedPath = dir.file(u"loaded.api"_s);
        // This file is the reference: a load, a merge and a save through the store.
        QVERIFY(WriteDatabaseFile(loadedPath, store));

        const std::unique_ptr<DatabaseView> view = std::move(DatabaseView::open(path).view);
        QVERIFY(view);
        const QString mergedPath = dir.file(u"merged.api"_s);
        std::array<qsizetype, CategoryCount> counts{};
        // The output has a path of its own, as the view is still open on the source file.
        QVERIFY(WriteMergedDatabaseFile(mergedPath, *view, items, counts));
        QFile loaded(loadedPath);
        QFile merged(mergedPath);
        QVERIFY(loaded.open(QIODevice::ReadOnly) && merged.open(QIODevice::ReadOnly));
        const QByteArray got = merged.readAll();
        const QByteArray want = loaded.readAll();
        // Where they part, not the whole of a big file.
        qsizetype at = 0;
        while (at < got.size() && at < want.size() && got.at(at) == want.at(at))
            ++at;
        // Shows up to 48 bytes from 16 before the first difference: for at = 100 they start at 84,
        // for at = 5 at 0. If one file is just the start of the other, the size check below
        // catches it.
        QCOMPARE(got.mid(std::max<qsizetype>(at - 16, 0), 48).toHex(' '),
                 want.mid(std::max<qsizetype>(at - 16, 0), 48).toHex(' '));
        QCOMPARE(got.size(), want.size());
        // The writer's reported counts must include kept and new items alike, as the merged
        // store's do.
        for (int k = 0; k < CategoryCount; ++k)
            QCOMPARE(counts[size_t(k)], store.count(k));
    }

    // The lookups over the view and over the store of the same file: the probes, the
    // exact spelling among names equal ignoring case, a file whose names are not in
    // order (where the probes can miss a name that is there), and the needed items.
    void lookUpSameAsStore_data()
    {
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QStringList>("wanted");
        // foo, Foo and FOO each occur in that exact spelling in the first two rows, whereas fOo
        // can match only when case is ignored. The empty name is asked for too.
        const QStringList cases{u"foo"_s, u"Foo"_s, u"FOO"_s, u"fOo"_s, u"bar"_s, u"zed"_s, u"a"_s, u""_s};
        QTest::newRow("in order") << QByteArray("a\0Bar\0baz\0FOO\0Foo\0foo\0qux\0zed", 30) << cases;
        QTest::newRow("not in order") << QByteArray("zed\0qux\0Foo\0bar\0a\0FOO\0foo\0baz", 30) << cases;
        QTest::newRow("one item") << QByteArray("Foo") << cases;
        QTest::newRow("empty") << QByteArray() << cases;
        QByteArray many;
        QStringList wanted;
        for (int i = 0; i < 3000; ++i) {
            many +=
                (i ? "\0" : "") + QByteArray("n") + QByteArray::number(i * 7 % 3000).rightJustified(4, '0');
            if (i % 211 == 0)
                wanted << u"N"_s + QString::number(i).rightJustified(4, u'0');
        }
        QTest::newRow("many, shuffled") << many << wanted;
    }
    void lookUpSameAsStore()
    {
        QFETCH(QByteArray, names);
        QFETCH(QStringList, wanted);
        QByteArray definitions;
        // Each definition mentions Foo, so the closures have a name to follow in files that hold
        // it. With no names at all, n is 0 and no definition is written.
        for (qsizetype i = 0, n = names.isEmpty() ? 0 : names.count('\0') + 1; i < n; ++i)
            definitions +=
                (i ? QByteArray(1, '\0') : QByteArray()) + "\x0eLong\x0e" + QByteArray::number(i) + " As Foo";
        // Constants and Types get the same names. For the types the leading 0E, Long, 0E is cut
        // from each definition, leaving text such as 0 As Foo.
        const QByteArray bytes = "Db\x02" + names + "\x01\x01" + names + "\x02" + definitions + "\x01\x01" +
                                 QByteArray(definitions).replace("\x0eLong\x0e", "");
        ScratchDir dir;
        const QString path = dir.write(u"db.api"_s, bytes);
        ItemStore store;
        ApplyParsedDatabase(store, std::move(*ReadDatabaseFile(path).database), path);
        const std::unique_ptr<DatabaseView> view = std::move(DatabaseView::open(path).view);
        QVERIFY(view);
        // Declares are passed over because the file's middle part is empty.
        for (int k : {int(Constants), int(Types)}) {
            for (const QString& name : wanted) {
                const std::optional<StoredItem> a = LookUpItem(store, k, name);
                const std::optional<StoredItem> b = LookUpItem(*view, k, name);
                // Comparing presence first also protects the lines below: a mismatch ends the test
                // before an empty b could be read.
                QCOMPARE(bool(b), bool(a));
                if (a) {
                    QCOMPARE(b->index, a->index);
                    QCOMPARE(b->name, a->name);
                    QCOMPARE(b->definition, a->definition);
                }
                const QList<StoredItem> needA = NeededItemsClosure(store, k, name);
                const QList<StoredItem> needB = NeededItemsClosure(*view, k, name);
                // The sizes must agree before needB is read by needA's indexes.
                QCOMPARE(needB.size(), needA.size());
                for (qsizetype i = 0; i < needA.size(); ++i)
                    QCOMPARE(needB.at(i).name, needA.at(i).name);
            }
        }
    }

    // In order, halving finds what the probes find, including which of several names
    // equal ignoring case, wherever their run meets the probes' blocks.
    void inOrderLookupSameAsProbes()
    {
        for (int size : {0, 1, 2, 3, 5, 10, 17, 100, 101, 257}) {
            ItemStore store;
            // Every three names form a group, such as n004, N004, n004x: two equal ignoring case,
            // then a longer one. The pairs start at 0, 3, 6, 9 and so on, and therefore fall at
            // changing offsets within any block of ten.
            for (int i = 0; i < size; ++i) {
                const QString name = u"n"_s + QString::number(i / 3).rightJustified(3, u'0');
                store.Names[Constants] << (i % 3 == 0 ? name : i % 3 == 1 ? name.toUpper() : name + u"x"_s);
            }
            const StoreItems items(store);
            // Searching by halving is valid only for names in order, so this is established first,
            // also for the empty list.
            QVERIFY(NamesInOrder(items, Constants));
            // The range runs past both ends: k = -1 gives n0-1, which sorts before n000, and the
            // last k lies beyond the last group.
            for (int k = -1; k <= size / 3 + 1; ++k) {
                // For k = 5 the keys are n005, which may match two names, N005X, which matches
                // n005x in another case, and n0050, which is absent and falls between them.
                for (const QString& key : {u"n"_s + QString::number(k).rightJustified(3, u'0'),
                                           u"N"_s + QString::number(k).rightJustified(3, u'0') + u"X"_s,
                                           u"n"_s + QString::number(k).rightJustified(3, u'0') + u"0"_s}) {
                    QCOMPARE(FindItemIndexInOrder(key, items, Constants),
                             FindItemIndex(key, store.Names[Constants]));
                }
            }
        }
        ItemStore unordered;
        unordered.Names[Constants] = QStringList{u"b"_s, u"a"_s};
        // A single descending pair must be reported, since halving could then miss a name that is
        // there.
        QVERIFY(!NamesInOrder(StoreItems(unordered), Constants));
    }

    void findAndSearchSameAsStore()
    {
        ScratchDir dir;
        QVERIFY(CodePage::setOverride(u"windows-1250"_s));
        const QString path = dir.write(u"big.api"_s, bigDatabase());
        ItemStore store;
        ApplyParsedDatabase(store, std::move(*ReadDatabaseFile(path).database), path);
        const std::unique_ptr<DatabaseView> view = std::move(DatabaseView::open(path).view);
        QVERIFY(view);
        // A fragment within ASCII, one outside it, one with ? and *, and one that no name
        // contains, for which both sides must come out empty.
        for (const QString& fragment : {u"_1000"_s, u"č"_s, u"?1*9"_s, u"none here"_s}) {
            for (int k = 0; k < CategoryCount; ++k) {
                const QStringList byStore = QuickFind(store, k, fragment).value();
                // The view's search returns positions, not names, so the names are fetched through
                // the view for the comparison.
                const std::vector<qsizetype> byView = QuickFindIndexes(*view, k, fragment).value();
                QCOMPARE(qsizetype(byView.size()), byStore.size());
                for (size_t i = 0; i < byView.size(); ++i)
                    QCOMPARE(view->name(k, byView[i]), byStore.at(qsizetype(i)));
            }
        }
        // An empty fragment gives no value at all, unlike one that merely matches nothing.
        QVERIFY(!QuickFindIndexes(*view, 0, QString()));

        SearchRequest request;
        // Names with _10 are the numbers 100000 to 109999. Among them the hex value begins with f
        // for items 15, 240 to 255 and 3840 to 4095, which makes 273 in a category.
        request.name = u"_10"_s;
        request.value = u"&Hf"_s;
        request.checks[6] = 0; // values that contain it, as text
        request.checks[8] = 0;
        NoProgress progress;
        const DetailedSearchResult byStore = RunDetailedSearch(store, request, 0, progress);
        std::vector<SearchResultIndex> byView;
        // An empty string means that the search ran without an error; the matches arrive in
        // byView.
        QCOMPARE(RunDetailedSearch(*view, request, progress, SteadySearchClock(), byView), QString());
        // Without this, two searches that both found nothing would pass as equal.
        QVERIFY(byStore.entries.size() > 10);
        QCOMPARE(qsizetype(byView.size()), byStore.entries.size());
        for (size_t i = 0; i < byView.size(); ++i) {
            // The store's result carries an icon number, which is the category plus one.
            QCOMPARE(byView[i].category + 1, byStore.entries.at(qsizetype(i)).icon);
            QCOMPARE(view->name(byView[i].category, byView[i].index), byStore.entries.at(qsizetype(i)).name);
        }
        // A request left blank is refused with a message instead of matching every item.
        QCOMPARE(RunDetailedSearch(*view, SearchRequest{}, progress, SteadySearchClock(), byView),
                 NoCriteriaMessage);
    }
};

QUILLORY_TEST(DatabaseViewTest);
#include "DatabaseViewTest.moc"
