#include "search/SearchCriteria.h"

#include "language/ItemRecord.h"
#include "language/SyntaxColour.h"
#include "search/TextCase.h"
#include "selection/BasicNumber.h"
#include "store/ItemStore.h"

namespace {

constexpr QStringView Blank = u" ";
constexpr QStringView CommentStart = u" '";
constexpr QStringView AsWord = u" as ";
constexpr QStringView AsStringTimes = u" as string * ";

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
    const qsizetype at = text.indexOf(mark);
    return at < 0 ? text : text.first(at);
}

// The text up to its first blank, or the whole text.
QStringView firstWord(QStringView text)
{
    return cutBefore(text, Blank);
}

// Calls test(word) for each piece of text between separators; stops and returns true
// at the first piece for which test returns true. An empty piece names nothing.
template <typename Test> bool anyPiece(QStringView text, QStringView separator, Test test)
{
    qsizetype from = 0;
    while (from <= text.size()) {
        qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            at = text.size();
        const QStringView piece = text.sliced(from, at - from);
        if (!piece.isEmpty() && test(piece))
            return true;
        from = at + separator.size();
    }
    return false;
}

// A word that the constant criterion looks at: not a keyword, not a number, not a
// hexadecimal or octal literal. The keyword test runs last, as it is the costly one.
bool passesIdentifierFilter(QStringView word)
{
    return !isDigit(word.front()) && word.front() != u'&';
}

bool isKeyword(QStringView word)
{
    return IsKeyword(word.toString());
}

void appendWithout(QString& out, QStringView text, QStringView removed)
{
    for (QChar c : text)
        if (!removed.contains(c))
            out.append(c);
}

void appendFullTextForm(QString& out, QStringView lowered)
{
    out.clear();
    const QStringView trimmed = trimmedBlanks(lowered);
    out.reserve(trimmed.size() + 2);
    out.append(u' ');
    for (QChar c : trimmed) {
        switch (c.unicode()) {
        case u'.':
        case u',':
        case u'(':
        case u')':
        case u'\'':
            out.append(u' ');
            break;
        default:
            out.append(c);
        }
    }
    out.append(u' ');
}

} // namespace

QString FullTextNormalForm(QStringView text)
{
    QString out;
    appendFullTextForm(out, search::lowerText(text));
    return out;
}

CriteriaMatcher::CriteriaMatcher(const CriterionPatterns& patterns)
    : patterns_(patterns)
{
}

bool CriteriaMatcher::othersMatch(int category, QStringView definition)
{
    lowered_.clear();
    switch (category) {
    case Constants: {
        const qsizetype separator = definition.indexOf(ItemRecord::ValueSeparator);
        if (separator >= 0)
            search::appendLower(lowered_, definition.sliced(separator + 1));
        return constantMatches(lowered_);
    }
    case Declares:
        if (!definition.isEmpty())
            search::appendLower(lowered_, definition.sliced(1));
        return declareMatches(lowered_);
    case Types: {
        const qsizetype separator = definition.indexOf(ItemRecord::HeaderSeparator);
        if (separator >= 0)
            search::appendLower(lowered_, definition.sliced(separator + 1));
        return typeMatches(lowered_);
    }
    default:
        return false;
    }
}

bool CriteriaMatcher::fullTextMatches(QStringView text)
{
    if (!patterns_.fullText)
        return false;
    appendFullTextForm(normal_, text);
    return patterns_.fullText->matches(normal_);
}

bool CriteriaMatcher::valueMatches(QStringView text)
{
    if (patterns_.numberMode)
        return patterns_.value->matches(SearchNumberText(text));
    return patterns_.value->matches(text);
}

bool CriteriaMatcher::constantMatches(QStringView value)
{
    if (patterns_.constant || patterns_.value) {
        // The cleaned value: no trailing comment, no parentheses, no enclosing quotes.
        work_.clear();
        appendWithout(work_, cutBefore(value, CommentStart), u"()");
        QStringView cleaned = work_;
        if (cleaned.startsWith(u'"'))
            cleaned = cleaned.sliced(1);
        if (cleaned.endsWith(u'"'))
            cleaned.chop(1);

        if (patterns_.constant && !cleaned.isEmpty()) {
            const WildcardPattern& pattern = *patterns_.constant;
            const bool found = anyPiece(cleaned, Blank, [&](QStringView word) {
                return passesIdentifierFilter(word) && !word.startsWith(u'"') && !word.endsWith(u'"')
                    && pattern.matches(word) && !isKeyword(word);
            });
            if (found)
                return true;
        }
        if (patterns_.value && valueMatches(cleaned))
            return true;
    }
    return fullTextMatches(value);
}

bool CriteriaMatcher::declareMatches(QStringView rest)
{
    if (patterns_.type) {
        work_.clear();
        appendWithout(work_, cutBefore(rest, CommentStart), u"(),");
        work_.append(u' ');
        const QStringView text = work_;
        for (qsizetype at = text.indexOf(AsWord); at >= 0; at = text.indexOf(AsWord, at + 1)) {
            const QStringView word = firstWord(text.sliced(at + AsWord.size()));
            if (!word.isEmpty() && patterns_.type->matches(word))
                return true;
        }
    }
    if (patterns_.argument) {
        const qsizetype open = rest.indexOf(u'(');
        const qsizetype close = open < 0 ? -1 : rest.indexOf(u')', open + 1);
        if (close >= 0) {
            work_.clear();
            work_.append(rest.sliced(open + 1, close - open - 1));
            work_.remove(QStringLiteral("byval "));
            work_.remove(QStringLiteral("byref "));
            const WildcardPattern& pattern = *patterns_.argument;
            if (anyPiece(work_, u", ", [&](QStringView part) {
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
            const qsizetype comment = line.indexOf(u'\'');
            if (comment >= 0)
                line = rightTrimmedBlanks(line.first(comment));
            if (line.isEmpty())
                return false;

            if (patterns_.type) {
                const qsizetype at = line.indexOf(AsWord);
                if (at >= 0) {
                    const QStringView word = firstWord(line.sliced(at + AsWord.size()));
                    if (!word.isEmpty() && patterns_.type->matches(word))
                        return true;
                }
            }
            if (patterns_.constant || patterns_.value) {
                const qsizetype open = line.indexOf(u'(');
                const qsizetype close = open < 0 ? -1 : line.indexOf(u')', open + 1);
                if (close >= 0) {
                    const QStringView bounds = line.sliced(open + 1, close - open - 1);
                    if (patterns_.constant && anyPiece(bounds, Blank, [&](QStringView word) {
                            return passesIdentifierFilter(word) && patterns_.constant->matches(word)
                                && !isKeyword(word);
                        }))
                        return true;
                    if (patterns_.value
                        && anyPiece(bounds, Blank, [&](QStringView word) { return valueMatches(word); }))
                        return true;
                }
                const qsizetype length = line.indexOf(AsStringTimes);
                if (length >= 0) {
                    const QStringView size = line.sliced(length + AsStringTimes.size());
                    if (patterns_.constant && !size.isEmpty() && passesIdentifierFilter(size)
                        && patterns_.constant->matches(size))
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

QString SearchNumberText(QStringView text)
{
    return BasicNumber::NumberText(BasicNumber::Val(text.toString()));
}
