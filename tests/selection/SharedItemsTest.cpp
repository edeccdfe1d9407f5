/*
 * Checks how names of other items are picked out of a definition and listed by kind. A definition
 * goes to the reader for its category, which replaces the contents of the list it is given, and
 * the list is compared as name:icon text, with icon 1 for constants and 3 for types. The tables
 * pin down which words count as references, and the expected texts also fix the order: constants
 * before types, sorted within each kind. Another part feeds in random text and checks the list's
 * shape alone.
 */
#include "selection/SharedItems.h"
#include "common/ItemListText.h"
#include "common/TestRegistry.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The first character of a declare tells its kind: QChar(10) gives Declare Sub and QChar(11)
// Declare Function.
const QString Sub{QChar(10)};
const QString Function{QChar(11)};

// The header is the text before QChar(12), such as a comment on the Type line; an empty member
// list still leaves the mark in place.
QString typeDefinition(const QString& header, const QStringList& members)
{
    return header + QChar(12) + members.join(QChar(13));
}

} // namespace

class SharedItemsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Slovak uses a decimal comma, and under that default locale the row with 1.5 expects it to be
    // listed as a name.
    void init() { QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia)); }

    void constantValue_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("name in parentheses") << u"(BASE_ID + 1)"_s << u"BASE_ID:1"_s;
        QTest::newRow("hex") << u"&H400"_s << u""_s;
        QTest::newRow("negative") << u"-1"_s << u""_s;
        QTest::newRow("decimal") << u"10"_s << u""_s;
        QTest::newRow("hex long") << u"&H8000&"_s << u""_s;
        // Operators part words only when blanks stand round them, so BASE_ID+1 stays one word and
        // is listed whole.
        QTest::newRow("no blanks round operator") << u"BASE_ID+1"_s << u"BASE_ID+1:1"_s;
        QTest::newRow("sorted, keyword skipped")
            << u"ALPHA Or GAMMA Or BETA"_s << u"ALPHA:1 BETA:1 GAMMA:1"_s;
        QTest::newRow("first spelling kept") << u"ALPHA + alpha"_s << u"ALPHA:1"_s;
        QTest::newRow("string and ampersand") << u"\"abc def\" & SUFFIX"_s << u"SUFFIX:1"_s;
        QTest::newRow("comment dropped") << u"5 'ALPHA"_s << u""_s;
        QTest::newRow("apostrophe inside string") << u"\"it's\" & X"_s << u"X:1"_s;
        // Decimal 10 above is a number while 010 is not; text that merely begins with a digit can
        // therefore still be listed.
        QTest::newRow("leading zero is a name") << u"010"_s << u"010:1"_s;
        QTest::newRow("exponent is a name") << u"1E3"_s << u"1E3:1"_s;
        QTest::newRow("lower-case hex is a name") << u"&h10"_s << u"&h10:1"_s;
        QTest::newRow("fraction in a comma locale") << u"1.5"_s << u"1.5:1"_s;
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("only a string") << u"\"text\""_s << u""_s;
        QTest::newRow("commas and wide blanks") << u"(A,  B)"_s << u"A:1 B:1"_s;
        QTest::newRow("blanks left by removed brackets") << u"A ( ( B"_s << u"A:1 B:1"_s;
        QTest::newRow("arithmetic operators")
            << u"A / B \\ C ^ D = E - F + G"_s << u"A:1 B:1 C:1 D:1 E:1 F:1 G:1"_s;
        QTest::newRow("multiplication and comparisons")
            << u"A * B < C > D <= E >= F <> G"_s << u"A:1 B:1 C:1 D:1 E:1 F:1 G:1"_s;
        QTest::newRow("keyword operators") << u"Not A And B Mod C Xor D"_s << u"A:1 B:1 C:1 D:1"_s;
        // A leading minus makes the word count as a number, whatever follows it, as isNumber also
        // shows for -X.
        QTest::newRow("negated name") << u"-X"_s << u""_s;
        QTest::newRow("operator inside token") << u"A/B"_s << u"A/B:1"_s;
        QTest::newRow("tab stays in token") << u"A\tB"_s << u"A\tB:1"_s;
        // Sorting compares lower-case text: the underscore, 0x5F, comes before b, 0x62, but would
        // come after a capital B, 0x42.
        QTest::newRow("underscore sorts before letters") << u"A_B Or AB"_s << u"A_B:1 AB:1"_s;
    }
    void constantValue()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        ItemList shared;
        // OLD must be gone afterwards, which shows that the list is emptied even when the value
        // gives no names.
        shared.insert(1, u"OLD"_s, 3);
        CreateShared_Const(value, shared);
        QCOMPARE(describe(shared), expected);
    }

    void declaration_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one user type")
            << Function + u"\"user32\" (ByVal hWnd As Long, lpRect As RECT) As Long"_s << u"RECT:3"_s;
        QTest::newRow("two in order")
            << Function + u"\"user32\" (lpPoint As POINTAPI, lpRect As RECT) As Long"_s
            << u"POINTAPI:3 RECT:3"_s;
        QTest::newRow("sorted whatever the order")
            << Sub + u"\"user32\" (lpRect As RECT, lpPoint As POINTAPI)"_s << u"POINTAPI:3 RECT:3"_s;
        QTest::newRow("Any is a keyword") << Sub + u"\"kernel32\" (Destination As Any)"_s << u""_s;
        // These types belong to the language and name no stored item, so they are skipped;
        // longlong in small letters shows that the match ignores case.
        QTest::newRow("Basic's own types outside the keywords")
            << Function +
                   u"\"user32\" (ByVal h As LongPtr, ByVal q As longlong, ByVal f As Single, d As Date) As Object"_s
            << u""_s;
        // A declare takes AS for As, but a type member does not take as, which a row of
        // typeMembers shows.
        QTest::newRow("AS in capitals") << Sub + u"\"x\" (r AS RECT)"_s << u"RECT:3"_s;
        QTest::newRow("As before a comma") << Sub + u"\"x\" (a As, b As)"_s << u""_s;
        QTest::newRow("As before a bracket") << Sub + u"\"x\" (a As)"_s << u""_s;
        QTest::newRow("return type at the end") << Function + u"\"x\" () As RECT"_s << u"RECT:3"_s;
        QTest::newRow("listed once") << Sub + u"\"x\" (a As RECT, b As rect)"_s << u"RECT:3"_s;
        QTest::newRow("wide blanks") << Sub + u"\"x\" (a  As   RECT)"_s << u"RECT:3"_s;
        QTest::newRow("alias and keywords only")
            << Function +
                   u"\"user32\" Alias \"GetWindowTextA\" (ByVal hwnd As Long, ByVal lpString As String) As Long"_s
            << u""_s;
        QTest::newRow("nothing after As") << Sub + u"\"x\" (a As )"_s << u""_s;
        QTest::newRow("empty") << u""_s << u""_s;
        // The return type is built in and the last As stands in a comment, so only the parameter's
        // type counts.
        QTest::newRow("comment after the list")
            << Function + u"\"x\" (p As POINTAPI) As Long 'As RECT"_s << u"POINTAPI:3"_s;
    }
    void declaration()
    {
        QFETCH(QString, definition);
        QFETCH(QString, expected);
        ItemList shared;
        shared.insert(1, u"OLD"_s, 1);
        CreateShared_Declare(definition, shared);
        QCOMPARE(describe(shared), expected);
    }

    void typeMembers_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fixed string by constant")
            << typeDefinition({}, {u"szName As String * MAX_PATH"_s}) << u"MAX_PATH:1"_s;
        QTest::newRow("fixed string by number") << typeDefinition({}, {u"szName As String * 260"_s}) << u""_s;
        // 1E3 is listed as a name after String * but not as an array bound, so the two places
        // judge numbers differently.
        QTest::newRow("fixed string by exponent")
            << typeDefinition({}, {u"s As String * 1E3"_s}) << u"1E3:1"_s;
        QTest::newRow("fixed string with comment")
            << typeDefinition({}, {u"s As String * MAX_PATH 'name"_s}) << u"MAX_PATH:1"_s;
        QTest::newRow("fixed string only a comment") << typeDefinition({}, {u"s As String * 'x"_s}) << u""_s;
        QTest::newRow("bound by constant")
            << typeDefinition({}, {u"aData(MAX_DATA) As Byte"_s}) << u"MAX_DATA:1"_s;
        QTest::newRow("bound by number") << typeDefinition({}, {u"aData(16) As Byte"_s}) << u""_s;
        QTest::newRow("bound by exponent") << typeDefinition({}, {u"aData(1E3) As Byte"_s}) << u""_s;
        QTest::newRow("bounds with To")
            << typeDefinition({}, {u"aData(FIRST_ID To LAST_ID) As Byte"_s}) << u"FIRST_ID:1 LAST_ID:1"_s;
        // A member with a To bound gives its bounds only, and RECT is left out here;
        // NeededItemsClosure does follow such a type.
        QTest::newRow("To bounds, type not examined")
            << typeDefinition({}, {u"a(0 To MAX_LEN) As RECT"_s}) << u"MAX_LEN:1"_s;
        QTest::newRow("dynamic array") << typeDefinition({}, {u"aData() As Byte"_s}) << u""_s;
        QTest::newRow("types sorted")
            << typeDefinition({}, {u"rc As RECT"_s, u"pt As POINTAPI"_s}) << u"POINTAPI:3 RECT:3"_s;
        QTest::newRow("constant before type")
            << typeDefinition({}, {u"rc As RECT"_s, u"szName As String * MAX_PATH"_s})
            << u"MAX_PATH:1 RECT:3"_s;
        QTest::newRow("constant before a type sorting first")
            << typeDefinition({}, {u"a As ABC_INFO"_s, u"s As String * MAX_PATH"_s})
            << u"MAX_PATH:1 ABC_INFO:3"_s;
        // ABC_INFO is met first, yet both constants end up in front of it, and MAX_PATH goes
        // before ZED although it is met later.
        QTest::newRow("constant added after types")
            << typeDefinition({}, {u"a As ABC_INFO"_s, u"b(ZED) As Byte"_s, u"s As String * MAX_PATH"_s})
            << u"MAX_PATH:1 ZED:1 ABC_INFO:3"_s;
        QTest::newRow("comment line") << typeDefinition({}, {u"' rc As RECT"_s}) << u""_s;
        QTest::newRow("Basic's own member types")
            << typeDefinition({}, {u"h As LongPtr"_s, u"q As LongLong"_s, u"f As Single"_s}) << u""_s;
        // Members start after QChar(12), so an As in the header comment is no reference; without
        // the mark, as in the last row, nothing is listed.
        QTest::newRow("header ignored") << typeDefinition(u"'As RECT"_s, {u"x As Long"_s}) << u""_s;
        QTest::newRow("empty line") << typeDefinition({}, {u""_s, u"r As RECT"_s}) << u"RECT:3"_s;
        QTest::newRow("two words") << typeDefinition({}, {u"x As"_s}) << u""_s;
        QTest::newRow("one word") << typeDefinition({}, {u"x"_s}) << u""_s;
        QTest::newRow("wide blanks") << typeDefinition({}, {u"rc  As  RECT"_s}) << u"RECT:3"_s;
        QTest::newRow("lower As is no As") << typeDefinition({}, {u"rc as RECT"_s}) << u""_s;
        // Names that differ only in case are one entry, and the spelling met first stays.
        QTest::newRow("first spelling")
            << typeDefinition({}, {u"x As rect"_s, u"y As RECT"_s}) << u"rect:3"_s;
        QTest::newRow("no members") << typeDefinition(u"'c"_s, {}) << u""_s;
        QTest::newRow("never closed") << u"rc As RECT"_s << u""_s;
    }
    void typeMembers()
    {
        QFETCH(QString, definition);
        QFETCH(QString, expected);
        ItemList shared;
        shared.insert(1, u"OLD"_s, 2);
        CreateShared_Type(definition, shared);
        QCOMPARE(describe(shared), expected);
    }

    // Any text, however malformed, leaves a grouped list without empty names.
    void anyInputKeepsTheList()
    {
        const QStringList pieces{u" "_s,    u"  "_s,   u"As "_s,         u"AS "_s,  u"String "_s, u"* "_s,
                                 u"To "_s,  u"("_s,    u")"_s,           u","_s,    u"\""_s,      u"'"_s,
                                 u"&H"_s,   u"&"_s,    u"-"_s,           u"1"_s,    u"1E3"_s,     u"Long"_s,
                                 u"RECT"_s, u"rect"_s, u"A_B"_s,         QChar(10), QChar(11),    QChar(12),
                                 QChar(13), QChar(14), QString(QChar(0))};
        // A fixed seed gives the same texts in each run, so a failure can be repeated.
        QRandomGenerator random(11);
        ItemList shared;
        for (int round = 0; round < 2000; ++round) {
            QString text;
            const int length = random.bounded(40);
            for (int i = 0; i < length; ++i)
                text += pieces.at(random.bounded(int(pieces.size())));
            // The three readers take turns: rounds 0, 3, 6 are values, 1, 4, 7 declares and 2, 5,
            // 8 types. They fill the same list, so each starts on what the one before left.
            switch (round % 3) {
            case 0:
                CreateShared_Const(text, shared);
                break;
            case 1:
                CreateShared_Declare(text, shared);
                break;
            default:
                CreateShared_Type(text, shared);
                break;
            }
            for (int p = 1; p <= shared.count(); ++p) {
                QVERIFY(!shared.text(p).isEmpty());
                // No reader lists a declare, so icon 2 is never right here.
                QVERIFY(shared.icon(p) == 1 || shared.icon(p) == 3);
                if (p > 1) {
                    // Icons may not fall from one entry to the next, which keeps constants before
                    // types; within one icon the strict comparison also rules out a name repeated
                    // in another case.
                    QVERIFY(shared.icon(p) >= shared.icon(p - 1));
                    if (shared.icon(p) == shared.icon(p - 1))
                        QVERIFY(shared.text(p - 1).toLower() < shared.text(p).toLower());
                }
            }
        }
    }

    void isNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("empty") << u""_s << false;
        // Only the first character counts: &, - or a digit from 0 to 9 is enough, so -X and 5x
        // pass while +5 and a leading blank do not.
        QTest::newRow("ampersand") << u"&H1"_s << true;
        QTest::newRow("minus") << u"-X"_s << true;
        QTest::newRow("digit first") << u"5x"_s << true;
        QTest::newRow("letter first") << u"x5"_s << false;
        QTest::newRow("plus") << u"+5"_s << false;
        QTest::newRow("blank first") << u" 5"_s << false;
        QTest::newRow("non-ASCII digit") << QString(QChar(0x0663)) << false;
    }
    void isNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(IsNumber(text), number);
    }

    void showItemResolvesByCategory_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shared");
        // The references come from the value after QChar(14), so the Long before it gives no entry
        // and the list holds BASE alone.
        QTest::newRow("constant value only") << 0 << u"Long"_s + QChar(14) + u"(BASE + 1)"_s
                                             << u"Const X As Long = (BASE + 1)"_s << u"BASE:1"_s;
        QTest::newRow("declare") << 1 << Sub + u"\"u\" (r As RECT)"_s
                                 << u"Declare Sub X Lib \"u\" (r As RECT)"_s << u"RECT:3"_s;
        QTest::newRow("type") << 2 << typeDefinition({}, {u"r As RECT"_s})
                              << u"Type X\r\n\tr As RECT\r\nEnd Type"_s << u"RECT:3"_s;
    }
    void showItemResolvesByCategory()
    {
        QFETCH(int, category);
        QFETCH(QString, definition);
        QFETCH(QString, text);
        QFETCH(QString, shared);
        ItemList list;
        // ShowItem returns the source text and fills the list in the same call, so both are
        // checked for one definition.
        QCOMPARE(ShowItem(category, u"X"_s, definition, list), text);
        QCOMPARE(describe(list), shared);
    }
};

QUILLORY_TEST(SharedItemsTest);
#include "SharedItemsTest.moc"
