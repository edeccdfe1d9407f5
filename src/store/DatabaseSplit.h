#pragma once
// Splitting a database file into its name and items as it is read, one pass over the
// bytes: each item is converted straight into its place, with no text of the whole file.
#include "platform/CodePage.h"
#include "store/DatabaseFile.h"

#include <QString>
#include <array>
#include <optional>

// The items are cut from small blocks that several of them share (one allocation for
// dozens of items). A block stays small because Qt grows a string taken from one by
// its place in the block plus its length: a big block would make every grown item big.
class ItemBlocks {
public:
    // Room for `size` units and the 0 after them (Qt expects one after a string's data).
    char16_t* reserve(qsizetype size);
    // The item of `size` units just written where reserve() pointed.
    QString take(qsizetype size);

private:
    static constexpr qsizetype BlockUnits = 2048;
    QString block_;
    char16_t* at_ = nullptr;
    qsizetype room_ = 0;
    bool own_ = false; // the last reserve() was a string of its own, too big for a block
    QString single_;
};

// Takes the file's content in pieces, in order. The name is the text before the first
// 0x02 (kept as it is, 0x00 and 0x01 included); then the names section and the
// definitions section, categories separated by 0x01 and items by 0x00. An empty part
// gives no items; a fourth part or section is ignored.
class DatabaseSplitter {
public:
    DatabaseSplitter();

    // Splits what it can of `size` bytes (or units) and returns how many it took; the
    // rest, an item not yet ended, must come again at the front of the next piece.
    // `atEnd`: nothing follows, everything is taken.
    qsizetype feed(const char* bytes, qsizetype size, bool atEnd);
    qsizetype feed(const char16_t* units, qsizetype size, bool atEnd);

    // All that matters has been seen (the third 0x02): the rest need not be read.
    bool complete() const { return section_ > 2; }

    // The database, once the end was fed; nullopt when it had fewer than two 0x02.
    std::optional<ParsedDatabase> finish();
    // The names alone, once the second 0x02 was fed (nullopt before): the definitions
    // can then be read from wherever the bytes are.
    std::optional<std::array<QStringList, CategoryCount>> takeNames();

private:
    template <typename Unit> qsizetype split(const Unit* data, qsizetype size, bool atEnd);
    template <typename Unit> void addItem(const Unit* data, qsizetype size);
    template <typename Unit> void endPart(const Unit* data, qsizetype size);

    CodePage::Converter converter_;
    ItemBlocks blocks_;
    QString name_;
    std::array<std::array<QStringList, CategoryCount>, 2> lists_; // names, definitions
    int section_ = 0;          // 0 the name, 1 names, 2 definitions, 3 past them
    int category_ = 0;         // within the section; 3 and above are ignored
    bool partStarted_ = false; // the current category part holds an item already
};
