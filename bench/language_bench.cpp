// Parsing, import, export and colouring, each measured against a plain baseline of the
// same size in the same run; the ratios are printed at the end.
#include "language/DeclarationText.h"
#include "language/ExportDatabase.h"
#include "language/ImportDeclarations.h"
#include "language/SourceParser.h"
#include "language/SyntaxColour.h"
#include "store/ItemStore.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace {

// About 1 MB of module text with 10,000 declarations among ordinary code and comments.
QString generatedSource()
{
    QString text;
    text.reserve(1 << 20);
    text += QStringLiteral("Attribute VB_Name = \"Generated\"\r\nOption Explicit\r\n\r\n");
    for (int i = 0; i < 10000; ++i) {
        const QString n = QString::number(i);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            text += QStringLiteral("Public Const WM_MESSAGE_%1 As Long = &H%2   ' message number %1\r\n")
                        .arg(n, QString::number(i * 7, 16));
            break;
        case 5:
            text += QStringLiteral("Private Const ERROR_TEXT_%1 = \"error text %1\"\r\n").arg(n);
            break;
        case 6:
        case 7:
            text += QStringLiteral(
                        "Public Declare Function GetWindowValue%1 Lib \"user32\" Alias \"GetWindowValue%1A\" "
                        "(ByVal hWnd As Long, ByVal nIndex As Long) As Long\r\n")
                        .arg(n);
            break;
        case 8:
            text += QStringLiteral("Public Declare Sub SetWindowValue%1 Lib \"user32\" _\r\n"
                                   "    (ByVal hWnd As Long, _\r\n    ByVal dwValue As Long)\r\n")
                        .arg(n);
            break;
        case 9:
            text += QStringLiteral(
                        "Public Type RECORD_%1 ' record %1\r\n    Left As Long\r\n    Top As Long\r\n"
                        "    ' the far edges\r\n    Right As Long\r\n    Bottom As Long\r\nEnd Type\r\n\r\n")
                        .arg(n);
            text +=
                QStringLiteral(
                    "Private Sub Handle%1()\r\n    Dim value As Long\r\n    value = %1\r\nEnd Sub\r\n\r\n")
                    .arg(n);
            break;
        }
    }
    return text;
}

const QString& source()
{
    static const QString text = generatedSource();
    return text;
}

// A database of 100,000 items with definitions of the usual shapes, in store order.
ItemStore generatedDatabase()
{
    NewItems items;
    for (int i = 0; i < 100000; ++i) {
        const QString n = QString::number(i);
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            items.Names[Constants].append(QStringLiteral("STORED_CONST_") + n);
            items.Definitions[Constants].append(QStringLiteral("Long") + QChar(14) + QStringLiteral("&H") +
                                                QString::number(i, 16) + QStringLiteral(" 'value ") + n);
            break;
        case 6:
        case 7:
        case 8:
            items.Names[Declares].append(QStringLiteral("StoredFunction") + n);
            items.Definitions[Declares].append(
                QChar(11) + QStringLiteral("\"kernel32\" Alias \"StoredFunction") + n +
                QStringLiteral("A\" (ByVal hWnd As Long, lpText As String) As Long"));
            break;
        case 9:
            items.Names[Types].append(QStringLiteral("STORED_TYPE_") + n);
            items.Definitions[Types].append(
                QStringLiteral("'record") + QChar(12) + QStringLiteral("Left As Long") + QChar(13) +
                QStringLiteral("'edge") + QChar(13) + QStringLiteral("Right As Long") + QChar(13) +
                QStringLiteral("Name As String * 32"));
            break;
        }
    }
    ItemStore store;
    MergeItems(store, items, false);
    return store;
}

const ItemStore& database()
{
    static const ItemStore store = generatedDatabase();
    return store;
}

const QStringList& databaseTexts()
{
    static const QStringList texts = [] {
        QStringList all;
        const ItemStore& store = database();
        for (int category = 0; category < CategoryCount; ++category)
            for (int i = 0; i < store.count(category); ++i)
                all.append(DeclarationText(category, store.Names[size_t(category)].at(i),
                                           store.definition(category, i)));
        return all;
    }();
    return texts;
}

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

qsizetype splitWords(const QString& text)
{
    qsizetype words = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        words += line.split(u' ').size();
    return words;
}

void BM_SplitSourceIntoWords(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(splitWords(source()));
    state.SetBytesProcessed(state.iterations() * source().size() * 2);
}

void BM_ParseSource(benchmark::State& state)
{
    for (auto _ : state) {
        const NewItems items = ParseSourceText(source());
        benchmark::DoNotOptimize(items.totalCount());
    }
    state.SetBytesProcessed(state.iterations() * source().size() * 2);
}

void BM_ImportIntoEmptyStore(benchmark::State& state)
{
    for (auto _ : state) {
        ItemStore store;
        ImportSourceText(store, source(), true);
        benchmark::DoNotOptimize(store.totalCount());
    }
}

void BM_ImportInto100kStore(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ItemStore store = database();
        // Detach the copies so that the merge's timing does not include the copy.
        for (QStringList& names : store.Names)
            names.detach();
        for (QStringList& definitions : store.Definitions)
            definitions.detach();
        state.ResumeTiming();
        ImportSourceText(store, source(), true);
        benchmark::DoNotOptimize(store.totalCount());
        state.PauseTiming();
        store = ItemStore();
        state.ResumeTiming();
    }
}

qsizetype exportedBytes()
{
    static const qsizetype size = ExportDatabaseText(database()).size();
    return size;
}

void BM_WritePlainBytes(benchmark::State& state)
{
    const QByteArray bytes(exportedBytes(), 'x');
    const QString path = scratch().filePath(QStringLiteral("plain.bin"));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write");
        file.write(bytes);
        file.close();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The same bytes replaced atomically, as the program writes every file.
void BM_WriteBytesAtomically(benchmark::State& state)
{
    const QByteArray bytes(exportedBytes(), 'x');
    const QString path = scratch().filePath(QStringLiteral("atomic.bin"));
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write");
        file.write(bytes);
        if (!file.commit())
            state.SkipWithError("cannot commit");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Only the building of the text, without the code page and the file.
void BM_ExportText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportDatabaseText(database()).size());
    state.SetBytesProcessed(state.iterations() * exportedBytes());
}

void BM_ExportDatabase(benchmark::State& state)
{
    const QString path = scratch().filePath(QStringLiteral("export.bas"));
    for (auto _ : state) {
        if (!ExportDatabase(database(), path))
            state.SkipWithError("cannot write");
    }
    state.SetBytesProcessed(state.iterations() * exportedBytes());
}

void BM_SplitItemTextsIntoWords(benchmark::State& state)
{
    for (auto _ : state) {
        qsizetype words = 0;
        for (const QString& text : databaseTexts())
            words += splitWords(text);
        benchmark::DoNotOptimize(words);
    }
}

void BM_ColourItemTexts(benchmark::State& state)
{
    const DisplayColours colours;
    for (auto _ : state) {
        qsizetype runs = 0;
        for (const QString& text : databaseTexts())
            runs += ColourText(text, colours).size();
        benchmark::DoNotOptimize(runs);
    }
}

BENCHMARK(BM_SplitSourceIntoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoEmptyStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportInto100kStore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlainBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytesAtomically)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportDatabase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitItemTextsIntoWords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourItemTexts)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so that the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration) {
                // The fastest repetition: the least disturbed by other work on the machine.
                const auto [it, added] =
                    seconds_.emplace(run.run_name.function_name, run.GetAdjustedRealTime());
                if (!added)
                    it->second = std::min(it->second, run.GetAdjustedRealTime());
            } else if (run.aggregate_name == "median") {
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\nratios (limit 3.0)%s:\n", medians_.empty() ? ", fastest run" : ", medians");
        ratio("parse 1 MB source / split into lines and words", "BM_ParseSource", "BM_SplitSourceIntoWords");
        ratio("import into 100,000 items / into an empty store", "BM_ImportInto100kStore",
              "BM_ImportIntoEmptyStore");
        ratio("export 100,000 items / plain write of the same bytes", "BM_ExportDatabase",
              "BM_WritePlainBytes");
        ratio("export 100,000 items / atomic write of the same bytes", "BM_ExportDatabase",
              "BM_WriteBytesAtomically");
        ratio("  of which building the text / plain write", "BM_ExportText", "BM_WritePlainBytes", false);
        ratio("colour every item text / split them into words", "BM_ColourItemTexts",
              "BM_SplitItemTextsIntoWords");
    }

private:
    void ratio(const char* what, const std::string& subject, const std::string& baseline,
               bool limited = true) const
    {
        // Medians when the benchmarks ran repeatedly, else the single runs.
        const std::map<std::string, double>& times = medians_.empty() ? seconds_ : medians_;
        const auto s = times.find(subject);
        const auto b = times.find(baseline);
        if (s == times.end() || b == times.end() || b->second <= 0) {
            std::printf("  %-56s (not run)\n", what);
            return;
        }
        const double value = s->second / b->second;
        std::printf("  %-56s %6.2f %s\n", what, value, !limited ? "" : value <= 3.0 ? "ok" : "OVER");
    }

    std::map<std::string, double> seconds_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    std::printf("source: %lld characters; database: %d items, export %lld characters\n",
                static_cast<long long>(source().size()), database().totalCount(),
                static_cast<long long>(exportedBytes()));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
