/*
 * Checks the wildcard matcher in which ? is one character, # a digit, * any run and [ ] a list. A
 * table pins the meaning of each element and its odd forms, both through MatchWildcard and through
 * the compiled WildcardPattern. Long texts with many stars show that matching ends in reasonable
 * time. Finally, random patterns are compared with a simple recursive matcher that is built from
 * elements and never parses the pattern text.
 */
#include "search/Wildcard.h"
#include "common/TestRegistry.h"
#include "platform/TextCase.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A plain recursive matcher over patterns made of single-character elements, to check
// the real one against; exponential, so only for short texts.
struct Element {
    // Star is the only kind that can take no character or several; the others take exactly one.
    enum Kind { Literal, Any, Digit, Star, Set } kind;
    // The single character of a Literal, or the members of a Set written out one by one, since
    // ranges are not understood here. Empty for the other kinds.
    QString chars;
    bool negated = false;
};

// Judges one character against one element. A Star never gets here from referenceMatch, which
// handles it before calling; the final false only completes the function.
bool elementMatches(const Element& e, QChar c)
{
    switch (e.kind) {
    case Element::Literal:
        return e.chars.at(0) == c;
    case Element::Any:
        return true;
    case Element::Digit:
        return c >= u'0' && c <= u'9';
    case Element::Set:
        // The comparison flips the answer for a negated set: with [!a], b is not contained, and
        // false != true gives true.
        return e.chars.contains(c) != e.negated;
    case Element::Star:
        break;
    }
    return false;
}

// Tells whether the pattern from p on covers the text from t on completely. A star tries each
// possible length in turn, and each try can meet further stars, hence the exponential cost.
bool referenceMatch(const QList<Element>& pattern, qsizetype p, const QString& text, qsizetype t)
{
    // A used-up pattern matches only if the text is used up too; this is what makes abc fail
    // against ab.
    if (p == pattern.size())
        return t == text.size();
    if (pattern[p].kind == Element::Star) {
        // k starts at t, so the star may take nothing, and runs up to text.size(), so it may take
        // all the rest.
        for (qsizetype k = t; k <= text.size(); ++k)
            if (referenceMatch(pattern, p + 1, text, k))
                return true;
        return false;
    }
    // The length test must come first, as text[t] would otherwise read past the end.
    return t < text.size() && elementMatches(pattern[p], text[t]) &&
           referenceMatch(pattern, p + 1, text, t + 1);
}

} // namespace

class WildcardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void matchTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("expected");

        QTest::newRow("exact") << u"abc"_s << u"abc"_s << true;
        QTest::newRow("pattern shorter") << u"abc"_s << u"ab"_s << false;
        QTest::newRow("text shorter") << u"ab"_s << u"abc"_s << false;
        QTest::newRow("both empty") << u""_s << u""_s << true;
        QTest::newRow("empty text, star") << u""_s << u"*"_s << true;
        QTest::newRow("empty pattern") << u"a"_s << u""_s << false;
        // Letter case counts here, so whoever wants to ignore it has to lower-case both sides
        // first.
        QTest::newRow("codes, not case") << u"ABC"_s << u"abc"_s << false;
        QTest::newRow("question mark") << u"abc"_s << u"a?c"_s << true;
        QTest::newRow("question mark needs a character") << u"ac"_s << u"a?c"_s << false;
        QTest::newRow("hash digit") << u"a7c"_s << u"a#c"_s << true;
        QTest::newRow("hash letter") << u"abc"_s << u"a#c"_s << false;
        QTest::newRow("star inside") << u"aXYbc"_s << u"a*bc"_s << true;
        QTest::newRow("star empty run") << u"abc"_s << u"a*bc"_s << true;
        QTest::newRow("star front and back") << u"getwindowtext"_s << u"*window*"_s << true;
        QTest::newRow("star no match") << u"getwindowtext"_s << u"*widow*"_s << false;
        QTest::newRow("star then literal at end") << u"abcabd"_s << u"*ab?"_s << true;
        // The text splits into m, iss, iss and ppi: the first star takes nothing and the second
        // the other iss.
        QTest::newRow("needs backtracking") << u"mississippi"_s << u"m*iss*ppi"_s << true;
        QTest::newRow("too few characters") << u"aaa"_s << u"a*a*a*a"_s << false;
        QTest::newRow("just enough") << u"aaaa"_s << u"a*a*a*a"_s << true;
        QTest::newRow("one wildcard") << u"xgettextx"_s << u"*get?ext*"_s << true;
        // After get only extent is left; the ? uses up its e, and xte is not ext.
        QTest::newRow("one wildcard, a character missing") << u"getextent"_s << u"*get?ext*"_s << false;
        QTest::newRow("range in") << u"b"_s << u"[a-c]"_s << true;
        QTest::newRow("range out") << u"d"_s << u"[a-c]"_s << false;
        QTest::newRow("list of singles and ranges") << u"_"_s << u"[a-z0-9_]"_s << true;
        QTest::newRow("negated list") << u"d"_s << u"[!a-c]"_s << true;
        QTest::newRow("negated list, in") << u"b"_s << u"[!a-c]"_s << false;
        // Only a ! right after the bracket negates. The second one is a member of the list, so the
        // list excludes letters, digits and the ! itself.
        QTest::newRow("inner ! is itself") << u"!"_s << u"[!a-z!0-9]"_s << false;
        QTest::newRow("inner !, other char") << u"_"_s << u"[!a-z!0-9]"_s << true;
        QTest::newRow("inner !, digit") << u"5"_s << u"[!a-z!0-9]"_s << false;
        QTest::newRow("! not first") << u"!"_s << u"[a!]"_s << true;
        QTest::newRow("lone ! pattern") << u"!"_s << u"!"_s << true;
        QTest::newRow("list is one position") << u"ab"_s << u"[a-z]"_s << false;
        QTest::newRow("list never empty text") << u""_s << u"[a-z]"_s << false;
        // A dash makes a range only between two characters; first or last in the list it is an
        // ordinary member.
        QTest::newRow("dash last is itself") << u"-"_s << u"[a-]"_s << true;
        QTest::newRow("dash first is itself") << u"-"_s << u"[-a]"_s << true;
        QTest::newRow("dash first, not a range") << u"b"_s << u"[-c]"_s << false;
        // The ends are taken in either order, so [z-a] covers a to z, but not the upper-case A.
        QTest::newRow("reversed range") << u"m"_s << u"[z-a]"_s << true;
        QTest::newRow("reversed range, out") << u"A"_s << u"[z-a]"_s << false;
        QTest::newRow("empty list matches nothing") << u"x"_s << u"[]"_s << false;
        QTest::newRow("empty list, empty text") << u""_s << u"[]"_s << false;
        // Negating an empty list excludes nothing, so any character fits, though still exactly
        // one.
        QTest::newRow("negated empty list is any") << u"x"_s << u"[!]"_s << true;
        QTest::newRow("negated empty list, one position") << u"xy"_s << u"[!]"_s << false;
        // The list is [a], and the second ] is an ordinary character that has to follow.
        QTest::newRow("list ends at first ]") << u"a]"_s << u"[a]]"_s << true;
        QTest::newRow("unclosed [ is itself") << u"[abc"_s << u"[abc"_s << true;
        QTest::newRow("unclosed [, other text") << u"abc"_s << u"[abc"_s << false;
        QTest::newRow("unclosed [ with star") << u"x[y"_s << u"*[*"_s << true;
        QTest::newRow("unclosed [ at end") << u"ab["_s << u"*["_s << true;
        QTest::newRow("lone ]") << u"]"_s << u"]"_s << true;
        QTest::newRow("apostrophe and quote") << u"it's \"x\""_s << u"*'s \"*"_s << true;
        // The literal is split because a hexadecimal escape takes all hex digits that follow:
        // unsplit, the b would become part of \x0d.
        QTest::newRow("control characters") << QStringLiteral("a\x01\x0d"
                                                              "b")
                                            << u"a??b"_s << true;
        // The pattern for a whole word: a character that is neither letter nor digit is needed on
        // both sides. Here the quotes fill that role, and the stars take the blanks outside them.
        QTest::newRow("whole-word pattern")
            << u" \"kernel32\" "_s << u"*[!a-z!0-9]kernel32[!a-z!0-9]*"_s << true;
        // The x directly before kernel32 is a letter, so the first list has no character to match.
        QTest::newRow("whole-word pattern, glued")
            << u" xkernel32 "_s << u"*[!a-z!0-9]kernel32[!a-z!0-9]*"_s << false;
        QTest::newRow("non-ASCII by code") << QStringLiteral("žltý") << QStringLiteral("ž?t[ý]") << true;
    }

    void matchTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, expected);
        QCOMPARE(MatchWildcard(text, pattern), expected);
        // The compiled form used by the searches agrees, also on an upper-cased text.
        const WildcardPattern compiled(pattern);
        QCOMPARE(compiled.matches(text), expected);
        // matchesLowered ignores the case of its text, so it can only be held to the same result
        // when the text was lower-case to begin with. For ABC against abc the table expects false,
        // but the lowered text would match.
        if (text == TextCase::lowered(text))
            QCOMPARE(compiled.matchesLowered(text.toUpper()), expected);
    }

    // Sets no time limit of its own; a matcher that tries all splits would simply not come to an
    // end.
    void pathologicalPatternsFinish()
    {
        const QString text(10000, u'a');
        // There are about 2 * 10^24 ways to place seven a's in 10000 positions, and all of them
        // fail for want of a b.
        QVERIFY(!MatchWildcard(text, QStringLiteral("*a*a*a*a*a*a*a*b")));
        QVERIFY(MatchWildcard(text + u'b', QStringLiteral("*a*a*a*a*a*a*a*b")));
        // Fails in the same way, but on a list instead of a plain character.
        QVERIFY(!MatchWildcard(text, QStringLiteral("*a*a*a*a*a*a*a*[!a]*")));
        QVERIFY(!MatchWildcard(text, QStringLiteral("*?*?*?*?*?*?*b")));
        QVERIFY(MatchWildcard(text, QStringLiteral("*a*a*a*a*a*a*a*a")));
    }

    void agreesWithExhaustiveMatcher()
    {
        // Random short patterns and texts over a small alphabet, so that stars have to
        // try many splits.
        QRandomGenerator random(4711);
        // Each piece stands for one element. The letter b occurs in neither list, so it tells [a1]
        // and [!a] apart, and the 1 gives # something to match.
        const QStringList pieces{QStringLiteral("a"),    QStringLiteral("b"),   QStringLiteral("1"),
                                 QStringLiteral("?"),    QStringLiteral("*"),   QStringLiteral("#"),
                                 QStringLiteral("[a1]"), QStringLiteral("[!a]")};
        for (int round = 0; round < 4000; ++round) {
            QString pattern;
            QList<Element> elements;
            // Zero to six pieces, so the empty pattern takes part too.
            const int length = random.bounded(7);
            for (int i = 0; i < length; ++i) {
                const QString piece = pieces.at(random.bounded(int(pieces.size())));
                // The pattern text and the element list must grow together, as they describe the
                // same pattern to the two matchers.
                pattern += piece;
                if (piece == u"?")
                    elements.append(Element{Element::Any, {}});
                else if (piece == u"*")
                    elements.append(Element{Element::Star, {}});
                else if (piece == u"#")
                    elements.append(Element{Element::Digit, {}});
                else if (piece == u"[a1]")
                    elements.append(Element{Element::Set, QStringLiteral("a1"), false});
                else if (piece == u"[!a]")
                    elements.append(Element{Element::Set, QStringLiteral("a"), true});
                else
                    elements.append(Element{Element::Literal, piece});
            }
            QString text;
            // At most eight characters, which keeps the recursive matcher fast even with six
            // stars.
            const int textLength = random.bounded(9);
            for (int i = 0; i < textLength; ++i)
                text += QStringLiteral("ab1").at(random.bounded(3));
            // Prints text and pattern on failure, enough to add the case to the table above.
            QVERIFY2(MatchWildcard(text, pattern) == referenceMatch(elements, 0, text, 0),
                     qPrintable(text + QStringLiteral(" vs ") + pattern));
        }
    }
};

QUILLORY_TEST(WildcardTest);
#include "WildcardTest.moc"
