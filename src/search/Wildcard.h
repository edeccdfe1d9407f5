#pragma once
// The wildcard matcher shared by the quick find and the detailed search: the Basic
// "Like" pattern language over 16-bit character codes.
//
//   ?        one character, any
//   *        any run of characters, the empty run included
//   #        one decimal digit 0 to 9
//   [list]   one character in the list; a list holds single characters and ranges
//            low-high; "!" first negates the list, anywhere else it stands for itself
//   other    itself
//
// Choices where the language leaves a pattern open:
//   - A "[" with no "]" after it is an ordinary character that matches "[".
//   - A list ends at the first "]" after its "[", so "[]" is an empty list that matches
//     no character and "[!]" matches any one character.
//   - A reversed range such as "[z-a]" covers the same characters as "[a-z]".
//   - A "-" that cannot be the middle of a range (first or last in the list) is itself.
//
// Matching never backtracks further than the last "*", so it takes at most
// text length × pattern length steps, whatever the pattern.
#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <vector>

class WildcardPattern {
public:
    WildcardPattern() = default;
    explicit WildcardPattern(QStringView pattern);

    // Whole text against the whole pattern, character codes as they are.
    bool matches(QStringView text) const;
    // The same as matches() on the text lower-cased character by character, without
    // making the lower-cased copy.
    bool matchesLowered(QStringView text) const;

private:
    enum class Kind : std::uint8_t { Literal, AnyChar, Digit, Set, Star };
    struct Token {
        Kind kind = Kind::Literal;
        bool negated = false;
        char16_t ch = 0;         // Literal
        std::uint32_t first = 0; // Set: its ranges in ranges_
        std::uint32_t count = 0;
    };
    struct Range {
        char16_t low;
        char16_t high;
    };

    template <typename Map> bool matchImpl(QStringView text, Map map) const;
    template <typename Map> static bool contains(QStringView text, const std::u16string& literal, Map map);
    bool tokenMatches(const Token& token, char16_t c) const;

    std::vector<Token> tokens_;
    std::vector<Range> ranges_;
    std::vector<std::uint32_t> fixedAfter_; // non-star tokens from each position to the end
    std::u16string literal_;                // the middle of a "*literal*" pattern
    std::u16string required_;               // the longest run of plain characters, which every match holds
    bool starLiteralStar_ = false;
    bool hasStar_ = false;
};

// True when the whole text matches the whole pattern (character codes compared as they
// are; callers lower-case both sides to ignore letter case).
bool MatchWildcard(const QString& text, const QString& pattern);
