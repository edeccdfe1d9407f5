#pragma once
// A database file read for lookups: the file is mapped, the names section is scanned once
// for where each name begins, and a name or a definition is converted only when it is
// asked for. The definitions section is scanned the first time a definition is wanted.
// What it gives is what a load of the same file puts into the store.
// Opened for lookups, a big file is read through its kept lookup index instead, which
// the first lookup makes: then nothing is scanned at all.
#include "platform/CodePage.h"
#include "store/ItemSource.h"
#include "store/LookupIndex.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <array>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class DatabaseView final : public ItemSource {
public:
    // The view, or the message to show (ReadErrorMessage or InvalidFormatMessage), as
    // ReadDatabaseFile tells them.
    struct Opened {
        std::unique_ptr<DatabaseView> view;
        QString errorMessage;
        bool readFailed = false;
        bool tooLarge = false; // 4 GiB or more: the caller loads it into a store instead
    };
    // `lookups`: the file is opened for a few lookups, through its lookup index kept by
    // these options (made when there is none yet).
    static Opened open(const QString& path, const LookupIndexOptions* lookups = nullptr);

    // From bytes in memory (kept by the view).
    static std::unique_ptr<DatabaseView> fromBytes(QByteArray bytes);

    ~DatabaseView() override;
    DatabaseView(const DatabaseView&) = delete;
    DatabaseView& operator=(const DatabaseView&) = delete;

    QString databaseName() const override;

    qsizetype count(int category) const override;
    QString name(int category, qsizetype index) const override;
    QString definition(int category, qsizetype index) const override;
    QStringView nameView(int category, qsizetype index, QString& buffer) const override;
    QStringView definitionView(int category, qsizetype index, QString& buffer) const override;
    QStringView probeName(int category, qsizetype index, QString& buffer) const override;
    void passed(int category, qsizetype begin, qsizetype end) const override;
    std::optional<bool> knownOrder(int category) const override;

    // True when the file was opened through the lookup index kept for it, without a scan.
    bool openedByIndex() const { return openedByIndex_; }

    // The bytes of a name or a definition as the file holds them, and the unit each byte
    // value converts to.
    std::string_view nameBytes(int category, qsizetype index) const;
    std::string_view definitionBytes(int category, qsizetype index) const;
    void units(char16_t (&units)[256]) const;

    // True when loading the file, merging nothing into it and saving it writes these very
    // bytes: three parts in each section and nothing after them, a definition for each
    // name, and names in the merge's key order with no two alike (none empty, none holding
    // code 27). Then an import of nothing is a copy of the file.
    bool savesAsItIs() const;
    // The file's bytes, and the bytes from `begin` to `end` will not be read again soon.
    std::string_view bytes() const { return std::string_view(data_, size_t(size_)); }
    void passedBytes(qsizetype begin, qsizetype end) const { release(begin, end); }

private:
    // Where each item of a category begins; the last entry is one past the separator
    // after the last item, so item i is starts[i] .. starts[i + 1] - 1.
    // Grown with realloc, which moves a big block's pages instead of copying them: a
    // table of millions of entries is written once and never copied.
    class Starts {
    public:
        Starts() = default;
        ~Starts() { std::free(data_); }
        Starts(const Starts&) = delete;
        Starts& operator=(const Starts&) = delete;
        void push_back(quint32 value)
        {
            if (size_ == capacity_)
                grow();
            data_[size_++] = value;
        }
        quint32 operator[](size_t i) const { return data_[i]; }
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        void clear()
        {
            std::free(data_);
            data_ = nullptr;
            size_ = capacity_ = 0;
        }

    private:
        void grow();
        quint32* data_ = nullptr;
        size_t size_ = 0;
        size_t capacity_ = 0;
    };
    using Section = std::array<Starts, CategoryCount>;

    DatabaseView() = default;
    bool scanNames(); // false: fewer than two 0x02
    void scanDefinitions() const;
    // Returns the 0x02 that ends the section (or the size); `parts` the parts it had.
    qsizetype scanSection(qsizetype from, Section& section, int& parts) const;
    // The same counts, with only where every LookupIndex::Interval-th item begins.
    void markSection(qsizetype from, std::array<LookupIndex::Category, CategoryCount>& categories) const;
    QStringView decode(qsizetype begin, qsizetype end, QString& buffer) const;
    std::pair<qsizetype, qsizetype> locateDefinition(int category, qsizetype index) const;
    void populate(qsizetype begin, qsizetype end) const;
    void release(qsizetype begin, qsizetype end) const;
    std::array<char16_t, 256> loweredUnits() const;
    bool namesAscend(int category, const std::array<char16_t, 256>& lowered) const;
    bool useIndex(const LookupIndexOptions& options, const FileStamp& stamp);
    void makeIndex(const LookupIndexOptions& options, const FileStamp& stamp);
    // Item `index` from the mark before it; begin and end (its separator), or -1, -1.
    std::pair<qsizetype, qsizetype> fromMark(const std::vector<quint32>& marks, qsizetype index) const;

    QFile file_;
    QByteArray owned_; // the bytes when the file could not be mapped
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    bool mapped_ = false;
    CodePage::Converter converter_;
    qsizetype nameEnd_ = 0;          // the first 0x02
    qsizetype definitionsBegin_ = 0; // after the second 0x02
    Section names_;
    int nameParts_ = 0;
    mutable Section definitions_;
    mutable int definitionParts_ = 0;
    mutable qsizetype definitionsEnd_ = 0;
    mutable std::once_flag definitionsScanned_;
    mutable std::atomic<bool> definitionsReady_{false};
    // The first few definitions asked for are found by counting; then the section is scanned.
    static constexpr int DirectDefinitions = 4;
    mutable std::atomic<int> directDefinitions_{0};
    std::optional<LookupIndex> index_; // read or made when opened for lookups
    bool openedByIndex_ = false;
    std::array<std::optional<bool>, CategoryCount> order_;
};
