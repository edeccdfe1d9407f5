// The search criteria over a small store: whatever the items and the criteria, a run
// finds only stored items, in store order, each once, and finds the same whether the
// items are tested one block or one item at a time.
#include "FuzzInput.h"
#include "search/DetailedSearch.h"

namespace {

class NoProgress : public SearchProgress {
public:
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void showCount(const QString&) override {}
};

} // namespace

// Input, one UTF-16 unit per byte, fields split by 0x01: ten check-box digits, the six
// criteria texts, then items as category digit, name, 0x02, definition.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList fields = Latin1Text(data, size).split(QChar(1));
    if (fields.size() < 7)
        return 0;
    SearchRequest request;
    for (qsizetype i = 0; i < 10 && i < fields.at(0).size(); ++i)
        request.checks[size_t(i)] = fields.at(0).at(i).unicode() % 3;
    request.name = fields.at(1);
    request.type = fields.at(2);
    request.constant = fields.at(3);
    request.value = fields.at(4);
    request.argument = fields.at(5);
    request.fullText = fields.at(6);

    ItemStore store;
    for (qsizetype i = 7; i < fields.size(); ++i) {
        const QString& item = fields.at(i);
        if (item.isEmpty())
            continue;
        const int category = item.at(0).unicode() % CategoryCount;
        const qsizetype cut = item.indexOf(QChar(2));
        const QString name = item.mid(1, cut < 0 ? -1 : cut - 1);
        store.Names[size_t(category)].append(name);
        store.Definitions[size_t(category)].append(cut < 0 ? QString() : item.mid(cut + 1));
    }
    for (QStringList& names : store.Names)
        names.sort(); // any order: the search must not care

    NoProgress progress;
    const DetailedSearchResult whole =
        RunDetailedSearch(store, request, 0, progress, SteadySearchClock(), SearchSplit{4096, 1});
    const DetailedSearchResult single =
        RunDetailedSearch(store, request, 0, progress, SteadySearchClock(), SearchSplit{1, 1});
    FUZZ_CHECK(whole.message == single.message, whole.message);
    FUZZ_CHECK(whole.entries == single.entries, QString::number(whole.entries.size()));
    int lastCategory = 0;
    qsizetype lastIndex = -1;
    for (const SearchResultEntry& entry : whole.entries) {
        const int category = entry.icon - 1;
        FUZZ_CHECK(category >= lastCategory && category < CategoryCount, entry.name);
        if (category != lastCategory)
            lastIndex = -1;
        const QStringList& names = store.Names[size_t(category)];
        qsizetype index = lastIndex + 1;
        while (index < names.size() && names.at(index) != entry.name)
            ++index;
        FUZZ_CHECK(index < names.size(), entry.name);
        lastCategory = category;
        lastIndex = index;
    }
    FullTextNormalForm(request.fullText);
    SearchNumberText(request.value);
    return 0;
}
