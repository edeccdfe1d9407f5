/*
 * Turns database files into item lists and item lists back into files. A load feeds blocks of
 * bytes to a DatabaseSplitter and ends in a ParsedDatabase, which ApplyParsedDatabase() moves into
 * a store as a separate step, so a failed load leaves the store alone. ComposeDatabaseText() and
 * WriteDatabaseFile() go the other way and produce one layout, in memory or through a
 * FileTextWriter, so a change to either belongs in both. WriteMergedDatabaseFile() splits the
 * names of a viewed file, works out the merged order and writes names and definitions in that
 * order.
 */
#include "store/DatabaseFile.h"

#include "platform/CodePage.h"
#include "platform/FileGuard.h"
#include "store/DatabaseSplit.h"
#include "store/DatabaseView.h"
#include "store/FileText.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t ItemSeparator = 0x00;
constexpr char16_t CategorySeparator = 0x01;
constexpr char16_t SectionSeparator = 0x02;

// Appends the parts joined with 0x00; `count` parts, missing ones empty.
QChar* appendJoined(QChar* out, const QStringList& parts, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        // The separator goes before each item but the first, and a missing part still gets its
        // own: the single part "a" with a count of 3 gives a, 0x00, 0x00.
        if (i > 0)
            *out++ = QChar(ItemSeparator);
        if (i < parts.size()) {
            const QString& part = parts.at(i);
            std::copy_n(part.constData(), part.size(), out);
            out += part.size();
        }
    }
    return out;
}

// Has to count just what appendJoined() writes, since ComposeDatabaseText() sizes its buffer with
// it and appendJoined() checks no bounds.
qsizetype joinedLength(const QStringList& parts, qsizetype count)
{
    qsizetype length = count > 0 ? count - 1 : 0;
    for (qsizetype i = 0; i < std::min(count, parts.size()); ++i)
        length += parts.at(i).size();
    return length;
}

} // namespace

std::optional<ParsedDatabase> ParseDatabaseText(const QString& text)
{
    DatabaseSplitter splitter;
    splitter.feed(reinterpret_cast<const char16_t*>(text.constData()), text.size(), true);
    return splitter.finish();
}

void ApplyParsedDatabase(ItemStore& store, ParsedDatabase&& parsed, const QString& path)
{
    for (int k = 0; k < CategoryCount; ++k) {
        store.Names[size_t(k)] = std::move(parsed.Names[size_t(k)]);
        store.Definitions[size_t(k)] = std::move(parsed.Definitions[size_t(k)]);
    }
    store.CurrentDatabaseFile = path;
    SetCurrentDatabaseName(store, parsed.Name);
}

QString ComposeDatabaseText(const ItemStore& store)
{
    // One definition per name, whatever the definition list holds.
    qsizetype length = store.CurrentDatabaseName.size() + 2 + 2 * (CategoryCount - 1);
    for (int k = 0; k < CategoryCount; ++k) {
        const qsizetype count = store.Names[size_t(k)].size();
        length +=
            joinedLength(store.Names[size_t(k)], count) + joinedLength(store.Definitions[size_t(k)], count);
    }

    // With three categories there are 2 + 2 * 2 = 6 separators, so the name "N" with one item "a"
    // defined as "xy" takes 1 + 6 + 1 + 2 = 10 units.
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    out = std::copy_n(store.CurrentDatabaseName.constData(), store.CurrentDatabaseName.size(), out);
    for (int section = 0; section < 2; ++section) {
        *out++ = QChar(SectionSeparator);
        const auto& lists = section == 0 ? store.Names : store.Definitions;
        for (int k = 0; k < CategoryCount; ++k) {
            if (k > 0)
                *out++ = QChar(CategorySeparator);
            out = appendJoined(out, lists[size_t(k)], store.Names[size_t(k)].size());
        }
    }
    Q_ASSERT(out == text.constData() + text.size());
    return text;
}

bool WriteDatabaseFile(const QString& path, const ItemStore& store)
{
    FileTextWriter writer(path);
    writer.write(store.CurrentDatabaseName);
    for (int section = 0; section < 2; ++section) {
        writer.writeAscii(char(SectionSeparator));
        const auto& lists = section == 0 ? store.Names : store.Definitions;
        for (int k = 0; k < CategoryCount; ++k) {
            if (k > 0)
                writer.writeAscii(char(CategorySeparator));
            // One definition per name, whatever the definition list holds.
            const QStringList& parts = lists[size_t(k)];
            const qsizetype count = store.Names[size_t(k)].size();
            for (qsizetype i = 0; i < count; ++i) {
#if defined(__GNUC__)
                // Merged items lie wherever they were made; ask for their text ahead.
                if (i + 8 < parts.size())
                    __builtin_prefetch(parts.at(i + 8).constData());
#endif
                if (i > 0)
                    writer.writeAscii(char(ItemSeparator));
                // A name without a definition still got its separator above, which keeps the later
                // definitions in step with their names.
                if (i < parts.size())
                    writer.write(parts.at(i));
            }
        }
    }
    // The single writes are not checked; success is known only from commit().
    return writer.commit();
}

bool WriteMergedDatabaseFile(const QString& path, const DatabaseView& view, const NewItems& items,
                             std::array<qsizetype, CategoryCount>& counts)
{
    // The names are split as a load splits them; the view opened, so the file holds
    // two 0x02.
    const std::string_view bytes = view.bytes();
    const size_t first = bytes.find(char(SectionSeparator));
    const size_t second =
        first == std::string_view::npos ? first : bytes.find(char(SectionSeparator), first + 1);
    if (second == std::string_view::npos)
        return false;
    std::optional<std::array<QStringList, CategoryCount>> oldNames;
    {
        DatabaseSplitter splitter;
        // The piece includes the second 0x02 itself: that byte closes the last names part and
        // moves the splitter on to the definitions, without which takeNames() gives nullopt.
        splitter.feed(bytes.data(), qsizetype(second + 1), false);
        oldNames = splitter.takeNames();
    }
    view.passedBytes(0, qsizetype(second + 1));
    if (!oldNames)
        return false;

    // For each place in the result, the item it holds: new item i as i, present item j
    // as n + j.
    std::array<std::vector<qint32>, CategoryCount> from;
    // Turns "item to place" into "place to item". With 2 new and 3 present items and the places 0,
    // 3, 1, 2, 4, `from` becomes 0, 2, 3, 1, 4: place 1 holds present item 0, as 2 - 2 = 0. An
    // item with a negative place is left out. The writing loops use each entry as an index, so
    // each place below the count must be given to some item.
    for (int k = 0; k < CategoryCount; ++k) {
        const MergePlaces merged = PlaceMergedItems(items.Names[size_t(k)], (*oldNames)[size_t(k)]);
        from[size_t(k)].assign(size_t(merged.count), -1);
        for (size_t i = 0; i < merged.place.size(); ++i)
            if (merged.place[i] >= 0)
                from[size_t(k)][size_t(merged.place[i])] = qint32(i);
        counts[size_t(k)] = merged.count;
    }

    // Made only after the names were split, so the failures above return before `path` is touched.
    FileTextWriter writer(path);
    writer.write(view.databaseName());
    writer.writeAscii(char(SectionSeparator));
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            writer.writeAscii(char(CategorySeparator));
        const qsizetype newCount = items.Names[size_t(k)].size();
        const QStringList& present = (*oldNames)[size_t(k)];
        const std::vector<qint32>& source = from[size_t(k)];
        for (size_t at = 0; at < source.size(); ++at) {
            if (at > 0)
                writer.writeAscii(char(ItemSeparator));
            const qsizetype i = source[at];
            writer.write(i < newCount ? items.Names[size_t(k)].at(i) : present.at(i - newCount));
        }
    }
    // The definitions need only the indexes in `from`, so the old names are freed before the
    // second section is written.
    oldNames.reset();

    writer.writeAscii(char(SectionSeparator));
    // Shared by all present definitions: the text from definitionView() may lie in it, so each one
    // is written before the next is asked for.
    QString buffer;
    for (int k = 0; k < CategoryCount; ++k) {
        if (k > 0)
            writer.writeAscii(char(CategorySeparator));
        const qsizetype newCount = items.Names[size_t(k)].size();
        const QStringList& newDefinitions = items.Definitions[size_t(k)];
        const std::vector<qint32>& source = from[size_t(k)];
        // Present items keep their order, so the file is passed front to back; what was
        // written need not stay in memory.
        qsizetype released = 0;
        qsizetype furthest = 0;
        for (size_t at = 0; at < source.size(); ++at) {
            if (at > 0)
                writer.writeAscii(char(ItemSeparator));
            const qsizetype i = source[at];
            if (i < newCount) {
                if (i < newDefinitions.size())
                    writer.write(newDefinitions.at(i));
                continue;
            }
            const qsizetype j = i - newCount;
            writer.write(view.definitionView(k, j, buffer));
            furthest = std::max(furthest, j + 1);
            // Counted in items, not bytes. `furthest` is one past the last item written, so the
            // ranges handed to passed() meet without overlapping.
            if (furthest - released >= 65536) {
                view.passed(k, released, furthest);
                released = furthest;
            }
        }
    }
    return writer.commit();
}

QString ReadDatabaseName(const QString& path, bool* found)
{
    if (found)
        *found = false;
    QFile file;
    if (!FileGuard::openRegular(file, path))
        return QString();
    QByteArray accumulated;
    for (;;) {
        const QByteArray block = file.read(32);
        if (block.isEmpty())
            break;
        // For a 0x02 at byte 40, the first block is kept whole and 8 bytes of the second are
        // added. With no 0x02 the loop runs to the end, and the whole content is returned with
        // `found` false.
        const qsizetype separator = block.indexOf(char(SectionSeparator));
        if (separator >= 0) {
            accumulated += block.first(separator);
            if (found)
                *found = true;
            break;
        }
        accumulated += block;
    }
    return CodePage::toUnicode(accumulated);
}

LoadResult ReadDatabaseFile(const QString& path)
{
    LoadResult result;
    QFile file;
    if (!FileGuard::openRegular(file, path, QIODevice::Unbuffered)) {
        result.errorMessage = ReadErrorMessage;
        result.readFailed = true;
        return result;
    }
    // The file is read in blocks and split as it comes: an item cut by the end of a
    // block moves to the front of the next, and a block grows only for an item (or a
    // name) that does not fit in it.
    DatabaseSplitter splitter;
    QByteArray block(qsizetype(1) << 20, Qt::Uninitialized);
    qsizetype held = 0;
    for (;;) {
        // The block is full only when the last feed() took nothing. Without more room the next
        // read would ask for 0 bytes, get 0 and be mistaken for the end of the file.
        if (held == block.size())
            block.resize(block.size() * 2);
        const qint64 got = file.read(block.data() + held, block.size() - held);
        // A failure midway drops what was split so far and sets readFailed, just as a failed open
        // does.
        if (got < 0) {
            result.errorMessage = ReadErrorMessage;
            result.readFailed = true;
            return result;
        }
        held += got;
        // The end shows only as a read of 0 bytes, so the held rest is fed once more, now with
        // `atEnd` set, to close the last item.
        const bool atEnd = got == 0;
        const qsizetype taken = splitter.feed(block.constData(), held, atEnd);
        if (atEnd || splitter.complete())
            break;
        // The ranges may overlap, hence memmove. With 1048576 bytes held and 1048000 taken, 576
        // move to the front and the next read has room for 1048000.
        std::memmove(block.data(), block.constData() + taken, size_t(held - taken));
        held -= taken;
    }
    result.database = splitter.finish();
    // readFailed stays false here, which tells a bad format from a file that could not be read.
    if (!result.database)
        result.errorMessage = InvalidFormatMessage;
    return result;
}
