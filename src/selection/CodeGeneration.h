#pragma once
// The source text of the whole selection and where it goes: a file by the export's rule,
// or the active code module after the question of the insert command.
#include "selection/Selection.h"

#include <QString>

// One statement per selected entry, in list order, each opened by the scope word
// ("Private" or "Public"); types are set off by an empty line. The text never starts
// with a line break and ends with exactly one (an empty selection gives just one).
// With `ptrSafe` every Declare reads "Declare PtrSafe Sub|Function", for 64-bit VBA.
QString CreateSelect(const Selection& selection, const QString& scope, bool ptrSafe = false);

// The export writes the text into the file as its whole content, unless the name ends
// in one of the module extensions (frm, ctl, dob, pag, bas, cls; any letter case).
bool IsModuleFileName(const QString& fileName);
// The six extensions of module files, lower-cased.
const QStringList& ModuleFileExtensions();

// A module's new content with the text inserted after its attribute lines: after the
// last line of the first run of lines that begin with "Attribute" (any case), or, in a
// file without such lines, after its first line; in front of a text without a line
// break. The line break that ends the attribute line is repeated after the text.
QString InsertIntoModuleText(const QString& content, const QString& text);

struct ExportOutcome {
    bool readFailed = false;  // the window shows ReadErrorMessage
    bool writeFailed = false; // the window shows WriteErrorMessage
    bool written = false;
};
// Writes the generated text into the file by the rules above, through the whole-file
// reader and writer. A module file that does not exist yet counts as empty (after the
// read message); one that exists but cannot be read is left alone.
ExportOutcome ExportSelectionText(const QString& fileName, const QString& text);

// The question of the insert command: "Vložiť do '" & component & "' ?".
QString InsertQuestion(const QString& componentName);

// The line at which the text goes into a module with that many declaration lines.
inline int InsertLine(int declarationLines)
{
    return declarationLines + 1;
}
