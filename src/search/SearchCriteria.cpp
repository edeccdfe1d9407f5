/*
 * Tests an item's definition against the criteria other than the name: type, constant, value,
 * argument and full text. othersMatch cuts the leading part off the definition, lower-cases the
 * rest into a buffer and passes it to the test for the item's category. There the criteria are
 * alternatives, and the first that matches decides. The intermediate texts live in buffers that
 * the matcher reuses, so a matcher must not be shared between threads, and a view into a buffer
 * ends when that buffer is written again.
 */
#include "search/SearchCriteria.h"

#include "language/BasicNumber.h"
#include "language/ItemRecord.h"
#include "language/SyntaxColour.h"
#include "platform/TextCase.h"
#include "search/TextFind.h"
#include "store/ItemStore.h"

#include <algorithm>
#include <cmath>

// The criteria run over every item of a large database, so the texts are taken apart
// with plain loops over views and reused buffers instead of string operations that
// allocate.
namespace {

constexpr QStringView Blank = u" ";
constexpr QStringView CommentStart = u" '";
constexpr QStringView AsWord = u" as ";
constexpr QStringView AsStringTimes = u" as string * ";
constexpr QStringView ParameterSeparator = u", ";

QStringView view(const std::u16string& text)
{
    return QStringView(text.data(), qsizetype(text.size()));
}

// ASCII digits only; QChar::isDigit() would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

QStringView rightTrimmedBlanks(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.first(end);
}

// The text before the first occurrence of `mark`, or the whole text.
QStringView cutBefore(QStringView text, QStringView mark)
{
    const qsizetype at = FindText(text, mark);
    return at < 0 ? text : text.first(at);
}

// The text up to its first blank, or the whole text.
QStringView firstWord(QStringView text)
{
    const qsizetype at = FindUnit(text, u' ');
    return at < 0 ? text : text.first(at);
}

// Calls test(piece) for each piece of text between separators; true at the first piece
// for which test is true. An empty piece names nothing and is not offered.
template <typename Test> bool anyPiece(QStringView text, QStringView separator, Test test)
{
    // The separator must not be empty, since its length is what carries from past the end of the
    // text. "0  to 5" split at blanks gives "0", "to" and "5"; the empty piece between the two
    // blanks is skipped.
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype at = FindText(text, separator, from);
        if (at < 0)
            at = text.size();
        if (at > from && test(text.sliced(from, at - from)))
            return true;
        from = at + separator.size();
    }
    return false;
}

// Words that can name a constant: not a number, not a hexadecimal or octal literal,
// not a keyword. The keyword test is left to the caller, to run after the pattern.
bool mayBeIdentifier(QStringView word)
{
    // The word must not be empty, because front() needs a character; the callers see to that. "10"
    // and "&hff" are turned down here, "max_len" passes.
    return !isDigit(word.front()) && word.front() != u'&';
}

// Makes a QString for each call, so the callers put it last, after the pattern has matched.
bool isKeyword(QStringView word)
{
    return IsKeyword(word.toString());
}

// One unit in gives one unit out, so the length stays the same. The text must not be a view into
// out, which the resize may move.
void lowerInto(std::u16string& out, QStringView text)
{
    out.resize(size_t(text.size()));
    const char16_t* in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i)
        out[size_t(i)] = TextCase::lower(in[i]);
}

// The text without the characters of `removed` (at most a few).
void copyWithout(std::u16string& out, QStringView text, QStringView removed)
{
    out.resize(size_t(text.size()));
    const char16_t* in = text.utf16();
    const char16_t* gone = removed.utf16();
    const qsizetype goneCount = removed.size();
    size_t kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = in[i];
        bool drop = false;
        for (qsizetype k = 0; k < goneCount; ++k)
            drop |= c == gone[k];
        if (!drop)
            out[kept++] = c;
    }
    out.resize(kept);
}

// Closes the gaps within the text itself, without a second buffer: "byval x as long, byval y as
// long" without "byval " is "x as long, y as long".
void removeAll(std::u16string& text, QStringView word)
{
    const char16_t* w = word.utf16();
    const size_t m = size_t(word.size());
    const size_t n = text.size();
    if (m == 0)
        return;
    char16_t* t = text.data();
    size_t keep = 0;
    size_t i = 0;
    while (i < n) {
        // Only what is still unread is compared: everything kept lies before i.
        if (t[i] == w[0] && i + m <= n && std::equal(w + 1, w + m, t + i + 1)) {
            i += m;
            continue;
        }
        t[keep++] = t[i++];
    }
    text.resize(keep);
}

// The full-text normal form of a text that is already lower-cased.
void fullTextFormInto(std::u16string& out, QStringView lowered)
{
    const QStringView trimmed = trimmedBlanks(lowered);
    // Two more for the blank at either end. Marks are replaced one for one and runs of blanks are
    // kept, so "foo(a, b)" with 9 characters gives 11, with two blanks between a and b.
    out.resize(size_t(trimmed.size()) + 2);
    out.front() = u' ';
    out.back() = u' ';
    const char16_t* in = trimmed.utf16();
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const char16_t c = in[i];
        const bool blank = c == u'.' || c == u',' || c == u'(' || c == u')' || c == u'\'';
        out[size_t(i) + 1] = blank ? u' ' : c;
    }
}

// The number-mode text of a value into `out`. Whole numbers of up to 15 digits are
// written here as plain digits, which is what the number-to-text conversion gives for
// them; everything else goes through that conversion.
void numberTextInto(std::u16string& out, QStringView text)
{
    // fromRawData() does not copy, so this string must not outlive text; it is gone once Val has
    // returned.
    const double value =
        BasicNumber::Val(QString::fromRawData(reinterpret_cast<const QChar*>(text.utf16()), text.size()));
    out.clear();
    // The size test also keeps infinity out, and a NaN is equal to nothing, so the cast below gets
    // only numbers that fit.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        long long whole = static_cast<long long>(value);
        // The digit loop would write nothing for 0, so it is handled here.
        if (whole == 0) {
            out.push_back(u'0');
            return;
        }
        const bool negative = whole < 0;
        if (negative)
            whole = -whole;
        char16_t digits[20];
        int n = 0;
        while (whole > 0) {
            digits[n++] = char16_t(u'0' + whole % 10);
            whole /= 10;
        }
        if (negative)
            out.push_back(u'-');
        while (n > 0)
            out.push_back(digits[--n]);
        return;
    }
    const QString written = BasicNumber::NumberText(value);
    out.assign(reinterpret_cast<const char16_t*>(written.utf16()), size_t(written.size()));
}

} // namespace

QString FullTextNormalForm(QStringView text)
{
    std::u16string lowered;
    std::u16string out;
    lowerInto(lowered, text);
    fullTextFormInto(out, view(lowered));
    return view(out).toString();
}

QString SearchNumberText(QStringView text)
{
    std::u16string out;
    numberTextInto(out, text);
    return view(out).toString();
}

CriteriaMatcher::CriteriaMatcher(const CriterionPatterns& patterns) : patterns_(patterns) {}

bool CriteriaMatcher::othersMatch(int category, QStringView definition)
{
    const CriterionPatterns& p = patterns_;
    switch (category) {
    case Constants: {
        // Only these three criteria apply to a constant. If none of them was given, the others
        // cannot make the item match, so the text is not even lower-cased.
        if (!p.constant && !p.value && !p.fullText)
            return false;
        const qsizetype separator = FindUnit(definition, ItemRecord::ValueSeparator.unicode());
        lowerInto(lowered_, separator < 0 ? QStringView() : definition.sliced(separator + 1));
        return constantMatches(view(lowered_));
    }
    case Declares:
        if (!p.type && !p.argument && !p.fullText)
            return false;
        // The first character is not part of what is searched. An empty definition has none to
        // drop, and sliced(1) would be out of range.
        lowerInto(lowered_, definition.isEmpty() ? definition : definition.sliced(1));
        return declareMatches(view(lowered_));
    case Types: {
        if (!p.othersGiven())
            return false;
        const qsizetype separator = FindUnit(definition, ItemRecord::HeaderSeparator.unicode());
        lowerInto(lowered_, separator < 0 ? QStringView() : definition.sliced(separator + 1));
        return typeMatches(view(lowered_));
    }
    default:
        return false;
    }
}

bool CriteriaMatcher::fullTextMatches(QStringView text)
{
    if (!patterns_.fullText)
        return false;
    fullTextFormInto(normal_, text);
    return patterns_.fullText->matches(view(normal_));
}

bool CriteriaMatcher::valueMatches(QStringView text)
{
    // The value pattern must be present; the callers check it. In number mode the number's text is
    // compared, so a value read as 7 is tested as "7" however it was written.
    if (!patterns_.numberMode)
        return patterns_.value->matches(text);
    numberTextInto(number_, text);
    return patterns_.value->matches(view(number_));
}

bool CriteriaMatcher::constantMatches(QStringView value)
{
    // A value of "(max_len + 1) 'limit" is cleaned to "max_len + 1". Of its words, 1 cannot name a
    // constant; the value pattern is tested against the cleaned text as a whole.
    if (patterns_.constant || patterns_.value) {
        // The cleaned value: no trailing comment, no parentheses, no enclosing quotes.
        copyWithout(work_, cutBefore(value, CommentStart), u"()");
        QStringView cleaned = view(work_);
        // Each end is tested by itself. A value that is a single quotation mark is empty after the
        // first cut, so the second finds nothing to chop.
        if (cleaned.startsWith(u'"'))
            cleaned = cleaned.sliced(1);
        if (cleaned.endsWith(u'"'))
            cleaned.chop(1);

        if (patterns_.constant && !cleaned.isEmpty()) {
            const WildcardPattern& pattern = *patterns_.constant;
            const bool found = anyPiece(cleaned, Blank, [&](QStringView word) {
                return mayBeIdentifier(word) && !word.startsWith(u'"') && !word.endsWith(u'"') &&
                       pattern.matches(word) && !isKeyword(word);
            });
            if (found)
                return true;
        }
        if (patterns_.value && valueMatches(cleaned))
            return true;
    }
    // The full text is searched in the uncleaned value, so a trailing comment counts here.
    return fullTextMatches(value);
}

bool CriteriaMatcher::declareMatches(QStringView rest)
{
    if (patterns_.type) {
        copyWithout(work_, cutBefore(rest, CommentStart), u"(),");
        work_.push_back(u' ');
        // Taken after the blank is added, since push_back may move the buffer.
        const QStringView text = view(work_);
        // Every " as " is tried, so the types of the arguments and of the result are tested alike:
        // "(x as long) as string" offers long and then string.
        for (qsizetype at = FindText(text, AsWord); at >= 0; at = FindText(text, AsWord, at + 1)) {
            const QStringView word = firstWord(text.sliced(at + AsWord.size()));
            if (!word.isEmpty() && patterns_.type->matches(word))
                return true;
        }
    }
    if (patterns_.argument) {
        const qsizetype open = FindUnit(rest, u'(');
        const qsizetype close = open < 0 ? -1 : FindUnit(rest, u')', open + 1);
        if (close >= 0) {
            const QStringView list = rest.sliced(open + 1, close - open - 1);
            work_.assign(list.utf16(), size_t(list.size()));
            removeAll(work_, u"byval ");
            removeAll(work_, u"byref ");
            const WildcardPattern& pattern = *patterns_.argument;
            if (anyPiece(view(work_), ParameterSeparator, [&](QStringView part) {
                    const QStringView name = firstWord(part);
                    return !name.isEmpty() && pattern.matches(name);
                }))
                return true;
        }
    }
    return fullTextMatches(rest);
}

bool CriteriaMatcher::typeMatches(QStringView members)
{
    const QStringView lineBreak(&ItemRecord::MemberSeparator, 1);
    if (patterns_.type || patterns_.constant || patterns_.value) {
        const bool found = anyPiece(members, lineBreak, [&](QStringView line) {
            // Unlike in a constant's value, no blank is needed before the apostrophe here. The
            // blanks in front of it go too, so that "as string * 32 ' text" leaves the size "32"
            // for the patterns.
            const qsizetype comment = FindUnit(line, u'\'');
            if (comment >= 0)
                line = rightTrimmedBlanks(line.first(comment));
            if (line.isEmpty())
                return false;

            if (patterns_.type) {
                const qsizetype at = FindText(line, AsWord);
                if (at >= 0) {
                    const QStringView word = firstWord(line.sliced(at + AsWord.size()));
                    if (!word.isEmpty() && patterns_.type->matches(word))
                        return true;
                }
            }
            if (patterns_.constant || patterns_.value) {
                const qsizetype open = FindUnit(line, u'(');
                const qsizetype close = open < 0 ? -1 : FindUnit(line, u')', open + 1);
                if (close >= 0) {
                    const QStringView bounds = line.sliced(open + 1, close - open - 1);
                    // Bounds are tested word by word: "(0 to max_len)" offers max_len as a
                    // constant's name, but not 0.
                    if (patterns_.constant && anyPiece(bounds, Blank, [&](QStringView word) {
                            return mayBeIdentifier(word) && patterns_.constant->matches(word) &&
                                   !isKeyword(word);
                        }))
                        return true;
                    if (patterns_.value &&
                        anyPiece(bounds, Blank, [&](QStringView word) { return valueMatches(word); }))
                        return true;
                }
                const qsizetype length = FindText(line, AsStringTimes);
                if (length >= 0) {
                    // The rest of the line is tested as one text, not word by word.
                    const QStringView size = line.sliced(length + AsStringTimes.size());
                    if (patterns_.constant && !size.isEmpty() && mayBeIdentifier(size) &&
                        patterns_.constant->matches(size))
                        return true;
                    if (patterns_.value && valueMatches(size))
                        return true;
                }
            }
            return false;
        });
        if (found)
            return true;
    }
    if (fullTextMatches(members))
        return true;
    // The names need a pass of their own: the loop above cuts comments off and does not run when
    // only an argument was given.
    if (patterns_.argument) {
        // Member names: the first word of every line, comment lines included.
        const WildcardPattern& pattern = *patterns_.argument;
        if (anyPiece(members, lineBreak, [&](QStringView line) {
                const QStringView name = firstWord(line);
                return !name.isEmpty() && pattern.matches(name);
            }))
            return true;
    }
    return false;
}
