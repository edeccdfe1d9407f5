/*
 * Brings Basic declarations into the item store. Text from the add command and from a file both
 * pass through ImportSourceText, which parses, and ImportNewItems, which merges and reports.
 */
#include "language/ImportDeclarations.h"

#include "language/SourceParser.h"
#include "store/FileText.h"

MergeSummary ImportSourceText(ItemStore& store, const QString& text, bool keepOld)
{
    return ImportNewItems(store, text.isEmpty() ? NewItems() : ParseSourceText(text), keepOld);
}

MergeSummary ImportNewItems(ItemStore& store, const NewItems& items, bool keepOld)
{
    MergeSummary summary;
    // Counted from the parsed lists, not the merged store, so items kept from before are not
    // included.
    for (int category = 0; category < CategoryCount; ++category)
        summary.parsed[size_t(category)] = int(items.Names[size_t(category)].size());
    MergeItems(store, items, keepOld);
    store.DatabaseChanged = true;
    summary.merged = true;
    return summary;
}

MergeSummary AddDeclarations(ItemStore& store, const QString& text)
{
    // Returning early matters, since ImportSourceText would merge even an empty text and set the
    // changed flag.
    if (text.isEmpty())
        return {};
    return ImportSourceText(store, text, true);
}

SourceFileText ReadSourceFile(const QString& path)
{
    SourceFileText result;
    result.text = ReadFileText(path);
    if (!result.text)
        result.errorMessage = ReadErrorMessage;
    return result;
}

ImportFileResult ImportSourceFile(ItemStore& store, const QString& path,
                                  const std::function<bool()>& keepPresentItems)
{
    ImportFileResult result;
    const SourceFileText file = ReadSourceFile(path);
    if (!file.text) {
        result.readFailed = true;
        result.errorMessage = file.errorMessage;
        return result;
    }
    // A missing callback means No; calling an empty std::function would throw.
    const bool keepOld = store.totalCount() > 0 && keepPresentItems && keepPresentItems();
    result.summary = ImportSourceText(store, *file.text, keepOld);
    return result;
}
