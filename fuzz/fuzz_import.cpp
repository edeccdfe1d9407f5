// The source parser and the import merge: whatever two source texts hold, importing the
// first into an empty store and the second over it leaves a store whose every category
// is in the merge's order, whose names and definitions hold no file separator, and which
// holds one item per exact name.
#include "FuzzInput.h"
#include "language/ImportDeclarations.h"
#include "language/SourceParser.h"
#include "platform/TextCase.h"

#include <QSet>

namespace {

QString mergeKey(const QString& name)
{
    return TextCase::lowered(name) + QChar(27);
}

bool holdsSeparator(const QString& text, bool name)
{
    for (const QChar c : text) {
        if (c.unicode() <= 2 || (name && c.unicode() == 27))
            return true;
    }
    return false;
}

void checkStore(const ItemStore& store)
{
    for (int c = 0; c < CategoryCount; ++c) {
        const QStringList& names = store.Names[size_t(c)];
        const QStringList& definitions = store.Definitions[size_t(c)];
        FUZZ_CHECK(names.size() == definitions.size(), QString::number(c));
        QSet<QString> exact;
        for (qsizetype i = 0; i < names.size(); ++i) {
            FUZZ_CHECK(!holdsSeparator(names.at(i), true), names.at(i));
            FUZZ_CHECK(!holdsSeparator(definitions.at(i), false), definitions.at(i));
            FUZZ_CHECK(!exact.contains(names.at(i)), names.at(i));
            exact.insert(names.at(i));
            if (i > 0) {
                const QString a = mergeKey(names.at(i - 1)), b = mergeKey(names.at(i));
                FUZZ_CHECK(
                    std::u16string_view(reinterpret_cast<const char16_t*>(a.utf16()), size_t(a.size())) <=
                        std::u16string_view(reinterpret_cast<const char16_t*>(b.utf16()), size_t(b.size())),
                    names.at(i - 1) + QStringLiteral(" > ") + names.at(i));
            }
        }
    }
}

} // namespace

// Input: a byte of flags (bit 0: the second import keeps the present items), the first
// source, a byte 0xFF, the second source; one UTF-16 unit per byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool keepOld = data[0] & 1;
    const uint8_t* rest = data + 1;
    const size_t restSize = size - 1;
    size_t split = 0;
    while (split < restSize && rest[split] != 0xFF)
        ++split;
    const QString first = Latin1Text(rest, split);
    const QString second = split < restSize ? Latin1Text(rest + split + 1, restSize - split - 1) : QString();

    const NewItems parsed = ParseSourceText(first);
    for (int c = 0; c < CategoryCount; ++c)
        FUZZ_CHECK(parsed.Names[size_t(c)].size() == parsed.Definitions[size_t(c)].size(), first);

    ItemStore store;
    ImportSourceText(store, first, true);
    checkStore(store);
    const int before = store.totalCount();
    const MergeSummary summary = ImportSourceText(store, second, keepOld);
    checkStore(store);
    if (keepOld)
        FUZZ_CHECK(store.totalCount() >= before, second);
    int parsedCount = 0;
    for (const int n : summary.parsed)
        parsedCount += n;
    FUZZ_CHECK(store.totalCount() <= parsedCount + (keepOld ? before : 0), second);
    return 0;
}
