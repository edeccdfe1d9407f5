/*
 * Checks the two name lookups of the search: a fragment found anywhere in a category's names, and
 * the first entry that begins with typed text. Small fixed lists pin the edge cases, then seeded
 * random lists are compared with plain scans that serve as the reference. Each _data slot fills
 * the rows that QtTest feeds to the slot of the same name without the suffix, so the two must
 * agree on column names and types.
 */
#include "search/QuickFind.h"
#include "common/TestRegistry.h"
#include "search/TypingSearch.h"
#include "search/Wildcard.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The names are already in lower-cased order, so expected results can be read off from top to
// bottom. Only Declares is filled; emptyFragmentOrCategory relies on Constants staying empty.
ItemStore declaresStore()
{
    ItemStore store;
    store.Names[Declares] = {u"DispatchMessage"_s, u"GetMessage"_s, u"GetTextA"_s, u"GetWindowText"_s,
                             u"GetWindowTextA"_s,  u"MSGPROC"_s,    u"PeekMsg"_s,  u"SendMessage"_s};
    // One definition per name keeps the two lists parallel; each is the character 11 with no text
    // behind it.
    store.Definitions[Declares] = QStringList(store.Names[Declares].size(), QString(QChar(11)));
    return store;
}

// Sorted as the store keeps its names: by the lower-cased text.
QStringList sortedLikeStore(QStringList names)
{
    // Stable, so names that differ only in case, such as aB and Ab, keep the order they came in.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    return names;
}

// The reference for TypingSearchIndex: the first entry whose beginning equals the typed text in
// any letter case, or -1. Empty text would match entry 0 here, while TypingSearchIndex gives -1,
// so the two cannot be compared on it.
int linearTypingSearch(const QStringList& entries, const QString& typed)
{
    const QString t = typed.toLower();
    for (qsizetype j = 0; j < entries.size(); ++j)
        if (entries.at(j).left(t.size()).toLower() == t)
            return int(j);
    return -1;
}

} // namespace

class QuickFindTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsInStoreOrder_data()
    {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("any letter case") << u"msg"_s << QStringList{u"MSGPROC"_s, u"PeekMsg"_s};
        QTest::newRow("upper-case fragment") << u"MSG"_s << QStringList{u"MSGPROC"_s, u"PeekMsg"_s};
        // In gettexta the ? takes the second t and the * the final a. GetWindowText fails, because
        // ext does not stand one character after get.
        QTest::newRow("wildcards keep their meaning") << u"get?ext*"_s << QStringList{u"GetTextA"_s};
        // PeekMsg fits twice, with ee and with ek, but is listed once.
        QTest::newRow("bracket list") << u"e[ek]"_s << QStringList{u"PeekMsg"_s};
        QTest::newRow("anywhere in the name")
            << u"message"_s << QStringList{u"DispatchMessage"_s, u"GetMessage"_s, u"SendMessage"_s};
        QTest::newRow("no match") << u"zzz"_s << QStringList{};
        // Without its closing bracket the [ stands for itself, and no name holds one.
        QTest::newRow("unclosed bracket ends normally") << u"[get"_s << QStringList{};
    }

    void findsInStoreOrder()
    {
        QFETCH(QString, fragment);
        QFETCH(QStringList, expected);
        // No value means that nothing was searched, which is different from a search that found
        // nothing.
        const std::optional<QStringList> found = QuickFind(declaresStore(), Declares, fragment);
        QVERIFY(found);
        QCOMPARE(*found, expected);
    }

    // A category long enough to be cut into ranges finds what a plain scan finds, in order.
    void longCategoryInStoreOrder()
    {
        // The seed is fixed, so a failure comes back with the same names.
        QRandomGenerator random(11);
        QStringList names;
        const QString letters = u"aBcMsG_"_s;
        for (int i = 0; i < 300000; ++i) {
            QString name;
            // bounded(9) gives 0 to 8, so a name has 1 to 9 characters.
            const int length = 1 + random.bounded(9);
            for (int k = 0; k < length; ++k)
                name += letters.at(random.bounded(int(letters.size())));
            names.append(name);
        }
        for (const QString& fragment : {u"msg"_s, u"a?c"_s, u"[!a]_"_s}) {
            QStringList expected;
            // Spells out what a fragment means: lower-cased and free to stand anywhere, so msg
            // becomes *msg*.
            const QString pattern = u'*' + fragment.toLower() + u'*';
            for (const QString& name : names)
                if (MatchWildcard(name.toLower(), pattern))
                    expected.append(name);
            // Keeps the comparison meaningful: with few or no hits, a wrong order between ranges
            // could go unnoticed.
            QVERIFY(expected.size() > 1000);
            QCOMPARE(QuickFind(names, fragment), expected);
        }
    }

    void emptyFragmentOrCategory()
    {
        const ItemStore store = declaresStore();
        // Nothing happens for an empty fragment: the window keeps its list.
        QVERIFY(!QuickFind(store, Declares, QString()));
        // An optional without a value is not equal to an empty list, so these lines demand an
        // empty result and not a missing one, also for the category numbers 3 and -1.
        QCOMPARE(QuickFind(store, Constants, u"msg"_s), QStringList());
        QCOMPARE(QuickFind(store, 3, u"msg"_s), QStringList());
        QCOMPARE(QuickFind(store, -1, u"msg"_s), QStringList());
    }

    void typingSearchChoosesFirstMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("prefix, other case") << u"wm_"_s << 2;
        QTest::newRow("longer prefix") << u"WM_PA"_s << 3;
        // Entries 3 and 4 differ only in case; the first one wins.
        QTest::newRow("whole name") << u"wm_paint"_s << 3;
        QTest::newRow("first entry") << u"a"_s << 0;
        QTest::newRow("last entry") << u"ZZ"_s << 6;
        QTest::newRow("no such prefix") << u"wm_x"_s << -1;
        QTest::newRow("past every name") << u"zzz"_s << -1;
        QTest::newRow("before every name") << u"0"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void typingSearchChoosesFirstMatch()
    {
        QFETCH(QString, typed);
        QFETCH(int, expected);
        const QStringList names{u"Abc"_s,      u"MAX_PATH"_s, u"WM_CLOSE"_s, u"wm_paint"_s,
                                u"WM_PAINT"_s, u"WM_USER"_s,  u"zz"_s};
        QCOMPARE(TypingSearchIndex(names, typed), expected);
    }

    // A database file is never sorted on load, so a list can be out of order: the scan
    // from the block's start goes on past the block, as far as the list's end.
    void typingSearchOnListOutOfOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QStringList late;
        // Padding to three digits gives B000 to B249, which sort as text, so only the entry
        // appended afterwards is out of place.
        for (int i = 0; i < 250; ++i)
            late << u"B%1"_s.arg(i, 3, 10, QLatin1Char('0'));
        late << u"A_LATE"_s;
        QTest::newRow("after the block") << late << u"a_"_s << 250;
        // Here b stands behind c, so a scan that gave up at the first larger name would miss entry
        // 2.
        QTest::newRow("inside the block") << QStringList{u"a"_s, u"c"_s, u"b"_s, u"d"_s} << u"b"_s << 2;
        // The scan starts at the block the jump found; it never looks back.
        QTest::newRow("before the block") << QStringList{u"x"_s, u"a"_s, u"b"_s, u"c"_s} << u"x"_s << -1;
    }

    void typingSearchOnListOutOfOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        QCOMPARE(TypingSearchIndex(names, typed), expected);
    }

    void typingSearchAgreesWithLinearScan_data()
    {
        QTest::addColumn<int>("count");
        // Divided by 100 in whole numbers the counts give 0, 2 and 13; the last two are the steps
        // in the row names.
        QTest::newRow("under a hundred") << 57;
        QTest::newRow("step 2") << 250;
        QTest::newRow("step 13") << 1399;
    }

    // Every prefix of every name, and texts that no name begins with, give the same
    // entry as a plain scan from the top.
    void typingSearchAgreesWithLinearScan()
    {
        QFETCH(int, count);
        // Seeded with the row's count, so each row has its own list, the same in every run.
        QRandomGenerator random(count);
        QStringList names;
        // Both cases of a and b produce names that are equal once lower-cased, so there is often
        // more than one candidate to choose the first from.
        const QString letters = u"aAbB_cm"_s;
        for (int i = 0; i < count; ++i) {
            QString name;
            const int length = 1 + random.bounded(6);
            for (int k = 0; k < length; ++k)
                name += letters.at(random.bounded(int(letters.size())));
            names.append(name);
        }
        // The jump to a block relies on this order, while the linear scan would do without it.
        names = sortedLikeStore(names);
        // Prefixes start at length 1, since the two searches differ on empty text.
        QStringList probes;
        for (const QString& name : names)
            for (qsizetype n = 1; n <= name.size(); ++n)
                probes.append(name.left(n));
        // No name contains z or !, and names end at six characters, so the seven-letter probes are
        // too long to be a prefix. The ! sorts before every name and zz after.
        probes << u"c_z"_s << u"bbbbbbb"_s << u"mmmmmmm"_s << u"zz"_s << u"!"_s;
        for (const QString& probe : probes)
            QVERIFY2(TypingSearchIndex(names, probe) == linearTypingSearch(names, probe), qPrintable(probe));
    }
};

// A Q_OBJECT class in a source file needs its .moc included below the class definition.
QUILLORY_TEST(QuickFindTest);
#include "QuickFindTest.moc"
