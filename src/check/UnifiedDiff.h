#pragma once
// The unified diff of two texts, line by line, as `diff -u` prints it: "--- old",
// "+++ new", then hunks with three lines of context. Lines end with "\n" in the diff
// whatever their breaks were; a change of line break alone shows as a changed line.
#include <QString>
#include <QStringList>

// The texts' lines, each with its break ("\r\n", "\n" or none for a last line without).
QStringList SplitKeepingBreaks(const QString& text);

// "" when the texts are equal.
QString UnifiedDiff(const QString& oldName, const QString& newName, const QString& oldText,
                    const QString& newText);
