// Load, save, memory and merge of a generated 100,000-item database, each against a
// baseline measured in the same run; the ratios are printed at the end.
#include "platform/CodePage.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QByteArrayList>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int ConstantCount = 70000;
constexpr int DeclareCount = 25000;
constexpr int TypeCount = 5000;

const char* const Prefixes[] = {"WM_",      "ERROR_", "SM_", "CB_",    "LB_",   "EM_",    "WS_",  "VK_",
                                "HKEY_",    "FILE_",  "SW_", "MB_",    "IDC_",  "DRIVE_", "PS_",  "SPI_",
                                "GENERIC_", "TOKEN_", "SE_", "CRYPT_", "NERR_", "RAS_",   "DNS_", "WSA"};
const char* const Words[] = {"WINDOW", "TEXT",   "CLOSE", "PAINT",  "ACCESS", "DENIED",  "INVALID",
                             "HANDLE", "BUFFER", "SIZE",  "NAME",   "PATH",   "FILE",    "NOT",
                             "FOUND",  "DEVICE", "ALL",   "READ",   "WRITE",  "EXECUTE", "SHARE",
                             "MODE",   "FLAG",   "STATE", "CHANGE", "NOTIFY", "ITEM",    "DATA",
                             "PARAM",  "LIMIT",  "USER",  "GROUP",  "KEY",    "VALUE"};
const char* const Verbs[] = {"Get",  "Set",      "Create", "Delete", "Open", "Close", "Find", "Query",
                             "Enum", "Register", "Load",   "Free",   "Read", "Write", "Copy", "Move"};
const char* const Nouns[] = {"Window",  "Text",     "File",    "Process",   "Thread",    "Module",
                             "Key",     "Value",    "Object",  "Menu",      "Icon",      "Cursor",
                             "Printer", "Service",  "Event",   "Handle",    "Directory", "Volume",
                             "Token",   "Security", "Desktop", "Clipboard", "Font"};
const char* const Libraries[] = {"kernel32", "user32", "gdi32", "advapi32", "shell32", "comdlg32"};
const char* const Types[] = {"Long", "Integer", "String", "Byte", "Any", "Boolean"};
const char* const Params[] = {"hwnd",  "lpString", "cch",       "dwFlags", "hKey",   "lpBuffer",
                              "nSize", "lpName",   "hInstance", "wParam",  "lParam", "dwAccess"};

template <size_t N> const char* pick(QRandomGenerator& random, const char* const (&list)[N])
{
    return list[random.bounded(int(N))];
}

struct Generated {
    QByteArray bytes;
    std::array<QByteArrayList, CategoryCount> names, definitions;
};

// Unique names sorted as the store keeps them (by lower-cased text).
QByteArrayList uniqueSorted(QByteArrayList names, int count)
{
    std::sort(names.begin(), names.end(),
              [](const QByteArray& a, const QByteArray& b) { return a.toLower() < b.toLower(); });
    names.erase(
        std::unique(names.begin(), names.end(),
                    [](const QByteArray& a, const QByteArray& b) { return a.toLower() == b.toLower(); }),
        names.end());
    names.resize(std::min<qsizetype>(names.size(), count));
    return names;
}

Generated generate(int scaleDivisor = 1)
{
    QRandomGenerator random(2026);
    Generated g;
    const int counts[CategoryCount] = {ConstantCount / scaleDivisor, DeclareCount / scaleDivisor,
                                       TypeCount / scaleDivisor};
    QByteArrayList candidates;
    for (int i = 0; i < counts[0] * 11 / 10 + 100; ++i) {
        QByteArray name = pick(random, Prefixes);
        const int words = random.bounded(1, 4);
        for (int w = 0; w < words; ++w)
            name += QByteArray(w ? "_" : "") + pick(random, Words);
        name += QByteArray::number(random.bounded(1000));
        candidates << name;
    }
    g.names[0] = uniqueSorted(candidates, counts[0]);
    for (const QByteArray& name : std::as_const(g.names[0])) {
        Q_UNUSED(name);
        const bool hex = random.bounded(2);
        g.definitions[0] << QByteArray(pick(random, Types)) + '\x0e' +
                                (hex ? "&H" + QByteArray::number(random.bounded(0x10000), 16).toUpper()
                                     : QByteArray::number(random.bounded(100000))) +
                                (random.bounded(3) == 0 ? QByteArray(" '") + pick(random, Words)
                                                        : QByteArray());
    }

    candidates.clear();
    for (int i = 0; i < counts[1] * 11 / 10 + 100; ++i)
        candidates << QByteArray(pick(random, Verbs)) + pick(random, Nouns) + pick(random, Nouns) +
                          (random.bounded(2) ? "A" : "W") + QByteArray::number(random.bounded(100));
    g.names[1] = uniqueSorted(candidates, counts[1]);
    for (const QByteArray& name : std::as_const(g.names[1])) {
        const bool function = random.bounded(4) != 0;
        QByteArray d(1, function ? '\x0b' : '\x0a');
        d += '"' + QByteArray(pick(random, Libraries)) + "\" Alias \"" + name + "\" (";
        const int params = random.bounded(0, 6);
        for (int p = 0; p < params; ++p)
            d += QByteArray(p ? ", " : "") + "ByVal " + pick(random, Params) + " As " + pick(random, Types);
        d += ')';
        if (function)
            d += " As Long";
        g.definitions[1] << d;
    }

    candidates.clear();
    for (int i = 0; i < counts[2] * 11 / 10 + 100; ++i)
        candidates << QByteArray(pick(random, Nouns)).toUpper() + "_" + pick(random, Words) +
                          QByteArray::number(random.bounded(100));
    g.names[2] = uniqueSorted(candidates, counts[2]);
    for (int t = 0; t < g.names[2].size(); ++t) {
        QByteArray d = "' record\x0c";
        const int members = random.bounded(2, 9);
        for (int m = 0; m < members; ++m)
            d += QByteArray(m ? "\x0d" : "") + pick(random, Params) + " As " + pick(random, Types);
        g.definitions[2] << d;
    }

    g.bytes = "Benchmark database\x02";
    for (int k = 0; k < CategoryCount; ++k)
        g.bytes += (k ? "\x01" : "") + g.names[size_t(k)].join('\0');
    g.bytes += '\x02';
    for (int k = 0; k < CategoryCount; ++k)
        g.bytes += (k ? "\x01" : "") + g.definitions[size_t(k)].join('\0');
    return g;
}

struct Fixture {
    QTemporaryDir dir;
    Generated big = generate();
    QString path;
    Fixture()
    {
        CodePage::setOverride(QStringLiteral("windows-1252"));
        path = dir.filePath(QStringLiteral("big.api"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(big.bytes);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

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
        qsizetype items = 0;
        for (const QByteArray& section : bytes.split('\x02'))
            for (const QByteArray& category : section.split('\x01'))
                items += category.split('\0').size();
        benchmark::DoNotOptimize(items);
    }
    state.SetBytesProcessed(state.iterations() * fixture().big.bytes.size());
}
BENCHMARK(BM_ReadAndSplitBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadIntoStore(benchmark::State& state)
{
    for (auto _ : state) {
        ItemStore store = loadedStore();
        benchmark::DoNotOptimize(store.totalCount());
    }
    state.SetBytesProcessed(state.iterations() * fixture().big.bytes.size());
}
BENCHMARK(BM_LoadIntoStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WriteBytes(benchmark::State& state)
{
    const QString out = fixture().dir.filePath(QStringLiteral("plain.api"));
    for (auto _ : state) {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot write");
        f.write(fixture().big.bytes);
        f.close();
    }
}
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same, made durable as an atomic replace makes it (QSaveFile syncs before renaming).
void BM_WriteBytesSynced(benchmark::State& state)
{
    const QString out = fixture().dir.filePath(QStringLiteral("synced.api"));
    for (auto _ : state) {
        QFile f(out);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            state.SkipWithError("cannot write");
        f.write(fixture().big.bytes);
        f.flush();
        ::fdatasync(f.handle());
        f.close();
    }
}
BENCHMARK(BM_WriteBytesSynced)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ComposeText(benchmark::State& state)
{
    const ItemStore store = loadedStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(CodePage::fromUnicode(ComposeDatabaseText(store)).size());
}
BENCHMARK(BM_ComposeText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_SaveStore(benchmark::State& state)
{
    const ItemStore store = loadedStore();
    const QString out = fixture().dir.filePath(QStringLiteral("saved.api"));
    for (auto _ : state) {
        if (!WriteFileText(out, ComposeDatabaseText(store)))
            state.SkipWithError("cannot save");
    }
    QFile saved(out);
    if (!saved.open(QIODevice::ReadOnly) || saved.readAll() != fixture().big.bytes)
        state.SkipWithError("the saved file differs from the loaded one");
}
BENCHMARK(BM_SaveStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Bytes allocated from the heap, big blocks (which malloc maps separately) included.
size_t heapInUse()
{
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
        ItemStore* store = new ItemStore(loadedStore());
        const size_t after = heapInUse();
        ratio = double(after - before) / double(fixture().big.bytes.size());
        delete store;
    }
    state.counters["store_per_file_byte"] = ratio;
}
BENCHMARK(BM_StoreMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

NewItems newItemsFrom(const Generated& g, const char* suffix)
{
    NewItems items;
    for (int k = 0; k < CategoryCount; ++k) {
        for (qsizetype i = 0; i < g.names[size_t(k)].size(); ++i) {
            items.Names[size_t(k)] << QString::fromLatin1(g.names[size_t(k)].at(i) + suffix);
            items.Definitions[size_t(k)] << QString::fromLatin1(g.definitions[size_t(k)].at(i));
        }
    }
    return items;
}

// n new items (shuffled, as an import delivers them) into a store of n loaded from its
// file, as an import into the open database does.
void BM_MergeItems(benchmark::State& state)
{
    const int divisor = int(state.range(0));
    const Generated g = generate(divisor);
    ItemStore base;
    std::optional<ParsedDatabase> parsed = ParseDatabaseText(CodePage::toUnicode(g.bytes));
    if (!parsed) {
        state.SkipWithError("the generated database does not parse");
        return;
    }
    ApplyParsedDatabase(base, std::move(*parsed), QString());
    NewItems incoming = newItemsFrom(g, "X");
    QRandomGenerator random(5);
    for (int k = 0; k < CategoryCount; ++k) {
        auto& names = incoming.Names[size_t(k)];
        auto& defs = incoming.Definitions[size_t(k)];
        for (qsizetype i = names.size() - 1; i > 0; --i) {
            const qsizetype j = random.bounded(i + 1);
            names.swapItemsAt(i, j);
            defs.swapItemsAt(i, j);
        }
        // A parser allocates its items in the order it delivers them.
        QStringList freshNames, freshDefinitions;
        for (qsizetype i = 0; i < names.size(); ++i) {
            freshNames << QString(names.at(i).constData(), names.at(i).size());
            freshDefinitions << QString(defs.at(i).constData(), defs.at(i).size());
        }
        names = freshNames;
        defs = freshDefinitions;
    }
    ItemStore store;
    for (auto _ : state) {
        state.PauseTiming();
        // A store of its own, as the program's is: the merge may reuse its lists. The
        // previous result is freed here, outside the timing.
        store = base;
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
BENCHMARK(BM_MergeItems)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Keeps each benchmark's time per iteration and its counters for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> time;
    std::map<std::string, double> counter;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark; without, the one run.
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string& args = run.run_name.args;
            time[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = run.GetAdjustedRealTime();
            for (const auto& [name, value] : run.counters)
                counter[name] = value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf(
        "database: %lld bytes, %d items\n", static_cast<long long>(fixture().big.bytes.size()),
        int(fixture().big.names[0].size() + fixture().big.names[1].size() + fixture().big.names[2].size()));
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        const double x = reporter.time[a], y = reporter.time[b];
        return y > 0 ? x / y : 0.0;
    };
    std::printf("\nsummary (limits in brackets)\n");
    std::printf("  load / read+split bytes:     %.2f  [<= 4]\n",
                ratio("BM_LoadIntoStore", "BM_ReadAndSplitBytes"));
    std::printf("  save / write bytes:          %.2f  [<= 4]\n", ratio("BM_SaveStore", "BM_WriteBytes"));
    std::printf("    (compose and convert alone / write bytes: %.2f; save / write bytes and sync: %.2f)\n",
                ratio("BM_ComposeText", "BM_WriteBytes"), ratio("BM_SaveStore", "BM_WriteBytesSynced"));
    std::printf("  store memory / file size:    %.2f  [<= 4]\n", reporter.counter["store_per_file_byte"]);
    std::printf("  merge 100k+100k / 50k+50k:   %.2f  [<= 2.4]\n",
                ratio("BM_MergeItems/1", "BM_MergeItems/2"));
    benchmark::Shutdown();
    return 0;
}
