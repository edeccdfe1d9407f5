#pragma once
// The statements of a code module as check and upgrade see them: each logical line
// (continuations joined, the trailing comment apart), Type blocks whole, and the
// conditional-compilation branch each stands in.
#include "check/DeclareStatement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Which host a statement's branch compiles in: the Then branch of `#If VBA7` or `#If
// Win64` (and the #Else of `#If Not VBA7`) only in 64-bit-capable VBA, their #Else only in
// older hosts; any other code in both.
enum class HostBranch { Any, Vba7, BeforeVba7 };

struct ModuleStatement {
    enum class Kind { Declare, Type, Const, Enum, Procedure, Other };
    Kind kind = Kind::Other;
    int firstLine = 0; // 0-based code line
    int lineCount = 1; // code lines it spans; a Type block through its End Type line
    QString code;      // continuations joined, without the comment; a Type: its Type line
    QString comment;   // the trailing comment from the blanks before its "'", or ""
    QString indent;    // the leading blanks of its first line
    HostBranch branch = HostBranch::Any;
    bool inHostBlock = false; // inside some #If VBA7/Win64 block: never wrapped again

    std::optional<DeclareStatement> declare; // a Declare that reads as one

    // A Type block: its scope word and name, and the member entries (each code line
    // between Type and End Type, blanks trimmed, comment kept) with their code lines.
    QString scope;
    QString name; // also the name of an Enum
    QStringList members;
    bool closed = false; // an End Type line was found
};

// Reads the code lines of a module, in order. Never fails: lines it cannot use are
// Other statements.
QList<ModuleStatement> ReadModuleStatements(const QStringList& codeLines);

// Where the comment of one code line starts: at the blanks in front of the first "'"
// outside a string (0 for a Rem line); -1 without one.
qsizetype CommentStart(QStringView line);
