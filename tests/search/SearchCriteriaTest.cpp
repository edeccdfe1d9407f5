/*
 * Checks how the detailed search judges one definition text against the criteria type, constant,
 * value, argument and full text. Small helpers build definitions in the stored form, a request is
 * turned into patterns by BuildCriterionPatterns, and CriteriaMatcher gives the verdict for a
 * category and a definition. The criteria are alternatives: one that matches is enough, and one
 * left empty does not count as a match. Further slots check the two text conversions behind this,
 * the normal form for full text and the number text for values.
 */
#include "search/SearchCriteria.h"
#include "common/TestRegistry.h"
#include "language/BasicNumber.h"
#include "search/DetailedSearch.h"
#include "store/ItemStore.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The character 14 parts type and value. The type may be empty, in which case the definition
// begins with the separator.
QString constant(const QString& type, const QString& value)
{
    return type + QChar(14) + value;
}

// A declare starts with the marker character 11; its own name is not part of the definition.
QString declare(const QString& rest)
{
    return QChar(11) + rest;
}

// The character 12 ends the header and 13 stands between members, so an empty member list leaves a
// definition that ends with the 12.
QString type(const QString& header, const QStringList& members)
{
    return header + QChar(12) + members.join(QChar(13));
}

// Three parameters, a library and an alias, with lpString as the only parameter of type String.
const QString GetWindowText =
    u"\"user32\" Alias \"GetWindowTextA\" (ByVal hwnd As Long, ByVal lpString As String, ByVal cch As Long) As Long"_s;

} // namespace

class SearchCriteriaTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In a whole row the text must cover a complete candidate, or a complete word for the full
    // text; otherwise it may match anywhere inside. In number mode the definition's value is
    // turned into a number before it is compared.
    void criterion_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("numberMode");
        QTest::addColumn<bool>("expected");

        // Constants: the value, cleaned of its comment, parentheses and enclosing quotes.
        const QString hello = constant(u"String"_s, u"\"Hello\""_s);
        QTest::newRow("const quoted value, whole")
            << 0 << hello << u"value"_s << u"hello"_s << true << false << true;
        QTest::newRow("const quoted value, part")
            << 0 << hello << u"value"_s << u"ell"_s << false << false << true;
        // The trailing & belongs to the literal: it is read over as a number, giving 16, but
        // remains in the text, where only &h10& matches as a whole.
        const QString hex = constant(u"Long"_s, u"&H10&"_s);
        QTest::newRow("const hex as number") << 0 << hex << u"value"_s << u"16"_s << true << true << true;
        QTest::newRow("const hex not as number")
            << 0 << hex << u"value"_s << u"16"_s << true << false << false;
        QTest::newRow("const hex text") << 0 << hex << u"value"_s << u"&h10&"_s << true << false << true;
        QTest::newRow("const negative number")
            << 0 << constant({}, u"-5"_s) << u"value"_s << u"-5"_s << true << true << true;
        // Cleaning leaves WM_USER + 100 as the value. The part search therefore finds 100, the
        // whole search does not, and private is out of reach except through the full text.
        const QString user = constant({}, u"WM_USER + 100 ' private"_s);
        QTest::newRow("const value part") << 0 << user << u"value"_s << u"100"_s << false << false << true;
        QTest::newRow("const value whole") << 0 << user << u"value"_s << u"100"_s << true << false << false;
        QTest::newRow("const value not in comment")
            << 0 << user << u"value"_s << u"private"_s << false << false << false;
        QTest::newRow("const full text sees comment")
            << 0 << user << u"fulltext"_s << u"private"_s << false << false << true;
        QTest::newRow("const full text whole word")
            << 0 << user << u"fulltext"_s << u"wm_user"_s << true << false << true;
        // In wm_user the letters use are followed by r, so they are not a word of their own.
        QTest::newRow("const full text word inside word")
            << 0 << user << u"fulltext"_s << u"use"_s << true << false << false;
        // The apostrophe turns into a blank in the normal form, so base has a word boundary even
        // when glued to it.
        QTest::newRow("const full text comment without blank")
            << 0 << constant({}, u"&H400 'base"_s) << u"fulltext"_s << u"base"_s << true << false << true;
        // The parentheses go and the rest is split into words, of which Or is dropped as a
        // keyword.
        const QString style = constant(u"Long"_s, u"(WS_CHILD Or WS_VISIBLE)"_s);
        QTest::newRow("const constant in parentheses")
            << 0 << style << u"constant"_s << u"ws_visible"_s << true << false << true;
        QTest::newRow("const constant, letter case")
            << 0 << style << u"constant"_s << u"WS_CHILD"_s << true << false << true;
        QTest::newRow("const keyword is no constant")
            << 0 << style << u"constant"_s << u"or"_s << true << false << false;
        // Neither &H10 nor 12 is offered as a constant, though both stand where a name could.
        QTest::newRow("const hex literal is no constant")
            << 0 << constant({}, u"&H10 Or X"_s) << u"constant"_s << u"&h10"_s << true << false << false;
        QTest::newRow("const number is no constant")
            << 0 << constant({}, u"X + 12"_s) << u"constant"_s << u"12"_s << true << false << false;
        // The pattern abc* would match the quoted word if it were offered, with or without a quote
        // at its end. What follows the string must still be read.
        const QString joined = constant(u"String"_s, u"\"abc\" & XYZ"_s);
        QTest::newRow("const quoted word is no constant")
            << 0 << joined << u"constant"_s << u"abc*"_s << true << false << false;
        QTest::newRow("const word after string")
            << 0 << joined << u"constant"_s << u"xyz"_s << true << false << true;
        // A constant offers nothing for type or argument, so a request with only that criterion
        // rejects it even when the word is there.
        QTest::newRow("const no type criterion")
            << 0 << constant(u"Long"_s, u"1"_s) << u"type"_s << u"long"_s << true << false << false;
        QTest::newRow("const no argument criterion")
            << 0 << constant(u"Long"_s, u"X"_s) << u"argument"_s << u"x"_s << true << false << false;
        // The * matches any text, even an empty one, so a false result proves that no candidate
        // was offered at all. Other rows with * work the same way.
        QTest::newRow("const empty value, constant")
            << 0 << constant(u"Long"_s, {}) << u"constant"_s << u"*"_s << true << false << false;

        // Declares: the rest text after the marker.
        const QString text = declare(GetWindowText);
        QTest::newRow("decl argument")
            << 1 << text << u"argument"_s << u"lpstring"_s << true << false << true;
        QTest::newRow("decl first argument")
            << 1 << text << u"argument"_s << u"hwnd"_s << true << false << true;
        // The passing word is taken off before the name is read; otherwise byval would be the
        // first word of each parameter here.
        QTest::newRow("decl byval is no argument")
            << 1 << text << u"argument"_s << u"byval"_s << true << false << false;
        QTest::newRow("decl parameter type")
            << 1 << text << u"type"_s << u"string"_s << true << false << true;
        QTest::newRow("decl return type") << 1 << text << u"type"_s << u"long"_s << true << false << true;
        QTest::newRow("decl other type") << 1 << text << u"type"_s << u"integer"_s << true << false << false;
        QTest::newRow("decl alias in full text")
            << 1 << text << u"fulltext"_s << u"getwindowtexta"_s << true << false << true;
        const QString tick = declare(u"\"kernel32\" () As Long"_s);
        QTest::newRow("decl empty list has no arguments")
            << 1 << tick << u"argument"_s << u"*"_s << true << false << false;
        // Quotes stay in the normal form, but they are neither letters nor digits and so bound a
        // word.
        QTest::newRow("decl library between quotes")
            << 1 << tick << u"fulltext"_s << u"kernel32"_s << true << false << true;
        // The name is kept in the store's name list and not in the definition, so even a part
        // search cannot see it here.
        QTest::newRow("decl own name not in full text")
            << 1 << tick << u"fulltext"_s << u"gettickcount"_s << false << false << false;
        QTest::newRow("decl as without a type word")
            << 1 << declare(u"\"k\" () As"_s) << u"type"_s << u"*"_s << true << false << false;
        QTest::newRow("decl no parenthesis")
            << 1 << declare(u"\"k\""_s) << u"argument"_s << u"*"_s << true << false << false;
        // Without the closing parenthesis the list counts as missing, and a and b are not offered.
        QTest::newRow("decl no closing parenthesis")
            << 1 << declare(u"\"k\" (a, b"_s) << u"argument"_s << u"*"_s << true << false << false;
        // Only the first word of a parameter is offered and Optional is not taken off, so x stays
        // hidden behind it.
        const QString optional = declare(u"\"k\" (Optional ByVal x As Long)"_s);
        QTest::newRow("decl optional is the first word")
            << 1 << optional << u"argument"_s << u"optional"_s << true << false << true;
        QTest::newRow("decl optional hides the name")
            << 1 << optional << u"argument"_s << u"x"_s << true << false << false;
        // "byval " and "byref " go wherever they stand, left to right, also inside a word.
        const QString doubled = declare(u"\"k\" (ByVal ByVal h As Long, ByRefByRef x As Long, ByvByVal y)"_s);
        // Both passing words go, one after the other, leaving h.
        QTest::newRow("decl byval twice") << 1 << doubled << u"argument"_s << u"h"_s << true << false << true;
        // Only the first byref has no blank behind it: taking "byref " out of "byrefbyref x"
        // leaves "byrefx".
        QTest::newRow("decl byref glued to byref")
            << 1 << doubled << u"argument"_s << u"byrefx"_s << true << false << true;
        QTest::newRow("decl byval inside a word leaves no name of its own")
            << 1 << doubled << u"argument"_s << u"y"_s << true << false << false;
        // Taking "byval " out of "byvbyval y" joins what is left and right of it to "byvy".
        QTest::newRow("decl byval inside a word glues its ends")
            << 1 << doubled << u"argument"_s << u"byvy"_s << true << false << true;
        // Parentheses are removed without putting a blank in their place, so Str(ing) reads as
        // string.
        QTest::newRow("decl types around removed commas")
            << 1 << declare(u"\"k\" (a As Long,b As(Byte)) As Str(ing)"_s) << u"type"_s << u"string"_s << true
            << false << true;
        // The comment is cut off before types are read, but the full text keeps it, with the
        // apostrophe as a blank in front of returns.
        const QString commented = declare(u"\"k\" (ByVal a As Long) As Long 'returns Integer"_s);
        QTest::newRow("decl type not in comment")
            << 1 << commented << u"type"_s << u"integer"_s << true << false << false;
        QTest::newRow("decl full text sees comment")
            << 1 << commented << u"fulltext"_s << u"returns"_s << true << false << true;
        // Both words stand in the definition and a part search is asked for, yet a declare offers
        // nothing for constant or value.
        QTest::newRow("decl no constant criterion")
            << 1 << text << u"constant"_s << u"hwnd"_s << false << false << false;
        QTest::newRow("decl no value criterion")
            << 1 << text << u"value"_s << u"long"_s << false << false << false;

        // Types: the member lines.
        const QString find =
            type(u"' file data"_s, {u"dwAttributes As Long"_s, u"cFileName(MAX_PATH) As Byte"_s,
                                    u"' reserved"_s, u"Data As String * 260"_s});
        // A bound in parentheses is a source of constants and values, as is the length behind
        // String *.
        QTest::newRow("type bound constant")
            << 2 << find << u"constant"_s << u"max_path"_s << true << false << true;
        QTest::newRow("type member type") << 2 << find << u"type"_s << u"byte"_s << true << false << true;
        // What is offered is longer than the bare name, so cfilename matches as a part and not as
        // a whole.
        QTest::newRow("type member name whole")
            << 2 << find << u"argument"_s << u"cfilename"_s << true << false << false;
        QTest::newRow("type member name part")
            << 2 << find << u"argument"_s << u"cfilename"_s << false << false << true;
        // The first word of a member line is offered even when the line is a comment; in "'
        // reserved" that is the apostrophe.
        QTest::newRow("type comment line offers its mark")
            << 2 << find << u"argument"_s << u"'"_s << true << false << true;
        QTest::newRow("type string length as number")
            << 2 << find << u"value"_s << u"260"_s << true << true << true;
        QTest::newRow("type string length as text")
            << 2 << find << u"value"_s << u"260"_s << true << false << true;
        QTest::newRow("type header not searched")
            << 2 << find << u"fulltext"_s << u"file data"_s << false << false << false;
        // The comment contains As Long, which must not be read as a type, while the full text
        // still finds its words.
        const QString reserved = type({}, {u"' reserved As Long"_s});
        QTest::newRow("type comment line has no type")
            << 2 << reserved << u"type"_s << u"*"_s << true << false << false;
        QTest::newRow("type comment line in full text")
            << 2 << reserved << u"fulltext"_s << u"reserved"_s << true << false << true;
        // Covers a named length, a range as bound, and a hexadecimal bound followed by a comment.
        const QString sized = type({}, {u"szName As String * MAX_LEN"_s, u"x(0 To 3) As String * 32"_s,
                                        u"pad(&H10) As Byte ' Integer"_s});
        QTest::newRow("type string length constant")
            << 2 << sized << u"constant"_s << u"max_len"_s << true << false << true;
        QTest::newRow("type fixed string type")
            << 2 << sized << u"type"_s << u"string"_s << true << false << true;
        QTest::newRow("type bound value") << 2 << sized << u"value"_s << u"3"_s << true << false << true;
        // The bound 0 To 3 is split into words. As constants these are filtered, so to drops out;
        // as values they are offered unfiltered, so 0, to and 3 all count.
        QTest::newRow("type keyword bound no constant")
            << 2 << sized << u"constant"_s << u"to"_s << true << false << false;
        QTest::newRow("type keyword bound is a value")
            << 2 << sized << u"value"_s << u"to"_s << true << false << true;
        // The bound &H10 is compared as 16 in number mode.
        QTest::newRow("type hex bound as number")
            << 2 << sized << u"value"_s << u"16"_s << true << true << true;
        QTest::newRow("type hex bound not a constant")
            << 2 << sized << u"constant"_s << u"&h10"_s << true << false << false;
        QTest::newRow("type no type in comment")
            << 2 << sized << u"type"_s << u"integer"_s << true << false << false;
        // The separator 13 comes directly after Long, and the whole-word pattern needs a character
        // there that is neither letter nor digit.
        QTest::newRow("type line break is no letter") << 2 << type({}, {u"x As Long"_s, u"y As Integer"_s})
                                                      << u"fulltext"_s << u"long"_s << true << false << true;
        QTest::newRow("type empty member list")
            << 2 << type(u"'x"_s, {}) << u"argument"_s << u"*"_s << false << false << false;
    }

    // Fills a single criterion of the request, so the verdict rests on that one alone.
    void criterion()
    {
        QFETCH(int, category);
        QFETCH(QString, definition);
        QFETCH(QString, criterion);
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(bool, numberMode);
        QFETCH(bool, expected);

        SearchRequest request;
        request.checks.fill(0);
        // Index 8 switches number mode. Boxes are counted from 1 below, so this is box 9, which is
        // why the whole-word boxes jump from 8 to 10.
        request.checks[8] = numberMode ? 1 : 0;
        const int wholeBox = criterion == u"type"       ? 5
                             : criterion == u"constant" ? 6
                             : criterion == u"value"    ? 7
                             : criterion == u"fulltext" ? 8
                                                        : 10;
        // From box number to index: box 5 for type is checks[4], box 10 for argument is checks[9].
        request.checks[size_t(wholeBox - 1)] = whole ? 1 : 0;
        if (criterion == u"type")
            request.type = text;
        else if (criterion == u"constant")
            request.constant = text;
        else if (criterion == u"value")
            request.value = text;
        else if (criterion == u"fulltext")
            request.fullText = text;
        else
            request.argument = text;

        // Declared before the matcher and so destroyed after it; keep that order, since the
        // matcher is built from it.
        const CriterionPatterns patterns = BuildCriterionPatterns(request);
        CriteriaMatcher matcher(patterns);
        QCOMPARE(matcher.othersMatch(category, definition), expected);
    }

    void fullTextNormalForm()
    {
        // The text is trimmed first, then parentheses, comma, apostrophe and dot become blanks,
        // and one blank is added at each end. After x that makes three: one for the apostrophe,
        // one for the dot and the added one.
        QCOMPARE(FullTextNormalForm(u"  Foo(Bar), 'x'.  "_s), u" foo bar    x   "_s);
        // Quotes, * and & are kept; only the letter case changes.
        QCOMPARE(FullTextNormalForm(u"\"A*B\" & C"_s), u" \"a*b\" & c "_s);
        // The two added blanks remain even for empty text.
        QCOMPARE(FullTextNormalForm(QString()), u"  "_s);
    }

    void numberText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Prefixes choose the base: &h10 is 16, and &o17 is 1 * 8 + 7 = 15.
        QTest::newRow("hexadecimal") << u"&h10"_s << u"16"_s;
        QTest::newRow("octal") << u"&o17"_s << u"15"_s;
        QTest::newRow("blanks ignored") << u" 1 2 "_s << u"12"_s;
        // Reading stops at the x and keeps 260; when not even the first character can be read, the
        // result is 0.
        QTest::newRow("stops at first misfit") << u"260x"_s << u"260"_s;
        QTest::newRow("nothing readable") << u"max_path"_s << u"0"_s;
        QTest::newRow("negative") << u"-7"_s << u"-7"_s;
    }

    void numberText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SearchNumberText(text), expected);
    }

    // Whole numbers are written without the general conversion; the text must be the
    // one that conversion gives.
    void numberTextAgreesWithConversion()
    {
        // Chosen around the limits of a short cut for whole numbers: a signed zero,
        // 999999999999999 and its successor with one digit more, a number too long for a double to
        // hold exactly, and 1e400, which is beyond a double's range. Texts with prefixes,
        // fractions and exponents have to agree as well.
        const QStringList texts{u"0"_s,
                                u"-0"_s,
                                u"7"_s,
                                u"-7"_s,
                                u"123456789012345"_s,
                                u"999999999999999"_s,
                                u"1000000000000000"_s,
                                u"-123456789012345678"_s,
                                u"&hffff"_s,
                                u"&h8000"_s,
                                u"&h8000&"_s,
                                u"&hffffffff"_s,
                                u"&o777"_s,
                                u"1e3"_s,
                                u"2.5"_s,
                                u"-0.125"_s,
                                u"1d-7"_s,
                                QString(),
                                u"x"_s,
                                u"1e400"_s,
                                u"12 34"_s};
        for (const QString& text : texts)
            QCOMPARE(SearchNumberText(text), BasicNumber::NumberText(BasicNumber::Val(text)));
    }

    // Nothing that a user can type makes the criteria fail or hang, and odd patterns
    // keep their meaning: every criterion at once, none of them whole.
    void hostilePatterns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("constantFound");
        QTest::addColumn<bool>("declareFound");
        QTest::addColumn<bool>("typeFound");
        QTest::newRow("unclosed bracket") << u"[abc"_s << false << false << false;
        // The constant is found although it offers nothing for type and argument, which shows that
        // one matching criterion is enough.
        QTest::newRow("negated empty is any character") << u"[!]"_s << true << true << true;
        // A range with its ends exchanged still covers the letters between them.
        QTest::newRow("reversed range") << u"[z-a]"_s << true << true << true;
        QTest::newRow("lone bang") << u"!"_s << false << false << false;
        QTest::newRow("quotes") << u"\"'\"'"_s << false << false << false;
        // The separators of the stored form, typed as search text, must not match the structure of
        // a definition.
        QTest::newRow("control characters")
            << QString::fromUtf16(u"\x0001\x000d\x000e\x000c") << false << false << false;
        // Amounts to an x anywhere. The constant has none, the declare has one in its alias
        // GetWindowTextA, and the type has one in its comment line.
        QTest::newRow("many stars") << QString(5000, u'*') + u'x' << false << true << true;
    }

    void hostilePatterns()
    {
        QFETCH(QString, text);
        QFETCH(bool, constantFound);
        QFETCH(bool, declareFound);
        QFETCH(bool, typeFound);
        SearchRequest request;
        request.checks.fill(0);
        // The same text goes into all five criteria, so each one has to cope with it.
        request.type = request.constant = request.value = request.argument = request.fullText = text;
        const CriterionPatterns patterns = BuildCriterionPatterns(request);
        CriteriaMatcher matcher(patterns);
        QCOMPARE(matcher.othersMatch(Constants, constant(u"Long"_s, u"(A Or \"B\") ' c"_s)), constantFound);
        QCOMPARE(matcher.othersMatch(Declares, declare(GetWindowText)), declareFound);
        // The last member is an empty line, so the definition ends right after a separator.
        QCOMPARE(
            matcher.othersMatch(Types, type(u"'h"_s, {u"a(1 To N) As String * 5"_s, u"' x"_s, QString()})),
            typeFound);
    }
};

QUILLORY_TEST(SearchCriteriaTest);
#include "SearchCriteriaTest.moc"
