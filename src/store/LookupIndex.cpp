/*
 * Saves and reloads the index that spares a lookup a scan of a big database file. A FileStamp
 * taken from an open descriptor identifies the database file, and its device and inode also give
 * the index file's name. Writing turns the index into one flat run of bytes, replaces the file in
 * the cache folder and then thins that folder out. Reading runs the other way and returns nullopt
 * on a missing file, a malformed byte run or a stamp or case table that differs, so the caller
 * gets a complete index or none.
 */
#include "store/LookupIndex.h"

#include "platform/FileGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char Magic[8] = {'Q', 'L', 'Y', 'I', 'D', 'X', '1', '\n'};

// Values go out as their raw memory, in the machine's own byte order and without padding between
// them.
class Writer {
public:
    template <typename T> void put(T value)
    {
        char raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.append(raw, qsizetype(sizeof(T)));
    }
    QByteArray bytes;
};

// Holds a reference, so the byte array must outlive the reader. A get() that finds too few bytes
// left changes neither the value nor the position.
class Reader {
public:
    Reader(const QByteArray& bytes, qsizetype from) : bytes_(bytes), at_(from) {}
    template <typename T> bool get(T& value)
    {
        if (bytes_.size() - at_ < qsizetype(sizeof(T)))
            return false;
        std::memcpy(&value, bytes_.constData() + at_, sizeof(T));
        at_ += qsizetype(sizeof(T));
        return true;
    }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    const QByteArray& bytes_;
    qsizetype at_;
};

quint64 marksFor(quint32 items)
{
    // Rounds up, so a last partial group has its mark too: 0 items give 0 marks, 128 give 1, 129
    // give 2. The sum is made in 64 bits because a count near the 32-bit limit would wrap.
    return (quint64(items) + LookupIndex::Interval - 1) / LookupIndex::Interval;
}

// Marks ascend and lie inside [begin, end).
bool readMarks(Reader& in, quint32 items, quint64 begin, quint64 end, std::vector<quint32>& marks)
{
    marks.resize(size_t(marksFor(items)));
    quint64 previous = begin;
    for (quint32& mark : marks) {
        // Equal neighbours pass; a mark lower than the one before it fails the whole index.
        if (!in.get(mark) || mark < previous || mark >= end)
            return false;
        previous = mark;
    }
    return true;
}

QString indexFileName(const FileStamp& stamp)
{
    // Both numbers are in hex: device 2049 and inode 255 give "801-ff.idx". Size and times are
    // left out, so a changed database file replaces its old index instead of adding another.
    return QString::number(stamp.device, 16) + u'-' + QString::number(stamp.inode, 16) +
           QStringLiteral(".idx");
}

} // namespace

std::optional<FileStamp> FileStamp::of(int descriptor)
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    FileStamp stamp;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = quint64(status.st_size);
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return stamp;
}

// No mark count is stored: fromBytes derives it from the item counts, so each mark list must hold
// exactly marksFor() entries. Any change of field order has to be made in both methods.
QByteArray LookupIndex::toBytes() const
{
    Writer out;
    out.bytes.append(Magic, qsizetype(sizeof Magic));
    out.put(stamp.device);
    out.put(stamp.inode);
    out.put(stamp.size);
    out.put(stamp.modifiedNs);
    out.put(stamp.changedNs);
    for (char16_t unit : lowered)
        out.put(quint16(unit));
    out.put(Interval);
    out.put(nameEnd);
    out.put(definitionsBegin);
    for (const Category& c : categories) {
        out.put(c.names);
        out.put(c.definitions);
        out.put(quint32(c.inOrder));
    }
    for (const Category& c : categories) {
        for (quint32 mark : c.nameMarks)
            out.put(mark);
        for (quint32 mark : c.definitionMarks)
            out.put(mark);
    }
    return out.bytes;
}

std::optional<LookupIndex> LookupIndex::fromBytes(const QByteArray& bytes, quint64 fileSize)
{
    if (bytes.size() < qsizetype(sizeof Magic) || std::memcmp(bytes.constData(), Magic, sizeof Magic) != 0)
        return std::nullopt;
    Reader in(bytes, qsizetype(sizeof Magic));
    LookupIndex index;
    quint32 interval = 0;
    bool read = in.get(index.stamp.device) && in.get(index.stamp.inode) && in.get(index.stamp.size) &&
                in.get(index.stamp.modifiedNs) && in.get(index.stamp.changedNs);
    for (char16_t& unit : index.lowered) {
        quint16 value = 0;
        // After one failed read the && skips the rest, and the single test of `read` below catches
        // it.
        read = read && in.get(value);
        unit = char16_t(value);
    }
    read = read && in.get(interval) && in.get(index.nameEnd) && in.get(index.definitionsBegin);
    // These bounds come before the marks because they are the limits the marks are checked
    // against.
    if (!read || interval != Interval || index.stamp.size != fileSize ||
        index.nameEnd >= index.definitionsBegin || index.definitionsBegin > fileSize)
        return std::nullopt;
    for (Category& c : index.categories) {
        quint32 inOrder = 0;
        if (!in.get(c.names) || !in.get(c.definitions) || !in.get(inOrder) || inOrder > 1)
            return std::nullopt;
        c.inOrder = inOrder == 1;
    }
    for (Category& c : index.categories) {
        // A definition mark may equal fileSize, since an empty last definition begins right at the
        // end of the file.
        if (!readMarks(in, c.names, index.nameEnd + 1, index.definitionsBegin, c.nameMarks) ||
            !readMarks(in, c.definitions, index.definitionsBegin, fileSize + 1, c.definitionMarks))
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    return index;
}

LookupIndexOptions LookupIndexOptions::standard()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    // A relative path is ignored like an unset one, as it would depend on the working directory.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    LookupIndexOptions options;
    options.directory = base + QStringLiteral("/quillory/lookup");
    return options;
}

std::optional<LookupIndex> ReadLookupIndex(const LookupIndexOptions& options, const FileStamp& stamp,
                                           const std::array<char16_t, 256>& lowered)
{
    if (options.directory.isEmpty())
        return std::nullopt;
    QFile file(QDir(options.directory).filePath(indexFileName(stamp)));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    std::optional<LookupIndex> index = LookupIndex::fromBytes(file.readAll(), stamp.size);
    // The name covers just device and inode, so the full stamp is compared here. The table must
    // match as well, because inOrder holds only for the lower-casing it was judged with.
    if (!index || !(index->stamp == stamp) || index->lowered != lowered)
        return std::nullopt;
    return index;
}

bool WriteLookupIndex(const LookupIndexOptions& options, const LookupIndex& index)
{
    const QString& directory = options.directory;
    if (!FileGuard::makePrivateDirectory(directory))
        return false;
    QSaveFile file(QDir(directory).filePath(indexFileName(index.stamp)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray bytes = index.toBytes();
    // Until commit() succeeds the earlier index stays in place under its name.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    // The folder keeps the newest few: one database file gives one index, and files that
    // are gone leave theirs behind.
    const QFileInfoList kept =
        QDir(directory).entryInfoList({QStringLiteral("*.idx")}, QDir::Files, QDir::Time);
    // The list is sorted newest first, so with kept = 32 and 35 files, entries 32 to 34 go. At
    // least one file stays even when kept is 0 or negative.
    for (qsizetype i = std::max(options.kept, 1); i < kept.size(); ++i)
        QFile::remove(kept.at(i).filePath());
    return true;
}
