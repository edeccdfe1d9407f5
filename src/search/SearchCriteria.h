#pragma once
// What the type, constant, value, argument and full-text criteria of the detailed
// search examine inside an item of each category, and how.
#include "search/Wildcard.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <string>

// The criterion patterns of one run, already lower-cased; a criterion without a
// pattern takes no part.
struct CriterionPatterns {
    std::optional<WildcardPattern> name;
    std::optional<WildcardPattern> type;
    std::optional<WildcardPattern> constant;
    std::optional<WildcardPattern> value;
    std::optional<WildcardPattern> argument;
    std::optional<WildcardPattern> fullText;
    bool numberMode = false; // "Hľadať ako číslo": values are compared as decimal numbers

    bool nameGiven() const { return name.has_value(); }
    bool othersGiven() const { return type || constant || value || argument || fullText; }
};

// Trims blanks, lower-cases, puts one blank at each end and turns ".", ",", "(", ")"
// and "'" into blanks.
QString FullTextNormalForm(QStringView text);

// The decimal text that a value is compared as in number mode: the number read from the
// text as Basic's Val reads it, written back by the default number-to-text conversion.
QString SearchNumberText(QStringView text);

// Tests one item against the other criteria (all but the name). Keeps its work
// buffers between items, so one instance serves a whole run.
class CriteriaMatcher {
public:
    explicit CriteriaMatcher(const CriterionPatterns& patterns);

    // True when at least one given criterion other than the name matches the item.
    // A criterion that does not apply to the category never matches there.
    bool othersMatch(int category, QStringView definition);

private:
    bool constantMatches(QStringView value);
    bool declareMatches(QStringView rest);
    bool typeMatches(QStringView members);
    bool fullTextMatches(QStringView text);
    bool valueMatches(QStringView text);

    const CriterionPatterns& patterns_;
    // Work buffers kept between items, so that testing an item allocates nothing.
    std::u16string lowered_;
    std::u16string work_;
    std::u16string normal_;
    std::u16string number_;
};
