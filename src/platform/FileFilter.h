#pragma once
// File dialog filters are written in the Basic form, description and pattern taking
// turns: "Api Database|*.api|Text files|*.txt". Qt's dialogs want one entry a filter
// with the patterns in parentheses.
#include <QStringList>

// "Api Database|*.api|Text files|*.txt" -> {"Api Database (*.api)", "Text files (*.txt)"}.
// Patterns separated by ";" become separated by blanks; a description without a pattern
// is left out.
QStringList QtNameFilters(const QString& basicFilter);

// The chosen file name with `suffix` appended when its name has no extension of its own
// ("moja" -> "moja.api", "moja.txt" stays); an empty suffix leaves it alone.
QString WithDefaultSuffix(const QString& fileName, const QString& suffix);

// The same entries joined by ";;", the form of QFileDialog's static functions.
QString QtFilterString(const QString& basicFilter);
