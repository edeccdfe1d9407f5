#pragma once
// Finding a text or a unit inside a short text, tuned for speed: the search criteria
// call these for every word and line of every item of a database.
//
// What FindText beats: QStringView::indexOf, by about a tenth on these texts of a few dozen
// units, where indexOf's set-up per call costs more than the search. Shown by BM_FindText
// against BM_FindTextByIndexOf in bench/search_bench.cpp (every definition of 100,000 items).
// For a single unit Qt's own search is the faster, so FindUnit is that.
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
    return text.indexOf(QChar(c), from);
}
