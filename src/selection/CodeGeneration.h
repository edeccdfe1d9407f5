#pragma once
// The source text of the whole selection and where it goes: a file by the export's rule,
// or the active code module after the question of the insert command.
#include "selection/DeclaredNames.h"
#include "selection/Selection.h"

#include <QString>
#include <functional>

// One statement per selected entry, in list order, each opened by the scope word
// ("Private" or "Public"); types are set off by an empty line. The text never starts
// with a line break and ends with exactly one (an empty selection gives just one).
// With `ptrSafe` every Declare reads "Declare PtrSafe Sub|Function", for 64-bit VBA.
QString CreateSelect(const Selection& selection, const QString& scope, bool ptrSafe = false);

struct SelectText {
    QString text;
    QStringList skipped; // the names left out, in list order
};
// CreateSelect without the entries whose name (letter case ignored) `declared` holds;
// each generated name joins them, so that a second entry of an equal name is left out
// as well. When every entry is left out the text is empty.
SelectText CreateSelect(const Selection& selection, const QString& scope, bool ptrSafe,
                        DeclaredNames declared);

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
    QStringList skipped; // names the existing module declares, left out
};
// The text for the file, given the names an existing module file declares (none for
// another file) and whether that file is an object module (it takes only Private).
using ExportTextFor = std::function<SelectText(const DeclaredNames& declared, bool objectModule)>;
// Writes the generated text into the file by the rules above, through the whole-file
// reader and writer. A module file that does not exist yet counts as empty (after the
// read message); one that exists but cannot be read is left alone. Nothing is written
// when the module already declares every name.
ExportOutcome ExportSelectionText(const QString& fileName, const ExportTextFor& textFor);
inline ExportOutcome ExportSelectionText(const QString& fileName, const QString& text)
{
    return ExportSelectionText(fileName, [&](const DeclaredNames&, bool) { return SelectText{text, {}}; });
}

// The question of the insert command: "Vložiť do '" & component & "' ?".
QString InsertQuestion(const QString& componentName);

// The line at which the text goes into a module with that many declaration lines.
inline int InsertLine(int declarationLines)
{
    return declarationLines + 1;
}
