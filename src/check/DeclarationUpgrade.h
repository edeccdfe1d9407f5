#pragma once
// Rewrites the statements that the check reports as errors to the database's form, as
// edits of a module's code lines, and lists what it cannot fix.
#include "check/DeclarationCheck.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace DeclarationUpgrade {

struct Options {
    bool ptrSafe = false; // the 64-bit form for statements outside #If VBA7 blocks
    bool vba7 = false; // wrap them in #If VBA7 Then / 64-bit form / #Else / 32-bit / #End If; implies ptrSafe
};

// Code lines `line` (0-based) to `line + lineCount - 1` become `lines`.
struct Edit {
    int line = 0;
    int lineCount = 1;
    QStringList lines;
    QString name; // the statement's name
};

// What the programmer has to change: a variable that holds a handle or pointer in a Long,
// or a statement that the database cannot put right.
struct Left {
    int line = 0; // 0-based code line
    QString name;
    QString reason; // Slovak, as the window shows it
};

struct Plan {
    QList<Edit> edits; // in line order, none overlapping
    QList<Left> left;  // in line order
};

// The edits for one module whose code lines were read into `statements`.
Plan PlanUpgrade(const QStringList& codeLines, const QList<ModuleStatement>& statements,
                 const DeclarationCheck::DatabaseIndex& database,
                 const DeclarationCheck::ProjectDeclarations& project, const Options& options);

// The same for a chosen set of findings (the window's choice), from the module's check.
Plan PlanUpgrade(const QStringList& codeLines, const QList<ModuleStatement>& statements,
                 const QList<DeclarationCheck::Finding>& chosen,
                 const DeclarationCheck::DatabaseIndex& database,
                 const DeclarationCheck::ProjectDeclarations& project, const Options& options);

// The code lines with the edits made.
QStringList ApplyEdits(const QStringList& codeLines, const QList<Edit>& edits);

} // namespace DeclarationUpgrade
