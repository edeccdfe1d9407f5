/*
 * Takes definition texts apart at their separator or marker and builds them again from their
 * fields. The view functions slice the caller's characters, which must outlive the views; the
 * Constant and Type splits copy those slices into strings. The joins write the layout that the
 * splits read.
 */
#include "language/ItemRecord.h"

#include "language/PieceCopy.h"

namespace ItemRecord {

ConstantView viewConstant(QStringView definition)
{
    const qsizetype at = PieceCopy::findUnit(definition.utf16(), definition.size(), ValueSeparator.unicode());
    if (at < 0)
        return {definition, QStringView()};
    // Only the first separator counts: with it at index 4, "Long" is the type and all from index 5
    // on is the value.
    return {definition.left(at), definition.mid(at + 1)};
}

TypeView viewType(QStringView definition)
{
    const qsizetype at =
        PieceCopy::findUnit(definition.utf16(), definition.size(), HeaderSeparator.unicode());
    if (at < 0) // a block the parser never saw closed: nothing but what stands before
        return {definition, QStringView(), false};
    return {definition.left(at), definition.mid(at + 1), true};
}

Constant splitConstant(const QString& definition)
{
    const ConstantView parts = viewConstant(definition);
    return {parts.type.toString(), parts.value.toString()};
}

Declare splitDeclare(const QString& definition)
{
    // front() needs at least one unit; an empty definition reads as a Sub with no text.
    if (definition.isEmpty())
        return {};
    return {definition.front() == FunctionMarker, definition.mid(1)};
}

Type splitType(const QString& definition)
{
    const TypeView parts = viewType(definition);
    Type type;
    type.header = parts.header.toString();
    type.hasSeparator = parts.hasSeparator;
    // Tokenizing an empty view yields one empty token, which would give a Type without members an
    // empty one.
    if (!parts.memberList.isEmpty()) {
        for (const QStringView member : parts.memberList.tokenize(MemberSeparator))
            type.members.append(member.toString());
    }
    return type;
}

QString joinConstant(const QString& type, const QString& value)
{
    QString definition;
    definition.reserve(type.size() + 1 + value.size());
    definition.append(type).append(ValueSeparator).append(value);
    return definition;
}

QString joinDeclare(bool isFunction, const QString& rest)
{
    QString definition;
    definition.reserve(1 + rest.size());
    definition.append(isFunction ? FunctionMarker : SubMarker).append(rest);
    return definition;
}

QString joinType(const QString& header, const QStringList& members)
{
    // An upper bound, one too high when there are members: a header of 2 with members of 3 and 4
    // reserves 12 and fills 11.
    qsizetype size = header.size() + 1;
    for (const QString& member : members)
        size += member.size() + 1;
    QString definition;
    definition.reserve(size);
    definition.append(header).append(HeaderSeparator);
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0)
            definition.append(MemberSeparator);
        definition.append(members.at(i));
    }
    return definition;
}

} // namespace ItemRecord
