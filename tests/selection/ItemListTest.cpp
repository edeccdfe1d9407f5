#include "selection/ItemList.h"
#include "common/TestRegistry.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

QStringList words(const char* text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// "text:icon" words, in list order.
ItemList* makeList(const QStringList& entries, QObject* parent)
{
    auto* list = new ItemList(parent);
    for (const QString& e : entries) {
        const QStringList parts = e.split(u':');
        list->insert(list->count() + 1, parts.at(0), parts.at(1).toInt());
    }
    return list;
}

// The grouping invariant: icons never decrease, and inside a group the lower-cased
// texts strictly increase.
bool grouped(const ItemList& list)
{
    for (int p = 2; p <= list.count(); ++p) {
        if (list.icon(p) < list.icon(p - 1))
            return false;
        if (list.icon(p) == list.icon(p - 1) && !(list.text(p - 1).toLower() < list.text(p).toLower()))
            return false;
    }
    return true;
}

} // namespace

class ItemListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modelUnderTester()
    {
        ItemList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        list.insertGrouped(QStringLiteral("RECT"), 3);
        list.insertGrouped(QStringLiteral("MAX_PATH"), 1);
        list.insertGrouped(QStringLiteral("GetDC"), 2);
        list.insertGrouped(QStringLiteral("ALPHA"), 1);
        list.setDecorationProvider([](int icon) { return QVariant(icon * 10); });
        list.remove(2);
        list.insert(1, QStringLiteral("A"), 1);
        QCOMPARE(list.data(list.index(0), Qt::DisplayRole).toString(), QStringLiteral("A"));
        QCOMPARE(list.data(list.index(2), ItemList::IconRole).toInt(), 2);
        QCOMPARE(list.data(list.index(2), Qt::DecorationRole).toInt(), 20);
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
        QTest::newRow("same name other case") << abc << 1 << 3 << QStringLiteral("BETA") << -1;
        QTest::newRow("equal met before larger") << abc << 2 << 3 << QStringLiteral("Beta") << -1;
        QTest::newRow("equal outside bounds") << abc << 3 << 3 << QStringLiteral("alpha") << 3;
        QTest::newRow("no position examined") << abc << 4 << 3 << QStringLiteral("x") << 4;
        QTest::newRow("empty list") << QStringList() << 1 << 0 << QStringLiteral("x") << 1;
        QTest::newRow("prefix first") << words("abc:1") << 1 << 1 << QStringLiteral("ab") << 1;
        QTest::newRow("underscore before letters")
            << words("a_b:1 aab:1") << 1 << 2 << QStringLiteral("a_a") << 1;
        QTest::newRow("digits before underscore") << words("a_:1") << 1 << 1 << QStringLiteral("a1") << 1;
        QTest::newRow("underscore after upper letters lowered")
            << words("AB:1") << 1 << 1 << QStringLiteral("A_") << 1;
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
        QRandomGenerator random(7);
        const QStringList pool = words("a B _x x1 X1 ab Ab zz m_n m aa");
        std::array<QSet<QString>, 4> inserted;
        for (int i = 0; i < 300; ++i) {
            const QString word = pool.at(random.bounded(int(pool.size())));
            const int icon = 1 + random.bounded(3);
            const bool fresh = !inserted[icon].contains(word.toLower());
            QCOMPARE(list.insertGrouped(word, icon) != -1, fresh);
            inserted[icon].insert(word.toLower());
        }
        QVERIFY(grouped(list));
        QCOMPARE(list.count(), int(inserted[1].size() + inserted[2].size() + inserted[3].size()));
    }

    void rawInsertRefusesBadPositions()
    {
        ItemList list;
        QVERIFY(!list.insert(0, QStringLiteral("a"), 1));
        QVERIFY(!list.insert(2, QStringLiteral("a"), 1));
        QVERIFY(list.insert(1, QStringLiteral("a"), 1));
        QVERIFY(!list.remove(2));
        QVERIFY(!list.remove(0));
        QCOMPARE(list.count(), 1);
        QCOMPARE(list.entry(5), ItemEntry());
    }

    void selectedFollowsItsEntry()
    {
        ItemList* list = makeList(words("b:1 d:1"), this);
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
