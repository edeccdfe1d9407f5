#pragma once
// Whether a text holds a Sub or Function marker (code 10 or 11), tuned for speed. (The
// Declare line now tests for markers as it copies its pieces, in PieceCopy.h.)
//
// What it beats: the same test a unit at a time, by about a tenth, testing eight units at a
// time with SSE2 where the processor has it. Shown by BM_MarkerScan against
// BM_MarkerScanByUnit in bench/language_bench.cpp (every Declare of 100,000 items).
#include <QStringView>

bool HoldsDeclareMarker(QStringView text);
