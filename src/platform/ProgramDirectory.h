#pragma once
#include <QString>
#include <QStringList>

// The directory that holds the program's databases, which the program makes current at its
// start. A program run from its build or an unpacked folder keeps them beside its binary.
// An installed program (no database beside the binary, `<bindir>/../share/quillory/`
// holding them) cannot write there, so its databases live in the user's data directory
// (DatabaseDataDirectory), filled from the bundled ones on the first start. Tests point it
// elsewhere.
QString ProgramDirectory();
void SetProgramDirectory(const QString& directory); // "" goes back to the program's own

// $XDG_DATA_HOME/quillory, or ~/.local/share/quillory when that is unset or relative.
QString DatabaseDataDirectory();

// The bundled databases' folder of a program installed in `binDirectory`, or "" when the
// program runs from a build or unpacked folder (a database beside it, or none under share/).
QString BundledDatabaseDirectory(const QString& binDirectory);

// Creates `target` and copies into it each bundled database that has no file of that name
// there yet, so that the user's own changes survive an upgrade of the package. The copies
// are the user's to change whatever the bundled files' modes. The file names copied; false
// in `ok` when the directory or a copy could not be made.
QStringList CopyBundledDatabases(const QString& bundled, const QString& target, bool* ok = nullptr);

// The databases' directory of a program in `binDirectory`, as ProgramDirectory() decides it
// (copying the bundled databases in for an installed program). When the user's directory
// cannot be made, the bundled folder itself, read-only, so the databases can still be read.
QString ResolveProgramDirectory(const QString& binDirectory);
