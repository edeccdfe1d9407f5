#pragma once
// A database name that the user gives (New, Rename, the command line's import).
#include <QString>

// The name made fit for the file: the characters 0, 1 and 2, which separate the parts
// of a database file, become spaces.
QString DatabaseNameFromInput(QString name);
