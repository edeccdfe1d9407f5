#pragma once
// How Basic lays out a Type in memory when it passes it to a DLL: the size, the alignment
// and every member's offset and size, for 32-bit Basic or for 64-bit VBA.
//
// The rules:
// - Each member sits at its natural alignment, capped at 4 bytes in 32-bit Basic and at 8
//   in 64-bit VBA; a Type's alignment is that of its most aligned member, and its size is
//   rounded up to that alignment (as LenB reports it and as C's sizeof has it).
// - Widths (32-bit / 64-bit): Byte 1; Integer, Boolean 2; Long, Single 4; Double,
//   Currency, Date, LongLong 8; LongPtr, String (a pointer), Object (a pointer) and a
//   dynamic array `x() As T` (a SAFEARRAY pointer) 4 / 8; Variant 16 / 24. The natural
//   alignment of each is its width, except Variant, which aligns as an 8-byte member.
// - `String * n` counts 1 byte per character with alignment 1: a Declare hands a Type to
//   the DLL in its ANSI form, so that is the layout the DLL sees (in Basic's own memory the
//   same member holds n 16-bit characters).
// - An array `x(b)` or `x(a To b, ...)` holds its elements one after another; a bound
//   without `To` is the upper bound and the lower one is 0 (Option Base 0). Bounds and
//   fixed lengths may be numbers, constants of the resolver and + - * \ / ( ).
// - A member whose type is neither one of the above nor a Type the resolver knows
//   (`As Any` among them: it has no size) makes the layout fail, naming the member.
// - A member name with a type character (`x&`, `s$`, ...) takes that type.
// Whole-line comments, empty entries and a member's trailing comment are passed over.
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

struct ItemStore;

namespace BasicLayout {

enum class Target {
    Basic32, // 32-bit Basic and 32-bit VBA: handles and pointers are Long, alignment capped at 4
    Vba64,   // 64-bit VBA: LongPtr and LongLong are 8 bytes, alignment capped at 8
};

// Where the layout finds what a Type refers to. Each returns nothing when it does not
// know the name (letter case is the resolver's business).
struct Resolver {
    std::function<std::optional<QString>(const QString& name)> typeDefinition; // a Types definition
    std::function<std::optional<QString>(const QString& name)> constantValue;  // a Constants value
};

// The store's Types and Constants, looked up with FindItemIndex. The store must outlive it.
Resolver StoreResolver(const ItemStore& store);

// One member line of a Type, read: `name[(bounds)] As type [* length] ['comment]`.
struct MemberLine {
    QString name;   // without a type character
    QString bounds; // the text between the brackets; empty for a scalar
    bool isArray = false;
    QString typeName; // as written: "Long", "RECT", "String"
    QString length;   // the expression after "*" of a fixed-length string, else ""
};
// False for an empty entry, a blank one and a comment line (`'...` or `Rem ...`).
bool IsMemberEntry(QStringView entry);
// Nothing when a member entry does not read as a member.
std::optional<MemberLine> ReadMemberLine(QStringView entry);

struct Member {
    QString name;
    QString typeName; // "Long", "RECT", "String * 260" as the layout understood it
    int entry = 0;    // index of the member's entry in the Type's member list
    qint64 offset = 0;
    qint64 size = 0; // the whole member, every element of an array
    int alignment = 1;
};

struct Layout {
    bool ok = false;
    QString error; // when not ok: what could not be laid out, naming the member
    qint64 size = 0;
    int alignment = 1;
    QList<Member> members; // the member entries in order, comments and blanks left out
};

// The layout of a Types definition (header, character 12, member list).
Layout LayoutDefinition(const QString& definition, const Resolver& resolver, Target target);
// The layout of the Type the resolver knows by that name; fails when it knows none.
Layout LayoutType(const QString& typeName, const Resolver& resolver, Target target);

// Width and natural alignment (before the cap) of one of Basic's own types, by name
// (letter case ignored); nothing for any other name. A fixed-length string is not one of
// these: its width is its length.
struct Scalar {
    int size = 0;
    int alignment = 1;
};
std::optional<Scalar> BuiltInType(QStringView typeName, Target target);

// The value of a bound or length expression, or nothing when it cannot be read.
std::optional<qint64> EvaluateExpression(QStringView text, const Resolver& resolver);

} // namespace BasicLayout
