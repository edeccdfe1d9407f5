/*
 * Converts text between UTF-16 and a single-byte Windows code page. The page comes from an
 * override, else the QUILLORY_CODEPAGE variable, else the locale's language. Each page has a
 * lookup table, built at first use and then shared, and a Converter keeps the table that was
 * current when it was made. Runs of ASCII take a faster path without the table, which relies on
 * the lower 128 codes being the same in every page.
 */
#include "platform/CodePage.h"

#include "platform/CodePageTables.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CodePage {

struct Table {
    std::array<char16_t, 256> toUnit{};
    // One entry for each possible UTF-16 unit, so encoding looks up any unit without a range
    // check.
    std::array<char, 65536> toByte{}; // '?' for units the code page lacks
};

namespace {

constexpr int DefaultPage = 1252;

QString& overrideName()
{
    // Empty means no override; otherwise it holds a canonical name that setOverride has checked,
    // so currentPage needs no fallback for it.
    static QString name;
    return name;
}

// "windows-1250", "cp1250", "1250" (any letter case) give 1250; anything else 0.
int pageNumber(const QString& name)
{
    QString text = name.trimmed().toLower();
    if (text.startsWith(u"windows-"))
        text = text.mid(8);
    else if (text.startsWith(u"cp"))
        text = text.mid(2);
    bool ok = false;
    const int number = text.toInt(&ok);
    // toInt also accepts a sign or leading spaces, so the first character must be a digit:
    // "cp+1250" gives 0. The loop below then lets through only pages that have a table.
    if (!ok || text.isEmpty() || !text.at(0).isDigit())
        return 0;
    for (int page : tables::Pages)
        if (page == number)
            return number;
    return 0;
}

QString canonicalName(int page)
{
    return QStringLiteral("windows-") + QString::number(page);
}

const Table& tableFor(int page)
{
    static std::array<std::unique_ptr<Table>, tables::PageCount> built;
    static std::once_flag once[tables::PageCount];
    int slot = 0;
    while (slot < tables::PageCount && tables::Pages[slot] != page)
        ++slot;
    if (slot == tables::PageCount)
        slot = 2; // windows-1252; callers only pass supported pages
    // Each slot has its own flag, so threads that ask for the same page at once build it only once
    // and the others wait. The table is not replaced afterwards, so references to it stay valid
    // while the program runs.
    std::call_once(once[slot], [slot] {
        auto table = std::make_unique<Table>();
        table->toByte.fill('?');
        for (int b = 0; b < 256; ++b) {
            // The lower half is ASCII in every page; the upper half comes from the page's list, so
            // byte 0xE9 reads entry 0x69. If two bytes gave the same unit, the higher byte would
            // win in toByte.
            const char16_t unit = b < 0x80 ? char16_t(b) : tables::High[slot][b - 0x80];
            table->toUnit[size_t(b)] = unit;
            table->toByte[unit] = char(b);
        }
        built[size_t(slot)] = std::move(table);
    });
    return *built[size_t(slot)];
}

QString localeFromEnvironment()
{
    // The usual POSIX order: LC_ALL overrides LC_CTYPE, which overrides LANG. An empty variable
    // counts as unset.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return QLocale::system().name();
}

int currentPage()
{
    if (!overrideName().isEmpty())
        return pageNumber(overrideName());
    // An unknown name in the variable gives 0 and is passed over in favour of the locale.
    if (const int page = pageNumber(qEnvironmentVariable("QUILLORY_CODEPAGE")))
        return page;
    return pageNumber(nameForLocale(localeFromEnvironment()));
}

} // namespace

bool setOverride(const QString& name)
{
    // A name that is not supported leaves an earlier override in force. "CP1250" is stored as
    // "windows-1250".
    const int page = pageNumber(name);
    if (page == 0)
        return false;
    overrideName() = canonicalName(page);
    return true;
}

void clearOverride()
{
    overrideName().clear();
}

QString currentName()
{
    return canonicalName(currentPage());
}

QString nameForLocale(const QString& localeName)
{
    // "sr_RS.UTF-8@latin" -> language "sr", script from the modifier or a "_Latn" part.
    const QString lower = localeName.trimmed().toLower();
    const bool latin = lower.contains(u"@latin") || lower.contains(u"latn");
    const bool cyrillic = lower.contains(u"@cyrillic") || lower.contains(u"cyrl");
    // The language is the run of letters at the start: "cs_CZ.UTF-8" gives "cs". The locale "C"
    // gives "c", which is in no group and ends at the default page.
    qsizetype end = 0;
    while (end < lower.size() && lower.at(end).isLetter())
        ++end;
    const QString language = lower.left(end);

    static const QSet<QString> centralEuropean{
        QStringLiteral("cs"), QStringLiteral("sk"),  QStringLiteral("pl"),  QStringLiteral("hu"),
        QStringLiteral("sl"), QStringLiteral("hr"),  QStringLiteral("ro"),  QStringLiteral("sq"),
        QStringLiteral("bs"), QStringLiteral("hsb"), QStringLiteral("dsb"), QStringLiteral("szl")};
    static const QSet<QString> cyrillicLanguages{
        QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("be"), QStringLiteral("bg"),
        QStringLiteral("mk"), QStringLiteral("kk"), QStringLiteral("ky"), QStringLiteral("tt"),
        QStringLiteral("mn"), QStringLiteral("ba"), QStringLiteral("tg"), QStringLiteral("sah"),
        QStringLiteral("cv"), QStringLiteral("os"), QStringLiteral("ce")};
    static const QSet<QString> baltic{QStringLiteral("lt"), QStringLiteral("lv"), QStringLiteral("et"),
                                      QStringLiteral("ltg")};

    int page = DefaultPage;
    // These languages are written in two scripts, with opposite defaults: Serbian is Cyrillic
    // unless marked Latin, Azerbaijani and Uzbek are Latin unless marked Cyrillic. So "sr_RS"
    // gives 1251 and "uz_UZ" 1254.
    if (language == u"sr")
        page = latin ? 1250 : 1251;
    else if (language == u"az" || language == u"uz")
        page = cyrillic ? 1251 : 1254;
    else if (centralEuropean.contains(language))
        page = 1250;
    else if (cyrillicLanguages.contains(language))
        page = 1251;
    else if (language == u"el")
        page = 1253;
    else if (language == u"tr")
        page = 1254;
    else if (baltic.contains(language))
        page = 1257;
    return canonicalName(page);
}

bool isSupported(const QString& name)
{
    return pageNumber(name) != 0;
}

// Texts are mostly ASCII: blocks of 16 ASCII units are converted without the tables.
constexpr qsizetype Block = 16;

namespace {

// Widens 16 bytes when all are ASCII; false (nothing written) otherwise.
inline bool widenAsciiBlock(const unsigned char* in, char16_t* out)
{
#if defined(__SSE2__)
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    // The mask collects the top bit of each byte; any bit set means a byte of 0x80 or more, which
    // needs the table.
    if (_mm_movemask_epi8(bytes) != 0)
        return false;
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero bytes makes little-endian units: 0x41 becomes 0x0041.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
    return true;
#else
    unsigned char high = 0;
    for (qsizetype j = 0; j < Block; ++j)
        high |= in[j];
    if (high >= 0x80)
        return false;
    for (qsizetype j = 0; j < Block; ++j)
        out[j] = in[j];
    return true;
#endif
}

// Narrows 16 units when all are ASCII; false (nothing written) otherwise.
inline bool narrowAsciiBlock(const char16_t* in, char* out)
{
#if defined(__SSE2__)
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    // 0xFF80 covers every bit above the seven of ASCII. A unit with none of them set compares
    // equal to zero, and all eight must do so to give the full mask 0xFFFF.
    const __m128i mask = _mm_set1_epi16(short(0xFF80));
    const __m128i outside = _mm_and_si128(_mm_or_si128(low, high), mask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF)
        return false;
    // Packing saturates, but after the test above each unit is at most 0x7F and passes unchanged.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
    return true;
#else
    char16_t high = 0;
    for (qsizetype j = 0; j < Block; ++j)
        high |= in[j];
    if (high >= 0x80)
        return false;
    for (qsizetype j = 0; j < Block; ++j)
        out[j] = char(in[j]);
    return true;
#endif
}

// Narrows 8 units when all are ASCII, for the short texts a database holds most of.
inline bool narrowAsciiHalfBlock(const char16_t* in, char* out)
{
#if defined(__SSE2__)
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i outside = _mm_and_si128(units, _mm_set1_epi16(short(0xFF80)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF)
        return false;
    // Only the lower 8 bytes are stored, so the output needs no room beyond the 8 characters
    // converted.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(units, units));
    return true;
#else
    char16_t high = 0;
    for (qsizetype j = 0; j < Block / 2; ++j)
        high |= in[j];
    if (high >= 0x80)
        return false;
    for (qsizetype j = 0; j < Block / 2; ++j)
        out[j] = char(in[j]);
    return true;
#endif
}

} // namespace

// The page is fixed here: a later setOverride or clearOverride affects only converters made after
// it.
Converter::Converter() : table_(&tableFor(currentPage())) {}

void Converter::decode(const char* bytes, qsizetype size, char16_t* out) const
{
    // Each block is loaded before its units are stored, and the units never reach the
    // bytes still to be read: the overlap of a widening in place is safe.
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    const std::array<char16_t, 256>& toUnit = table_->toUnit;
    qsizetype i = 0;
    // out needs room for size units. To widen in place, the bytes must lie at the end of that
    // buffer: with 20 bytes in 40, the first block reads bytes 20 to 35 and writes 0 to 31, and
    // the next unread byte is 36.
    while (i < size) {
        if (size - i >= Block && widenAsciiBlock(in + i, out + i)) {
            i += Block;
            continue;
        }
        // A block with a non-ASCII byte goes through the table whole, then the fast path is tried
        // again. A tail shorter than 16 is also done here.
        const qsizetype stop = std::min(size, i + Block);
        for (; i < stop; ++i)
            out[i] = toUnit[in[i]];
    }
}

qsizetype Converter::encode(const char16_t* in, qsizetype size, char* out) const
{
    const std::array<char, 65536>& toByte = table_->toByte;
    qsizetype written = 0;
    qsizetype i = 0;
    while (i < size) {
        // out needs room for size bytes. Since written never passes i, a full block store stays
        // within it.
        if (size - i >= Block && narrowAsciiBlock(in + i, out + written)) {
            i += Block;
            written += Block;
            continue;
        }
        // Only for a tail of 8 to 15 units: of 13 ASCII units, 8 go here and 5 through the loop
        // below.
        if (size - i >= Block / 2 && size - i < Block && narrowAsciiHalfBlock(in + i, out + written)) {
            i += Block / 2;
            written += Block / 2;
            continue;
        }
        const qsizetype stop = std::min(size, i + Block);
        // Skipping the second half of a pair can carry i one past stop, but not past size, as i +
        // 1 < size is tested first.
        for (; i < stop; ++i) {
            const char16_t unit = in[i];
            if (unit < 0x80) {
                out[written++] = char(unit);
                continue;
            }
            out[written++] = toByte[unit];
            // A character outside the basic plane is one character: one '?', not two.
            if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]))
                ++i;
        }
    }
    return written;
}

QString toUnicode(const QByteArray& bytes)
{
    // One byte gives exactly one unit, so the size is known beforehand and decode fills every unit
    // of the uninitialized string.
    QString text(bytes.size(), Qt::Uninitialized);
    Converter().decode(bytes.constData(), bytes.size(), reinterpret_cast<char16_t*>(text.data()));
    return text;
}

QByteArray fromUnicode(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    // The result is shorter than the text when it holds surrogate pairs: "a" and one emoji are 3
    // units but 2 bytes.
    bytes.truncate(
        Converter().encode(reinterpret_cast<const char16_t*>(text.constData()), text.size(), bytes.data()));
    return bytes;
}

} // namespace CodePage
