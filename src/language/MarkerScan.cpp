/*
 * Tests eight units per step where SSE2 is there, returns at the first block with a match and
 * leaves the remainder to a plain loop.
 */
#include "language/MarkerScan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool HoldsDeclareMarker(QStringView text)
{
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i ten = _mm_set1_epi16(10);
    const __m128i one = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        // c - 10 with its lowest bit cleared is 0 exactly for 10 and 11.
        const __m128i off = _mm_andnot_si128(one, _mm_sub_epi16(chunk, ten));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(off, zero)) != 0)
            return true;
    }
#endif
    // Takes the last seven units or fewer, or the whole text without SSE2; another block load
    // would pass the end.
    for (; i < size; ++i) {
        if (units[i] == 10 || units[i] == 11)
            return true;
    }
    return false;
}
