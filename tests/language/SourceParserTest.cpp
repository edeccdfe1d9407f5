/*
 * Qt Test cases for turning Basic source text into stored items: ParseSourceText is checked as a
 * whole, and two text helpers, NormalizeLine and TextAfterSpace, on their own. Expected items are
 * written as name=definition, with control characters spelled as codes such as <14>, and entriesOf
 * brings the parser's parallel lists into that form. Table tests fix the exact output for small
 * inputs, while later tests feed random, huge or nested text and look mainly at counts, sizes and
 * the rules in checkInvariants. A change to the definition layout therefore touches both the
 * expected strings and checkInvariants.
 */
#include "common/TestRegistry.h"
#include "language/FieldNotation.h"

#include "language/SourceParser.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString crlf(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

QByteArray fixture(const QString& name)
{
    // A file that cannot be opened gives an empty array, which lineEndsReadAlike turns into a
    // failure by checking for empty text.
    QFile file(QStringLiteral(QUILLORY_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Everything the store relies on for what the parser hands it.
void checkInvariants(const NewItems& items)
{
    // A failed QCOMPARE, QVERIFY or QFAIL returns from this helper only and the calling test runs
    // on, so the tests call it as their last step.
    for (int category = 0; category < CategoryCount; ++category) {
        const QStringList& names = items.Names[size_t(category)];
        const QStringList& definitions = items.Definitions[size_t(category)];
        // The two lists are parallel: entry i of one belongs to entry i of the other. Comparing
        // the sizes first keeps the at(i) calls below within range.
        QCOMPARE(definitions.size(), names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            const QString& definition = definitions.at(i);
            QVERIFY2(!name.isEmpty(), "empty name");
            const bool plainName = std::none_of(name.begin(), name.end(), [](QChar c) {
                return c.unicode() <= 2 || c.unicode() == 27 || c == u' ' || c == u'\t' || c == u'\r' ||
                       c == u'\n';
            });
            if (!plainName)
                QFAIL(qPrintable(QStringLiteral("name ") + notation(name)));
            // Definitions may hold blanks, unlike names, so only the codes 0, 1, 2 and 27 are
            // barred here. The CR LF pair is checked separately below, since the lambda sees one
            // character at a time.
            const bool storable = std::none_of(definition.begin(), definition.end(),
                                               [](QChar c) { return c.unicode() <= 2 || c.unicode() == 27; });
            if (!storable)
                QFAIL(qPrintable(QStringLiteral("definition ") + notation(definition)));
            QVERIFY(!definition.contains(QStringLiteral("\r\n")));
            switch (category) {
            case Constants:
                // Code 14 divides the type from the value and is present even when one side is
                // empty: Const A = 1 gives <14>1, Const X As Long gives Long<14>.
                QCOMPARE(definition.count(QChar(14)), 1);
                break;
            case Declares:
                // The first character tells the kind, 10 for a Sub and 11 for a Function. The two
                // counts are added so that neither code can turn up again later; as 10 is also the
                // line feed, one left in the definition fails here too.
                QVERIFY(definition.startsWith(QChar(10)) || definition.startsWith(QChar(11)));
                QCOMPARE(definition.count(QChar(10)) + definition.count(QChar(11)), 1);
                break;
            case Types:
                // Never closed: empty; otherwise exactly one header separator.
                QVERIFY(definition.isEmpty() || definition.count(QChar(12)) == 1);
                break;
            }
        }
    }
}

} // namespace

class SourceParserTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesStatements_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("constants");
        QTest::addColumn<QStringList>("declares");
        QTest::addColumn<QStringList>("types");
        const QStringList none;

        QTest::newRow("public const with As") << u"Public Const MAX_PATH As Long = 260"_s
                                              << QStringList{u"MAX_PATH=Long<14>260"_s} << none << none;
        QTest::newRow("private const") << u"Private Const MAX_PATH As Long = 260"_s
                                       << QStringList{u"MAX_PATH=Long<14>260"_s} << none << none;
        QTest::newRow("plain const") << u"Const MAX_PATH As Long = 260"_s
                                     << QStringList{u"MAX_PATH=Long<14>260"_s} << none << none;
        // Tabs count as spaces before the prefixes are looked at. Public is taken off first and
        // Private second, which is why this order works, while the reverse in the next row leaves
        // Public in front of Const and yields nothing.
        QTest::newRow("prefixes in any case, tab after them")
            << u"PUBLIC\tprivate Const A = 1"_s << QStringList{u"A=<14>1"_s} << none << none;
        QTest::newRow("private before public is not removed")
            << u"Private Public Const A = 1"_s << none << none << none;
        QTest::newRow("const without As keeps its comment")
            << u"Const WM_USER = &H400 ' base"_s << QStringList{u"WM_USER=<14>&H400 'base"_s} << none << none;
        QTest::newRow("comment spaces squeezed")
            << u"Const X = 5   '   five"_s << QStringList{u"X=<14>5 'five"_s} << none << none;
        // The value is what follows the third space. With no As clause recognised, the spaces in
        // Const X as Long = 5 are counted as they stand: the word as takes the place of the equals
        // sign, and Long = 5 is left.
        QTest::newRow("lower-case as is no type")
            << u"Const X as Long = 5"_s << QStringList{u"X=<14>Long = 5"_s} << none << none;
        QTest::newRow("spaces before As closed up")
            << u"Const X   As Long = 5"_s << QStringList{u"X=Long<14>5"_s} << none << none;
        // The keyword needs a space on both sides; the As that ends HasAs has none before it.
        QTest::newRow("As inside the name is not the keyword")
            << u"Const HasAs  As Long = 1"_s << QStringList{u"HasAs=Long<14>1"_s} << none << none;
        QTest::newRow("As inside the value is not the keyword")
            << u"Const MSG = \"Save As\""_s << QStringList{u"MSG=<14>\"Save As\""_s} << none << none;
        QTest::newRow("As clause without value")
            << u"Const X As Long"_s << QStringList{u"X=Long<14>"_s} << none << none;
        QTest::newRow("missing words skip the line")
            << crlf({u"Const"_s, u"Const X"_s, u"Const X As"_s, u"Declare Function"_s, u"Declare Sub"_s,
                     u"Type"_s})
            << none << none << none;
        QTest::newRow("empty name skips the line")
            << crlf({u"Const  X = 1"_s, u"Declare Function  F Lib \"k\" ()"_s, u"Type  T"_s, u"End Type"_s})
            << none << none << none;
        QTest::newRow("indented const inside a procedure")
            << crlf({u"Sub Main()"_s, u"    Const X = 1"_s, u"End Sub"_s}) << QStringList{u"X=<14>1"_s}
            << none << none;
        QTest::newRow("declare function")
            << u"Public Declare Function GetTickCount Lib \"kernel32\" () As Long"_s << none
            << QStringList{u"GetTickCount=<11>\"kernel32\" () As Long"_s} << none;
        QTest::newRow("declare sub with empty parameters") << u"Declare Sub Foo Lib \"user32\" ()"_s << none
                                                           << QStringList{u"Foo=<10>\"user32\" ()"_s} << none;
        QTest::newRow("declare keywords in any case")
            << u"DECLARE function Foo Lib \"x\" Alias \"FooA\" (ByVal a As Long) As Long ' note"_s << none
            << QStringList{u"Foo=<11>\"x\" Alias \"FooA\" (ByVal a As Long) As Long 'note"_s} << none;
        // Joining removes the underscore and the line break but no blanks. The one space before
        // the underscore and the four that indent the next line add up to the five expected here,
        // and they stay because the line has no comment mark.
        QTest::newRow("continued declare over three lines")
            << u"Declare Function A Lib \"k\" _\r\n    (ByVal x As Long, _\r\n    ByVal y As Long) As Long"_s
            << none << QStringList{u"A=<11>\"k\"     (ByVal x As Long,     ByVal y As Long) As Long"_s}
            << none;
        QTest::newRow("Global, and PtrSafe before two spaces, are skipped")
            << crlf({u"Global Const G = 1"_s, u"Declare PtrSafe  Function H Lib \"k\" ()"_s}) << none << none
            << none;
        // Taking PtrSafe out of the third line leaves Declare F2 Lib, which is neither a Sub nor a
        // Function, so two items come from three lines.
        QTest::newRow("PtrSafe is dropped")
            << crlf(
                   {u"Private Declare PtrSafe Function F Lib \"k\" Alias \"FA\" (ByVal h As LongPtr) As LongPtr"_s,
                    u"Declare ptrsafe Sub S Lib \"k\" ()"_s, u"Declare PtrSafe F2 Lib \"k\" ()"_s})
            << none
            << QStringList{u"F=<11>\"k\" Alias \"FA\" (ByVal h As LongPtr) As LongPtr"_s, u"S=<10>\"k\" ()"_s}
            << none;
        QTest::newRow("other statements are skipped")
            << crlf({u"Attribute VB_Name = \"M\""_s, u"Option Explicit"_s, u"Dim Const"_s, u"Enum E"_s,
                     u"' Const X = 1"_s, u"Public Sub S()"_s})
            << none << none << none;
        QTest::newRow("type block") << crlf({u"Type POINTAPI ' a point"_s, u"    x As Long"_s,
                                             u"    y As Long"_s, u"End Type"_s})
                                    << none << none
                                    << QStringList{u"POINTAPI='a point<12>x As Long<13>y As Long"_s};
        // The empty line is kept as an empty member, seen as two codes 13 in a row.
        QTest::newRow("type with tabs, member comment, comment and empty lines")
            << crlf({u"Private Type R"_s, u"\tx As Long ' left"_s, u""_s, u"\t\t' between"_s,
                     u"\ty As Long"_s, u"End Type"_s})
            << none << none << QStringList{u"R=<12>x As Long 'left<13><13>'between<13>y As Long"_s};
        // A closed block without members still gets its code 12; that tells it apart from an
        // unterminated one, whose definition is empty.
        QTest::newRow("type without members")
            << crlf({u"Type E"_s, u"End Type"_s}) << none << none << QStringList{u"E=<12>"_s};
        QTest::newRow("lone tab and one word are member lines")
            << crlf({u"Type A"_s, u"\t"_s, u"z"_s, u"end TYPE"_s}) << none << none
            << QStringList{u"A=<12><13>z"_s};
        QTest::newRow("End Type with blanks or a comment closes")
            << crlf({u"Type A"_s, u"x As Long"_s, u"End Type "_s, u"Type B"_s, u"  End\t Type\t"_s,
                     u"Type C"_s, u"y As Long"_s, u"end type ' c"_s, u"Const K = 1"_s})
            << QStringList{u"K=<14>1"_s} << none
            << QStringList{u"A=<12>x As Long"_s, u"B=<12>"_s, u"C=<12>y As Long"_s};
        QTest::newRow("End Type followed by more words does not close")
            << crlf({u"Type A"_s, u"End Types"_s, u"End Type x"_s, u"EndType"_s, u"End Type"_s}) << none
            << none << QStringList{u"A=<12>End Types<13>End Type x<13>EndType"_s};
        // Without a closing line the whole definition is left empty, even the header comment 'h.
        // Reading resumes on the line after the header, so the constant among the supposed members
        // is still found.
        QTest::newRow("unterminated type, members visited again")
            << crlf({u"Type A 'h"_s, u"  Const C = 1"_s, u"  x As Long"_s, u"End Typ 'not yet"_s})
            << QStringList{u"C=<14>1"_s} << none << QStringList{u"A="_s};
        // Reading resumes right after the header even when the block was closed. Type B is
        // therefore a member of A and also an item of its own, and both end at the same End Type.
        QTest::newRow("type line inside a block")
            << crlf({u"Type A"_s, u"Type B"_s, u"x As Long"_s, u"End Type"_s}) << none << none
            << QStringList{u"A=<12>Type B<13>x As Long"_s, u"B=<12>x As Long"_s};
        QTest::newRow("same name twice gives two items")
            << crlf({u"Const A = 1"_s, u"Const A = 2"_s}) << QStringList{u"A=<14>1"_s, u"A=<14>2"_s} << none
            << none;
        QTest::newRow("a final underscore stays")
            << u"Const X = 1 _"_s << QStringList{u"X=<14>1 _"_s} << none << none;
        // An underscore directly before a break is a continuation even without a space in front.
        // One underscore and one break go, leaving 1_ joined to the empty line, whose own break
        // then ends the statement before Const Y.
        QTest::newRow("continuation before an empty line joins only that line")
            << u"Const X = 1__\r\n\r\nConst Y = 2"_s << QStringList{u"X=<14>1_"_s, u"Y=<14>2"_s} << none
            << none;
        QTest::newRow("file separators become spaces")
            << fields(u"Const X = \"a<0>b<1>c<2>d<27>e\""_s) << QStringList{u"X=<14>\"a b c d e\""_s} << none
            << none;
        // A code 14 kept in the value would make a second separator and break the rule of exactly
        // one; the last space comes from code 11.
        QTest::newRow("lone field characters become spaces")
            << fields(u"Const X = 1<14>2<12>3<11>"_s) << QStringList{u"X=<14>1 2 3 "_s} << none << none;
        // The replaced character separates words like a typed space: Const A B = 1 has the name A,
        // and the text after its third space is = 1.
        QTest::newRow("separator inside a name splits it")
            << fields(u"Const A<1>B = 1"_s) << QStringList{u"A=<14>= 1"_s} << none << none;
    }

    void parsesStatements()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, constants);
        QFETCH(QStringList, declares);
        QFETCH(QStringList, types);
        const NewItems items = ParseSourceText(text);
        QCOMPARE(entriesOf(items.Names[Constants], items.Definitions[Constants]), constants);
        QCOMPARE(entriesOf(items.Names[Declares], items.Definitions[Declares]), declares);
        QCOMPARE(entriesOf(items.Names[Types], items.Definitions[Types]), types);
        checkInvariants(items);
    }

    void emptyTextGivesNothing()
    {
        for (const QString& text : {QString(), u"_\r\n"_s, u"\r\n\r\n"_s}) {
            const NewItems items = ParseSourceText(text);
            QCOMPARE(items.totalCount(), 0);
        }
    }

    // The fixture mixes continued lines, a Type block and comments; every line-end
    // convention must read as the same lines.
    void lineEndsReadAlike()
    {
        const QString source = QString::fromLatin1(fixture(QStringLiteral("language_line_ends.bas")));
        QVERIFY(!source.isEmpty());
        QString crlfText = source;
        // Pairs are first reduced to LF and then every LF is widened, since widening directly
        // would turn an existing CR LF into CR CR LF.
        crlfText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
        QString lfText = crlfText;
        lfText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QString crText = crlfText;
        crText.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        // Alternate the three conventions line by line.
        QString mixed;
        const QStringList lines = crlfText.split(QStringLiteral("\r\n"));
        // The order matters for empty lines. CR is followed by CR LF, which still reads as two
        // breaks; were LF next, an empty line between them would make one CR LF pair and a line
        // would be lost.
        const QString ends[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
        for (qsizetype i = 0; i < lines.size(); ++i)
            mixed += lines.at(i) + (i + 1 < lines.size() ? ends[i % 3] : QString());

        const NewItems expected = ParseSourceText(crlfText);
        // Fixed counts keep the comparison below from passing when all variants give equally empty
        // results.
        QCOMPARE(expected.Names[Constants].size(), 3);
        QCOMPARE(expected.Names[Declares].size(), 2);
        QCOMPARE(expected.Names[Types].size(), 1);
        QCOMPARE(expected.Definitions[Types].at(0),
                 fields(u"'rect<12>Left As Long<13>'edges<13><13>Right As Long"_s));
        for (const QString& text : {lfText, crText, mixed}) {
            const NewItems items = ParseSourceText(text);
            for (size_t c = 0; c < CategoryCount; ++c) {
                QCOMPARE(items.Names[c], expected.Names[c]);
                QCOMPARE(items.Definitions[c], expected.Definitions[c]);
            }
        }
    }

    void normalizeLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tabs and leading blanks") << u"\t  a\tb"_s << u"a b"_s;
        QTest::newRow("no comment keeps all spaces") << u"a   b  "_s << u"a   b  "_s;
        QTest::newRow("spaces after the mark go") << u"x '   c"_s << u"x 'c"_s;
        // Each pass replaces pairs of spaces with one: five become three, then two, then one.
        QTest::newRow("runs before the mark squeezed in passes") << u"a     b 'c"_s << u"a b 'c"_s;
        // One pass covers the whole line, so the pair before the mark becomes one space and the
        // four after it become two. The first pair left now lies behind the mark, and the passes
        // stop.
        QTest::newRow("passes stop once the runs lie past the mark") << u"a  b 'c    d"_s << u"a b 'c  d"_s;
        QTest::newRow("double space only after the mark") << u"a b 'c  d"_s << u"a b 'c  d"_s;
        QTest::newRow("only the first mark counts") << u"a 'b '  c"_s << u"a 'b '  c"_s;
        QTest::newRow("trailing spaces stay") << u"x As Long  "_s << u"x As Long  "_s;
        QTest::newRow("mark at the start") << u"'  c"_s << u"'c"_s;
        QTest::newRow("empty") << QString() << QString();
    }

    void normalizeLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(NormalizeLine(line), expected);
    }

    void textAfterSpace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("third") << u"Const X = 5"_s << 3 << u"5"_s;
        QTest::newRow("double space counts twice") << u"a  b c"_s << 2 << u"b c"_s;
        QTest::newRow("too few spaces") << u"a b"_s << 2 << QString();
        QTest::newRow("last character a space") << u"a b "_s << 2 << QString();
        QTest::newRow("empty text") << QString() << 1 << QString();
    }

    void textAfterSpace()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(TextAfterSpace(text, n), expected);
    }

    // Input that is not Basic at all parses without failing and yields only items that
    // keep the store's invariants.
    void badInputKeepsInvariants_data()
    {
        QTest::addColumn<QString>("text");
        // The fixed seed gives the same text on each run, so a failure can be repeated.
        QRandomGenerator random(20261218);
        QString binary;
        for (int i = 0; i < 200000; ++i)
            binary += QChar(char16_t(random.bounded(256)));
        QTest::newRow("binary") << binary;
        QString words;
        const QStringList vocabulary{
            u"Const"_s,        u"Declare"_s, u"Type"_s, u"End Type"_s, u"As"_s, u"Sub"_s,
            u"Function"_s,     u"'"_s,       u"_"_s,    u"\t"_s,       u" "_s,  u"  "_s,
            u"\r\n"_s,         u"\n"_s,      u"\r"_s,   u"x"_s,        u"="_s,  QString(QChar(0)),
            QString(QChar(14))};
        for (int i = 0; i < 100000; ++i)
            words += vocabulary.at(random.bounded(int(vocabulary.size())));
        QTest::newRow("shuffled keywords") << words;
        QString controls;
        for (char16_t c = 0; c < 32; ++c) {
            const QString n = QString::number(c);
            const QString ch(QChar{c});
            controls += u"Const N"_s + n + u" = a"_s + ch + u"b\r\nDeclare Sub S"_s + n + ch +
                        u"x Lib \"k"_s + ch + u"\" ()\r\nType T"_s + n + ch + u"\r\n x"_s + ch +
                        u"y\r\nEnd Type\r\n"_s;
        }
        QTest::newRow("every control character inside declarations") << controls;
        QTest::newRow("lone underscore") << u"_"_s;
        QTest::newRow("underscore at the end") << u"Const X = 1\r\n_"_s;
        QTest::newRow("underscore and break at the end") << u"Type T\r\nx_\r\n"_s;
        QTest::newRow("unterminated type") << u"Type T\r\nx As Long\r\n"_s;
        QTest::newRow("long line") << (u"Const L = "_s + QString(100000, u'x') + u" '"_s +
                                       QString(100000, u' '));
        // About 100000 spaces before the mark take some 17 passes, as each pass halves the run.
        QTest::newRow("long line of spaces before a mark")
            << (u"Const L "_s + QString(100000, u' ') + u"'x"_s);
        QTest::newRow("tab-only lines") << u"\t\r\n\t\t\r\n \t \r\nType T\r\n\t\r\nEnd Type"_s;
        QTest::newRow("mixed line ends")
            << u"Const A = 1\rConst B = 2\nConst C = 3\r\n\n\r\r\nType T\rx\nEnd Type"_s;
    }

    void badInputKeepsInvariants()
    {
        QFETCH(QString, text);
        checkInvariants(ParseSourceText(text));
    }

    // Every Type line scans to the end of the text; the definitions stay empty.
    void manyUnterminatedTypes()
    {
        QString text;
        // If each of the 50000 headers reread the rest of the 100000 lines, about 2.5 billion line
        // visits would result, so an input of this size shows up a repeated search.
        for (int i = 0; i < 50000; ++i)
            text += u"Type T"_s + QString::number(i) + u"\r\n  x As Long\r\n"_s;
        const NewItems items = ParseSourceText(text);
        QCOMPARE(items.Names[Types].size(), 50000);
        QCOMPARE(items.Definitions[Types].at(49999), QString());
        checkInvariants(items);
    }

    // Type lines nested before one closing line: each outer block would hold all inner
    // ones. The inner blocks are built, and the total stays proportional to the text.
    void deeplyNestedTypesStayBounded()
    {
        QString text;
        // Built in full, the blocks would hold about 200 million member lines, or some 2.4 billion
        // characters, from a text of about 250000.
        const int depth = 20000;
        for (int i = 0; i < depth; ++i)
            text += u"Type T"_s + QString::number(i) + u"\r\n"_s;
        text += u"x As Long\r\nEnd Type"_s;
        const NewItems items = ParseSourceText(text);
        QCOMPARE(items.Names[Types].size(), depth);
        QCOMPARE(items.Definitions[Types].last(), fields(u"<12>x As Long"_s));
        QCOMPARE(items.Definitions[Types].at(depth - 2), fields(u"<12>Type T19999<13>x As Long"_s));
        qsizetype total = 0;
        for (const QString& definition : items.Definitions[Types])
            total += definition.size();
        // The bound is four times the text plus 1048576 characters, about 2 million here.
        QVERIFY2(total <= text.size() * 4 + (1 << 20), qPrintable(QString::number(total)));
        // The outermost block is among those not built: its name is kept and its definition is
        // empty, which checkInvariants accepts as it does for an unterminated Type.
        QVERIFY(items.Definitions[Types].first().isEmpty());
        checkInvariants(items);
    }
};

QUILLORY_TEST(SourceParserTest);

#include "SourceParserTest.moc"
