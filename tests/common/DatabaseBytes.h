#pragma once
// Database files for tests, built byte for byte, and item definitions written as the
// database holds them.
#include <QByteArray>
#include <QList>
#include <QPair>

using Items = QList<QPair<QByteArray, QByteArray>>; // name, definition

// The bytes of a database file: name 02 names 02 definitions, categories split by 01 and
// items by 00.
inline QByteArray databaseBytes(const QByteArray& name, const Items& constants = {},
                                const Items& declares = {}, const Items& types = {})
{
    QByteArray names;
    QByteArray definitions;
    const Items* categories[] = {&constants, &declares, &types};
    for (int c = 0; c < 3; ++c) {
        if (c > 0) {
            names += '\x01';
            definitions += '\x01';
        }
        for (qsizetype i = 0; i < categories[c]->size(); ++i) {
            if (i > 0) {
                names += '\0';
                definitions += '\0';
            }
            names += categories[c]->at(i).first;
            definitions += categories[c]->at(i).second;
        }
    }
    return name + '\x02' + names + '\x02' + definitions;
}

// A constant: type (may be empty), 14, value.
inline QByteArray ConstDef(const QByteArray& type, const QByteArray& value)
{
    return type + '\x0e' + value;
}

// A declaration: 10 for a Sub or 11 for a Function, then the library and what follows
// it ("\"kernel32\" (ByVal x As Long) As Long").
inline QByteArray SubDef(const QByteArray& rest)
{
    return '\x0a' + rest;
}
inline QByteArray FunctionDef(const QByteArray& rest)
{
    return '\x0b' + rest;
}

// A type: the header comment, 12, the member lines split by 13.
inline QByteArray TypeDef(const QByteArray& header, const QList<QByteArray>& members)
{
    return header + '\x0c' + members.join('\x0d');
}
