#pragma once
// What a lookup in a big database file needs so that it does not scan the file: how many
// items each category holds, whether its names are in order, and where every
// IndexInterval-th name and definition begins. It is kept in the user's cache folder,
// one file per database file, and trusted only while the database file is still the one
// it was made from (the same device, inode, size, modification and change times).
#include "store/ItemStore.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0;
    quint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    static std::optional<FileStamp> of(int descriptor);
    bool operator==(const FileStamp&) const = default;
};

struct LookupIndex {
    // Every this many items a mark; an item is found from the mark before it by passing
    // at most this many separators.
    static constexpr quint32 Interval = 128;

    struct Category {
        quint32 names = 0;                    // items as a load counts them
        quint32 definitions = 0;              // definitions the file holds for the category
        bool inOrder = false;                 // names ascend by lower-cased text
        std::vector<quint32> nameMarks;       // where names 0, Interval, 2 Interval, ... begin
        std::vector<quint32> definitionMarks; // the same for the definitions
    };

    FileStamp stamp;
    // The lower-cased unit of each byte under the code page the order was judged in.
    std::array<char16_t, 256> lowered{};
    quint32 nameEnd = 0;          // the first 0x02
    quint32 definitionsBegin = 0; // after the second 0x02
    std::array<Category, CategoryCount> categories;

    QByteArray toBytes() const;
    // nullopt for bytes that are not a well-formed index of a file of `fileSize` bytes.
    static std::optional<LookupIndex> fromBytes(const QByteArray& bytes, quint64 fileSize);
};

struct LookupIndexOptions {
    QString directory;                    // empty: no index is read or written
    qint64 minimumSize = qint64(1) << 20; // smaller files are scanned faster than an index is read
    // A file whose change time is this recent gets no index: a second change within the
    // clock's granularity could leave its times as they were.
    qint64 settleNs = 2'000'000'000;
    int kept = 32; // index files kept in the folder; the oldest go first

    // $XDG_CACHE_HOME/quillory/lookup, or ~/.cache/quillory/lookup.
    static LookupIndexOptions standard();
};

// The index kept for the file with this stamp, made under this code page.
std::optional<LookupIndex> ReadLookupIndex(const LookupIndexOptions& options, const FileStamp& stamp,
                                           const std::array<char16_t, 256>& lowered);
// Replaces the kept index of its file; false when it could not be written (nothing then
// changes for the lookups, which scan the file).
bool WriteLookupIndex(const LookupIndexOptions& options, const LookupIndex& index);
