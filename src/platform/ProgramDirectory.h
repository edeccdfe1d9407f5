#pragma once
#include <QString>

// The directory that holds the program and its databases. Tests point it elsewhere.
QString ProgramDirectory();
void SetProgramDirectory(const QString& directory); // "" goes back to the program's own
