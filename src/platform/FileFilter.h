#pragma once
// File dialog filters are written in the Basic form, description and pattern taking
// turns: "Api Database|*.api|Text files|*.txt". Qt's dialogs want one entry a filter
// with the patterns in parentheses.
#include <QStringList>

// "Api Database|*.api|Text files|*.txt" -> {"Api Database (*.api)", "Text files (*.txt)"}.
// Patterns separated by ";" become separated by blanks; a description without a pattern
// is left out.
QStringList QtNameFilters(const QString& basicFilter);

// The same entries joined by ";;", the form of QFileDialog's static functions.
QString QtFilterString(const QString& basicFilter);
