#pragma once
// Finding a text or a unit inside a short text, tuned for speed: the search criteria
// call these for every word and line of every item of a database.
//
// What it beats: QStringView::indexOf, whose set-up per call (its choice of method and
// its case handling) costs more than the search itself on texts of a few dozen units.
// Shown by the BM_Detailed* searches in bench/search_bench.cpp (100,000 items, against
// a plain substring scan of the same items).
#include <QStringView>

// Position of needle in text at or after `from`, or -1. An empty needle is not looked for.
inline qsizetype FindText(QStringView text, QStringView needle, qsizetype from = 0)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (m == 0)
        return -1;
    const char16_t* t = text.utf16();
    const char16_t* k = needle.utf16();
    for (qsizetype i = from; i + m <= n; ++i) {
        if (t[i] != k[0])
            continue;
        qsizetype j = 1;
        while (j < m && t[i + j] == k[j])
            ++j;
        if (j == m)
            return i;
    }
    return -1;
}

// Position of the unit c in text at or after `from`, or -1.
inline qsizetype FindUnit(QStringView text, char16_t c, qsizetype from = 0)
{
    const char16_t* t = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i)
        if (t[i] == c)
            return i;
    return -1;
}
