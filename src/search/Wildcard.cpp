/*
 * Turns a wildcard pattern into a list of tokens once, then tests texts against that list. The
 * constructor also derives shortcuts from the tokens: minimum lengths, a plain substring, or a run
 * of characters that must occur. Both public match methods go through one template that differs
 * only in how it maps each text character, and it tries the cheap tests before the full token
 * walk. Matching only reads the members filled in by the constructor.
 */
#include "search/Wildcard.h"

#include "platform/TextCase.h"

namespace {

struct Identity {
    char16_t operator()(char16_t c) const { return c; }
};
struct Lowered {
    char16_t operator()(char16_t c) const { return TextCase::lower(c); }
};

} // namespace

WildcardPattern::WildcardPattern(QStringView pattern)
{
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = pattern[i].unicode();
        Token token;
        switch (c) {
        // The continue goes on to the next pattern character, so no second star token is pushed
        // and two stars are never neighbours in tokens_.
        case u'*':
            // Consecutive stars are one star.
            if (!tokens_.empty() && tokens_.back().kind == Kind::Star)
                continue;
            token.kind = Kind::Star;
            hasStar_ = true;
            break;
        case u'?':
            token.kind = Kind::AnyChar;
            break;
        case u'#':
            token.kind = Kind::Digit;
            break;
        case u'[': {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) {
                token.ch = c; // no closing bracket: the "[" is itself
                break;
            }
            token.kind = Kind::Set;
            // An index, not a pointer, because ranges_ may reallocate as later lists add to it.
            token.first = std::uint32_t(ranges_.size());
            qsizetype j = i + 1;
            if (j < close && pattern[j] == u'!') {
                token.negated = true;
                ++j;
            }
            while (j < close) {
                const char16_t low = pattern[j].unicode();
                // The upper end must lie before the bracket. "[a-c-e]" gives the range a to c,
                // then "-" and "e" singly; "[a-]" gives "a" and "-".
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    const char16_t high = pattern[j + 2].unicode();
                    ranges_.push_back(low <= high ? Range{low, high} : Range{high, low});
                    j += 3;
                } else {
                    ranges_.push_back(Range{low, low});
                    ++j;
                }
            }
            token.count = std::uint32_t(ranges_.size()) - token.first;
            // The loop's own increment then steps past the "]".
            i = close;
            break;
        }
        default:
            token.ch = c;
            break;
        }
        tokens_.push_back(token);
    }

    // For "a*b?" this holds 3, 2, 2, 1, 0. The extra last slot starts the backward sum and gives
    // an empty pattern its entry 0.
    fixedAfter_.assign(tokens_.size() + 1, 0);
    for (size_t p = tokens_.size(); p-- > 0;)
        fixedAfter_[p] = fixedAfter_[p + 1] + (tokens_[p].kind == Kind::Star ? 0 : 1);

    // "*literal*", the shape of every plain fragment, is a substring search.
    if (tokens_.size() >= 2 && tokens_.front().kind == Kind::Star && tokens_.back().kind == Kind::Star) {
        starLiteralStar_ = true;
        for (size_t p = 1; p + 1 < tokens_.size(); ++p) {
            if (tokens_[p].kind != Kind::Literal) {
                starLiteralStar_ = false;
                literal_.clear();
                break;
            }
            literal_.push_back(tokens_[p].ch);
        }
    }
    // Only literals that stand side by side form a run: "a*bcd?ef" yields "bcd". Of equally long
    // runs the first is kept.
    if (hasStar_ && !starLiteralStar_) {
        std::u16string run;
        for (const Token& token : tokens_) {
            if (token.kind == Kind::Literal) {
                run.push_back(token.ch);
                if (run.size() > required_.size())
                    required_ = run;
            } else {
                run.clear();
            }
        }
        if (required_.size() < 2)
            required_.clear(); // a single character is not worth a pass of its own
    }
}

bool WildcardPattern::tokenMatches(const Token& token, char16_t c) const
{
    switch (token.kind) {
    case Kind::Literal:
        return token.ch == c;
    case Kind::AnyChar:
        return true;
    case Kind::Digit:
        return c >= u'0' && c <= u'9';
    case Kind::Set: {
        bool inList = false;
        for (std::uint32_t r = token.first; r < token.first + token.count; ++r) {
            if (c >= ranges_[r].low && c <= ranges_[r].high) {
                inList = true;
                break;
            }
        }
        // An empty list leaves inList false, so "[]" rejects and "[!]" accepts every character.
        return inList != token.negated;
    }
    case Kind::Star:
        break;
    }
    return false;
}

// The literal must not be empty, since its first unit is read at once; matchImpl checks that
// before both calls. Only the text is mapped, never the literal.
template <typename Map>
bool WildcardPattern::contains(QStringView text, const std::u16string& literal, Map map)
{
    const qsizetype m = qsizetype(literal.size());
    const qsizetype n = text.size();
    if (m > n)
        return false;
    const char16_t* data = text.utf16();
    const char16_t head = literal[0];
    for (qsizetype t = 0; t + m <= n; ++t) {
        if (map(data[t]) != head)
            continue;
        qsizetype k = 1;
        while (k < m && map(data[t + k]) == literal[size_t(k)])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

template <typename Map> bool WildcardPattern::matchImpl(QStringView text, Map map) const
{
    const qsizetype n = text.size();
    if (qsizetype(fixedAfter_[0]) > n)
        return false;
    const size_t m = tokens_.size();
    // Without a star each token takes exactly one character, so the lengths must be equal.
    if (!hasStar_) {
        if (qsizetype(m) != n)
            return false;
        for (size_t p = 0; p < m; ++p)
            if (!tokenMatches(tokens_[p], map(text[qsizetype(p)].unicode())))
                return false;
        return true;
    }
    if (starLiteralStar_)
        return literal_.empty() || contains(text, literal_, map);
    if (!required_.empty() && !contains(text, required_, map))
        return false;

    // Greedy matching that on a mismatch lets only the last star take one more
    // character: every other token takes exactly one character, so this is complete.
    size_t p = 0;
    qsizetype t = 0;
    // SIZE_MAX means no star has been passed yet, so a mismatch is final.
    size_t starP = SIZE_MAX;
    qsizetype starT = 0;
    while (t < n) {
        if (p < m) {
            const Token& token = tokens_[p];
            if (token.kind == Kind::Star) {
                // starP is the token after the star and starT the text position where that token
                // is tried. "a*bc" on "abxbc" first tries "b" at 1, fails at "x", then restarts
                // with starT 3 and matches.
                starP = ++p;
                starT = t;
                if (starP == m)
                    return true; // a trailing star takes the rest
                continue;
            }
            if (tokenMatches(token, map(text[t].unicode()))) {
                ++p;
                ++t;
                continue;
            }
        }
        // Also reached when the tokens run out before the text: "*ab" on "abab" must let the star
        // take the first "ab".
        if (starP == SIZE_MAX)
            return false;
        ++starT;
        // The rest of the pattern needs at least this many characters.
        if (n - starT < qsizetype(fixedAfter_[starP]))
            return false;
        // Jumps straight to the next place where the literal after the star can begin, instead of
        // failing there one character at a time.
        if (starP < m && tokens_[starP].kind == Kind::Literal) {
            const char16_t ch = tokens_[starP].ch;
            while (starT < n && map(text[starT].unicode()) != ch)
                ++starT;
            if (starT == n)
                return false;
        }
        p = starP;
        t = starT;
    }
    // The text is used up, so only a star, which may take nothing, can still be left: "ab*"
    // matches "ab".
    while (p < m && tokens_[p].kind == Kind::Star)
        ++p;
    return p == m;
}

bool WildcardPattern::matches(QStringView text) const
{
    return matchImpl(text, Identity{});
}

// The pattern is not lower-cased here: a capital "A" in it never matches, so callers lower-case it
// before construction.
bool WildcardPattern::matchesLowered(QStringView text) const
{
    return matchImpl(text, Lowered{});
}

// Builds the pattern anew on each call; for many texts, keep one WildcardPattern instead.
bool MatchWildcard(const QString& text, const QString& pattern)
{
    return WildcardPattern(pattern).matches(text);
}
