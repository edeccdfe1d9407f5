#pragma once
// Rewrites the statements that the check reports as errors to the database's form, as
// edits of a module's code lines, and lists what it cannot fix.
#include "check/DeclarationCheck.h"
#include "project/CodeModuleFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace DeclarationUpgrade {

struct Options {
    bool ptrSafe = false; // the 64-bit form for statements outside #If VBA7 blocks
    bool vba7 = false; // wrap them in #If VBA7 Then / 64-bit form / #Else / 32-bit / #End If; implies ptrSafe
};

// One statement put right: its first code line (0-based) and its name.
struct Change {
    int line = 0;
    QString name;
};

// Code lines `line` (0-based) to `line + lineCount - 1` become `lines`. One edit puts
// right one statement, or several that follow each other (one #If VBA7 block).
struct Edit {
    int line = 0;
    int lineCount = 1;
    QStringList lines;
    QList<Change> changes;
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

// What upgrading one module of a project did.
struct ModuleResult {
    QList<Change> changes; // lines of the module as it was
    QList<Left> left;      // lines of the module as it is now
    bool failed = false;   // a line operation failed; the module holds the rounds before
};

// Upgrades the modules of one project together, in rounds until nothing more changes
// (at most a few): putting a Type right can make another Type that holds it, or a Declare
// that takes it, wrong in its turn.
QList<ModuleResult> UpgradeModules(const QList<CodeModuleFile*>& modules,
                                   const DeclarationCheck::DatabaseIndex& database, const Options& options);

// Makes the edits through a code module's own operations, as the extensibility interface
// has them (ReplaceLine, DeleteLines, InsertLines, lines counted from 1), from the last
// edit up, so that the earlier ones keep their line numbers. False when an operation
// fails; the module may then hold the later edits only.
template <class CodeModule> bool ApplyEditsTo(CodeModule& module, const QList<Edit>& edits)
{
    for (qsizetype e = edits.size() - 1; e >= 0; --e) {
        const Edit& edit = edits[e];
        const int first = edit.line + 1;
        const int kept = int(std::min<qsizetype>(edit.lineCount, edit.lines.size()));
        for (int j = 0; j < kept; ++j)
            if (!module.ReplaceLine(first + j, edit.lines[j]))
                return false;
        if (edit.lineCount > kept && !module.DeleteLines(first + kept, edit.lineCount - kept))
            return false;
        if (edit.lines.size() > kept &&
            !module.InsertLines(first + kept, edit.lines.mid(kept).join(QStringLiteral("\r\n"))))
            return false;
    }
    return true;
}

} // namespace DeclarationUpgrade
