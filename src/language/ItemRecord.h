#pragma once
// The three definition layouts. Field characters: 10 Sub marker, 11 Function marker,
// 12 Type header separator, 13 Type member separator, 14 Constant value separator.
#include <QChar>
#include <QString>
#include <QStringList>

namespace ItemRecord {

inline constexpr QChar SubMarker{10};
inline constexpr QChar FunctionMarker{11};
inline constexpr QChar HeaderSeparator{12};
inline constexpr QChar MemberSeparator{13};
inline constexpr QChar ValueSeparator{14};

struct Constant {
    QString type;  // "" when the declaration had no As clause
    QString value; // may end with a comment
};
struct Declare {
    bool isFunction = false; // marker 11; 10 (or anything else) is a Sub
    QString rest;            // everything after "Lib "
};
struct Type {
    QString header;           // comment after the name, normally starting with "'"
    QStringList members;      // member lines, comment lines ("'...") and empty lines, in order
    bool hasSeparator = true; // false for a Type block that was never closed
};

// Splitting follows the readers' rules: the first separator splits; anything missing
// reads as empty, so a malformed definition never fails.
Constant splitConstant(const QString& definition);
Declare splitDeclare(const QString& definition);
Type splitType(const QString& definition);

// The same splits as views into the definition, for readers that go over many items.
struct ConstantView {
    QStringView type;
    QStringView value;
};
struct TypeView {
    QStringView header;
    QStringView memberList; // the entries still joined by MemberSeparator
    bool hasSeparator = true;
};
ConstantView viewConstant(QStringView definition);
TypeView viewType(QStringView definition);

QString joinConstant(const QString& type, const QString& value);
QString joinDeclare(bool isFunction, const QString& rest);
QString joinType(const QString& header, const QStringList& members);

} // namespace ItemRecord
