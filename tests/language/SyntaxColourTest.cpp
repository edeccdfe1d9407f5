/*
 * Qt Test cases for ColourText, which cuts a text into coloured runs, and for IsKeyword, which
 * judges a single word. Expected runs are written as one string with a letter in braces at each
 * change of colour, and describe puts the actual runs into that form. Fixed rows pin down
 * brackets, quotes, comments and tabs; a test with random texts then checks that the runs joined
 * together give back the input.
 */
#include "common/TestRegistry.h"

#include "language/SyntaxColour.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The three values have to differ and agree with the numbers tested in describe, where another
// colour shows up as a question mark.
const DisplayColours TestColours{1, 2, 3}; // keyword, comment, normal

// Runs written as "{K}Const{N} X {C}' five": a letter in braces starts a run.
QString describe(const QList<ColourRun>& runs)
{
    QString text;
    for (const ColourRun& run : runs) {
        const char16_t letter = run.colour == 1   ? u'K'
                                : run.colour == 2 ? u'C'
                                : run.colour == 3 ? u'N'
                                                  : u'?';
        text += u'{' + QString(QChar(letter)) + u'}' + run.text;
    }
    return text;
}

QString joined(const QList<ColourRun>& runs)
{
    QString text;
    for (const ColourRun& run : runs)
        text += run.text;
    return text;
}

} // namespace

class SyntaxColourTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("const with comment")
            << u"Const X As Long = 5 ' five"_s << u"{K}Const{N} X {K}As{N} {K}Long{N} = 5 {C}' five"_s;
        // Long) is split into the keyword and its bracket, but String), has two characters behind
        // the word and stays normal as a whole.
        QTest::newRow("peeled brackets and commas")
            << u"(ByVal a As Long) String), x"_s << u"{N}({K}ByVal{N} a {K}As{N} {K}Long{N}) String), x"_s;
        QTest::newRow("keywords in any case") << u"byval BYVAL"_s << u"{K}byval{N} {K}BYVAL"_s;
        QTest::newRow("quoted library name") << u"Lib \"kernel32\" ()"_s << u"{K}Lib{N} \"kernel32\" ()"_s;
        QTest::newRow("keyword inside a quoted phrase")
            << u"= \"Save As Long\" As"_s << u"{N}= \"Save As Long\" {K}As"_s;
        // The mark wins over quotes, so the comment starts inside the open quote and Long is not a
        // keyword.
        QTest::newRow("comment mark inside quotes still starts a comment")
            << u"\"a 'b c\" Long"_s << u"{N}\"a {C}'b c\" Long"_s;
        QTest::newRow("comment colours peeled characters")
            << u"x 'a (b), Long"_s << u"{N}x {C}'a (b), Long"_s;
        // A quote that is a word by itself does not open a phrase, so Long is coloured.
        QTest::newRow("lone quote word leaves the counter") << u"\" Long"_s << u"{N}\" {K}Long"_s;
        // An open quote ends with its line: Long in the second line is a keyword again.
        QTest::newRow("unbalanced quote keeps colour to the line end")
            << u"\"a Long\r\nLong"_s << u"{N}\"a Long\r\n{K}Long"_s;
        // Words are cut at spaces, so the tab belongs to the first Long and hides it, while the
        // second follows a space. Before a comment mark the tabs take the comment colour too.
        QTest::newRow("type text: tab hides keywords, not comments")
            << u"Type T\r\n\tLong As Long\r\n\t\t\t'c d\r\nEnd Type"_s
            << u"{K}Type{N} T\r\n\tLong {K}As{N} {K}Long{N}\r\n{C}\t\t\t'c d\r\n{K}End{N} {K}Type"_s;
        QTest::newRow("empty words between spaces") << u"As  As"_s << u"{K}As{N}  {K}As"_s;
        QTest::newRow("brackets alone") << u"( ) () ,"_s << u"{N}( ) () ,"_s;
    }

    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QList<ColourRun> runs = ColourText(text, TestColours);
        QCOMPARE(describe(runs), expected);
    }

    void emptyTextGivesNoRuns() { QVERIFY(ColourText(QString(), TestColours).isEmpty()); }

    // Whatever the text, the drawn characters are the text itself, in runs of changing colour.
    void runsRebuildTheText()
    {
        QRandomGenerator random(42);
        const QString alphabet = u"()\",' \t\r\nAsLongx_"_s;
        QStringList texts{u"("_s,    u")"_s,    u","_s,        u"))"_s, u")("_s,
                          u"((a,"_s, u"\r\n"_s, u"\r\r\n\n"_s, u"  "_s};
        for (int n = 0; n < 300; ++n) {
            QString text;
            // The upper limit is exclusive, so lengths run from 1 to 39.
            const int length = random.bounded(1, 40);
            for (int i = 0; i < length; ++i)
                text += alphabet.at(random.bounded(int(alphabet.size())));
            texts.append(text);
        }
        for (const QString& text : texts) {
            const QList<ColourRun> runs = ColourText(text, TestColours);
            QCOMPARE(joined(runs), text);
            for (qsizetype i = 0; i < runs.size(); ++i) {
                QVERIFY(!runs.at(i).text.isEmpty());
                if (i > 0)
                    QVERIFY(runs.at(i).colour != runs.at(i - 1).colour);
            }
        }
    }

    void isKeyword_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("keyword");
        const QString list =
            u"Public,Private,As,Function,Sub,Const,Enum,String,Long,Currency,Double,Variant,Integer,Alias,"
            u"Lib,"
            "Declare,ByVal,ByRef,Any,End,Type,Byte,Boolean,Not,And,Eqv,Imp,Not,Or,Xor,Mod,To"_s;
        for (const QString& word : list.split(u','))
            QTest::newRow(qPrintable(word)) << word << true;
        QTest::newRow("lower case") << u"currency"_s << true;
        QTest::newRow("upper case") << u"XOR"_s << true;
        QTest::newRow("Single") << u"Single"_s << false;
        QTest::newRow("Object") << u"Object"_s << false;
        QTest::newRow("Optional") << u"Optional"_s << false;
        // Words are matched whole and with their blanks, which is why the tab before Long in the
        // colouring rows hides it.
        QTest::newRow("no trimming") << u" As"_s << false;
        QTest::newRow("tab before") << u"\tLong"_s << false;
        QTest::newRow("prefix of a keyword") << u"Decl"_s << false;
        QTest::newRow("empty") << QString() << false;
    }

    void isKeyword()
    {
        QFETCH(QString, word);
        QFETCH(bool, keyword);
        QCOMPARE(IsKeyword(word), keyword);
    }
};

QUILLORY_TEST(SyntaxColourTest);

#include "SyntaxColourTest.moc"
