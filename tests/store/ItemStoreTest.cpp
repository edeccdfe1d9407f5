/*
 * Checks lookup, sorting, merging and removal on an item store that keeps, per category, a list of
 * names and a parallel list of definitions. The merge rests on keys: the lower-cased name, code 27
 * and the item's 1-based position as decimal text, with new items numbered before present ones.
 * Two slow reference functions spell out the sort and the merge, and seeded random input is run
 * through both them and the store's functions. The fixed tables pin single rules that random input
 * might miss.
 */
#include "store/ItemStore.h"
#include "common/TestRegistry.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// Fills one category and leaves the others empty. Definitions may be shorter than names; some
// tests rely on that.
NewItems newItems(int category, const QStringList& names, const QStringList& definitions)
{
    NewItems items;
    items.Names[size_t(category)] = names;
    items.Definitions[size_t(category)] = definitions;
    return items;
}

// Puts the lists in as given, without sorting or removing duplicates, so a test can start from a
// store that no merge would leave behind.
ItemStore storeWith(int category, const QStringList& names, const QStringList& definitions)
{
    ItemStore store;
    store.Names[size_t(category)] = names;
    store.Definitions[size_t(category)] = definitions;
    return store;
}

// The insertion sort with its jump search, step by step, as the reference result.
QStringList insertionSorted(const QStringList& values)
{
    // Slots start as empty strings, and an empty slot means not yet filled. The input must
    // therefore hold no empty strings, or a stored one would be taken for a free slot.
    QStringList work(values.size());
    auto empty = [](const QString& s) { return s.isEmpty(); };
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString& v = values.at(i);
        // True where v may go: a free slot or a strictly greater string. Equal strings do not
        // count, so v lands after its equals. The comparison goes by UTF-16 code units and heeds
        // case.
        auto meets = [&](qsizetype k) { return empty(work.at(k)) || QStringView(work.at(k)).compare(v) > 0; };
        // The step is the rounded square root of the number already placed: for i = 10 it is 3,
        // and the probes are 0, 3, 6 and 9. For i = 0 it would be 0 and the probe loop would not
        // advance, hence the minimum of 1.
        qsizetype step = qsizetype(std::lround(std::sqrt(double(i))));
        if (step < 1)
            step = 1;
        qsizetype q = -1;
        for (qsizetype k = 0; k <= i; k += step) {
            if (meets(k)) {
                q = k;
                break;
            }
        }
        // No probe met, so v belongs behind the last probe. With i = 10 that leaves q at 10 and
        // the walk below starts at 7.
        if (q < 0)
            q = i;
        // Goes back one step, because the place may lie between the previous probe and q. The walk
        // needs no bound of its own: slot i is still empty, so it stops there at the latest.
        qsizetype p = std::max<qsizetype>(q - step, 0);
        while (!meets(p))
            ++p;
        // Moves from the top down so that no string is overwritten before it has been copied.
        for (qsizetype k = i - 1; k >= p; --k)
            work[k + 1] = work[k];
        work[p] = v;
    }
    return work;
}

// The merge spelled out with real key texts: sort them, and of each exact name keep the
// item whose key comes last; empty names are left out.
void referenceMerge(QStringList& names, QStringList& definitions, const QStringList& newNames,
                    const QStringList& newDefinitions)
{
    // New items come first and so take the lower positions. With one new Foo and the present Bar
    // and Foo, the new Foo is 1 and the present one 3, so the present one has the later key and
    // wins.
    QStringList allNames = newNames + names;
    // Both definition lists must be as long as their name lists here; a short new list would shift
    // the old definitions onto wrong names.
    QStringList allDefinitions = newDefinitions + definitions;
    std::vector<std::pair<QString, int>> keys;
    for (int i = 0; i < allNames.size(); ++i) {
        QString lower;
        // Lower-cases one code unit at a time, so surrogates pass through unchanged.
        for (const QChar c : allNames.at(i))
            lower += c.toLower();
        // An empty name gets no key but still uses up its position, so the numbers of later items
        // do not move.
        if (!allNames.at(i).isEmpty())
            keys.emplace_back(lower + QChar(27) + QString::number(i + 1), i);
    }
    // Compares plain UTF-16 units, independent of locale. No two keys are equal, since the digits
    // after the last code 27 differ, so it does not matter that std::sort is not stable.
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(a.first.constData()),
                                   size_t(a.first.size())) <
               std::u16string_view(reinterpret_cast<const char16_t*>(b.first.constData()),
                                   size_t(b.first.size()));
    });
    QSet<QString> seen;
    std::vector<int> kept;
    // Walking from the last key back, the first item met of an exact name is the one to keep. The
    // set heeds case, so foo and Foo both stay.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        if (!seen.contains(allNames.at(k->second))) {
            seen.insert(allNames.at(k->second));
            kept.push_back(k->second);
        }
    }
    names.clear();
    definitions.clear();
    // The kept indices were collected last to first; reading them backwards restores ascending key
    // order.
    for (auto i = kept.rbegin(); i != kept.rend(); ++i) {
        names << allNames.at(*i);
        definitions << allDefinitions.at(*i);
    }
}

} // namespace

// Holds no members: each test builds its own lists or store. The one thing set outside them is the
// database name listener, which its test clears again.
class ItemStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The lists are in order ignoring case, as the lookup expects. A missing name gives -1.
    void findItemIndex_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("case ignored")
            << QStringList{u"BeginPaint"_s, u"WM_CLOSE"_s, u"WM_PAINT"_s} << u"wm_paint"_s << 2;
        QTest::newRow("empty category") << QStringList{} << u"A"_s << -1;
        QTest::newRow("one item, found") << QStringList{u"Abc"_s} << u"ABC"_s << 0;
        QTest::newRow("one item, missing") << QStringList{u"Abc"_s} << u"Abd"_s << -1;
        QTest::newRow("first") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s} << u"A"_s << 0;
        QTest::newRow("last") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s} << u"e"_s << 4;
        QTest::newRow("prefix is not equal") << QStringList{u"ab"_s, u"abc"_s} << u"a"_s << -1;
        QTest::newRow("non-ASCII letters")
            << QStringList{QStringLiteral("Čaj"), QStringLiteral("Ďaleko")} << QStringLiteral("ďALEKO") << 1;
    }
    void findItemIndex()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(int, expected);
        QCOMPARE(FindItemIndex(name, names), expected);
    }

    // With bounds 0 to 99 the step is 10: names equal ignoring case at 18 to 22 are found
    // from the block that starts at the probe 20, so the first found is 20 (a step of 9
    // would give 18).
    void findItemIndexStepOfTen()
    {
        QStringList names;
        for (int i = 0; i < 100; ++i)
            names << QStringLiteral("n%1").arg(i, 3, 10, QLatin1Char('0'));
        // Odd places get the upper-case spelling, so the run from 18 to 22 mixes cases while the
        // list stays in order ignoring case.
        for (int i = 18; i <= 22; ++i)
            names[i] = (i % 2) ? u"N020"_s : u"n020"_s;
        QCOMPARE(FindItemIndex(u"n020"_s, names), 20);
        QCOMPARE(FindItemIndex(u"N050"_s, names), 50);
        // Falls between n020 and n023 in the order, so the search has a block to look in but no
        // equal name there.
        QCOMPARE(FindItemIndex(u"n0205"_s, names), -1);
    }

    // Out of order, the jump search can miss a name that is present.
    void findItemIndexDependsOnOrder()
    {
        // The wanted name stands last, behind fifteen names that sort after it. The expected -1
        // pins that lookup trusts the order, so whoever fills a store by hand must sort it.
        QStringList names;
        for (int i = 0; i < 16; ++i)
            names << QStringLiteral("b%1").arg(i, 2, 10, QLatin1Char('0'));
        names[15] = u"a"_s;
        QCOMPARE(FindItemIndex(u"a"_s, names), -1);
    }

    void sortStrings()
    {
        QStringList values{u"b"_s, u"a"_s, u"b"_s, u"A"_s};
        SortStrings(values);
        // Upper-case A (65) comes before a (97), so this order heeds case, unlike the one a merge
        // produces. Duplicates stay.
        QCOMPARE(values, (QStringList{u"A"_s, u"a"_s, u"b"_s, u"b"_s}));

        // Code units, not code points: U+FF01 sorts after the surrogate pair of U+1F600.
        QStringList wide{QStringLiteral("\uFF01"), QString::fromUcs4(U"\U0001F600"), u"z"_s};
        SortStrings(wide);
        QCOMPARE(wide, (QStringList{u"z"_s, QString::fromUcs4(U"\U0001F600"), QStringLiteral("\uFF01")}));
    }

    void sortStringsMatchesInsertionSort()
    {
        // A fixed seed gives the same strings on each run, so a failure can be repeated.
        QRandomGenerator random(7);
        // Mixes case pairs, a control character, accented letters, a lone high surrogate and
        // U+FF01, which a comparison by code points or by locale could order differently.
        const QString alphabet = QStringLiteral("aAbB_1\x1b\u00e1\u00c1") + QChar(0xD83D) + QChar(0xFF01);
        for (int round = 0; round < 20; ++round) {
            QStringList values;
            const int count = random.bounded(1, 300);
            for (int i = 0; i < count; ++i) {
                QString s;
                // The upper bound is exclusive, giving 1 to 4 units. Length 0 must stay out
                // because the reference sort reads an empty string as a free slot.
                const int length = random.bounded(1, 5);
                for (int j = 0; j < length; ++j)
                    s += alphabet.at(random.bounded(int(alphabet.size())));
                values << s;
            }
            const QStringList expected = insertionSorted(values);
            SortStrings(values);
            QCOMPARE(values, expected);
        }
    }

    void mergeKeepsOldOnSameName()
    {
        ItemStore store = storeWith(Constants, {u"Bar"_s, u"Foo"_s}, {u"bar"_s, u"old"_s});
        MergeItems(store, newItems(Constants, {u"Foo"_s}, {u"new"_s}), true);
        QCOMPARE(store.Names[Constants], (QStringList{u"Bar"_s, u"Foo"_s}));
        QCOMPARE(store.Definitions[Constants], (QStringList{u"bar"_s, u"old"_s}));

        // Differs from the present Foo only in case, so both stay. The new one has position 1 and
        // the present Foo position 3, which puts foo first.
        MergeItems(store, newItems(Constants, {u"foo"_s}, {u"lower"_s}), true);
        QCOMPARE(store.Names[Constants], (QStringList{u"Bar"_s, u"foo"_s, u"Foo"_s}));
        QCOMPARE(store.Definitions[Constants], (QStringList{u"bar"_s, u"lower"_s, u"old"_s}));
        // Of two names equal ignoring case the lookup gives the first here.
        QCOMPARE(FindItemIndex(u"FOO"_s, store.Names[Constants]), 1);
    }

    // Keys order positions as text: 1, 10, 11, 2, ..., 9, so of eleven items named X the
    // ninth survives.
    void mergePositionAsTextDecides()
    {
        QStringList names, definitions;
        for (int i = 1; i <= 11; ++i) {
            names << u"X"_s;
            definitions << QString::number(i);
        }
        ItemStore store;
        MergeItems(store, newItems(Declares, names, definitions), false);
        QCOMPARE(store.Names[Declares], QStringList{u"X"_s});
        QCOMPARE(store.Definitions[Declares], QStringList{u"9"_s});
    }

    // The same name in different cases interleaved: one item per exact name, the one whose
    // key is last, still next to each other.
    void mergeInterleavedCase()
    {
        // The keys are foo 1, foo 2, foo 3 and a 4. Foo keeps its item 3 and foo its item 2, so
        // foo comes before Foo although Foo was first in the input.
        ItemStore store;
        MergeItems(store,
                   newItems(Types, {u"Foo"_s, u"foo"_s, u"Foo"_s, u"a"_s}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}),
                   false);
        QCOMPARE(store.Names[Types], (QStringList{u"a"_s, u"foo"_s, u"Foo"_s}));
        QCOMPARE(store.Definitions[Types], (QStringList{u"4"_s, u"2"_s, u"3"_s}));
    }

    // Only the names of present items are given; the test labels their definitions o0, o1 and so
    // on by original index, so the expected lists show which item survived.
    void mergeEdgeCases_data()
    {
        QTest::addColumn<QStringList>("oldNames");
        QTest::addColumn<QStringList>("newNames");
        QTest::addColumn<QStringList>("newDefinitions");
        QTest::addColumn<bool>("keepOld");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("definitions");
        QTest::newRow("drop old, nothing new") << QStringList{u"A"_s} << QStringList{} << QStringList{}
                                               << false << QStringList{} << QStringList{};
        QTest::newRow("empty names never stored")
            << QStringList{} << QStringList{u""_s, u"B"_s, u""_s} << QStringList{u"e"_s, u"b"_s, u"f"_s}
            << false << QStringList{u"B"_s} << QStringList{u"b"_s};
        QTest::newRow("only empty names") << QStringList{} << QStringList{u""_s} << QStringList{u"x"_s}
                                          << true << QStringList{} << QStringList{};
        // A is second in the input but only one definition was given, so it is stored with an
        // empty one instead of being dropped.
        QTest::newRow("missing definitions read as empty")
            << QStringList{} << QStringList{u"B"_s, u"A"_s} << QStringList{u"b"_s} << false
            << QStringList{u"A"_s, u"B"_s} << QStringList{u""_s, u"b"_s};
        // The keys compare code 5 with the separator 27, so the longer name comes before plain a,
        // although a is its prefix.
        QTest::newRow("control characters before code 27")
            << QStringList{u"a"_s} << QStringList{QStringLiteral("a\x05")} << QStringList{u"n"_s} << true
            << QStringList{QStringLiteral("a\x05"), u"a"_s} << QStringList{u"n"_s, u"o0"_s};
        // The keys in order are a,27,1,27,1 then a,27,1,27,3 then a,27,2. The longer name
        // therefore sorts before plain a, and its present item at position 3 wins. The literals
        // are split because a hex escape takes in all hex digits that follow, so an unsplit 1
        // would become part of the character.
        QTest::newRow("name holding code 27") << QStringList{QStringLiteral("a\x1b"
                                                                            "1")}
                                              << QStringList{QStringLiteral("a\x1b"
                                                                            "1"),
                                                             u"a"_s}
                                              << QStringList{u"n"_s, u"m"_s} << true
                                              << QStringList{QStringLiteral("a\x1b"
                                                                            "1"),
                                                             u"a"_s}
                                              << QStringList{u"o0"_s, u"m"_s};
        // A merge also puts present items in order when they were not; each definition moves with
        // its name.
        QTest::newRow("present items out of order")
            << QStringList{u"b"_s, u"a"_s} << QStringList{u"c"_s} << QStringList{u"c"_s} << true
            << QStringList{u"a"_s, u"b"_s, u"c"_s} << QStringList{u"o1"_s, u"o0"_s, u"c"_s};
        // Present at positions 9 and 10, whose texts sort the other way round.
        QTest::newRow("present case variants across 9 and 10")
            << QStringList{u"Foo"_s, u"foo"_s}
            << QStringList{u"n1"_s, u"n2"_s, u"n3"_s, u"n4"_s, u"n5"_s, u"n6"_s, u"n7"_s, u"n8"_s}
            << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s} << true
            << QStringList{u"foo"_s, u"Foo"_s, u"n1"_s, u"n2"_s, u"n3"_s,
                           u"n4"_s,  u"n5"_s,  u"n6"_s, u"n7"_s, u"n8"_s}
            << QStringList{u"o1"_s, u"o0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s};
        // By plain code units C and D would come before a and b.
        QTest::newRow("sorted by lower-cased name")
            << QStringList{u"b"_s, u"D"_s} << QStringList{u"C"_s, u"a"_s} << QStringList{u"c"_s, u"a"_s}
            << true << QStringList{u"a"_s, u"b"_s, u"C"_s, u"D"_s}
            << QStringList{u"a"_s, u"o0"_s, u"c"_s, u"o1"_s};
    }
    void mergeEdgeCases()
    {
        QFETCH(QStringList, oldNames);
        QFETCH(QStringList, newNames);
        QFETCH(QStringList, newDefinitions);
        QFETCH(bool, keepOld);
        QFETCH(QStringList, names);
        QFETCH(QStringList, definitions);
        QStringList oldDefinitions;
        for (int i = 0; i < oldNames.size(); ++i)
            oldDefinitions << QStringLiteral("o%1").arg(i);
        ItemStore store = storeWith(Declares, oldNames, oldDefinitions);
        MergeItems(store, newItems(Declares, newNames, newDefinitions), keepOld);
        QCOMPARE(store.Names[Declares], names);
        QCOMPARE(store.Definitions[Declares], definitions);
    }

    // Long shared beginnings, letter case, control characters and code 27, present items
    // in order and out of order, against the merge spelled out.
    void mergeMatchesReference()
    {
        QRandomGenerator random(11);
        const QStringList stems{u"ERROR_INVALID_PARAMETER_"_s,
                                u"WM_"_s,
                                u"wm_"_s,
                                u"A"_s,
                                u""_s,
                                QStringLiteral("x\x1b"),
                                QStringLiteral("x\x05"),
                                QStringLiteral("\u00c1b"),
                                u"y"_s + QChar(0) + u"z"_s};
        // Without code 27 the present items in order join the sorted new ones without keys.
        QStringList plainStems = stems;
        // The separator inside a name can mix its key with those of shorter names, so these stems
        // are kept for the rounds that ask for them.
        plainStems.removeAll(QStringLiteral("x\x1b"));
        for (int round = 0; round < 60; ++round) {
            // Pool, size and starting order change with the round modulo 3, 2 and 4, so the
            // pattern repeats every 12 rounds and 60 rounds run each combination five times.
            const QStringList& pool = round % 3 == 2 ? stems : plainStems;
            // Odd rounds append only 0 to 4, which makes many duplicates; even rounds append 0 to
            // 499. The number also keeps the empty stem from yielding an empty name.
            auto randomNames = [&](int count) {
                QStringList names;
                for (int i = 0; i < count; ++i)
                    names << pool.at(random.bounded(int(pool.size()))) +
                                 QString::number(random.bounded(round % 2 ? 5 : 500));
                return names;
            };
            const QStringList present = randomNames(random.bounded(0, 400));
            // Few new items against many present ones, and as many.
            const int incomingCount =
                round % 2 ? random.bounded(0, int(present.size()) / 4 + 1) : random.bounded(0, 400);
            // In odd rounds this is at most a quarter of the present count. The 1 added to the
            // bound keeps the range valid when nothing is present.
            const QStringList incoming = randomNames(incomingCount);
            QStringList presentDefinitions, incomingDefinitions;
            for (int i = 0; i < present.size(); ++i)
                presentDefinitions << QStringLiteral("p%1").arg(i);
            for (int i = 0; i < incoming.size(); ++i)
                incomingDefinitions << QStringLiteral("n%1").arg(i);

            ItemStore store = storeWith(Types, present, presentDefinitions);
            if (round % 4 < 2) // a store in order, as a merge leaves it
                MergeItems(store, NewItems{}, true);
            // Taken from the store and not from the generated lists, because the ordering merge
            // above may already have dropped duplicates and changed positions.
            QStringList expectedNames = store.Names[Types];
            QStringList expectedDefinitions = store.Definitions[Types];
            referenceMerge(expectedNames, expectedDefinitions, incoming, incomingDefinitions);
            MergeItems(store, newItems(Types, incoming, incomingDefinitions), true);
            QCOMPARE(store.Names[Types], expectedNames);
            QCOMPARE(store.Definitions[Types], expectedDefinitions);
        }
    }

    // Few new items joining many present ones in order: a name equal ignoring case to a
    // present one goes before or after it by the positions as text ("13" before "2").
    void mergeFewIntoOrderedByPositionText_data()
    {
        // Three incoming items take positions 1 to 3, so the present name at index i has position
        // i + 4: index 0 gives 4 and index 9 gives 13. The incoming upper-case name is at position
        // 2.
        QTest::addColumn<int>("fooIndex"); // where the present foo stands among 21 names
        QTest::newRow("position 4 after 2") << 0;
        QTest::newRow("position 13 before 2") << 9;
    }
    void mergeFewIntoOrderedByPositionText()
    {
        QFETCH(int, fooIndex);
        QStringList present;
        for (int i = 0; i < 21; ++i)
            present << (i == fooIndex ? u"foo_long_name"_s
                                      : (i < fooIndex ? u"a"_s : u"z"_s) + QString::number(i));
        QStringList definitions;
        for (int i = 0; i < present.size(); ++i)
            definitions << QStringLiteral("p%1").arg(i);
        const QStringList incoming{u"x"_s, u"FOO_LONG_NAME"_s, u"y"_s};
        const QStringList incomingDefinitions{u"nx"_s, u"nf"_s, u"ny"_s};
        ItemStore store = storeWith(Constants, present, definitions);
        // The reference works in place: the lists go in as the present items and come out as the
        // expected result.
        QStringList expectedNames = present, expectedDefinitions = definitions;
        referenceMerge(expectedNames, expectedDefinitions, incoming, incomingDefinitions);
        MergeItems(store, newItems(Constants, incoming, incomingDefinitions), true);
        QCOMPARE(store.Names[Constants], expectedNames);
        QCOMPARE(store.Definitions[Constants], expectedDefinitions);
    }

    // Names that agree on many units once took a level of the call stack per eight of
    // them; on a small stack the merge must still sort them, as the reference does.
    void mergeLongSharedBeginningsOnSmallStack()
    {
        // At one level per eight units, 100000 shared units would take 12500 levels, which leaves
        // less than 21 bytes for each in a stack of 256 KiB.
        const QString stem(100000, u'N');
        const QStringList incoming{stem, stem + u"b"_s, stem.toLower(), stem + u"A"_s, stem};
        const QStringList definitions{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
        ItemStore store;
        QThread* thread =
            QThread::create([&] { MergeItems(store, newItems(Constants, incoming, definitions), true); });
        // The size takes effect only when set before the thread starts.
        thread->setStackSize(256 * 1024);
        thread->start();
        // The thread writes to a local store by reference, so the test must wait for it before
        // reading the result.
        QVERIFY(thread->wait(60000));
        delete thread;

        QStringList expectedNames, expectedDefinitions;
        referenceMerge(expectedNames, expectedDefinitions, incoming, definitions);
        QCOMPARE(store.Names[Constants], expectedNames);
        QCOMPARE(store.Definitions[Constants], expectedDefinitions);
        // Items 1 and 5 share an exact name and 5 has the later key. The lower-cased stem at
        // position 3 precedes it, and the names ending in A and b follow because code 27 sorts
        // before letters.
        QCOMPARE(store.Definitions[Constants], (QStringList{u"3"_s, u"5"_s, u"4"_s, u"2"_s}));
    }

    void mergeLeavesOtherCategoriesWhenKept()
    {
        ItemStore store = storeWith(Types, {u"T"_s}, {u"t"_s});
        MergeItems(store, newItems(Constants, {u"C"_s}, {u"c"_s}), true);
        QCOMPARE(store.Names[Types], QStringList{u"T"_s});
        QCOMPARE(store.Names[Constants], QStringList{u"C"_s});
        // Without keeping old items every category is replaced, so Types is emptied although the
        // new items hold nothing for it.
        MergeItems(store, newItems(Constants, {u"D"_s}, {u"d"_s}), false);
        QCOMPARE(store.Names[Types], QStringList{});
        QCOMPARE(store.Names[Constants], QStringList{u"D"_s});
    }

    void removeArrayItem()
    {
        QStringList values{u"a"_s, u"b"_s, u"c"_s};
        // An index below 0 or equal to the size is ignored, so callers may pass on the -1 of a
        // failed lookup.
        RemoveArrayItem(values, -1);
        RemoveArrayItem(values, 3);
        QCOMPARE(values, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
        RemoveArrayItem(values, 1);
        QCOMPARE(values, (QStringList{u"a"_s, u"c"_s}));
        QCOMPARE(ArrayUpperBound(values), 1);
        // Index 0 twice, since the remaining item moves down. The upper bound is the size less
        // one, hence -1 for an empty list.
        RemoveArrayItem(values, 0);
        RemoveArrayItem(values, 0);
        QCOMPARE(ArrayUpperBound(values), -1);
    }

    void databaseName()
    {
        ItemStore store;
        QStringList heard;
        // The listener is not tied to a store and holds a reference to a local list, so it must be
        // cleared before this test returns.
        SetDatabaseNameListener([&](const QString& name) { heard << name; });
        SetCurrentDatabaseName(store, u"MyDb"_s);
        SetCurrentDatabaseName(store, QString());
        SetDatabaseNameListener({});
        // With the listener cleared the name is still stored, but nobody hears of it.
        SetCurrentDatabaseName(store, u"Quiet"_s);
        QCOMPARE(heard, (QStringList{u"MyDb"_s, QString()}));
        QCOMPARE(GetCurrentDatabaseName(store), u"Quiet"_s);
        // An empty name keeps the separator in front of the program name.
        QCOMPARE(WindowTitleFor(QString()), u" - Quillory 3.0"_s);
        QCOMPARE(WindowTitleFor(u"MyDb"_s), u"MyDb - Quillory 3.0"_s);
    }

    void missingDefinitionReadsEmpty()
    {
        // B has a name but no definition. Reading it, a negative index or category 7 gives an
        // empty string.
        ItemStore store = storeWith(Constants, {u"A"_s, u"B"_s}, {u"a"_s});
        QCOMPARE(store.definition(Constants, 0), u"a"_s);
        QCOMPARE(store.definition(Constants, 1), QString());
        QCOMPARE(store.definition(Constants, -1), QString());
        QCOMPARE(store.definition(7, 0), QString());
    }
};

QUILLORY_TEST(ItemStoreTest);
#include "ItemStoreTest.moc"
