/*
 * Cuts a stream of bytes or UTF-16 units at the separators and stores the pieces as strings. Both
 * feed() overloads run the same split() template, and the helper overloads hide the difference
 * between the unit types. Section, category and part state last from call to call, so pieces must
 * come in order, each starting with what the previous call did not take. Item text goes into
 * ItemBlocks by a reserve(), a conversion and a take() of the same size. The lists are moved out
 * at the end, by finish() or takeNames().
 */
#include "store/DatabaseSplit.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned ItemSeparator = 0x00;
constexpr unsigned CategorySeparator = 0x01;
constexpr unsigned SectionSeparator = 0x02;

// The first of the separators 0x00, 0x01, 0x02 from `p` on, or `end`.
const char* nextSeparator(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i two = _mm_set1_epi8(2);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // A byte is at most 2 when it is its own minimum with 2.
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, two), bytes));
        // The lowest set bit is the first separator: with separators at offsets 2 and 4 the mask
        // is 20, and counting its trailing zeros gives 2.
        if (mask != 0)
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (static_cast<unsigned char>(*p) <= SectionSeparator)
            return p;
    return end;
}

const char16_t* nextSeparator(const char16_t* p, const char16_t* end)
{
    for (; p < end; ++p)
        if (*p <= SectionSeparator)
            return p;
    return end;
}

template <typename Unit> const Unit* nextSectionSeparator(const Unit* p, const Unit* end)
{
    for (; p < end; ++p)
        if (unsigned(*p) == SectionSeparator)
            return p;
    return end;
}

template <> const char* nextSectionSeparator(const char* p, const char* end)
{
    const void* found = std::memchr(p, SectionSeparator, size_t(end - p));
    return found ? static_cast<const char*>(found) : end;
}

// Both overloads must write exactly `size` units, because callers size the target by the input.
void convert(const CodePage::Converter& converter, const char* in, qsizetype size, char16_t* out)
{
    converter.decode(in, size, out);
}

void convert(const CodePage::Converter&, const char16_t* in, qsizetype size, char16_t* out)
{
    std::memcpy(out, in, size_t(size) * sizeof(char16_t));
}

} // namespace

char16_t* ItemBlocks::reserve(qsizetype size)
{
    // BlockUnits / 4 is 512, so an item of 511 units plus its 0 still goes into a block, and one
    // of 512 gets its own string.
    own_ = size + 1 > BlockUnits / 4;
    if (own_) {
        single_ = QString(size, Qt::Uninitialized);
        return reinterpret_cast<char16_t*>(single_.data());
    }
    if (size + 1 > room_) {
        // Qt adds room for a final 0, so asking for one less gives BlockUnits writable units.
        // Items cut from the old block keep it alive.
        block_ = QString(BlockUnits - 1, Qt::Uninitialized);
        at_ = reinterpret_cast<char16_t*>(block_.data());
        room_ = BlockUnits;
    }
    return at_;
}

QString ItemBlocks::take(qsizetype size)
{
    if (own_)
        return std::move(single_);
    at_[size] = 0;
    // The copy shares the block's reference count and is then narrowed to the item. Writing goes
    // through at_, since block_.data() would detach from the shared data and copy it.
    QString::DataPointer d = block_.data_ptr();
    d.ptr = at_;
    d.size = size;
    at_ += size + 1;
    room_ -= size + 1;
    return QString(std::move(d));
}

DatabaseSplitter::DatabaseSplitter() = default;

qsizetype DatabaseSplitter::feed(const char* bytes, qsizetype size, bool atEnd)
{
    return split(bytes, size, atEnd);
}

qsizetype DatabaseSplitter::feed(const char16_t* units, qsizetype size, bool atEnd)
{
    return split(units, size, atEnd);
}

template <typename Unit> void DatabaseSplitter::addItem(const Unit* data, qsizetype size)
{
    // Callers make sure that section_ is 1 or 2 and category_ is in range.
    QStringList& list = lists_[size_t(section_ - 1)][size_t(category_)];
    if (size == 0) {
        list.append(QString());
        return;
    }
    convert(converter_, data, size, blocks_.reserve(size));
    list.append(blocks_.take(size));
}

// The text before a 0x01, a 0x02 or the end closes the part: the last item, unless the
// part is empty.
template <typename Unit> void DatabaseSplitter::endPart(const Unit* data, qsizetype size)
{
    // partStarted_ keeps a last empty item: "a", 0x00, 0x01 gives "a" and "", while a 0x01 alone
    // gives none.
    if (category_ < CategoryCount && (partStarted_ || size > 0))
        addItem(data, size);
}

template <typename Unit> qsizetype DatabaseSplitter::split(const Unit* data, qsizetype size, bool atEnd)
{
    const Unit* const end = data + size;
    const Unit* p = data;
    if (section_ == 0) {
        const Unit* separator = nextSectionSeparator(p, end);
        // Until the 0x02 comes nothing is taken, so the name arrives whole. At the end section_
        // stays 0, which finish() reports as nullopt.
        if (separator == end)
            return atEnd ? size : 0;
        name_ = QString(separator - p, Qt::Uninitialized);
        convert(converter_, p, separator - p, reinterpret_cast<char16_t*>(name_.data()));
        p = separator + 1;
        section_ = 1;
    }
    while (section_ <= 2) {
        const Unit* separator = nextSeparator(p, end);
        if (separator == end) {
            // The state already covers all separators before `p`, so only the unfinished item may
            // be fed again.
            if (!atEnd)
                return p - data;
            endPart(p, end - p);
            return size;
        }
        const unsigned kind = unsigned(*separator);
        if (kind == ItemSeparator) {
            if (category_ < CategoryCount)
                addItem(p, separator - p);
            partStarted_ = true;
        } else {
            endPart(p, separator - p);
            partStarted_ = false;
            if (kind == CategorySeparator) {
                // May go past the last category; items there are skipped until a 0x02 sets it back
                // to 0.
                ++category_;
            } else {
                ++section_;
                category_ = 0;
            }
        }
        p = separator + 1;
    }
    return size;
}

std::optional<std::array<QStringList, CategoryCount>> DatabaseSplitter::takeNames()
{
    if (section_ < 2)
        return std::nullopt;
    // The names are gone from the splitter after this, so finish() cannot follow.
    return std::move(lists_[0]);
}

std::optional<ParsedDatabase> DatabaseSplitter::finish()
{
    // Fewer than two 0x02: the definitions section never began.
    if (section_ < 2)
        return std::nullopt;
    ParsedDatabase parsed;
    parsed.Name = std::move(name_);
    parsed.Names = std::move(lists_[0]);
    parsed.Definitions = std::move(lists_[1]);
    // Definition k belongs to name k; a file that holds more or fewer is made to match,
    // so that no reader can run past the end of a list.
    for (int k = 0; k < CategoryCount; ++k) {
        const qsizetype names = parsed.Names[size_t(k)].size();
        QStringList& definitions = parsed.Definitions[size_t(k)];
        // With 3 names, 5 definitions are cut to 3, and a single one is followed by two empty
        // ones.
        if (definitions.size() > names)
            definitions.resize(names);
        while (definitions.size() < names)
            definitions.append(QString());
    }
    return parsed;
}
