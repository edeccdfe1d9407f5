/*
 * Gathers UTF-8 output in one buffer and writes it to standard output in blocks. Each writer asks
 * room() for its worst case, writes through the raw pointer and then adds the bytes really written
 * to used_; once used_ reaches FlushAt the buffer goes out. Long strings are cut into pieces so
 * that one reservation stays bounded. A pointer from room() holds only until the next call of
 * room(), which may flush or resize.
 */
#include "app/cli/CliOutput.h"

#include <array>
#include <cstdio>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace cli {

namespace {

constexpr qsizetype FlushAt = qsizetype(1) << 18;
// A long string is written in pieces, each with room for its worst case.
constexpr qsizetype Piece = 4096;
constexpr qsizetype WorstBytesPerUnit = 6; // \u00xx, or a lone surrogate escaped

// For each ASCII character: 0 copied as it is, else the letter of its short escape,
// or 'u' for \u00xx.
constexpr auto escapes = [] {
    std::array<char, 128> table{};
    // This loop has to come first: the five short escapes below 0x20 overwrite its 'u'.
    for (int c = 0; c < 0x20; ++c)
        table[size_t(c)] = 'u';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

constexpr char Hex[] = "0123456789abcdef";

void hex4(char16_t unit, char*& out)
{
    *out++ = Hex[(unit >> 12) & 0xF];
    *out++ = Hex[(unit >> 8) & 0xF];
    *out++ = Hex[(unit >> 4) & 0xF];
    *out++ = Hex[unit & 0xF];
}

// A piece ends before the first unit of a pair, so that the pair stays whole.
qsizetype pieceLength(const char16_t* in, qsizetype left)
{
    // The result is at least 1, so the callers' loops always advance. A high surrogate at the very
    // end of the text has no partner to wait for, so the last piece needs no test.
    if (left <= Piece)
        return left;
    return QChar::isHighSurrogate(in[Piece - 1]) ? Piece - 1 : Piece;
}

} // namespace

// That is 262144 + 24576 + 64 bytes: while used_ is below FlushAt, a whole piece at its worst
// still fits without a flush.
Output::Output() : buffer_(FlushAt + Piece * WorstBytesPerUnit + 64, Qt::Uninitialized) {}

char* Output::room(qsizetype bytes)
{
    if (used_ + bytes > buffer_.size()) {
        flush();
        // Reached with an empty buffer, and true only for a request larger than the whole buffer.
        if (bytes > buffer_.size())
            buffer_.resize(bytes);
    }
    return buffer_.data() + used_;
}

void Output::flush()
{
    if (used_ > 0)
        std::fwrite(buffer_.constData(), 1, size_t(used_), stdout);
    used_ = 0;
}

void Output::ascii(std::string_view bytes)
{
    char* out = room(qsizetype(bytes.size()));
    std::memcpy(out, bytes.data(), bytes.size());
    used_ += qsizetype(bytes.size());
    if (used_ >= FlushAt)
        flush();
}

void Output::number(qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters and the terminating null.
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
    ascii(std::string_view(digits, size_t(length)));
}

// Writes without a bounds check and leaves used_ alone: the caller reserves 3 bytes per unit for
// Replaced or 6 for Escaped, and counts what was written.
void Output::utf8(const char16_t* in, qsizetype size, LoneSurrogate lone, char*& out)
{
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = in[i];
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xC0 | (unit >> 6));
            *out++ = char(0x80 | (unit & 0x3F));
        } else if (!QChar::isSurrogate(unit)) {
            *out++ = char(0xE0 | (unit >> 12));
            *out++ = char(0x80 | ((unit >> 6) & 0x3F));
            *out++ = char(0x80 | (unit & 0x3F));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(in[i + 1])) {
            // The increment consumes the low half as well. D83D DE00 gives 1F600, written as F0 9F
            // 98 80.
            const char32_t code = QChar::surrogateToUcs4(unit, in[++i]);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else if (lone == LoneSurrogate::Escaped) {
            *out++ = '\\';
            *out++ = 'u';
            hex4(unit, out);
        } else {
            *out++ = '?';
        }
    }
}

void Output::text(QStringView text)
{
    const char16_t* in = text.utf16();
    qsizetype left = text.size();
    while (left > 0) {
        const qsizetype n = pieceLength(in, left);
        // Three bytes per unit are enough: a pair takes 4 bytes for two units, and a lone
        // surrogate becomes a single '?'.
        char* out = room(n * 3);
        char* const start = out;
        utf8(in, n, LoneSurrogate::Replaced, out);
        used_ += out - start;
        in += n;
        left -= n;
    }
    if (used_ >= FlushAt)
        flush();
}

void Output::jsonString(QStringView text, LoneSurrogate lone)
{
    const char16_t* in = text.utf16();
    qsizetype left = text.size();
    char* out = room(1);
    *out++ = '"';
    ++used_;
    while (left > 0) {
        const qsizetype n = pieceLength(in, left);
        out = room(n * WorstBytesPerUnit + 1);
        char* const start = out;
        for (qsizetype i = 0; i < n;) {
            // A run of characters that need nothing goes over at once.
            qsizetype run = i;
            // The range test must precede the lookup, as the table has 128 entries.
            while (run < n && in[run] < 0x80 && escapes[in[run]] == 0)
                ++run;
            for (; i < run; ++i)
                *out++ = char(in[i]);
            if (i == n)
                break;
            const char16_t unit = in[i];
            if (unit < 0x80) {
                const char escape = escapes[unit];
                *out++ = '\\';
                *out++ = escape;
                if (escape == 'u')
                    hex4(unit, out);
                ++i;
                continue;
            }
            // The whole stretch of non-ASCII units goes to utf8 in one call; unit by unit, both
            // halves of a pair would look like lone surrogates.
            qsizetype wide = i + 1;
            while (wide < n && in[wide] >= 0x80)
                ++wide;
            utf8(in + i, wide - i, lone, out);
            i = wide;
        }
        used_ += out - start;
        in += n;
        left -= n;
    }
    endString();
}

void Output::endString()
{
    *room(1) = '"';
    ++used_;
    if (used_ >= FlushAt)
        flush();
}

Output::JsonBytes::JsonBytes(const char16_t (&units)[256])
{
    for (int b = 0; b < 256; ++b) {
        const char16_t unit = units[b];
        Entry& entry = entries_[b];
        char* out = entry.bytes;
        if (unit < 0x80 && escapes[unit] == 0) {
            *out++ = char(unit);
        } else if (unit < 0x80) {
            *out++ = '\\';
            *out++ = escapes[unit];
            if (escapes[unit] == 'u')
                hex4(unit, out);
        } else {
            utf8(&unit, 1, LoneSurrogate::Escaped, out);
        }
        entry.length = out - entry.bytes;
    }
}

void Output::jsonString(std::string_view bytes, const JsonBytes& table)
{
    // Unsigned, because bytes from 0x80 up would otherwise be negative indexes into the table.
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype left = qsizetype(bytes.size());
    char* out = room(1);
    *out++ = '"';
    ++used_;
    while (left > 0) {
        const qsizetype n = std::min(left, Piece);
        // The spare 16 bytes take the overrun of the fixed 8-byte copies below, which can write up
        // to 7 bytes past an entry's real length.
        out = room(n * WorstBytesPerUnit + 16);
        char* const start = out;
        qsizetype i = 0;
        while (i < n) {
#if defined(__SSE2__)
            // Sixteen printable ASCII bytes with no quote or backslash go over at once.
            if (n - i >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                // Signed: the bytes from 0x80 up are negative, so below 0x20 as well.
                const __m128i special = _mm_or_si128(_mm_cmplt_epi8(v, _mm_set1_epi8(0x20)),
                                                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')),
                                                                  _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
                if (_mm_movemask_epi8(special) == 0) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
                    out += 16;
                    i += 16;
                    continue;
                }
            }
#endif
            // Up to sixteen bytes go through the table before the fast path is tried again.
            for (const qsizetype stop = std::min(n, i + 16); i < stop; ++i) {
                const JsonBytes::Entry& entry = table.entries_[in[i]];
                // A constant size keeps the copy cheap; the next entry overwrites the surplus
                // bytes.
                std::memcpy(out, entry.bytes, sizeof entry.bytes);
                out += entry.length;
            }
        }
        used_ += out - start;
        in += n;
        left -= n;
    }
    endString();
}

} // namespace cli
