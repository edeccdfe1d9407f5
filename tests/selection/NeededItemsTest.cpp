/*
 * Checks which stored items an item needs and how they join a selection. A small store is built by
 * hand with definitions laid out by typeDef and constDef, and the closure over it is flattened to
 * text such as 0:BASE 0:FLAG_A, so that one comparison covers category, spelling and order. Two
 * further stores cover many names and one very long name. The last test adds an item with its
 * needed ones to a Selection that already holds one of them.
 */
#include "selection/NeededItems.h"
#include "common/ItemListText.h"
#include "common/TestRegistry.h"
#include "store/ItemStore.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Character 12 opens a type and 13 parts its members, with none after the last: two members give
// 12, first, 13, second.
QString typeDef(const QStringList& members)
{
    return QChar(12) + members.join(QChar(13));
}

QString constDef(const QString& value)
{
    return u"Long"_s + QChar(14) + value;
}

// A store made of sorted names, as a loaded database holds them.
ItemStore makeStore()
{
    ItemStore store;
    // Names and definitions pair by position, so an entry added to one list needs its partner at
    // the same place in the other.
    store.Names[Constants] = {u"BASE"_s, u"CCH_NAME"_s, u"FLAG_A"_s, u"FLAG_B"_s, u"MAX_PTS"_s};
    store.Definitions[Constants] = {constDef(u"&H100"_s), constDef(u"32"_s), constDef(u"(BASE + 1)"_s),
                                    constDef(u"FLAG_A Or BASE Or MISSING"_s), constDef(u"8"_s)};
    store.Names[Declares] = {u"GetShape"_s, u"Sleep"_s};
    store.Definitions[Declares] = {QChar(11) + u"\"user32\" (ByVal h As Long, s As SHAPE) As Long"_s,
                                   QChar(10) + u"\"kernel32\" (ByVal ms As Long)"_s};
    store.Names[Types] = {u"LINK_A"_s, u"LINK_B"_s, u"POINTAPI"_s, u"SHAPE"_s};
    // LINK_A names both itself and LINK_B, which names LINK_A back: the cycle that the closure
    // must leave.
    store.Definitions[Types] = {typeDef({u"pNext As LINK_B"_s, u"self As LINK_A"_s}),
                                typeDef({u"pBack As LINK_A"_s}), typeDef({u"x As Long"_s, u"y As Long"_s}),
                                typeDef({u"' corners"_s, u"pts(0 To MAX_PTS - 1) As POINTAPI"_s,
                                         u"szName As String * CCH_NAME"_s, u"extra As NOT_STORED"_s})};
    return store;
}

QString describe(const QList<StoredItem>& items)
{
    QStringList out;
    for (const StoredItem& item : items)
        out << QString::number(item.category) + u':' + item.name;
    return out.join(u' ');
}

} // namespace

class NeededItemsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closure_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // SHAPE names MAX_PTS, POINTAPI and CCH_NAME in that order, but the items found together
        // are expected in the store's order: constants first, then types. NOT_STORED yields
        // nothing.
        QTest::newRow("declare through a type to its constants and the type after bounds")
            << 1 << u"GetShape"_s << u"1:GetShape 2:SHAPE 0:CCH_NAME 0:MAX_PTS 2:POINTAPI"_s;
        QTest::newRow("constants through constants, a missing one passed over")
            << 0 << u"flag_b"_s << u"0:FLAG_B 0:BASE 0:FLAG_A"_s;
        QTest::newRow("a cycle ends") << 2 << u"LINK_A"_s << u"2:LINK_A 2:LINK_B"_s;
        QTest::newRow("nothing needed") << 1 << u"Sleep"_s << u"1:Sleep"_s;
        QTest::newRow("not in the database") << 2 << u"RECT"_s << u""_s;
    }
    void closure()
    {
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(describe(NeededItemsClosure(makeStore(), category, name)), expected);
    }

    void closureOfManyNamesTakesEachOnce()
    {
        // Constant i needs 2i + 1 and 2i + 2 (the second in lower case), the first
        // constant and its own parent again (in lower case) and a missing name: breadth
        // first, the store's order, each once.
        ItemStore store;
        QStringList expected;
        const auto nameOf = [](int i) { return u"C%1"_s.arg(i, 3, 10, QChar(u'0')); };
        for (int i = 0; i < 300; ++i) {
            store.Names[Constants] << nameOf(i);
            // For i = 0 the parent index (0 - 1) / 2 rounds to 0, so C000 names itself in both
            // cases.
            store.Definitions[Constants] << constDef(
                nameOf(2 * i + 1) + u" Or "_s + nameOf(2 * i + 2).toLower() + u" Or C000 Or MISSING_"_s +
                QString::number(i) + u" Or "_s + nameOf((i - 1) / 2).toLower());
            // The levels are 0, then 1 to 2, then 3 to 6, so breadth first is plain counting.
            // Names from C300 on are not stored and end the walk.
            expected << u"0:"_s + nameOf(i);
        }
        QCOMPARE(describe(NeededItemsClosure(store, Constants, u"c000"_s)), expected.join(u' '));
    }

    void closureOfALongNameThatNamesItselfEnds()
    {
        // Longer than a 16-bit length could hold.
        const QString name = u"N"_s + QString(70000, u'x');
        ItemStore store;
        store.Names[Constants] << name;
        // Both spellings must be recognised as the item already taken, or the walk would not end.
        store.Definitions[Constants] << constDef(name.toUpper() + u" Or "_s + name);
        QCOMPARE(describe(NeededItemsClosure(store, Constants, name)), u"0:"_s + name);
    }

    void addWithNeededGroupsEachOnceAndKeepsTheItemSelected()
    {
        const ItemStore store = makeStore();
        Selection selection;
        selection.AddToSelection(Types, u"pointapi"_s, u"x"_s, AddVariant::Main); // already there, other case
        // Four are new: GetShape, SHAPE, CCH_NAME and MAX_PTS. POINTAPI is already there as
        // pointapi and keeps that spelling.
        QCOMPARE(AddWithNeeded(selection, store, Declares, u"GetShape"_s, AddVariant::Main), 4);
        QCOMPARE(describe(selection.list()), u"CCH_NAME:1 MAX_PTS:1 GetShape:2 pointapi:3 SHAPE:3"_s);
        QCOMPARE(selection.list().text(selection.list().selected()), u"GetShape"_s);
        QCOMPARE(selection.SelectionRecordCount(), 5);
        // Adding again, or asking for an item the store lacks, adds nothing and leaves the five
        // records.
        QCOMPARE(AddWithNeeded(selection, store, Declares, u"GetShape"_s, AddVariant::Main), 0);
        QCOMPARE(AddWithNeeded(selection, store, Types, u"NOT_STORED"_s, AddVariant::Main), 0);
        QCOMPARE(selection.SelectionRecordCount(), 5);
    }
};

QUILLORY_TEST(NeededItemsTest);
#include "NeededItemsTest.moc"
