/*
 * Finds the constants and types that a stored definition mentions by scanning its text, without
 * looking the names up anywhere. A separate scanner serves constants, declares and types; it cuts
 * the text into words, drops literals and Basic's own words, and returns the rest as entries with
 * icon 1 for constants and 3 for types. The scanners are reached either through functions that
 * rebuild a given list or through one that just returns the entries. Two of them may return no
 * value, which leaves a list cleared or becomes an empty result.
 */
#include "selection/SharedItems.h"

#include "language/BasicNumber.h"
#include "language/DeclarationText.h"
#include "language/ItemRecord.h"
#include "language/SyntaxColour.h"

#include <optional>

namespace {

const QString TwoSpaces = QStringLiteral("  ");
const QString OneSpace = QStringLiteral(" ");

QString collapseSpaces(QString text)
{
    // One pass replaces pairs, which only about halves a run: five spaces become three, then two,
    // then one.
    while (text.contains(TwoSpaces))
        text.replace(TwoSpaces, OneSpace);
    return text;
}

// Tokens of a constant's value that are operators or literals, not names.
bool isSkippedConstToken(const QString& token)
{
    static const QStringList operators{QStringLiteral("\\"), QStringLiteral("^"),  QStringLiteral("/"),
                                       QStringLiteral("="),  QStringLiteral("-"),  QStringLiteral("+"),
                                       QStringLiteral("*"),  QStringLiteral("<"),  QStringLiteral(">"),
                                       QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>")};
    // Tokens were cut at spaces only, so an operator is recognised only when it stands alone,
    // while literals such as "&HFF" or "10&" arrive whole and are known by their start or end.
    return BasicNumber::IsCanonicalNumber(token) || token.startsWith(QStringLiteral("&O")) ||
           token.startsWith(QStringLiteral("&H")) || token.endsWith(u'&') || token.startsWith(u'-') ||
           operators.contains(token) || IsKeyword(token);
}

} // namespace

bool IsBuiltInTypeName(const QString& word)
{
    static const QStringList types{QStringLiteral("Single"),   QStringLiteral("Date"),
                                   QStringLiteral("Object"),   QStringLiteral("Decimal"),
                                   QStringLiteral("LongLong"), QStringLiteral("LongPtr")};
    return IsKeyword(word) || types.contains(word, Qt::CaseInsensitive);
}

namespace {

void addSharedName(QList<ItemEntry>& found, const QString& name, int icon)
{
    // An empty name (such as the bound of a dynamic array) is nothing to look up.
    if (!name.isEmpty())
        found.append(ItemEntry{name, icon});
}

} // namespace

namespace {

// The entries of each CreateShared_ call; none when the call leaves the list cleared.
std::optional<QList<ItemEntry>> sharedOfConst(const QString& value)
{
    QString work = collapseSpaces(value);
    // Brackets and commas would otherwise cling to the names: "(A Or B)" has to yield "A" and "B".
    work.remove(u'(');
    work.remove(u')');
    work.remove(u',');

    QString cleaned;
    cleaned.reserve(work.size());
    bool inString = false;
    bool inComment = false;
    // Drops string literals with their quotes and everything from an apostrophe outside a string.
    // The value A & "x y" ' note leaves A and & with some spaces; & is skipped as a token and only
    // A is listed.
    for (const QChar c : std::as_const(work)) {
        if (c == u'"')
            inString = !inString;
        else if (c == u'\'' && !inString)
            inComment = true;
        if (!inString && c != u'"' && !inComment)
            cleaned += c;
    }
    if (cleaned.contains(TwoSpaces))
        cleaned.replace(TwoSpaces, OneSpace);
    // A value that is just a string literal, such as "abc", ends here with nothing left to split.
    if (cleaned.isEmpty())
        return std::nullopt;

    QList<ItemEntry> found;
    for (const QString& token : cleaned.split(u' ')) {
        if (token.isEmpty() || isSkippedConstToken(token))
            continue;
        addSharedName(found, token, 1);
    }
    return GroupedEntries(found);
}

// Collects characters into a word that includes its closing space, bracket or comma. In "r As
// RECT)" the word "As " sets the flag, and the next word, "RECT)", is stripped to "RECT" and
// listed unless it is a built-in type.
QList<ItemEntry> sharedOfDeclare(const QString& definition)
{
    const QString work = collapseSpaces(definition);
    QList<ItemEntry> found;
    QString word;
    bool afterAs = false;
    const qsizetype length = work.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = work.at(i);
        word += c;
        // Quotes, apostrophes and line breaks join the current word but never end it.
        if (c == u'"' || c == QChar(13) || c == QChar(10) || c == u'\'')
            continue;
        // The last character ends a word without a delimiter, so a return type at the very end of
        // the definition is still seen.
        if (c != u' ' && c != u')' && c != u',' && i != length - 1)
            continue;
        if (afterAs) {
            word.remove(u' ');
            word.remove(u',');
            word.remove(u')');
            if (!IsBuiltInTypeName(word))
                addSharedName(found, word, 3);
            // Cleared before the test for "as ", so that the flag covers just the one word that
            // follows.
            afterAs = false;
        }
        if (word.toLower() == u"as ")
            afterAs = true;
        word.clear();
    }
    return GroupedEntries(found);
}

std::optional<QList<ItemEntry>> sharedOfType(const QString& definition)
{
    const ItemRecord::Type type = ItemRecord::splitType(definition);
    if (!type.hasSeparator)
        return std::nullopt; // a block that was never closed has no member part
    const QString as = QStringLiteral("As");
    const QString to = QStringLiteral("To");
    QList<ItemEntry> found;
    for (const QString& member : type.members) {
        const QString line = collapseSpaces(member);
        if (line.isEmpty() || line.startsWith(u'\''))
            continue;
        const QStringList words = line.split(u' ');
        // Gives an empty string past the end, so short member lines need no length checks of their
        // own.
        const auto word = [&words](qsizetype i) { return i < words.size() ? words.at(i) : QString(); };

        // For "a(MAX) As RECT" this lists RECT, and the bound code below lists MAX. "As" and "To"
        // are compared with exact case.
        if (word(1) == as && words.size() > 2 && !IsBuiltInTypeName(word(2)))
            addSharedName(found, word(2), 3);

        // Fixed-length strings: "s As String * MAX_LEN" splits into five words, the last being the
        // length. A number there is no item.
        if (words.size() >= 5 && word(2) == u"String" && word(3) == u"*" && !word(4).startsWith(u'\'') &&
            !BasicNumber::IsCanonicalNumber(word(4)))
            addSharedName(found, word(4), 1);

        // The bounds are cut from the first word, and a member without an opening bracket has
        // none. In "a(0 To MAX) As RECT" the words are "a(0", "To" and "MAX)": 0 is skipped as a
        // number and MAX is listed. RECT is not, because the second word is not "As".
        const QStringList pieces = word(0).split(u'(');
        if (pieces.size() < 2)
            continue;
        if (word(1) != to) {
            const QString bound = pieces.at(1).split(u')').first();
            if (!IsNumber(bound))
                addSharedName(found, bound, 1);
        } else {
            if (!IsNumber(pieces.at(1)))
                addSharedName(found, pieces.at(1), 1);
            QString upper = word(2);
            upper.remove(u')');
            if (!IsNumber(upper))
                addSharedName(found, upper, 1);
        }
    }
    return GroupedEntries(found);
}

} // namespace

void CreateShared_Const(const QString& value, ItemList& shared)
{
    // Cleared first, so that a scan without a result leaves the list empty instead of showing the
    // previous item's names.
    shared.clear();
    if (std::optional<QList<ItemEntry>> entries = sharedOfConst(value))
        shared.assign(std::move(*entries));
}

void CreateShared_Declare(const QString& definition, ItemList& shared)
{
    shared.clear();
    shared.assign(sharedOfDeclare(definition));
}

void CreateShared_Type(const QString& definition, ItemList& shared)
{
    shared.clear();
    if (std::optional<QList<ItemEntry>> entries = sharedOfType(definition))
        shared.assign(std::move(*entries));
}

bool IsNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    // The first character decides, so a bound needs no trimming before the test; the empty text is
    // ruled out above because it has none.
    const QChar c = text.at(0);
    return c == u'&' || c == u'-' || (c.unicode() >= u'0' && c.unicode() <= u'9');
}

void ResolveSharedItems(int category, const QString& definition, ItemList& shared)
{
    switch (category) {
    case 0:
        CreateShared_Const(ItemRecord::splitConstant(definition).value, shared);
        break;
    case 1:
        CreateShared_Declare(definition, shared);
        break;
    case 2:
        CreateShared_Type(definition, shared);
        break;
    default:
        shared.clear();
        break;
    }
}

QList<ItemEntry> SharedEntries(int category, const QString& definition)
{
    // Must choose the same scanner and the same part of the definition as ResolveSharedItems, or
    // the two would disagree about an item.
    switch (category) {
    case 0:
        return sharedOfConst(ItemRecord::splitConstant(definition).value).value_or(QList<ItemEntry>());
    case 1:
        return sharedOfDeclare(definition);
    case 2:
        return sharedOfType(definition).value_or(QList<ItemEntry>());
    default:
        return {};
    }
}

QString ShowItem(int category, const QString& name, const QString& definition, ItemList& shared)
{
    ResolveSharedItems(category, definition, shared);
    return DeclarationText(category, name, definition);
}
