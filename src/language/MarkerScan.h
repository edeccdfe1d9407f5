#pragma once
// Whether a text holds a Sub or Function marker (code 10 or 11), tuned for speed: every
// Declare passes its whole text through here when its source text is built.
//
// What it beats: a plain loop over the units (and QStringView::contains twice), by testing
// eight units at a time with SSE2 where the processor has it. Shown by BM_ExportText and
// BM_ColourItemTexts in bench/language_bench.cpp, which build the texts of 100,000 items.
#include <QStringView>

bool HoldsDeclareMarker(QStringView text);
