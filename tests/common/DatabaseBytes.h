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

// Files that load by the format's odd rules: empty parts and names, control bytes in the
// database's name, parts and sections past the third, fewer or more definitions than
// names, no separator after the definitions section; then bytes that differ by code page.
inline QList<QPair<const char*, QByteArray>> oddDatabaseFiles()
{
    return {
        {"example", QByteArrayLiteral("MyDb\x02"
                                      "A\x01\x01T\x02x\x01\x01y")},
        {"saved empty", QByteArrayLiteral("MyDb\x02\x01\x01\x02\x01\x01")},
        {"new database", QByteArrayLiteral("\x02\x02")},
        {"empty items", QByteArrayLiteral("N\x02\x00\x00"
                                          "B\x01\x00\x02"
                                          "a\x00\x00\x00")},
        {"name with control bytes", QByteArrayLiteral("N\x00\x01x\x02"
                                                      "A\x02"
                                                      "d")},
        {"extra section and parts", QByteArrayLiteral("N\x02"
                                                      "A\x01"
                                                      "D\x01"
                                                      "T\x01"
                                                      "X\x02"
                                                      "a\x01"
                                                      "d\x01"
                                                      "t\x01"
                                                      "x\x02"
                                                      "more\x00z")},
        {"fewer definitions", QByteArrayLiteral("N\x02"
                                                "A\x00"
                                                "B\x00"
                                                "C\x02"
                                                "a")},
        {"more definitions", QByteArrayLiteral("N\x02"
                                               "A\x02"
                                               "a\x00"
                                               "b\x00"
                                               "c")},
        {"no definitions section end", QByteArrayLiteral("N\x02"
                                                         "A\x00"
                                                         "B\x02")},
    };
}

// Bytes past ASCII in names and definitions, read under another code page each.
inline QByteArray highBytesDatabase()
{
    return QByteArrayLiteral("\xc8\x02\xe8o\x00\x9a\x02\xe8\x00\xe9");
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
