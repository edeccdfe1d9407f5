/*
 * Checks the size, alignment and member offsets that BasicLayout works out for Type definitions,
 * for a 32-bit and a 64-bit target. A data row writes its members with "|" between them; the test
 * splits them, joins them into a definition and lays it out against a small store, built afresh
 * for each call, that resolves constants and nested types. Good layouts are compared member by
 * member and then in total, bad ones by a part of their error message. The bundled databases are
 * laid out whole, and each Type in them must come out with a nonzero size.
 */
#include "language/BasicLayout.h"
#include "common/TestRegistry.h"
#include "language/ItemRecord.h"
#include "store/DatabaseFile.h"
#include "store/ItemStore.h"

#include <QTest>

using namespace Qt::StringLiterals;
using BasicLayout::Target;

// Lets Target be a column of the data tables, which keep their values by metatype. The macro
// specialises a Qt template, so it stands at global scope and takes the qualified name.
Q_DECLARE_METATYPE(BasicLayout::Target)

namespace {

// A store with the Types and Constants the table's members refer to; the member lists are
// written with "|" between the entries.
ItemStore layoutStore()
{
    ItemStore store;
    // Names and Definitions are parallel lists: entry i of one belongs to entry i of the other.
    // Both lambdas therefore append to both lists.
    auto addType = [&](const QString& name, const QString& members) {
        store.Names[Types].append(name);
        store.Definitions[Types].append(ItemRecord::joinType({}, members.split(u'|')));
    };
    auto addConstant = [&](const QString& name, const QString& value) {
        store.Names[Constants].append(name);
        store.Definitions[Constants].append(ItemRecord::joinConstant(u"Long"_s, value));
    };
    addConstant(u"MAX_PATH"_s, u"260"_s);
    // The value carries a trailing comment, and TWICE refers to this constant. TWICE comes out as
    // 64 only if the comment is dropped and the nested name resolved.
    addConstant(u"LF_FACESIZE"_s, u"32 'characters"_s);
    addConstant(u"TWICE"_s, u"(LF_FACESIZE * 2)"_s);
    // The two constants refer to each other, so neither has a value. The failures test uses LOOP_A
    // as an array bound and expects an error instead of an endless lookup.
    addConstant(u"LOOP_A"_s, u"LOOP_B"_s);
    addConstant(u"LOOP_B"_s, u"LOOP_A + 1"_s);
    addType(u"POINT"_s, u"x As Long|y As Long"_s);
    addType(u"WITHDOUBLE"_s, u"flag As Byte|d As Double"_s);
    // SELF holds itself by value and has no finite size. OUTER reaches it one level down, and the
    // error must still name SELF.
    addType(u"SELF"_s, u"n As Long|inner As SELF"_s);
    addType(u"OUTER"_s, u"a As Long|b As SELF"_s);
    for (int category = 0; category < CategoryCount; ++category) {
        // FindItemIndex wants the names sorted, definitions with them
        QList<std::pair<QString, QString>> items;
        for (int i = 0; i < store.count(category); ++i)
            items.append({store.Names[size_t(category)][i], store.Definitions[size_t(category)][i]});
        // Pairs compare by name first, so each definition moves with its name. All names here are
        // in upper case, so an order that ignores case would be the same.
        std::sort(items.begin(), items.end());
        store.Names[size_t(category)].clear();
        store.Definitions[size_t(category)].clear();
        for (const auto& [name, definition] : items) {
            store.Names[size_t(category)].append(name);
            store.Definitions[size_t(category)].append(definition);
        }
    }
    return store;
}

// Puts the whole layout into one text such as "0:1 2:2 4:2". A failed comparison then shows every
// member, and a missing or extra member fails too.
QString offsetsOf(const BasicLayout::Layout& layout)
{
    QStringList parts;
    for (const BasicLayout::Member& member : layout.members)
        parts.append(u"%1:%2"_s.arg(member.offset).arg(member.size));
    return parts.join(u' ');
}

} // namespace

class BasicLayoutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this first and then calls layout once per row. QFETCH finds a column by its name
    // and type, so both must agree with the ones declared here.
    void layout_data()
    {
        QTest::addColumn<QString>("members"); // entries joined by "|"
        QTest::addColumn<Target>("target");
        // The rows write qint64(...) because QTest checks a value's type against its column, and a
        // plain int would be refused.
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("offsets"); // "offset:size" per member

        const Target b32 = Target::Basic32, v64 = Target::Vba64;
        // The Byte takes offset 0, key moves up to the next even offset, 2, and cmd follows at 4.
        // The end, 6, is already a multiple of the alignment 2, so nothing is added.
        QTest::newRow("byte then integers")
            << u"fVirt As Byte|key As Integer|cmd As Integer"_s << b32 << qint64(6) << 2 << u"0:1 2:2 4:2"_s;
        // A Double takes 8 bytes but aligns at 4 on this target, so it follows the Long directly:
        // 4 + 8 = 12. The next row has the same members with 4 bytes of padding, because there it
        // aligns at 8.
        QTest::newRow("double capped at 4 in 32-bit")
            << u"a As Long|d As Double"_s << b32 << qint64(12) << 4 << u"0:4 4:8"_s;
        QTest::newRow("double at 8 in 64-bit")
            << u"a As Long|d As Double"_s << v64 << qint64(16) << 8 << u"0:4 8:8"_s;
        QTest::newRow("currency, date, longlong after a byte, 64-bit")
            << u"b As Byte|c As Currency|d As Date|l As LongLong"_s << v64 << qint64(32) << 8
            << u"0:1 8:8 16:8 24:8"_s;
        // The Byte ends at 1, which is rounded up to 4, not 8: 4 + 8 = 12.
        QTest::newRow("currency after a byte, 32-bit")
            << u"b As Byte|c As Currency"_s << b32 << qint64(12) << 4 << u"0:1 4:8"_s;
        // LongPtr, String and Object take 4 bytes each. The Integer at 12 ends at 14, and the
        // total is rounded up to 16.
        QTest::newRow("pointers 32-bit") << u"h As LongPtr|s As String|o As Object|n As Integer"_s << b32
                                         << qint64(16) << 4 << u"0:4 4:4 8:4 12:2"_s;
        QTest::newRow("pointers 64-bit") << u"n As Long|h As LongPtr|s As String|o As Object"_s << v64
                                         << qint64(32) << 8 << u"0:4 8:8 16:8 24:8"_s;
        // The members end at 5. The size grows to 8 so that in an array of this Type the next
        // element would again start at a multiple of 4.
        QTest::newRow("size rounded up to the alignment")
            << u"a As Long|b As Byte"_s << b32 << qint64(8) << 4 << u"0:4 4:1"_s;
        QTest::newRow("boolean and single")
            << u"f As Boolean|s As Single"_s << b32 << qint64(8) << 4 << u"0:2 4:4"_s;
        // A Variant takes 16 bytes aligned at 4 here, giving 4 + 16 = 20, and 24 bytes aligned at
        // 8 in the next row, giving 8 + 24 = 32.
        QTest::newRow("variant 32-bit")
            << u"b As Byte|v As Variant"_s << b32 << qint64(20) << 4 << u"0:1 4:16"_s;
        QTest::newRow("variant 64-bit")
            << u"b As Byte|v As Variant"_s << v64 << qint64(32) << 8 << u"0:1 8:24"_s;
        // One byte per character and no alignment of its own: s starts at 1 and ends at 6, where
        // the Integer fits without padding.
        QTest::newRow("fixed string is ANSI bytes, aligned 1")
            << u"b As Byte|s As String * 5|n As Integer"_s << b32 << qint64(8) << 2 << u"0:1 1:5 6:2"_s;
        QTest::newRow("fixed string of a constant")
            << u"szName As String * MAX_PATH|n As Long"_s << v64 << qint64(264) << 4 << u"0:260 260:4"_s;
        // Both bounds are inclusive: 0 To 259 makes 260 elements of 2 bytes, 520 in all.
        QTest::newRow("array of a constant expression")
            << u"c(0 To MAX_PATH - 1) As Integer"_s << b32 << qint64(520) << 2 << u"0:520"_s;
        // A single number is the upper bound and the lower one is 0, so v(3) has four elements,
        // not three.
        QTest::newRow("upper bound only, Option Base 0")
            << u"v(3) As Long"_s << b32 << qint64(16) << 4 << u"0:16"_s;
        // The element counts of the dimensions multiply: 1 To 2 gives 2, 0 To 4 gives 5, and 2 * 5
        // = 10 bytes.
        QTest::newRow("two dimensions, lower bounds")
            << u"m(1 To 2, 0 To 4) As Byte"_s << b32 << qint64(10) << 1 << u"0:10"_s;
        // TWICE is 32 * 2 = 64, so f runs from 0 to 63 and takes 64 bytes; g follows at 64 with
        // 32.
        QTest::newRow("constant with comment and nested constant")
            << u"f(0 To TWICE - 1) As Byte|g As String * LF_FACESIZE"_s << b32 << qint64(96) << 1
            << u"0:64 64:32"_s;
        QTest::newRow("hex and to in lower case")
            << u"b(0 to &H10) As Byte"_s << b32 << qint64(17) << 1 << u"0:17"_s;
        // Empty parentheses leave the elements out of the Type. Only a pointer is stored, 8 bytes
        // here, which moves v to offset 8.
        QTest::newRow("dynamic array is a pointer")
            << u"b As Byte|v() As Long"_s << v64 << qint64(16) << 8 << u"0:1 8:8"_s;
        // WITHDOUBLE alone is 16 bytes aligned at 8 in 64-bit, so w starts at 8 and ends at 24. In
        // the 32-bit row below, its Double moves to offset 4, which makes it 12 bytes aligned at
        // 4, and the total is 4 + 12 = 16.
        QTest::newRow("nested type aligns as its widest member, 64-bit")
            << u"b As Byte|w As WITHDOUBLE"_s << v64 << qint64(24) << 8 << u"0:1 8:16"_s;
        QTest::newRow("nested type capped, 32-bit")
            << u"b As Byte|w As WITHDOUBLE"_s << b32 << qint64(16) << 4 << u"0:1 4:12"_s;
        // POINT is 8 bytes, so two of them take 16. The Integer ends at 18, rounded up to 20. The
        // lookup must also find "point" for POINT.
        QTest::newRow("array of a nested type, name in other case")
            << u"pts(0 To 1) As point|n As Integer"_s << b32 << qint64(20) << 4 << u"0:16 16:2"_s;
        // Comment entries, in either form, and blank ones take no space and give no member, so the
        // result has just a and b.
        QTest::newRow("comments, blank entries and a trailing comment")
            << u"'head|a As Byte 'low|||Rem note|b As Long"_s << b32 << qint64(8) << 4 << u"0:1 4:4"_s;
        // The suffix alone sets the type: % is 2 bytes, & is 4, # is 8 and $ is a 4-byte pointer,
        // which gives offsets 0, 4, 8 and 16.
        QTest::newRow("type characters")
            << u"a%|b&|c#|s$"_s << b32 << qint64(20) << 4 << u"0:2 4:4 8:8 16:4"_s;
        QTest::newRow("no members") << u""_s << b32 << qint64(0) << 1 << u""_s;
    }
    void layout()
    {
        QFETCH(QString, members);
        QFETCH(Target, target);
        QFETCH(qint64, size);
        QFETCH(int, alignment);
        QFETCH(QString, offsets);
        const ItemStore store = layoutStore();
        const auto layout = BasicLayout::LayoutDefinition(ItemRecord::joinType({}, members.split(u'|')),
                                                          BasicLayout::StoreResolver(store), target);
        // Checked first, so that a refused definition reports its own error text instead of a
        // puzzling difference in offsets.
        QVERIFY2(layout.ok, qPrintable(layout.error));
        QCOMPARE(offsetsOf(layout), offsets);
        QCOMPARE(layout.size, size);
        QCOMPARE(layout.alignment, alignment);
    }

    // A member's entry is its index in the definition's member list, with comments counted. The
    // comment is entry 0 and gives no member, so members 0 and 1 come from entries 1 and 2.
    void memberNamesTypesAndEntries()
    {
        const ItemStore store = layoutStore();
        const auto layout = BasicLayout::LayoutDefinition(
            ItemRecord::joinType({}, {u"'c"_s, u"a As Long"_s, u"s As String * MAX_PATH"_s}),
            BasicLayout::StoreResolver(store), Target::Basic32);
        QVERIFY(layout.ok);
        QCOMPARE(layout.members.size(), 2);
        QCOMPARE(layout.members[0].name, u"a"_s);
        QCOMPARE(layout.members[0].entry, 1);
        // The type name shows the length as worked out, 260, not the constant it was written with.
        QCOMPARE(layout.members[1].typeName, u"String * 260"_s);
        QCOMPARE(layout.members[1].entry, 2);
    }

    // Here the resolver finds the Type itself, again without regard to letter case. WITHDOUBLE has
    // flag at 0 and d at 8, 16 bytes in all. An unknown name comes back with ok unset.
    void layoutByName()
    {
        const ItemStore store = layoutStore();
        const auto layout =
            BasicLayout::LayoutType(u"withdouble"_s, BasicLayout::StoreResolver(store), Target::Vba64);
        QVERIFY(layout.ok);
        QCOMPARE(layout.size, qint64(16));
        QVERIFY(!BasicLayout::LayoutType(u"NOSUCH"_s, BasicLayout::StoreResolver(store), Target::Vba64).ok);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("error"); // a part of the message
        QTest::newRow("unknown type") << u"a As Long|r As RECT"_s << u"r: unknown type RECT"_s;
        QTest::newRow("As Any has no size") << u"p As Any"_s << u"unknown type Any"_s;
        // The cycle is not in the Type being laid out but two steps down: o leads to OUTER, its b
        // to SELF, and that to SELF again.
        QTest::newRow("a Type that contains itself") << u"o As OUTER"_s << u"SELF contains itself"_s;
        QTest::newRow("unknown constant in a bound") << u"b(0 To NOSUCH) As Byte"_s << u"bounds"_s;
        QTest::newRow("constants that refer to each other") << u"b(LOOP_A) As Byte"_s << u"bounds"_s;
        QTest::newRow("empty range") << u"b(3 To 1) As Byte"_s << u"bounds"_s;
        // The C++ literal holds a single backslash, which is integer division in Basic.
        QTest::newRow("division by zero") << u"b(4 \\ 0) As Byte"_s << u"bounds"_s;
        QTest::newRow("fixed length of a Long") << u"n As Long * 4"_s << u"fixed length"_s;
        QTest::newRow("zero length") << u"s As String * 0"_s << u"length"_s;
        QTest::newRow("not a member line") << u"#If Win64 Then"_s << u"member line"_s;
        QTest::newRow("no type") << u"a"_s << u"member line"_s;
        // Each range has 1000000001 elements, about 10^18 together before the 8 bytes of a Double
        // are counted. Such an array is refused as a bounds error.
        QTest::newRow("huge") << u"b(0 To 1000000000, 0 To 1000000000) As Double"_s << u"bounds"_s;
    }
    void failures()
    {
        QFETCH(QString, members);
        QFETCH(QString, error);
        const ItemStore store = layoutStore();
        const auto layout = BasicLayout::LayoutDefinition(ItemRecord::joinType({}, members.split(u'|')),
                                                          BasicLayout::StoreResolver(store), Target::Basic32);
        QVERIFY(!layout.ok);
        QVERIFY2(layout.error.contains(error), qPrintable(layout.error));
    }

    // Every Type of the bundled databases names only what the database declares.
    void bundledDatabasesLayOut_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Target>("target");
        QTest::newRow("Win32 API") << u"Win32 API.api"_s << Target::Basic32;
        QTest::newRow("Win64 API") << u"Win64 API.api"_s << Target::Vba64;
    }
    void bundledDatabasesLayOut()
    {
        QFETCH(QString, file);
        QFETCH(Target, target);
        LoadResult loaded = ReadDatabaseFile(QStringLiteral(QUILLORY_DATA_DIR "/") + file);
        // Must come before the move below, which dereferences the optional. After the move
        // loaded.database is not used again.
        QVERIFY(loaded.database);
        ItemStore store;
        ApplyParsedDatabase(store, std::move(*loaded.database), file);
        // A database that loads with few or no Types would let the loop below pass without
        // checking much.
        QVERIFY(store.count(Types) > 100);
        // Failures are collected rather than ending the test at the first, so that one run lists
        // every Type that does not lay out.
        QStringList failed;
        for (int i = 0; i < store.count(Types); ++i) {
            const auto layout = BasicLayout::LayoutDefinition(store.definition(Types, i),
                                                              BasicLayout::StoreResolver(store), target);
            if (!layout.ok || layout.size == 0)
                failed.append(store.Names[Types][i] + u": "_s + layout.error);
        }
        QVERIFY2(failed.isEmpty(), qPrintable(failed.join(u'\n')));
    }

    void unclosedTypeFails()
    {
        const ItemStore store;
        QVERIFY(!BasicLayout::LayoutDefinition(u""_s, BasicLayout::StoreResolver(store), Target::Basic32).ok);
    }
};

// With Q_OBJECT in a .cpp file, the .moc file has to be included after the class; it defines the
// meta-object through which QTest finds the slots.
QUILLORY_TEST(BasicLayoutTest);
#include "BasicLayoutTest.moc"
