// The wildcard matcher against a plain reference: the pattern read into classes of
// characters, then the textbook table of which text prefix matches which pattern prefix.
#include "FuzzInput.h"
#include "platform/TextCase.h"
#include "search/Wildcard.h"

#include <vector>

namespace {

// One position of a pattern, able to judge a single character. A star is not a kind here:
// readPattern pushes a default Element for it, whose takes() means nothing, and marks it in the
// parallel star vector.
struct Element {
    enum { One, Any, Digit, List } kind = One;
    char16_t ch = 0;
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;

    bool takes(char16_t c) const
    {
        switch (kind) {
        case One:
            return c == ch;
        case Digit:
            return c >= u'0' && c <= u'9';
        // Without ranges nothing is in the list, so "[]" takes no character and "[!]" takes every
        // one.
        case List: {
            bool in = false;
            for (const auto& [low, high] : ranges)
                in = in || (c >= low && c <= high);
            return in != negated;
        }
        default:
            return true;
        }
    }
};

// Gives one element per pattern position and pushes one flag to star for each, so star must come
// in empty for the two to share indexes.
std::vector<Element> readPattern(const QString& pattern, std::vector<bool>& star)
{
    std::vector<Element> elements;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern.at(i).unicode();
        Element e;
        if (c == u'*') {
            star.push_back(true);
            elements.push_back(e);
            continue;
        }
        if (c == u'?') {
            e.kind = Element::Any;
        } else if (c == u'#') {
            // A bracket that is never closed fails this test and becomes a literal character
            // below.
            e.kind = Element::Digit;
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            QString list = pattern.mid(i + 1, close - i - 1);
            e.kind = Element::List;
            if (list.startsWith(u'!')) {
                e.negated = true;
                list.remove(0, 1);
            }
            for (qsizetype k = 0; k < list.size();) {
                // A hyphen makes a range only with a character on both sides. "a-c-e" gives the
                // range a to c, then "-" and "e" as single characters; "z-a" is read as a to z.
                if (k + 2 < list.size() && list.at(k + 1) == u'-') {
                    const char16_t a = list.at(k).unicode(), b = list.at(k + 2).unicode();
                    e.ranges.emplace_back(std::min(a, b), std::max(a, b));
                    k += 3;
                } else {
                    e.ranges.emplace_back(list.at(k).unicode(), list.at(k).unicode());
                    ++k;
                }
            }
            i = close;
        } else {
            e.ch = c;
        }
        star.push_back(false);
        elements.push_back(e);
    }
    return elements;
}

// Keeps one row of the table at a time. For text "ab" and pattern "a*" the rows are 1,0,0 at the
// start, 0,1,1 after "a" and 0,0,1 after "b", so the last cell says it matches.
bool referenceMatch(const QString& text, const QString& pattern)
{
    std::vector<bool> star;
    const std::vector<Element> p = readPattern(pattern, star);
    const size_t n = size_t(text.size()), m = p.size();
    // matched[j]: the text read so far matches the first j elements.
    std::vector<char> matched(m + 1, 0), next(m + 1, 0);
    matched[0] = 1;
    // Before any text is read, only leading stars can match: "**a" starts as 1,1,1,0.
    for (size_t j = 1; j <= m; ++j)
        matched[j] = matched[j - 1] && star[j - 1];
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = text.at(qsizetype(i)).unicode();
        // Once a character is read the empty pattern no longer matches; the swapped buffer still
        // holds an older row, so the cell is cleared each time.
        next[0] = 0;
        for (size_t j = 1; j <= m; ++j) {
            // A star either takes nothing (next[j - 1]) or takes c as well and stays open for more
            // (matched[j]).
            if (star[j - 1])
                next[j] = next[j - 1] || matched[j];
            else
                next[j] = matched[j - 1] && p[j - 1].takes(c);
        }
        std::swap(matched, next);
    }
    return matched[m];
}

} // namespace

// Input: pattern, a byte 0, text; each as pairs of bytes (UTF-16 units) when the first
// byte is odd, else one unit per byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool wide = data[0] & 1;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    size_t split = 0;
    // The zero is looked for byte by byte in wide input too, so a wide pattern holds no unit with
    // a zero byte; the subject may.
    while (split < restSize && rest[split] != 0)
        ++split;
    const auto text = [wide](const uint8_t* d, size_t s) { return wide ? WideText(d, s) : Latin1Text(d, s); };
    const QString pattern = text(rest, split);
    const QString subject = split < restSize ? text(rest + split + 1, restSize - split - 1) : QString();

    const bool expected = referenceMatch(subject, pattern);
    FUZZ_CHECK(MatchWildcard(subject, pattern) == expected, pattern + QStringLiteral(" | ") + subject);
    const WildcardPattern compiled(pattern);
    FUZZ_CHECK(compiled.matches(subject) == expected, pattern + QStringLiteral(" | ") + subject);
    // This entry point gets text already lowered, so the reference is given the same lowered text,
    // with the pattern left as written.
    FUZZ_CHECK(compiled.matchesLowered(subject) == referenceMatch(TextCase::lowered(subject), pattern),
               pattern + QStringLiteral(" | ") + subject);
    return 0;
}
