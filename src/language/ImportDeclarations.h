#pragma once
// The core of the import and add commands: parse Basic source and merge what it declares
// into the store. The window asks its questions and refreshes its lists around these.
#include "store/ItemStore.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

struct MergeSummary {
    bool merged = false; // the store's lists were replaced: the category lists need refilling
    std::array<int, CategoryCount> parsed{}; // items the text declared, per category
};

// Parses the text, merges the new items first and, when keepOld, the present ones after
// them, and sets the changed flag. An empty text still merges (sorting the present items).
MergeSummary ImportSourceText(ItemStore& store, const QString& text, bool keepOld);
// The same merge of items parsed already.
MergeSummary ImportNewItems(ItemStore& store, const NewItems& items, bool keepOld);

// The add dialog's OK: an empty text changes nothing; otherwise the same merge with the
// present items always kept.
MergeSummary AddDeclarations(ItemStore& store, const QString& text);

// Reading an import file. On failure the message to show and no text.
struct SourceFileText {
    std::optional<QString> text;
    QString errorMessage;
};
SourceFileText ReadSourceFile(const QString& path);

// The whole import of a file. keepPresentItems is asked only when the file was read and
// the store holds items; an empty store counts as the answer No. When the file cannot be
// read, the store and its changed flag are left as they were.
struct ImportFileResult {
    bool readFailed = false;
    QString errorMessage; // the reader's message when readFailed
    MergeSummary summary;
};
ImportFileResult ImportSourceFile(ItemStore& store, const QString& path,
                                  const std::function<bool()>& keepPresentItems);
