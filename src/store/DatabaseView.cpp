#include "store/DatabaseView.h"

#include "platform/FileGuard.h"
#include "platform/TextCase.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr unsigned char ItemSeparator = 0x00;
constexpr unsigned char CategorySeparator = 0x01;
constexpr unsigned char SectionSeparator = 0x02;

// A scan hands the pages it passed back to the page cache every this many bytes, so
// that a big file is never resident whole.
constexpr qsizetype ReleaseBytes = qsizetype(2) << 20;

// Maps a range's pages at once (Linux 5.14 on; older kernels refuse it and the pages are
// mapped as they are read).
#if defined(MADV_POPULATE_READ)
constexpr int PopulateRead = MADV_POPULATE_READ;
#else
constexpr int PopulateRead = 22;
#endif

qsizetype pageSize()
{
    static const qsizetype size = qsizetype(sysconf(_SC_PAGESIZE));
    return size;
}

// Calls found(position) for each byte 0x00, 0x01 or 0x02 from `from` on, in order,
// until found returns false; returns where it stopped (the last position found, or end).
template <typename Found>
qsizetype forEachSeparator(const char* data, qsizetype from, qsizetype end, Found found)
{
    qsizetype p = from;
#if defined(__SSE2__)
    const __m128i two = _mm_set1_epi8(2);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p));
        unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, two), bytes)));
        while (mask != 0) {
            const qsizetype at = p + __builtin_ctz(mask);
            if (!found(at))
                return at;
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p < end; ++p)
        if (static_cast<unsigned char>(data[p]) <= SectionSeparator && !found(p))
            return p;
    return end;
}

} // namespace

void DatabaseView::Starts::grow()
{
    const size_t capacity = capacity_ < 1024 ? 1024 : capacity_ * 2;
    void* grown = std::realloc(data_, capacity * sizeof(quint32));
    if (!grown)
        throw std::bad_alloc();
    data_ = static_cast<quint32*>(grown);
    capacity_ = capacity;
}

DatabaseView::Opened DatabaseView::open(const QString& path, const LookupIndexOptions* lookups)
{
    Opened opened;
    std::unique_ptr<DatabaseView> view(new DatabaseView);
    if (!FileGuard::openRegular(view->file_, path, QIODevice::Unbuffered)) {
        opened.errorMessage = ReadErrorMessage;
        opened.readFailed = true;
        return opened;
    }
    const qint64 size = view->file_.isSequential() ? 0 : view->file_.size();
    if (size >= qint64(std::numeric_limits<quint32>::max())) {
        opened.tooLarge = true;
        return opened;
    }
    // Taken before the bytes are read: a change while they are read gives the file a
    // later change time, and the index made from them never matches it.
    std::optional<FileStamp> stamp;
    if (lookups && size >= lookups->minimumSize)
        stamp = FileStamp::of(view->file_.handle());
    uchar* mapped = size > 0 ? view->file_.map(0, size) : nullptr;
    if (mapped) {
        view->data_ = reinterpret_cast<const char*>(mapped);
        view->size_ = size;
        view->mapped_ = true;
        // A probe reads one name: no neighbouring pages are mapped with it, or the probes
        // would bring back much of what the scan let go.
        madvise(mapped, size_t(size), MADV_RANDOM);
    } else {
        // Not a file that can be mapped (a pipe, an empty file): read whole.
        view->owned_ = view->file_.readAll();
        if (view->file_.error() != QFileDevice::NoError) {
            opened.errorMessage = ReadErrorMessage;
            opened.readFailed = true;
            return opened;
        }
        view->data_ = view->owned_.constData();
        view->size_ = view->owned_.size();
    }
    if (!view->mapped_ || (stamp && stamp->size != quint64(view->size_)))
        stamp.reset();
    if (stamp && view->useIndex(*lookups, *stamp)) {
        opened.view = std::move(view);
        return opened;
    }
    if (!view->scanNames()) {
        opened.errorMessage = InvalidFormatMessage;
        return opened;
    }
    if (stamp)
        view->makeIndex(*lookups, *stamp);
    opened.view = std::move(view);
    return opened;
}

std::array<char16_t, 256> DatabaseView::loweredUnits() const
{
    char16_t unit[256];
    units(unit);
    std::array<char16_t, 256> lowered;
    for (int b = 0; b < 256; ++b)
        lowered[size_t(b)] = TextCase::lower(unit[b]);
    return lowered;
}

// NamesInOrder's answer from the bytes: each byte's lower-cased unit compared in turn.
bool DatabaseView::namesAscend(int category, const std::array<char16_t, 256>& lowered) const
{
    const qsizetype count = this->count(category);
    std::string_view previous;
    for (qsizetype i = 0; i < count; ++i) {
        const std::string_view name = nameBytes(category, i);
        if (i > 0) {
            const size_t common = std::min(previous.size(), name.size());
            // Equal bytes are equal units: the common beginning is passed eight at a time.
            size_t same = 0;
            for (quint64 a = 0, b = 0; same + 8 <= common; same += 8) {
                std::memcpy(&a, previous.data() + same, 8);
                std::memcpy(&b, name.data() + same, 8);
                if (a != b) {
                    same += size_t(__builtin_ctzll(a ^ b) / 8);
                    break;
                }
            }
            int order = 0;
            for (size_t j = same; j < common && order == 0; ++j) {
                const char16_t a = lowered[static_cast<unsigned char>(previous[j])];
                const char16_t b = lowered[static_cast<unsigned char>(name[j])];
                order = a < b ? -1 : a > b ? 1 : 0;
            }
            if (order > 0 || (order == 0 && previous.size() > name.size()))
                return false;
        }
        previous = name;
        if (i % 4096 == 4095)
            passed(category, i - 4095, i + 1);
    }
    return true;
}

bool DatabaseView::useIndex(const LookupIndexOptions& options, const FileStamp& stamp)
{
    std::optional<LookupIndex> index = ReadLookupIndex(options, stamp, loweredUnits());
    if (!index || index->definitionsBegin - 1 <= index->nameEnd)
        return false;
    // The sections begin where the index says: the database name has no 0x02.
    if (static_cast<unsigned char>(data_[index->nameEnd]) != SectionSeparator ||
        static_cast<unsigned char>(data_[index->definitionsBegin - 1]) != SectionSeparator ||
        std::memchr(data_, SectionSeparator, index->nameEnd) != nullptr)
        return false;
    nameEnd_ = index->nameEnd;
    definitionsBegin_ = index->definitionsBegin;
    for (int k = 0; k < CategoryCount; ++k)
        order_[size_t(k)] = index->categories[size_t(k)].inOrder;
    index_ = std::move(index);
    openedByIndex_ = true;
    return true;
}

// Made from the scanned names and one pass over the definitions that counts them; the
// view then reads through it, as a view opened with it does.
void DatabaseView::makeIndex(const LookupIndexOptions& options, const FileStamp& stamp)
{
    LookupIndex index;
    index.stamp = stamp;
    index.lowered = loweredUnits();
    index.nameEnd = quint32(nameEnd_);
    index.definitionsBegin = quint32(definitionsBegin_);
    markSection(definitionsBegin_, index.categories);
    for (int k = 0; k < CategoryCount; ++k) {
        LookupIndex::Category& c = index.categories[size_t(k)];
        const Starts& names = names_[size_t(k)];
        c.names = quint32(count(k));
        c.inOrder = namesAscend(k, index.lowered);
        order_[size_t(k)] = c.inOrder;
        for (quint32 i = 0; i < c.names; i += LookupIndex::Interval)
            c.nameMarks.push_back(names[i]);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    if (nowNs - stamp.changedNs >= options.settleNs && nowNs - stamp.modifiedNs >= options.settleNs)
        WriteLookupIndex(options, index);
    index_ = std::move(index);
    for (Starts& names : names_)
        names.clear();
}

void DatabaseView::markSection(qsizetype from,
                               std::array<LookupIndex::Category, CategoryCount>& categories) const
{
    int category = 0;
    qsizetype partBegin = from;
    quint64 zeros = 0;                                      // item separators so far in the part
    categories[0].definitionMarks.push_back(quint32(from)); // dropped if the part is empty
    auto endPart = [&](qsizetype at) {
        if (category >= CategoryCount)
            return;
        LookupIndex::Category& c = categories[size_t(category)];
        if (zeros > 0 || at > partBegin) {
            c.definitions = quint32(zeros + 1);
        } else {
            c.definitions = 0;
            c.definitionMarks.clear();
        }
    };
    // False at the 0x02 that ends the section.
    auto separator = [&](qsizetype at) {
        const unsigned char c = static_cast<unsigned char>(data_[at]);
        if (c == ItemSeparator) {
            ++zeros;
            if (category < CategoryCount && zeros % LookupIndex::Interval == 0)
                categories[size_t(category)].definitionMarks.push_back(quint32(at + 1));
            return true;
        }
        endPart(at);
        ++category;
        partBegin = at + 1;
        zeros = 0;
        if (c == SectionSeparator)
            return false;
        if (category < CategoryCount)
            categories[size_t(category)].definitionMarks.push_back(quint32(at + 1));
        return true;
    };
    for (qsizetype window = from; window < size_; window += ReleaseBytes) {
        const qsizetype windowEnd = std::min(size_, window + ReleaseBytes);
        populate(window, windowEnd);
        qsizetype p = window;
        bool going = true;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i two = _mm_set1_epi8(2);
        while (going && windowEnd - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + p));
            const unsigned separators = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, two), v)));
            const unsigned items = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            const quint64 passing = quint64(__builtin_popcount(items));
            // Item separators only, and no mark among them: counted at once.
            if (separators == items &&
                (zeros + passing) / LookupIndex::Interval == zeros / LookupIndex::Interval) {
                zeros += passing;
                p += 16;
                continue;
            }
            for (const qsizetype end = p + 16; going && p < end; ++p)
                if (static_cast<unsigned char>(data_[p]) <= SectionSeparator)
                    going = separator(p);
        }
#endif
        for (; going && p < windowEnd; ++p)
            if (static_cast<unsigned char>(data_[p]) <= SectionSeparator)
                going = separator(p);
        release(window, windowEnd);
        if (!going)
            return;
    }
    endPart(size_);
}

std::pair<qsizetype, qsizetype> DatabaseView::fromMark(const std::vector<quint32>& marks,
                                                       qsizetype index) const
{
    qsizetype p = marks[size_t(index) / LookupIndex::Interval];
    for (qsizetype skip = index % LookupIndex::Interval; skip > 0; --skip) {
        const void* separator = std::memchr(data_ + p, ItemSeparator, size_t(size_ - p));
        if (!separator)
            return {-1, -1};
        p = static_cast<const char*>(separator) - data_ + 1;
    }
    return {p, forEachSeparator(data_, p, size_, [](qsizetype) { return false; })};
}

std::optional<bool> DatabaseView::knownOrder(int category) const
{
    if (category < 0 || category >= CategoryCount)
        return std::nullopt;
    return order_[size_t(category)];
}

std::unique_ptr<DatabaseView> DatabaseView::fromBytes(QByteArray bytes)
{
    std::unique_ptr<DatabaseView> view(new DatabaseView);
    view->owned_ = std::move(bytes);
    view->data_ = view->owned_.constData();
    view->size_ = view->owned_.size();
    if (!view->scanNames())
        return nullptr;
    return view;
}

DatabaseView::~DatabaseView()
{
    if (mapped_)
        file_.unmap(reinterpret_cast<uchar*>(const_cast<char*>(data_)));
}

bool DatabaseView::scanNames()
{
    const void* first = std::memchr(data_, SectionSeparator, size_t(size_));
    if (!first)
        return false;
    nameEnd_ = static_cast<const char*>(first) - data_;
    const qsizetype namesEnd = scanSection(nameEnd_ + 1, names_, nameParts_);
    if (namesEnd >= size_)
        return false; // no second 0x02: there is no definitions section
    definitionsBegin_ = namesEnd + 1;
    // The names are read again one by one as they are probed, not in a run.
    release(nameEnd_, namesEnd);
    return true;
}

void DatabaseView::scanDefinitions() const
{
    std::call_once(definitionsScanned_, [this] {
        const qsizetype end = scanSection(definitionsBegin_, definitions_, definitionParts_);
        definitionsEnd_ = end;
        release(definitionsBegin_, end);
        definitionsReady_.store(true, std::memory_order_release);
    });
}

// Splits one section from `from` on by the load's rules: an empty part holds no items,
// any other part one more than it has 0x00; parts after the third are ignored. Returns
// the position of the 0x02 that ends the section, or the file's size.
qsizetype DatabaseView::scanSection(qsizetype from, Section& section, int& parts) const
{
    int category = 0;
    qsizetype partBegin = from;
    bool partStarted = false;
    qsizetype ended = size_;
    auto endPart = [&](qsizetype at) {
        if (category < CategoryCount && (partStarted || at > partBegin)) {
            Starts& starts = section[size_t(category)];
            if (!partStarted)
                starts.push_back(quint32(partBegin));
            starts.push_back(quint32(at + 1));
        }
    };
    // A window of the file at a time: its pages are mapped in one go, scanned, and let go.
    for (qsizetype window = from; window < size_ && ended == size_; window += ReleaseBytes) {
        const qsizetype windowEnd = std::min(size_, window + ReleaseBytes);
        populate(window, windowEnd);
        forEachSeparator(data_, window, windowEnd, [&](qsizetype at) {
            const unsigned char kind = static_cast<unsigned char>(data_[at]);
            if (kind == ItemSeparator) {
                if (category < CategoryCount) {
                    Starts& starts = section[size_t(category)];
                    if (!partStarted)
                        starts.push_back(quint32(partBegin));
                    starts.push_back(quint32(at + 1));
                }
                partStarted = true;
                return true;
            }
            endPart(at);
            partStarted = false;
            partBegin = at + 1;
            if (kind == SectionSeparator) {
                ended = at;
                return false;
            }
            ++category;
            return true;
        });
        release(window, std::min(windowEnd, ended + 1));
    }
    if (ended == size_)
        endPart(size_);
    parts = category + 1;
    return ended;
}

QStringView DatabaseView::decode(qsizetype begin, qsizetype end, QString& buffer) const
{
    const qsizetype size = end - begin;
    if (size <= 0)
        return QStringView();
    if (buffer.size() < size)
        buffer.resize(size);
    char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
    converter_.decode(data_ + begin, size, out);
    return QStringView(out, size);
}

void DatabaseView::populate(qsizetype begin, qsizetype end) const
{
    if (!mapped_)
        return;
    const qsizetype page = pageSize();
    const qsizetype first = begin / page * page;
    const qsizetype last = std::min(size_, (end + page - 1) / page * page);
    if (last > first)
        madvise(const_cast<char*>(data_) + first, size_t(last - first), PopulateRead);
}

void DatabaseView::release(qsizetype begin, qsizetype end) const
{
    if (!mapped_)
        return;
    const qsizetype page = pageSize();
    const qsizetype first = (begin + page - 1) / page * page;
    const qsizetype last = end / page * page;
    if (last > first)
        madvise(const_cast<char*>(data_) + first, size_t(last - first), MADV_DONTNEED);
}

QString DatabaseView::databaseName() const
{
    QString name(nameEnd_, Qt::Uninitialized);
    converter_.decode(data_, nameEnd_, reinterpret_cast<char16_t*>(name.data()));
    return name;
}

qsizetype DatabaseView::count(int category) const
{
    if (category < 0 || category >= CategoryCount)
        return 0;
    if (index_)
        return qsizetype(index_->categories[size_t(category)].names);
    const Starts& starts = names_[size_t(category)];
    return starts.empty() ? 0 : qsizetype(starts.size()) - 1;
}

QStringView DatabaseView::nameView(int category, qsizetype index, QString& buffer) const
{
    if (index_) {
        const auto [begin, end] = fromMark(index_->categories[size_t(category)].nameMarks, index);
        return begin < 0 ? QStringView() : decode(begin, end, buffer);
    }
    const Starts& starts = names_[size_t(category)];
    return decode(starts[size_t(index)], starts[size_t(index) + 1] - 1, buffer);
}

// Where definition `index` of the category lies, found by counting the separators up to
// it, without the scan's table: for the first few definitions a command asks for, so that
// a lookup of one item reads the definitions section only as far as that item. The
// begin and end, or -1, -1 when the file holds no such definition.
std::pair<qsizetype, qsizetype> DatabaseView::locateDefinition(int category, qsizetype index) const
{
    qsizetype p = definitionsBegin_;
    int part = 0;
    qsizetype zeros = index; // item separators still to pass
    qsizetype window = p;
    qsizetype found = -1;
    while (p < size_ && found < 0) {
        const qsizetype windowEnd = std::min(size_, window + ReleaseBytes);
        populate(window, windowEnd);
        qsizetype q = p;
#if defined(__SSE2__)
        // Whole blocks of the right part with fewer item separators than are still to
        // pass are counted, not looked at one by one.
        const __m128i zero = _mm_setzero_si128();
        const __m128i two = _mm_set1_epi8(2);
        const __m128i one = _mm_set1_epi8(1);
        // The parts before the category: blocks without a 0x01 or 0x02 are passed whole.
        while (part < category && windowEnd - q >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + q));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, one), _mm_cmpeq_epi8(v, two))) != 0)
                break;
            q += 16;
        }
        while (part == category && windowEnd - q >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + q));
            const unsigned separators = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, two), v)));
            const unsigned items = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
            if (separators != items || qsizetype(__builtin_popcount(items)) >= zeros)
                break;
            zeros -= __builtin_popcount(items);
            q += 16;
        }
#endif
        for (; q < windowEnd; ++q) {
            const unsigned char c = static_cast<unsigned char>(data_[q]);
            if (c > SectionSeparator)
                continue;
            if (part == category && zeros == 0) {
                found = q; // the separator after the definition
                break;
            }
            if (c == ItemSeparator) {
                if (part == category) {
                    --zeros;
                    if (zeros == 0)
                        p = q + 1; // the definition begins here
                }
            } else if (c == CategorySeparator && part < category) {
                ++part;
                if (part == category && zeros == 0)
                    p = q + 1;
            } else {
                release(window, windowEnd);
                return {-1, -1}; // the part or the section ended first
            }
        }
        if (part == category && zeros == 0 && found < 0 && q >= windowEnd && windowEnd == size_)
            found = size_;
        release(window, windowEnd);
        window = windowEnd;
        if (found < 0)
            p = std::max(p, window);
    }
    if (found < 0)
        return {-1, -1};
    // The definition's begin: after the separator that ends the previous one.
    qsizetype begin = found;
    while (begin > definitionsBegin_ && static_cast<unsigned char>(data_[begin - 1]) > SectionSeparator)
        --begin;
    return {begin, found};
}

QStringView DatabaseView::definitionView(int category, qsizetype index, QString& buffer) const
{
    if (index_) {
        const LookupIndex::Category& c = index_->categories[size_t(category)];
        if (index < 0 || index >= qsizetype(c.names) || index >= qsizetype(c.definitions))
            return QStringView();
        const auto [begin, end] = fromMark(c.definitionMarks, index);
        return begin < 0 ? QStringView() : decode(begin, end, buffer);
    }
    if (!definitionsReady_.load(std::memory_order_acquire) &&
        directDefinitions_.fetch_add(1, std::memory_order_relaxed) < DirectDefinitions) {
        // A definition without a name to belong to is none, as a load drops it.
        if (index < 0 || index >= count(category))
            return QStringView();
        const auto [begin, end] = locateDefinition(category, index);
        return begin < 0 ? QStringView() : decode(begin, end, buffer);
    }
    scanDefinitions();
    const Starts& starts = definitions_[size_t(category)];
    if (index < 0 || index >= count(category) || index + 1 >= qsizetype(starts.size()))
        return QStringView();
    return decode(starts[size_t(index)], starts[size_t(index) + 1] - 1, buffer);
}

QStringView DatabaseView::probeName(int category, qsizetype index, QString& buffer) const
{
    if (!mapped_ || index_)
        return nameView(category, index, buffer);
    const Starts& starts = names_[size_t(category)];
    const qsizetype begin = starts[size_t(index)];
    const qsizetype size = starts[size_t(index) + 1] - 1 - begin;
    if (size <= 0)
        return QStringView();
    // The bytes go into the upper half of the buffer and are widened in place.
    if (buffer.size() < size)
        buffer.resize(size);
    char16_t* out = reinterpret_cast<char16_t*>(buffer.data());
    char* bytes = reinterpret_cast<char*>(out) + size;
    qsizetype got = 0;
    while (got < size) {
        const ssize_t n = pread(file_.handle(), bytes + got, size_t(size - got), off_t(begin + got));
        if (n <= 0)
            return nameView(category, index, buffer); // the mapping has the same bytes
        got += n;
    }
    converter_.decode(bytes, size, out);
    return QStringView(out, size);
}

QString DatabaseView::name(int category, qsizetype index) const
{
    QString buffer;
    const QStringView view = nameView(category, index, buffer);
    buffer.truncate(view.size());
    return buffer;
}

QString DatabaseView::definition(int category, qsizetype index) const
{
    QString buffer;
    const QStringView view = definitionView(category, index, buffer);
    buffer.truncate(view.size());
    return buffer;
}

void DatabaseView::passed(int category, qsizetype begin, qsizetype end) const
{
    if (begin >= end || index_)
        return;
    const Starts& names = names_[size_t(category)];
    release(names[size_t(begin)], names[size_t(end)]);
    if (!definitionsReady_.load(std::memory_order_acquire))
        return;
    const Starts& definitions = definitions_[size_t(category)];
    if (qsizetype(definitions.size()) > end)
        release(definitions[size_t(begin)], definitions[size_t(end)]);
}

std::string_view DatabaseView::nameBytes(int category, qsizetype index) const
{
    if (index_) {
        const auto [begin, end] = fromMark(index_->categories[size_t(category)].nameMarks, index);
        return begin < 0 ? std::string_view() : std::string_view(data_ + begin, size_t(end - begin));
    }
    const Starts& starts = names_[size_t(category)];
    const qsizetype begin = starts[size_t(index)];
    return std::string_view(data_ + begin, size_t(starts[size_t(index) + 1] - 1 - begin));
}

std::string_view DatabaseView::definitionBytes(int category, qsizetype index) const
{
    if (index_) {
        const LookupIndex::Category& c = index_->categories[size_t(category)];
        if (index < 0 || index >= qsizetype(c.names) || index >= qsizetype(c.definitions))
            return std::string_view();
        const auto [begin, end] = fromMark(c.definitionMarks, index);
        return begin < 0 ? std::string_view() : std::string_view(data_ + begin, size_t(end - begin));
    }
    scanDefinitions();
    const Starts& starts = definitions_[size_t(category)];
    if (index < 0 || index >= count(category) || index + 1 >= qsizetype(starts.size()))
        return std::string_view();
    const qsizetype begin = starts[size_t(index)];
    return std::string_view(data_ + begin, size_t(starts[size_t(index) + 1] - 1 - begin));
}

void DatabaseView::units(char16_t (&units)[256]) const
{
    char bytes[256];
    for (int b = 0; b < 256; ++b)
        bytes[b] = char(b);
    converter_.decode(bytes, 256, units);
}

bool DatabaseView::savesAsItIs() const
{
    if (index_)
        return false; // opened for lookups: the parts after the third were never looked at
    scanDefinitions();
    if (nameParts_ != CategoryCount || definitionParts_ != CategoryCount || definitionsEnd_ != size_)
        return false;
    // Code 27 is the same byte in every code page: one look at the names section.
    if (std::memchr(data_ + nameEnd_ + 1, 27, size_t(definitionsBegin_ - nameEnd_ - 1)))
        return false;
    char16_t unit[256];
    units(unit);
    char16_t lowered[256];
    for (int b = 0; b < 256; ++b)
        lowered[b] = TextCase::lower(unit[b]);
    constexpr char16_t Escape = 27;
    for (int k = 0; k < CategoryCount; ++k) {
        const qsizetype count = this->count(k);
        if (qsizetype(definitions_[size_t(k)].size()) != qsizetype(names_[size_t(k)].size()))
            return false;
        std::string_view previous;
        qsizetype runStart = 0; // the first of the names equal ignoring case to previous
        for (qsizetype i = 0; i < count; ++i) {
            const std::string_view name = nameBytes(k, i);
            if (name.empty())
                return false;
            if (i > 0) {
                // The keys are the lower-cased name, code 27 and the position from 1:
                // previous's key (position i) must sort before this one's (i + 1).
                const size_t common = std::min(previous.size(), name.size());
                int order = 0;
                for (size_t j = 0; j < common && order == 0; ++j) {
                    const char16_t a = lowered[static_cast<unsigned char>(previous[j])];
                    const char16_t b = lowered[static_cast<unsigned char>(name[j])];
                    order = a < b ? -1 : a > b ? 1 : 0;
                }
                if (order == 0 && previous.size() != name.size()) {
                    // One is the other's beginning: code 27 meets the longer one's next unit.
                    const bool previousShorter = previous.size() < name.size();
                    const char16_t next = lowered[static_cast<unsigned char>(
                        previousShorter ? name[common] : previous[common])];
                    order = previousShorter ? (Escape < next ? -1 : 1) : (next < Escape ? -1 : 1);
                }
                if (order == 0) {
                    // Equal ignoring case: the positions compare as text, so i + 1 sorts
                    // before i when it has one digit more; and names alike are merged.
                    qsizetype power = 10;
                    while (power < i + 1)
                        power *= 10;
                    if (power == i + 1 || i - runStart > 64)
                        return false;
                    for (qsizetype j = runStart; j < i; ++j)
                        if (nameBytes(k, j) == name)
                            return false;
                } else {
                    runStart = i;
                }
                if (order > 0)
                    return false;
            }
            previous = name;
            if (i % 4096 == 4095)
                passed(k, i - 4095, i + 1);
        }
    }
    return true;
}
