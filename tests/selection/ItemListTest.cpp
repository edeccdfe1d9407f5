/*
 * Checks a list model that keeps its entries grouped by icon number and, inside a group, sorted by
 * lower-cased text without repeats. Positions start at 1 and 0 means no selection, while the
 * model's own rows start at 0. The tests cover the functions that find a place, the raw and the
 * grouped insertion, and GroupedEntries, which builds the same list in one go. The slow
 * insertOneByOne serves as the reference for that last one.
 */
#include "selection/ItemList.h"
#include "common/TestRegistry.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Reads the literal as UTF-8, so words with letters beyond ASCII arrive whole.
QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// "text:icon" words, in list order.
ItemList* makeList(const QStringList& entries, QObject* parent)
{
    // The parent owns the list. Tests that pass themselves as parent need no delete, and their
    // lists live as long as the test object.
    auto* list = new ItemList(parent);
    for (const QString& e : entries) {
        const QStringList parts = e.split(u':');
        // Positions start at 1, so count() + 1 appends. Entries stay in the order written, and a
        // row has to give them already grouped where the tested function relies on that.
        list->insert(list->count() + 1, parts.at(0), parts.at(1).toInt());
    }
    return list;
}

// The grouping invariant: icons never decrease, and inside a group the lower-cased
// texts strictly increase.
bool grouped(const ItemList& list)
{
    // Each entry is compared with the one before it, so the walk starts at 2, and an empty list or
    // a single entry passes.
    for (int p = 2; p <= list.count(); ++p) {
        if (list.icon(p) < list.icon(p - 1))
            return false;
        if (list.icon(p) == list.icon(p - 1) && !(list.text(p - 1).toLower() < list.text(p).toLower()))
            return false;
    }
    return true;
}

// The rule the shared-items list was built by, one entry at a time: walk the entry's
// group from its start; stop at an entry equal after lower-casing (not added) or at the
// first greater one (added before it); past the group's end, added at its end.
QList<ItemEntry> insertOneByOne(const QList<ItemEntry>& found)
{
    QList<ItemEntry> list;
    for (const ItemEntry& entry : found) {
        qsizetype start = 0;
        // Relies on the list being in icon order already. If the entry's group is missing, this
        // stops where the group belongs: C:1 added to a list holding only T:3 goes to index 0.
        while (start < list.size() && list.at(start).icon < entry.icon)
            ++start;
        qsizetype position = start;
        bool present = false;
        for (; position < list.size() && list.at(position).icon == entry.icon; ++position) {
            const QString here = list.at(position).text.toLower();
            if (here == entry.text.toLower()) {
                present = true;
                break;
            }
            if (entry.text.toLower() < here)
                break;
        }
        if (!present)
            list.insert(position, entry);
    }
    return list;
}

} // namespace

class ItemListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelUnderTester()
    {
        ItemList list;
        // Watches the model's signals through all the changes below, so it has to be created
        // first. A change announced wrongly fails the test even if the data end up right.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.insertGrouped(QStringLiteral("RECT"), 3);
        list.insertGrouped(QStringLiteral("MAX_PATH"), 1);
        list.insertGrouped(QStringLiteral("GetDC"), 2);
        list.insertGrouped(QStringLiteral("ALPHA"), 1);
        list.setDecorationProvider([](int icon) { return QVariant(icon * 10); });
        // The list is now ALPHA, MAX_PATH, GetDC, RECT, so this takes out MAX_PATH. After A is put
        // in front, row 2 is GetDC with icon 2, and the provider turns that into 20.
        list.remove(2);
        list.insert(1, QStringLiteral("A"), 1);
        QCOMPARE(list.data(list.index(0), Qt::DisplayRole).toString(), QStringLiteral("A"));
        QCOMPARE(list.data(list.index(2), ItemList::IconRole).toInt(), 2);
        QCOMPARE(list.data(list.index(2), Qt::DecorationRole).toInt(), 20);
        // Row 9 does not exist, so its index is invalid and the answer is an empty QVariant.
        QCOMPARE(list.data(list.index(9), Qt::DisplayRole), QVariant());
        QCOMPARE(list.roleNames().value(ItemList::IconRole), QByteArray("icon"));
        list.clear();
        QCOMPARE(list.rowCount(), 0);
    }

    void findItemByIcon_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty list") << QStringList() << 1 << -1;
        QTest::newRow("first") << words("A:1 B:3") << 1 << 1;
        QTest::newRow("later group") << words("A:1 B:1 C:3 D:3") << 3 << 3;
        QTest::newRow("missing") << words("A:1 C:3") << 2 << -1;
    }
    void findItemByIcon()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, icon);
        QFETCH(int, expected);
        QCOMPARE(FindItemByIcon(icon, *makeList(entries, this)), expected);
    }

    void getAlphabeticInsertion_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        const QStringList abc = words("alpha:1 beta:1 gamma:1");
        QTest::newRow("front") << abc << 1 << 3 << QStringLiteral("ALFA") << 1;
        QTest::newRow("middle") << abc << 1 << 3 << QStringLiteral("c") << 3;
        QTest::newRow("append") << abc << 1 << 3 << QStringLiteral("zeta") << 4;
        // -1 means the name is already there, whatever its letter case.
        QTest::newRow("same name other case") << abc << 1 << 3 << QStringLiteral("BETA") << -1;
        QTest::newRow("equal met before larger") << abc << 2 << 3 << QStringLiteral("Beta") << -1;
        // Only position 3 is looked at, so the equal entry at 1 goes unnoticed. Callers must pass
        // the bounds of the whole group to rule out repeats.
        QTest::newRow("equal outside bounds") << abc << 3 << 3 << QStringLiteral("alpha") << 3;
        // With first greater than last nothing is compared and first is the answer, which is what
        // an absent group needs.
        QTest::newRow("no position examined") << abc << 4 << 3 << QStringLiteral("x") << 4;
        QTest::newRow("empty list") << QStringList() << 1 << 0 << QStringLiteral("x") << 1;
        QTest::newRow("prefix first") << words("abc:1") << 1 << 1 << QStringLiteral("ab") << 1;
        // Texts compare by character code: digits, then underscore, then lower-case letters. At
        // the third character "a_a" is less than "a_b", so it goes to 1.
        QTest::newRow("underscore before letters")
            << words("a_b:1 aab:1") << 1 << 2 << QStringLiteral("a_a") << 1;
        QTest::newRow("digits before underscore") << words("a_:1") << 1 << 1 << QStringLiteral("a1") << 1;
        // Lower-casing matters here: the underscore sorts before "b" but after "B". Comparing the
        // texts as written would give 2.
        QTest::newRow("underscore after upper letters lowered")
            << words("AB:1") << 1 << 1 << QStringLiteral("A_") << 1;
        // A last position past the end is cut to the list's length.
        QTest::newRow("last beyond list") << words("a:1") << 1 << 5 << QStringLiteral("b") << 2;
    }
    void getAlphabeticInsertion()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, name);
        QFETCH(int, expected);
        QCOMPARE(GetAlphabeticInsertion(first, last, name, *makeList(entries, this)), expected);
    }

    void exactInsertionPassesOtherCase()
    {
        ItemList* list = makeList(words("Foo:1 zoo:1"), this);
        // The exact form finds only the same spelling. FOO differs from Foo, passes it because it
        // is not smaller after lower-casing, and stops before zoo at 2.
        QCOMPARE(GetAlphabeticInsertionExact(1, 2, QStringLiteral("FOO"), *list), 2);
        QCOMPARE(GetAlphabeticInsertionExact(1, 2, QStringLiteral("Foo"), *list), -1);
        QCOMPARE(GetAlphabeticInsertion(1, 2, QStringLiteral("FOO"), *list), -1);
    }

    void groupBoundsPerIcon_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        const QStringList all = words("a:1 b:1 c:2 d:3 e:3");
        QTest::newRow("constants") << all << 1 << 1 << 2;
        QTest::newRow("declares") << all << 2 << 3 << 3;
        QTest::newRow("types") << all << 3 << 4 << 5;
        QTest::newRow("constants before types") << words("a:1 d:3") << 1 << 1 << 1;
        // An absent group has last = first - 1, and first is the place where it would begin. Here
        // that is 2 and 1, so a new Declare goes between a and d.
        QTest::newRow("no declares, types follow") << words("a:1 d:3") << 2 << 2 << 1;
        QTest::newRow("no declares, nothing follows") << words("a:1") << 2 << 2 << 1;
        QTest::newRow("no types") << words("a:1 c:2") << 3 << 3 << 2;
        QTest::newRow("empty") << QStringList() << 1 << 1 << 0;
    }
    void groupBoundsPerIcon()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, icon);
        QFETCH(int, first);
        QFETCH(int, last);
        const GroupBounds bounds = groupBounds(icon, *makeList(entries, this));
        QCOMPARE(bounds.first, first);
        QCOMPARE(bounds.last, last);
    }

    void groupedInsertionKeepsInvariant()
    {
        ItemList list;
        // A fixed seed makes each run use the same sequence, so a failure can be repeated.
        QRandomGenerator random(7);
        const QStringList pool = words("a B _x x1 X1 ab Ab zz m_n m aa");
        // Indexed directly by icon, 1 to 3; element 0 stays empty.
        std::array<QSet<QString>, 4> inserted;
        for (int i = 0; i < 300; ++i) {
            const QString word = pool.at(random.bounded(int(pool.size())));
            const int icon = 1 + random.bounded(3);
            // Has to be worked out before the word is recorded below. The pool has nine different
            // words after lower-casing, so 300 draws over three icons must bring many repeats.
            const bool fresh = !inserted[icon].contains(word.toLower());
            QCOMPARE(list.insertGrouped(word, icon) != -1, fresh);
            inserted[icon].insert(word.toLower());
        }
        QVERIFY(grouped(list));
        QCOMPARE(list.count(), int(inserted[1].size() + inserted[2].size() + inserted[3].size()));
    }

    // The list built at once is the list built one by one, entry for entry.
    void groupedEntriesAsInsertedOneByOne_data()
    {
        QTest::addColumn<QStringList>("found"); // "text:icon" in the order found
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("one") << words("RECT:3");
        QTest::newRow("first spelling stays") << words("alpha:1 ALPHA:1 Alpha:1");
        // Equality counts only inside a group: A with icon 3 and a with icon 1 both stay, and a
        // comes first.
        QTest::newRow("the same text in two groups") << words("A:3 a:1");
        QTest::newRow("constants before types found first") << words("RECT:3 MAX_PATH:1 ABC:3 Z:1");
        QTest::newRow("a prefix first") << words("ab_:1 AB:1 a:1");
        QTest::newRow("digits, underscore, letters") << words("a:1 _:1 9:1 Z:1 [:1 z_:1");
        // Lower-casing has to work beyond ASCII: žABA repeats Žaba and is dropped. The order is by
        // character code and not by language, so the result is abel, zeta, Ábel, Žaba.
        QTest::newRow("letters beyond ASCII") << words("Žaba:1 žABA:1 zeta:1 Ábel:1 abel:1");
        QTest::newRow("declares between") << words("T:3 D:2 C:1 d:2");
    }
    void groupedEntriesAsInsertedOneByOne()
    {
        QFETCH(QStringList, found);
        QList<ItemEntry> entries;
        for (const QString& e : found)
            entries.append(ItemEntry{e.section(u':', 0, 0), e.section(u':', 1).toInt()});
        QCOMPARE(GroupedEntries(entries), insertOneByOne(entries));
    }

    void groupedEntriesOfRandomFinds()
    {
        QRandomGenerator random(11);
        const QStringList pool = words("a A aa aA Aa b B ab_ ab _ _a 1 10 1a ž Ž z Z zz Éé éÉ e");
        for (int round = 0; round < 500; ++round) {
            QList<ItemEntry> found;
            const int size = random.bounded(40);
            for (int i = 0; i < size; ++i) {
                // Icon 2 comes up in only about one draw of twelve, so lists with an empty middle
                // group are common.
                const int icon = random.bounded(4) == 0 ? 1 + random.bounded(3) : (random.bounded(2) ? 1 : 3);
                found.append(ItemEntry{pool.at(random.bounded(int(pool.size()))), icon});
            }
            const QList<ItemEntry> expected = insertOneByOne(found);
            QCOMPARE(GroupedEntries(found), expected);
            ItemList list;
            // assign gets entries that are already grouped, and the check after it confirms that
            // the model holds them in that order.
            list.assign(GroupedEntries(found));
            QVERIFY(grouped(list));
        }
    }

    void rawInsertRefusesBadPositions()
    {
        ItemList list;
        // An insertion may go to 1 up to count() + 1, so an empty list takes only 1; a removal
        // needs 1 up to count(). A refused call returns false and changes nothing.
        QVERIFY(!list.insert(0, QStringLiteral("a"), 1));
        QVERIFY(!list.insert(2, QStringLiteral("a"), 1));
        QVERIFY(list.insert(1, QStringLiteral("a"), 1));
        QVERIFY(!list.remove(2));
        QVERIFY(!list.remove(0));
        QCOMPARE(list.count(), 1);
        // Reading past the end gives a default entry.
        QCOMPARE(list.entry(5), ItemEntry());
    }

    void selectedFollowsItsEntry()
    {
        ItemList* list = makeList(words("b:1 d:1"), this);
        // Four signals are expected: the selection goes to 2, to 3 when a is put in front, back to
        // 2 when a is removed, and to 0 when the selected d itself is removed. Adding e behind it
        // moves nothing, and setSelected(9) is out of range and leaves 0, so neither of them
        // signals.
        QSignalSpy spy(list, &ItemList::selectedChanged);
        list->setSelected(2);
        list->insert(1, QStringLiteral("a"), 1);
        QCOMPARE(list->selected(), 3);
        QCOMPARE(list->text(list->selected()), QStringLiteral("d"));
        list->remove(1);
        QCOMPARE(list->selected(), 2);
        list->insert(3, QStringLiteral("e"), 1);
        QCOMPARE(list->selected(), 2);
        list->remove(2);
        QCOMPARE(list->selected(), 0);
        list->setSelected(9);
        QCOMPARE(list->selected(), 0);
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.last().at(0).toInt(), 0);
    }
};

QUILLORY_TEST(ItemListTest);
#include "ItemListTest.moc"
