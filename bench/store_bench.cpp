// Load, save, memory and merge of a generated 100,000-item database, each against a
// baseline measured in the same run; the ratios are printed at the end.
#include "common/BenchDatabase.h"
#include "common/BenchReport.h"
#include "platform/CodePage.h"
#include "platform/TextCase.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QByteArrayList>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Times work on a generated database beside plainer work on the same data, so that main can
// compare ratios instead of bare times. One fixture, built on first use, holds the file and its
// bytes: loads read that file, writes go to other files in the same directory, and the memory
// figure is divided by the byte count. The merges leave the fixture alone and take a cached pair
// of base store and shuffled new items, with the base copied again before each timed pass.
constexpr int DatabaseItems = 100000;

// Only the file's bytes are kept: the generated store is freed before anything is timed.
struct Fixture {
    // Must stay declared before path, whose initializer calls it: members are initialized in the
    // order of declaration. Its destructor removes the directory and every file the benchmarks
    // wrote there.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("big.api"));
    QByteArray bytes;
    int items = 0;
    Fixture()
    {
        const ItemStore database = bench::GenerateDatabase(DatabaseItems);
        items = database.totalCount();
        bytes = bench::DatabaseBytes(database);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The whole load, from file to filled store. BM_LoadIntoStore times it; the compose and save
// benchmarks call it ahead of their loops, as preparation. When the file gives no database the
// store comes back empty.
ItemStore loadedStore()
{
    ItemStore store;
    LoadResult result = ReadDatabaseFile(fixture().path);
    if (result.database)
        ApplyParsedDatabase(store, std::move(*result.database), fixture().path);
    return store;
}

void BM_ReadAndSplitBytes(benchmark::State& state)
{
    for (auto _ : state) {
        QFile f(fixture().path);
        if (!f.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot open");
        const QByteArray bytes = f.readAll();
        // Counts pieces, not exact items: a section ends at byte 2, a category at byte 1, an entry
        // at byte 0, and an empty stretch still counts as one piece. Splitting makes a byte array
        // for each piece, so the baseline pays for allocations too, not just for reading.
        qsizetype items = 0;
        for (const QByteArray& section : bytes.split('\x02'))
            for (const QByteArray& category : section.split('\x01'))
                items += category.split('\0').size();
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(BM_ReadAndSplitBytes)->Unit(benchmark::kMillisecond);

void BM_LoadIntoStore(benchmark::State& state)
{
    for (auto _ : state) {
        // Destroyed at the end of each pass, so freeing the store is part of the measured time.
        ItemStore store = loadedStore();
        benchmark::DoNotOptimize(store.totalCount());
    }
    state.SetBytesProcessed(state.iterations() * fixture().bytes.size());
}
BENCHMARK(BM_LoadIntoStore)->Unit(benchmark::kMillisecond);

void BM_WriteBytes(benchmark::State& state)
{
    const QString out = fixture().dir.filePath(QStringLiteral("plain.api"));
    for (auto _ : state) {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot write");
        f.write(fixture().bytes);
        // Hands the buffered bytes to the system but does not wait for the disk;
        // BM_WriteBytesSynced adds that wait.
        f.close();
    }
}
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond);

// The same, made durable as an atomic replace makes it (QSaveFile syncs before renaming).
void BM_WriteBytesSynced(benchmark::State& state)
{
    const QString out = fixture().dir.filePath(QStringLiteral("synced.api"));
    for (auto _ : state) {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot write");
        f.write(fixture().bytes);
        // Has to come before fdatasync, which knows only what has reached the descriptor, not what
        // QFile still buffers.
        f.flush();
        ::fdatasync(f.handle());
        f.close();
    }
}
BENCHMARK(BM_WriteBytesSynced)->Unit(benchmark::kMillisecond);

void BM_ComposeText(benchmark::State& state)
{
    // Loaded once outside the loop, which leaves only composing the text and converting it to the
    // code page in the time.
    const ItemStore store = loadedStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(CodePage::fromUnicode(ComposeDatabaseText(store)).size());
}
BENCHMARK(BM_ComposeText)->Unit(benchmark::kMillisecond);

void BM_SaveStore(benchmark::State& state)
{
    const ItemStore store = loadedStore();
    const QString out = fixture().dir.filePath(QStringLiteral("saved.api"));
    for (auto _ : state) {
        if (!WriteFileText(out, ComposeDatabaseText(store)))
            state.SkipWithError("cannot save");
    }
    // Checked after the loop, so untimed: what the last pass saved must equal the generated file
    // byte for byte, or the benchmark is reported as an error.
    QFile saved(out);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != fixture().bytes)
        state.SkipWithError("the saved file differs from the loaded one");
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMillisecond);

// Bytes allocated from the heap, big blocks (which malloc maps separately) included.
size_t heapInUse()
{
    // mallinfo2 has size_t fields; the int fields of the older mallinfo wrap on large heaps.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap bytes held by a loaded store per byte of its file.
void BM_StoreMemory(benchmark::State& state)
{
    double ratio = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = heapInUse();
        // The temporaries of the load are gone when this statement ends, so the second reading
        // counts what the store itself keeps. A growth of 30 MB for a 10 MB file gives a ratio of
        // 3.
        ItemStore* store = new ItemStore(loadedStore());
        const size_t after = heapInUse();
        ratio = double(after - before) / double(fixture().bytes.size());
        delete store;
    }
    // Each pass overwrites the ratio, so the last one is reported.
    state.counters["store_per_file_byte"] = ratio;
}
BENCHMARK(BM_StoreMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

struct MergeInput {
    ItemStore base;
    NewItems incoming;
};

// A store of n loaded from its file and n new items (their names with an "X", shuffled,
// as an import delivers them); made once for each size.
const MergeInput& mergeInput(int items)
{
    // A map never moves its elements, so a reference returned for one size stays valid when
    // another size is added.
    static std::map<int, MergeInput> made;
    const auto found = made.find(items);
    if (found != made.end())
        return found->second;
    MergeInput& input = made[items];
    const ItemStore generated = bench::GenerateDatabase(items);
    // The base goes through bytes and the parser, so its strings are laid out as a real load
    // leaves them. If parsing fails it stays empty, which BM_MergeItems checks for.
    std::optional<ParsedDatabase> parsed =
        ParseDatabaseText(CodePage::toUnicode(bench::DatabaseBytes(generated)));
    if (parsed)
        ApplyParsedDatabase(input.base, std::move(*parsed), QString());
    // A fixed seed gives the same shuffle in every run, which keeps runs comparable.
    QRandomGenerator random(5);
    for (int k = 0; k < CategoryCount; ++k) {
        const QStringList& names = generated.Names[size_t(k)];
        const QStringList& definitions = generated.Definitions[size_t(k)];
        std::vector<qsizetype> order(size_t(names.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = qsizetype(i);
        // Fisher-Yates from the end: with three names, place 2 swaps with one of 0 to 2, then
        // place 1 with one of 0 to 1. An empty category skips the loop.
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[size_t(random.bounded(quint32(i)))]);
        // A parser allocates its items in the order it delivers them.
        for (const qsizetype i : order) {
            input.incoming.Names[size_t(k)] << names.at(i) + u'X';
            // Built from pointer and length to force a new copy; a plain QString copy would share
            // the generated store's text and its place in memory.
            input.incoming.Definitions[size_t(k)]
                << QString(definitions.at(i).constData(), definitions.at(i).size());
        }
    }
    return input;
}

// n new items into a store of n, as an import into the open database does.
void BM_MergeItems(benchmark::State& state)
{
    // The argument is a divisor: 1 gives 100,000 items and 2 gives 50,000, so the "/1" benchmark
    // is the larger one.
    const MergeInput& input = mergeInput(DatabaseItems / int(state.range(0)));
    const ItemStore& base = input.base;
    const NewItems& incoming = input.incoming;
    if (base.totalCount() == 0) {
        state.SkipWithError("the generated database does not parse");
        return;
    }
    ItemStore store;
    for (auto _ : state) {
        state.PauseTiming();
        // A store of its own, as the program's is: the merge may reuse its lists. The
        // previous result is freed here, outside the timing.
        store = base;
        // The assignment only shares the lists. Detaching here keeps their copying out of the
        // timed merge, which would otherwise pay for it at its first write.
        for (int k = 0; k < CategoryCount; ++k) {
            store.Names[size_t(k)].detach();
            store.Definitions[size_t(k)].detach();
        }
        state.ResumeTiming();
        MergeItems(store, incoming, true);
        benchmark::DoNotOptimize(store.totalCount());
    }
    state.counters["items"] = double(incoming.totalCount() + base.totalCount());
}
BENCHMARK(BM_MergeItems)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Makes the sort compare plain UTF-16 code units. The view owns nothing, so the text must outlive
// it.
std::u16string_view units(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.constData()), size_t(text.size()));
}

// What the merge keys beat: the same merge with the key texts themselves sorted (the
// lower-cased name, code 27, the position), as the keys once were.
void mergeKeyTexts(QStringList& names, QStringList& definitions, const QStringList& newNames,
                   const QStringList& newDefinitions)
{
    // New names come first, so they take the lower positions; both joined lists use the same index
    // for a name and its definition.
    const QStringList all = newNames + names;
    const QStringList allDefinitions = newDefinitions + definitions;
    struct Key {
        QString text;
        qsizetype at;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(all.size()));
    // Items with an empty name get no key and so drop out of the result.
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!all.at(i).isEmpty())
            keys.push_back(Key{TextCase::lowered(all.at(i)) + QChar(27) + QString::number(i + 1), i});
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return units(a.text) < units(b.text); });
    QSet<QString> seen;
    std::vector<qsizetype> kept;
    // Going down from the greatest key, the first sight of a name is the one kept, so among equal
    // names the position that sorts last as text wins. The set compares exact case: "Foo" and
    // "foo" both stay.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        if (!seen.contains(all.at(key->at))) {
            seen.insert(all.at(key->at));
            kept.push_back(key->at);
        }
    names.clear();
    definitions.clear();
    // The names were gathered in descending order; walking back restores the ascending one.
    for (auto at = kept.rbegin(); at != kept.rend(); ++at) {
        names << all.at(*at);
        definitions << allDefinitions.at(*at);
    }
}

void BM_MergeKeyTexts(benchmark::State& state)
{
    const MergeInput& input = mergeInput(DatabaseItems / int(state.range(0)));
    ItemStore store;
    for (auto _ : state) {
        state.PauseTiming();
        // Prepared as in BM_MergeItems, so the two times differ only by the merge itself.
        store = input.base;
        for (int k = 0; k < CategoryCount; ++k) {
            store.Names[size_t(k)].detach();
            store.Definitions[size_t(k)].detach();
        }
        state.ResumeTiming();
        for (int k = 0; k < CategoryCount; ++k)
            mergeKeyTexts(store.Names[size_t(k)], store.Definitions[size_t(k)],
                          input.incoming.Names[size_t(k)], input.incoming.Definitions[size_t(k)]);
        benchmark::DoNotOptimize(store.totalCount());
    }
}
BENCHMARK(BM_MergeKeyTexts)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Doubling n under n log n costs slightly more than twice: 2 x 17.6 / 16.6 is about 2.1 for
    // 200,000 against 100,000 keys, which fits under the 2.4 set for the merge.
    return bench::Run(
        argc, argv,
        {bench::Ratio("load / read+split bytes", "BM_LoadIntoStore", "BM_ReadAndSplitBytes", 4),
         bench::Ratio("save / write bytes", "BM_SaveStore", "BM_WriteBytes", 4),
         bench::Ratio("  compose and convert alone / write bytes", "BM_ComposeText", "BM_WriteBytes"),
         bench::Ratio("  save / write bytes and sync", "BM_SaveStore", "BM_WriteBytesSynced"),
         bench::Counter("store memory / file size", "BM_StoreMemory", "store_per_file_byte", 4),
         bench::Ratio("merge 100k+100k / 50k+50k", "BM_MergeItems/1", "BM_MergeItems/2", 2.4),
         bench::Ratio("  merge 100k+100k / the same with the key texts sorted", "BM_MergeItems/1",
                      "BM_MergeKeyTexts/1")},
        [] {
            std::printf("database: %lld bytes, %d items\n", static_cast<long long>(fixture().bytes.size()),
                        fixture().items);
        });
}
