#pragma once
// The .api file layout: name 0x02 names-section 0x02 definitions-section, categories
// separated by 0x01 and items by 0x00.
#include "store/ItemStore.h"

#include <QString>
#include <optional>

inline const QString InvalidFormatMessage = QStringLiteral("Neplatný formát databázy.");

struct ParsedDatabase {
    QString Name;
    std::array<QStringList, CategoryCount> Names;
    std::array<QStringList, CategoryCount> Definitions;
};

// Splits a file's text by the load's rules; nullopt when it has fewer than two 0x02.
std::optional<ParsedDatabase> ParseDatabaseText(const QString& text);

// Puts a parsed database into the store (lists, name; file = path). The changed flag
// is left alone, as a load does not touch it.
void ApplyParsedDatabase(ItemStore& store, ParsedDatabase&& parsed, const QString& path);

// The text that Save writes for the store.
QString ComposeDatabaseText(const ItemStore& store);

// Writes that text to the file, converting it as it is composed, so that neither the
// text nor its bytes exist whole; false when the file could not be written (the old
// one is then whole).
bool WriteDatabaseFile(const QString& path, const ItemStore& store);

// What loading the viewed file, merging `items` into it (the present items kept) and
// saving to `path` writes, without loading its definitions: each present definition is
// converted as it is written. The merged counts are given in `counts`.
class DatabaseView;
bool WriteMergedDatabaseFile(const QString& path, const DatabaseView& view, const NewItems& items,
                             std::array<qsizetype, CategoryCount>& counts);

// The text before the first 0x02, read in blocks of 32 bytes; "" when the file cannot
// be opened. `found` (if given) tells whether a 0x02 was seen at all.
QString ReadDatabaseName(const QString& path, bool* found = nullptr);

// Reads and parses a file without touching any store. Result: the parsed database, or
// the message to show (ReadErrorMessage or InvalidFormatMessage).
struct LoadResult {
    std::optional<ParsedDatabase> database;
    QString errorMessage;
    bool readFailed = false; // the file could not be opened at all
};
LoadResult ReadDatabaseFile(const QString& path);
