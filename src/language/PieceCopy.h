#pragma once
// Inline copies of the short pieces that item texts are made of (names, types, values of
// a few dozen units): a library call per piece costs more than the piece itself.
//
// What it beats: memcpy per piece and a separate marker scan of each Declare piece, by
// about three times for the whole export text. Shown by BM_ExportText and
// BM_ExportDatabase against BM_WritePlainBytes in bench/language_bench.cpp.
//
// Every copy reads and writes only the units it is given: it covers a piece with blocks
// that may overlap each other, never with a block that runs past either end.
#include "language/ItemRecord.h"

#include <QtGlobal>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PieceCopy {

// The marker tests below take the Sub and Function markers as one even unit and the next.
inline constexpr char16_t SubMarker = ItemRecord::SubMarker.unicode();
static_assert(SubMarker % 2 == 0 && ItemRecord::FunctionMarker.unicode() == SubMarker + 1,
              "the marker tests need the two markers to differ in the lowest bit only");

inline constexpr bool isMarker(char16_t unit)
{
    return (unit | 1) == (SubMarker | 1);
}

inline void copyUnits(char16_t* out, const char16_t* in, qsizetype size)
{
    if (size > 32) {
        std::memcpy(out, in, size_t(size) * sizeof(char16_t));
    } else if (size > 16) {
        std::memcpy(out, in, 32);
        std::memcpy(out + size - 16, in + size - 16, 32);
    } else if (size >= 8) {
        std::memcpy(out, in, 16);
        std::memcpy(out + size - 8, in + size - 8, 16);
    } else if (size >= 4) {
        std::memcpy(out, in, 8);
        std::memcpy(out + size - 4, in + size - 4, 8);
    } else if (size >= 2) {
        std::memcpy(out, in, 4);
        std::memcpy(out + size - 2, in + size - 2, 4);
    } else if (size == 1) {
        *out = *in;
    }
}

#if defined(__SSE2__)
// Lanes holding a Sub or Function marker set: c - SubMarker with its lowest bit cleared is
// 0 exactly for those two; lanes a short load leaves 0 never match.
inline __m128i markerLanes(__m128i units)
{
    const __m128i off =
        _mm_andnot_si128(_mm_set1_epi16(1), _mm_sub_epi16(units, _mm_set1_epi16(short(SubMarker))));
    return _mm_cmpeq_epi16(off, _mm_setzero_si128());
}
#endif

// The same copy; false when the piece holds a marker (the caller then writes the piece
// again, with the markers written out, over what this wrote).
inline bool copyUnitsWithoutMarker(char16_t* out, const char16_t* in, qsizetype size)
{
#if defined(__SSE2__)
    __m128i found = _mm_setzero_si128();
    if (size >= 8) {
        qsizetype i = 0;
        for (; i + 8 <= size; i += 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            found = _mm_or_si128(found, markerLanes(units));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), units);
        }
        if (i < size) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size - 8));
            found = _mm_or_si128(found, markerLanes(units));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - 8), units);
        }
    } else if (size >= 4) {
        const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + size - 4));
        found = _mm_or_si128(markerLanes(head), markerLanes(tail));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), head);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size - 4), tail);
    } else {
        for (qsizetype i = 0; i < size; ++i) {
            out[i] = in[i];
            if (isMarker(in[i]))
                return false;
        }
        return true;
    }
    return _mm_movemask_epi8(found) == 0;
#else
    bool clean = true;
    for (qsizetype i = 0; i < size; ++i) {
        out[i] = in[i];
        clean &= !isMarker(in[i]);
    }
    return clean;
#endif
}

// The first position of `unit` in the piece, or -1.
inline qsizetype findUnit(const char16_t* in, qsizetype size, char16_t unit)
{
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(unit));
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted));
        if (mask != 0)
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i) {
        if (in[i] == unit)
            return i;
    }
    return -1;
}

} // namespace PieceCopy
