#pragma once
// One Declare statement read into its parts, from a module's code (continuations joined,
// the comment taken off) or from a database's Declare text, and written back.
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

struct DeclareParameter {
    bool isOptional = false;
    bool isParamArray = false;
    bool byVal = false;       // ByRef unless the word ByVal stands
    QString passingWord;      // "ByVal", "ByRef" or "" as written
    QString name;             // without a type character
    bool isArray = false;     // `name()`
    QString typeName;         // "Long", "RECT", ...; from a type character, else "Variant"
    bool typeWritten = false; // an As clause or a type character stood
    QString defaultValue;     // after "=", for an Optional parameter
};

struct DeclareStatement {
    QString scope; // "Public", "Private", "Global" as written, or ""
    bool ptrSafe = false;
    bool isFunction = false;
    QString name;  // without a type character
    QString lib;   // the library string without its quotes
    QString alias; // without quotes; "" when there is no Alias clause
    bool hasParameterList = false;
    QList<DeclareParameter> parameters;
    QString returnType;       // for a Function: "Long", ...; "Variant" when none is written
    bool returnArray = false; // `As Long()`
    bool returnWritten = false;

    // The name the DLL exports: the Alias, else the name.
    QString exportName() const { return alias.isEmpty() ? name : alias; }
};

// Reads `[Public|Private|Global] Declare [PtrSafe] Sub|Function name Lib "lib" [Alias "a"]
// [(params)] [As type]` (words in any letter case, any run of blanks between them); the
// text must hold no comment. Nothing when it does not read as a Declare.
std::optional<DeclareStatement> ReadDeclareStatement(QStringView text);

// The parameters between the brackets of a Declare or procedure line; nothing when one
// does not read.
std::optional<QList<DeclareParameter>> ReadParameterList(QStringView inside);

// Splits at the commas outside brackets and string quotes.
QList<QStringView> SplitTopLevel(QStringView text);

// True when the code text (comment taken off) starts like a Declare statement.
bool StartsDeclare(QStringView text);

// The library name as compared: letter case, quotes, a directory and a ".dll" ending
// ignored.
QString LibraryKey(const QString& lib);

// The statement written in one line, the way the database writes Declares:
// scope, "Declare", "PtrSafe" when set, Sub|Function, name, Lib, Alias, parameters, As.
QString WriteDeclareStatement(const DeclareStatement& statement);
QString WriteParameter(const DeclareParameter& parameter);
