/*
 * Checks the Basic source that DeclarationText builds from an item's name and stored definition,
 * and the ItemRecord functions that join and split such definitions. A definition is one string
 * whose parts are marked by control characters, written here as "<10>" to "<14>" and converted by
 * fields. Character 14 parts a constant's type from its value, 10 and 11 stand for Sub and
 * Function, 12 follows a Type's header and 13 parts its members. WithPtrSafe, which marks finished
 * text, must agree with DeclarationText building the 64-bit form itself.
 */
#include "common/TestRegistry.h"
#include "language/FieldNotation.h"

#include "language/DeclarationText.h"
#include "language/ItemRecord.h"

#include <QTest>

using namespace Qt::StringLiterals;

class DeclarationTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts_data()
    {
        // 0 is a constant, 1 a Declare and 2 a Type, the same numbers that index the store's
        // lists.
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("expected");

        QTest::newRow("const with type")
            << 0 << u"MAX_PATH"_s << u"Long<14>260"_s << u"Const MAX_PATH As Long = 260"_s;
        // With nothing before the separator the "As" clause is left out altogether. The value is
        // copied as written, so &H400 is not turned into a decimal number.
        QTest::newRow("const without type")
            << 0 << u"WM_USER"_s << u"<14>&H400"_s << u"Const WM_USER = &H400"_s;
        QTest::newRow("const with comment") << 0 << u"X"_s << u"<14>5 'five"_s << u"Const X = 5 'five"_s;
        QTest::newRow("const without separator") << 0 << u"X"_s << u""_s << u"Const X = "_s;
        QTest::newRow("declare function") << 1 << u"GetTickCount"_s << u"<11>\"kernel32\" () As Long"_s
                                          << u"Declare Function GetTickCount Lib \"kernel32\" () As Long"_s;
        QTest::newRow("declare sub") << 1 << u"Sleep"_s << u"<10>\"kernel32\" (ByVal ms As Long)"_s
                                     << u"Declare Sub Sleep Lib \"kernel32\" (ByVal ms As Long)"_s;
        // Every marker in the line becomes its keyword, wherever it stands.
        QTest::newRow("declare with markers inside")
            << 1 << u"F<10>"_s << u"<11>\"kernel32.dll\" (ByVal a As Long)<10>x<11>"_s
            << u"Declare Function FSub  Lib \"kernel32.dll\" (ByVal a As Long)Sub xFunction "_s;
        QTest::newRow("declare with empty definition") << 1 << u"F"_s << u""_s << u"Declare F Lib "_s;
        // The header stays on the Type line, and each member gets a line of its own with one tab.
        // Lines are parted by CR LF, with none after End Type.
        QTest::newRow("type with header")
            << 2 << u"POINTAPI"_s << u"'a point<12>x As Long<13>y As Long"_s
            << u"Type POINTAPI 'a point\r\n\tx As Long\r\n\ty As Long\r\nEnd Type"_s;
        QTest::newRow("type without header")
            << 2 << u"P"_s << u"<12>x As Long"_s << u"Type P\r\n\tx As Long\r\nEnd Type"_s;
        // An entry that is nothing but a comment is indented by three tabs. An empty entry keeps
        // its line with one tab, and a comment behind a member stays with it.
        QTest::newRow("type comment and empty entries")
            << 2 << u"R"_s << u"<12>x As Long 'left<13><13>'between<13>y"_s
            << u"Type R\r\n\tx As Long 'left\r\n\t\r\n\t\t\t'between\r\n\ty\r\nEnd Type"_s;
        QTest::newRow("type without members") << 2 << u"E"_s << u"<12>"_s << u"Type E\r\nEnd Type"_s;
        QTest::newRow("type never closed") << 2 << u"U"_s << u""_s << u"Type U\r\nEnd Type"_s;
        QTest::newRow("type without separator") << 2 << u"U"_s << u"'odd"_s << u"Type U 'odd\r\nEnd Type"_s;
        QTest::newRow("no such category") << 3 << u"X"_s << u"<14>1"_s << u""_s;
    }

    void texts()
    {
        QFETCH(int, category);
        QFETCH(QString, name);
        QFETCH(QString, definition);
        QFETCH(QString, expected);
        // The name goes through fields as well, because one row has a marker in it. The expected
        // text is plain and is compared as written.
        QCOMPARE(DeclarationText(category, fields(name), fields(definition)), expected);
    }

    // The 64-bit form changes Declares alone, the same whether built so or marked after.
    void ptrSafe_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("expected");
        QTest::newRow("function")
            << 1 << u"<11>\"user32\" (ByVal hWnd As LongPtr) As LongPtr"_s
            << u"Declare PtrSafe Function X Lib \"user32\" (ByVal hWnd As LongPtr) As LongPtr"_s;
        QTest::newRow("sub") << 1 << u"<10>\"kernel32\" (ByVal ms As Long)"_s
                             << u"Declare PtrSafe Sub X Lib \"kernel32\" (ByVal ms As Long)"_s;
        QTest::newRow("constant") << 0 << u"Long<14>1"_s << u"Const X As Long = 1"_s;
        // WithPtrSafe sees only the finished text, so it must not take the word Declare at the
        // start of a member line for a declaration.
        QTest::newRow("type with a Declare-like member")
            << 2 << u"<12>Declare As Long"_s << u"Type X\r\n\tDeclare As Long\r\nEnd Type"_s;
    }
    void ptrSafe()
    {
        QFETCH(int, category);
        QFETCH(QString, definition);
        QFETCH(QString, expected);
        // The flag and the later marking must give the same text. The third check marks text that
        // is already marked, which must not add a second PtrSafe.
        QCOMPARE(DeclarationText(category, u"X"_s, fields(definition), true), expected);
        QCOMPARE(WithPtrSafe(DeclarationText(category, u"X"_s, fields(definition))), expected);
        QCOMPARE(WithPtrSafe(expected), expected);
    }

    // Each pair of functions must be inverse: what was joined comes back from the split with the
    // same parts, comments included.
    void recordsSplitAndJoin()
    {
        using namespace ItemRecord;
        const Constant constant = splitConstant(joinConstant(u"Long"_s, u"5 'five"_s));
        QCOMPARE(constant.type, u"Long"_s);
        QCOMPARE(constant.value, u"5 'five"_s);
        QCOMPARE(splitConstant(fields(u"<14>1"_s)).type, QString());

        const Declare function = splitDeclare(joinDeclare(true, u"\"k\" ()"_s));
        QVERIFY(function.isFunction);
        QCOMPARE(function.rest, u"\"k\" ()"_s);
        QVERIFY(!splitDeclare(joinDeclare(false, u"x"_s)).isFunction);
        QVERIFY(!splitDeclare(QString()).isFunction);

        // The empty member in the middle must survive. It shows as two <13> in a row, and a split
        // that skipped empty parts would lose it.
        const QStringList members{u"x As Long"_s, QString(), u"'c"_s};
        const QString definition = joinType(u"'h"_s, members);
        QCOMPARE(definition, fields(u"'h<12>x As Long<13><13>'c"_s));
        const Type type = splitType(definition);
        QCOMPARE(type.header, u"'h"_s);
        QCOMPARE(type.members, members);
        QVERIFY(type.hasSeparator);

        // Even without members the joined definition gets its <12>. The split must then give an
        // empty list, not a list with one empty member.
        const Type empty = splitType(joinType(QString(), {}));
        QVERIFY(empty.members.isEmpty());
        QVERIFY(empty.hasSeparator);
        const Type unclosed = splitType(QString());
        QVERIFY(!unclosed.hasSeparator);
        QVERIFY(unclosed.members.isEmpty());
    }
};

QUILLORY_TEST(DeclarationTextTest);

#include "DeclarationTextTest.moc"
