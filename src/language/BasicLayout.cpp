/*
 * Computes how a Basic Type lies in memory for a given target: the offset, size and alignment of
 * its members and of the whole. Both entry points, one taking a name and one a definition's text,
 * end in layoutDefinition, which reads each line with ReadMemberLine and sizes it by BuiltInType
 * or, for another Type, by recursion through layoutNamed. ExpressionReader evaluates lengths and
 * array bounds and follows named constants. Definitions and constants come in through the
 * Resolver, and errors travel back as nullopt or as a Layout with an error text.
 */
#include "language/BasicLayout.h"

#include "language/BasicLexis.h"
#include "language/BasicNumber.h"
#include "language/ItemRecord.h"
#include "store/ItemStore.h"

#include <QSet>
#include <cmath>

namespace BasicLayout {

namespace {

using namespace BasicLexis;

// Limits two separate nestings: constants defined by other constants, and Types inside Types. A
// constant defined by itself thus ends as unreadable instead of recursing forever.
constexpr int MaxDepth = 64;
constexpr qint64 MaxSize = qint64(1) << 40; // far beyond any real Type, and far from overflow

QStringView trimmed(QStringView text)
{
    return text.trimmed();
}

// The text before a trailing comment.
QStringView withoutComment(QStringView text)
{
    // Cuts at the first apostrophe without regard to quotes, so it suits member lines and numeric
    // values, not string literals.
    const qsizetype at = text.indexOf(u'\'');
    return at < 0 ? text : text.left(at);
}

// Rounds up to the next multiple: alignUp(5, 4) is 8 / 4 * 4 = 8, and alignUp(8, 4) is 11 / 4 * 4
// = 8, since the division drops the remainder. The value must not be negative.
qint64 alignUp(qint64 value, int alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// A recursive-descent reader of bound expressions.
class ExpressionReader {
public:
    // Keeps a view of the text and a reference to the resolver, so both must outlive the reader.
    ExpressionReader(QStringView text, const Resolver& resolver, int depth)
        : text_(text), resolver_(resolver), depth_(depth)
    {
    }

    // The whole text has to be used up: "3 4" yields 3 with a rest left over and is therefore
    // refused.
    std::optional<qint64> read()
    {
        const auto value = sum();
        skipBlanks();
        if (!value || at_ != text_.size())
            return std::nullopt;
        return value;
    }

private:
    void skipBlanks()
    {
        while (at_ < text_.size() && isBlank(text_[at_]))
            ++at_;
    }
    // Moves past blanks even when the character does not match, which does no harm because every
    // reader skips them anyway.
    bool take(QChar c)
    {
        skipBlanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Works from left to right, so 10 - 3 - 2 is 5. Each operand is a whole product, which gives *
    // and the divisions their precedence over + and -.
    std::optional<qint64> sum()
    {
        auto value = product();
        while (value) {
            if (take(u'+')) {
                const auto right = product();
                if (!right)
                    return std::nullopt;
                *value += *right;
            } else if (take(u'-')) {
                const auto right = product();
                if (!right)
                    return std::nullopt;
                *value -= *right;
            } else {
                break;
            }
            // Tested after each step, so the running sum stays within the limit before the next
            // operand is added.
            if (std::llabs(*value) > MaxSize)
                return std::nullopt;
        }
        return value;
    }

    // Both slashes divide whole numbers and drop the remainder: 7 / 2 gives 3. Division by zero
    // makes the expression unreadable.
    std::optional<qint64> product()
    {
        auto value = unary();
        while (value) {
            const bool multiply = take(u'*');
            const bool divide = !multiply && (take(u'\\') || take(u'/'));
            if (!multiply && !divide)
                break;
            const auto right = unary();
            if (!right || (divide && *right == 0))
                return std::nullopt;
            *value = multiply ? *value * *right : *value / *right;
            if (std::llabs(*value) > MaxSize)
                return std::nullopt;
        }
        return value;
    }

    // Calls itself, so signs may be stacked: "--3" is 3.
    std::optional<qint64> unary()
    {
        if (take(u'-')) {
            const auto value = unary();
            return value ? std::optional<qint64>(-*value) : std::nullopt;
        }
        if (take(u'+'))
            return unary();
        return primary();
    }

    // Reads a bracketed expression, a number or the name of a constant; anything else, including
    // the end of the text, gives nullopt.
    std::optional<qint64> primary()
    {
        skipBlanks();
        if (at_ >= text_.size())
            return std::nullopt;
        if (take(u'(')) {
            const auto value = sum();
            if (!value || !take(u')'))
                return std::nullopt;
            return value;
        }
        const QChar c = text_[at_];
        if (c.isDigit() || c == u'&') {
            const qsizetype start = at_;
            if (c == u'&') {
                at_ += 2; // &H or &O
                if (at_ > text_.size())
                    return std::nullopt;
            }
            while (at_ < text_.size() && text_[at_].isLetterOrNumber())
                ++at_;
            // Takes in a type suffix such as the last character of "&HFF&", which would otherwise
            // be left over and make read() fail.
            while (at_ < text_.size() && !typeForSuffix(text_[at_]).isEmpty())
                ++at_;
            const double value = BasicNumber::Val(text_.mid(start, at_ - start).toString());
            if (!std::isfinite(value) || std::fabs(value) > double(MaxSize))
                return std::nullopt;
            return qint64(value);
        }
        if (isNameStart(c)) {
            const qsizetype start = at_;
            while (at_ < text_.size() && isNamePart(text_[at_]))
                ++at_;
            const QString name = text_.mid(start, at_ - start).toString();
            if (depth_ >= MaxDepth || !resolver_.constantValue)
                return std::nullopt;
            const auto value = resolver_.constantValue(name);
            if (!value)
                return std::nullopt;
            // A reader of its own evaluates the constant as a unit: with N defined as "1 + 2", N *
            // 2 is 6 and not 5. The depth grows by one with each constant followed.
            return ExpressionReader(withoutComment(*value), resolver_, depth_ + 1).read();
        }
        return std::nullopt;
    }

    QStringView text_;
    const Resolver& resolver_;
    int depth_;
    qsizetype at_ = 0;
};

// The number of elements of `bounds` ("3", "0 To 3", "1 To 2, 0 To 4"); nothing when a
// bound cannot be read or the range is empty.
std::optional<qint64> elementCount(QStringView bounds, const Resolver& resolver)
{
    // Dimensions multiply: "1 To 2, 0 To 4" has 2 * 5 = 10 elements.
    qint64 count = 1;
    for (QStringView dimension : bounds.split(u',')) {
        // A dimension without "To" starts at 0, so "3" means 0 to 3 and counts 4 elements.
        qint64 lower = 0;
        QStringView upperText = dimension;
        // " To " as a word, letter case ignored
        qsizetype to = -1;
        // The characters on both sides are checked so that "to" inside a name, as in Total, is not
        // taken for the keyword.
        for (qsizetype i = 0; i + 2 <= dimension.size(); ++i) {
            if (dimension.mid(i, 2).compare(u"to", Qt::CaseInsensitive) == 0 &&
                (i == 0 || !isNamePart(dimension[i - 1])) &&
                (i + 2 == dimension.size() || !isNamePart(dimension[i + 2]))) {
                to = i;
                break;
            }
        }
        if (to >= 0) {
            const auto value = ExpressionReader(dimension.left(to), resolver, 0).read();
            if (!value)
                return std::nullopt;
            lower = *value;
            upperText = dimension.mid(to + 2);
        }
        const auto upper = ExpressionReader(upperText, resolver, 0).read();
        // Equal bounds are allowed and give one element; an upper bound below the lower one is
        // refused.
        if (!upper || *upper < lower)
            return std::nullopt;
        count *= *upper - lower + 1;
        if (count > MaxSize)
            return std::nullopt;
    }
    return count;
}

// Does not touch ok; only the end of layoutDefinition sets it to true.
Layout failure(const QString& message)
{
    Layout layout;
    layout.error = message;
    return layout;
}

// Declared ahead because it and layoutNamed call each other.
Layout layoutDefinition(const QString& definition, const Resolver& resolver, Target target, int depth,
                        QSet<QString>& open);

// Lays out a Type found by name. open holds the lower-case names of the Types being worked on at
// the moment, so meeting one of them again means that the Type contains itself.
Layout layoutNamed(const QString& typeName, const Resolver& resolver, Target target, int depth,
                   QSet<QString>& open)
{
    const QString key = typeName.toLower();
    if (open.contains(key))
        return failure(QStringLiteral("%1 contains itself").arg(typeName));
    if (depth >= MaxDepth)
        return failure(QStringLiteral("%1 is nested too deeply").arg(typeName));
    // The resolver's function may be unset; the name is then treated as unknown.
    const auto definition = resolver.typeDefinition ? resolver.typeDefinition(typeName) : std::nullopt;
    if (!definition)
        return failure(QStringLiteral("unknown type %1").arg(typeName));
    open.insert(key);
    Layout layout = layoutDefinition(*definition, resolver, target, depth + 1, open);
    // Taken out again so that two members of one Type may share the same nested Type without being
    // reported as a cycle.
    open.remove(key);
    // Each level puts its name in front, so the message shows the path, as in "Outer: part: Inner:
    // ...".
    if (!layout.ok)
        layout.error = typeName + QStringLiteral(": ") + layout.error;
    return layout;
}

// Places the members one after another, each at the next offset that suits its alignment, and
// stops at the first line it cannot read. A Type with only comments in its list succeeds with size
// 0.
Layout layoutDefinition(const QString& definition, const Resolver& resolver, Target target, int depth,
                        QSet<QString>& open)
{
    const ItemRecord::TypeView parts = ItemRecord::viewType(definition);
    if (!parts.hasSeparator)
        return failure(QStringLiteral("the Type has no member list"));
    // No member is aligned more strictly than this. A Double after a Byte therefore starts at
    // offset 4 for Basic32 but at 8 otherwise.
    const int cap = target == Target::Basic32 ? 4 : 8;
    const int pointer = target == Target::Basic32 ? 4 : 8;

    Layout layout;
    qint64 offset = 0;
    int entry = -1;
    for (QStringView line : parts.memberList.split(ItemRecord::MemberSeparator)) {
        // Counted before comments and blank entries are skipped, so Member::entry is the position
        // in the stored list and not among the members.
        ++entry;
        if (!IsMemberEntry(line))
            continue;
        const auto read = ReadMemberLine(line);
        if (!read)
            return failure(QStringLiteral("cannot read the member line \"%1\"").arg(line.trimmed()));

        Member member;
        member.name = read->name;
        member.entry = entry;
        member.typeName = read->typeName;
        qint64 elementSize = 0;
        int alignment = 1;
        // Comes before any look at the element type, which does not affect the size of a pointer.
        // A Type may therefore hold a dynamic array of itself without counting as a cycle.
        if (read->isArray && read->bounds.trimmed().isEmpty()) {
            elementSize = pointer; // a dynamic array is a SAFEARRAY pointer
            alignment = pointer;
        } else if (!read->length.isEmpty()) {
            if (read->typeName.compare(u"String", Qt::CaseInsensitive) != 0)
                return failure(QStringLiteral("%1: only a String has a fixed length").arg(member.name));
            const auto length = ExpressionReader(read->length, resolver, 0).read();
            if (!length || *length <= 0)
                return failure(
                    QStringLiteral("%1: cannot read the length \"%2\"").arg(member.name, read->length));
            // A fixed-length string counts one byte for each unit of its length and keeps
            // alignment 1, so "String * 5" takes 5 bytes with no padding before it.
            elementSize = *length;
            member.typeName = QStringLiteral("String * %1").arg(*length);
        } else if (const auto scalar = BuiltInType(read->typeName, target)) {
            elementSize = scalar->size;
            alignment = scalar->alignment;
        } else {
            // Reached only for names that are not built in. A nested Type brings its own alignment
            // along with its size.
            const Layout nested = layoutNamed(read->typeName, resolver, target, depth, open);
            if (!nested.ok)
                return failure(member.name + QStringLiteral(": ") + nested.error);
            elementSize = nested.size;
            alignment = nested.alignment;
        }
        alignment = std::min(alignment, cap);

        qint64 count = 1;
        if (read->isArray && !read->bounds.trimmed().isEmpty()) {
            const auto elements = elementCount(read->bounds, resolver);
            if (!elements)
                return failure(
                    QStringLiteral("%1: cannot read the bounds \"%2\"").arg(member.name, read->bounds));
            count = *elements;
        }
        member.size = elementSize * count;
        member.alignment = alignment;
        // The gap left by the previous member is closed here: after a Byte, offset 1 becomes 4 for
        // a Long, which then ends at 8.
        member.offset = alignUp(offset, alignment);
        offset = member.offset + member.size;
        if (member.size > MaxSize || offset > MaxSize)
            return failure(QStringLiteral("%1: the Type is too large").arg(member.name));
        layout.alignment = std::max(layout.alignment, alignment);
        layout.members.append(member);
    }
    // Pads the end to the strictest alignment so that elements of an array of this Type stay
    // aligned: a Long followed by a Byte ends at 5 and is rounded to 8.
    layout.size = alignUp(offset, layout.alignment);
    layout.ok = true;
    return layout;
}

} // namespace

// The functions keep a reference to the store, so it must outlive the resolver. They look names up
// at each call and thus see later changes of the store.
Resolver StoreResolver(const ItemStore& store)
{
    Resolver resolver;
    resolver.typeDefinition = [&store](const QString& name) -> std::optional<QString> {
        const int index = FindItemIndex(name, store.Names[Types]);
        if (index < 0)
            return std::nullopt;
        return store.definition(Types, index);
    };
    resolver.constantValue = [&store](const QString& name) -> std::optional<QString> {
        const int index = FindItemIndex(name, store.Names[Constants]);
        if (index < 0)
            return std::nullopt;
        return ItemRecord::splitConstant(store.definition(Constants, index)).value;
    };
    return resolver;
}

bool IsMemberEntry(QStringView entry)
{
    const QStringView text = trimmed(entry);
    if (text.isEmpty() || text.front() == u'\'')
        return false;
    // "Rem" starts a comment only as a whole word; a member called Remainder still counts.
    if (text.size() >= 3 && text.left(3).compare(u"rem", Qt::CaseInsensitive) == 0 &&
        (text.size() == 3 || isBlank(text[3])))
        return false;
    return true;
}

// Accepts a name with a type suffix, or a name with "As" and a type, each with optional brackets
// after the name. "Items(1 To 3) As Long" gives the name Items, the bounds "1 To 3" and the type
// Long. Bounds and length are returned as text and evaluated later.
std::optional<MemberLine> ReadMemberLine(QStringView entry)
{
    const QStringView text = trimmed(withoutComment(entry));
    qsizetype at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text[at]))
            ++at;
    };
    if (text.isEmpty() || !isNameStart(text[0]))
        return std::nullopt;
    MemberLine line;
    while (at < text.size() && isNamePart(text[at]))
        ++at;
    line.name = text.left(at).toString();
    QString suffixType;
    if (at < text.size()) {
        suffixType = typeForSuffix(text[at]);
        if (!suffixType.isEmpty())
            ++at;
    }
    skipBlanks();
    if (at < text.size() && text[at] == u'(') {
        int level = 0;
        const qsizetype open = at;
        // Counts the levels so that brackets inside the bounds, as in "(2 * (N + 1))", do not end
        // them early. Reaching the end of the text means the bracket was not closed.
        for (; at < text.size(); ++at) {
            if (text[at] == u'(')
                ++level;
            else if (text[at] == u')' && --level == 0)
                break;
        }
        if (at >= text.size())
            return std::nullopt;
        line.isArray = true;
        line.bounds = text.mid(open + 1, at - open - 1).trimmed().toString();
        ++at;
        skipBlanks();
    }
    if (at == text.size()) {
        if (suffixType.isEmpty())
            return std::nullopt; // no type at all: Variant by default, but not in a Type
        line.typeName = suffixType;
        return line;
    }
    // A suffix already names the type, so anything after it, such as a second type with "As", is
    // refused.
    if (!suffixType.isEmpty())
        return std::nullopt;
    // Needs "As" and a blank after it; the length test comes first so that text[at + 2] exists.
    if (text.size() < at + 3 || text.mid(at, 2).compare(u"as", Qt::CaseInsensitive) != 0 ||
        !isBlank(text[at + 2]))
        return std::nullopt;
    at += 3;
    skipBlanks();
    const qsizetype typeStart = at;
    // The dot lets a type name be qualified by a library.
    while (at < text.size() && (isNamePart(text[at]) || text[at] == u'.'))
        ++at;
    line.typeName = text.mid(typeStart, at - typeStart).toString();
    if (line.typeName.isEmpty())
        return std::nullopt;
    skipBlanks();
    if (at < text.size()) {
        // After the type only "* length" may follow, and the length must not be empty.
        if (text[at] != u'*')
            return std::nullopt;
        line.length = text.mid(at + 1).trimmed().toString();
        if (line.length.isEmpty())
            return std::nullopt;
    }
    return line;
}

// Gives nullopt for names it does not know, which sends layoutDefinition on to the user's Types.
// Built-in names are tried first and so win over a Type of the same name. The alignments are
// natural ones; the target's cap is applied by the caller.
std::optional<Scalar> BuiltInType(QStringView typeName, Target target)
{
    const int pointer = target == Target::Basic32 ? 4 : 8;
    struct Entry {
        const char16_t* name;
        int size;
        int alignment;
    };
    // 0 stands for the pointer width of the target.
    static constexpr Entry entries[] = {
        {u"Byte", 1, 1},   {u"Integer", 2, 2},  {u"Boolean", 2, 2},  {u"Long", 4, 4},     {u"Single", 4, 4},
        {u"Double", 8, 8}, {u"Currency", 8, 8}, {u"Date", 8, 8},     {u"LongLong", 8, 8}, {u"LongPtr", 0, 0},
        {u"String", 0, 0}, {u"Object", 0, 0},   {u"Variant", -1, 8},
    };
    for (const Entry& e : entries) {
        if (typeName.compare(QStringView(e.name), Qt::CaseInsensitive) != 0)
            continue;
        if (e.size == 0)
            return Scalar{pointer, pointer};
        // The negative size marks Variant, the entry whose size differs by target without being a
        // pointer's.
        if (e.size < 0)
            return Scalar{target == Target::Basic32 ? 16 : 24, 8};
        return Scalar{e.size, e.alignment};
    }
    return std::nullopt;
}

// The text must be free of comments: an apostrophe cannot be read and gives nullopt.
std::optional<qint64> EvaluateExpression(QStringView text, const Resolver& resolver)
{
    return ExpressionReader(text, resolver, 0).read();
}

// Starts with no open names because the definition's own name is not known here; a Type that
// contains itself is noticed when its name comes up a second time.
Layout LayoutDefinition(const QString& definition, const Resolver& resolver, Target target)
{
    QSet<QString> open;
    return layoutDefinition(definition, resolver, target, 0, open);
}

// Unlike LayoutDefinition, it registers the name itself, so direct containment is found at the
// first nested use, and errors begin with the Type's name.
Layout LayoutType(const QString& typeName, const Resolver& resolver, Target target)
{
    QSet<QString> open;
    return layoutNamed(typeName, resolver, target, 0, open);
}

} // namespace BasicLayout
