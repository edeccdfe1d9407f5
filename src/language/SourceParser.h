#pragma once
// Picks the module-level Const, Declare and Type declarations out of Basic source text.
#include "store/ItemStore.h"

#include <QString>

// Lines may end in CR LF, LF or CR. Never fails: unusable lines are skipped.
NewItems ParseSourceText(const QString& text);

QString NormalizeLine(const QString& line);

// The text after the n-th space, or "" when there are fewer than n spaces.
QString TextAfterSpace(const QString& text, int n);
