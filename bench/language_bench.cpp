// Parsing, import, export and colouring, each measured against a plain baseline of the
// same size timed beside it; the ratios are printed at the end.
#include "common/BenchDatabase.h"
#include "common/BenchReport.h"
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
    // Each round of ten numbers adds five public constants, one private constant, two Declare
    // Functions, one Declare Sub and one Type with a procedure behind it. That makes 10,000
    // declarations, and the 1,000 procedures come on top as code between them. Nothing here is
    // random, so the text is the same in each run.
    QString text;
    // Reserves room for 1,048,576 characters (two bytes each in a QString), so that the thousands
    // of appends below do not keep moving the text to a larger buffer.
    text.reserve(1 << 20);
    text += QStringLiteral("Attribute VB_Name = \"Generated\"\r\nOption Explicit\r\n\r\n");
    for (int i = 0; i < 10000; ++i) {
        const QString n = QString::number(i);
        // The last decimal digit of i picks the kind: 12 gives a public constant, 17 a Declare
        // Function, 19 a Type.
        switch (i % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            // For i = 12 the value is 84, hexadecimal 54, so the line reads "WM_MESSAGE_12 As Long
            // = &H54" with the comment "message number 12". The two-argument form of arg() fills
            // both markers in one pass, and a marker that occurs twice is filled twice.
            text += QStringLiteral("Public Const WM_MESSAGE_%1 As Long = &H%2   ' message number %1\r\n")
                        .arg(n, QString::number(i * 7, 16));
            break;
        case 5:
            // Unlike the constants above, this one is private, has no As clause and holds a quoted
            // text.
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
            // One statement over three lines: the space and underscore at a line's end continue
            // it, so a parser has to join lines before it sees the whole parameter list.
            text += QStringLiteral("Public Declare Sub SetWindowValue%1 Lib \"user32\" _\r\n"
                                   "    (ByVal hWnd As Long, _\r\n    ByVal dwValue As Long)\r\n")
                        .arg(n);
            break;
        case 9:
            // The comment line stands between the fields, so a reader of the Type's body meets a
            // line that is not a field.
            text += QStringLiteral(
                        "Public Type RECORD_%1 ' record %1\r\n    Left As Long\r\n    Top As Long\r\n"
                        "    ' the far edges\r\n    Right As Long\r\n    Bottom As Long\r\nEnd Type\r\n\r\n")
                        .arg(n);
            // A whole procedure follows each Type. Its Dim line and assignment stand inside a
            // body, which gives the parser text to pass over between declarations.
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
    // Built at the first call and kept until the program ends. Parsing, both imports and the
    // word-splitting baseline read this same text, which keeps their times comparable.
    static const QString text = generatedSource();
    return text;
}

const ItemStore& database()
{
    // Shared by every benchmark of the program and handed out as const: a benchmark that changes a
    // store has to work on a copy, as BM_ImportInto100kStore does.
    static const ItemStore store = bench::GenerateDatabase(100000);
    return store;
}

const QStringList& databaseTexts()
{
    // Each item's declaration is written out once, category after category, so that the colouring
    // benchmark and its baseline time only their own work on finished texts.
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
    // Created at the first call and removed with its contents when the program ends. All written
    // files go here, so the export and its write baselines meet the same file system.
    static QTemporaryDir dir;
    return dir;
}

qsizetype splitWords(const QString& text)
{
    // Empty pieces count as well, since split() keeps them: "a b" followed by a line end gives the
    // lines "a b" and "", hence 2 + 1 = 3. The number itself does not matter; it gives the
    // splitting a result that is used.
    qsizetype words = 0;
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        words += line.split(u' ').size();
    return words;
}

void BM_SplitSourceIntoWords(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(splitWords(source()));
    // size() counts UTF-16 characters of two bytes each, hence the factor 2 for the bytes held in
    // memory.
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
        // A new store in each iteration keeps every import starting from nothing; with one store
        // for all, the second import would already meet the items of the first.
        ItemStore store;
        ImportSourceText(store, source(), true);
        benchmark::DoNotOptimize(store.totalCount());
    }
}

void BM_ImportInto100kStore(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // This copy shares its lists with database() until one side is changed. The detach() calls
        // below give it lists of its own while the clock stands still, and the shared store stays
        // as it was for the next iteration.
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
        // Empties the store while the clock is stopped, so that freeing 100,000 items is not
        // charged to the import.
        store = ItemStore();
        // The clock has to run again before the iteration ends, because the benchmark library
        // stops it itself after the last one.
        state.ResumeTiming();
    }
}

qsizetype exportedBytes()
{
    // Exports the whole database once to learn its size. Both write baselines use that number for
    // their buffers, so a change in the export's format changes them along with it.
    static const qsizetype size = ExportDatabaseText(database()).size();
    return size;
}

void BM_WritePlainBytes(benchmark::State& state)
{
    // The buffer is filled before the loop, so only opening, writing and closing are timed.
    const QByteArray bytes(exportedBytes(), 'x');
    const QString path = scratch().filePath(QStringLiteral("plain.bin"));
    for (auto _ : state) {
        // WriteOnly truncates, so each iteration writes the file again from length zero and it
        // never grows.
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
        // QSaveFile writes to a temporary file, and only commit() puts it in the place of the
        // target. An object can be committed once, hence a new one in each iteration.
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
        // Splits text by text, not one joined string, so the baseline makes as many calls as
        // BM_ColourItemTexts does.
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

// The function names registered here are the strings that main() passes to bench::Ratio, so
// renaming a benchmark means changing both places. The order matters too: work and baseline stand
// close together so that they run close together.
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

// Every Declare's name and definition, as the Declare line scans them for markers.

} // namespace

int main(int argc, char** argv)
{
    // The last number of a Ratio is its limit: parsing may take at most three times as long as
    // splitting. The line for building the text has none and is shown for information, as a part
    // of the export above it.
    return bench::Run(
        argc, argv,
        {bench::Ratio("parse 1 MB source / split into lines and words", "BM_ParseSource",
                      "BM_SplitSourceIntoWords", 3),
         bench::Ratio("import into 100,000 items / into an empty store", "BM_ImportInto100kStore",
                      "BM_ImportIntoEmptyStore", 3),
         bench::Ratio("export 100,000 items / plain write of the same bytes", "BM_ExportDatabase",
                      "BM_WritePlainBytes", 3),
         bench::Ratio("export 100,000 items / atomic write of the same bytes", "BM_ExportDatabase",
                      "BM_WriteBytesAtomically", 3),
         bench::Ratio("  of which building the text / plain write", "BM_ExportText", "BM_WritePlainBytes"),
         bench::Ratio("colour every item text / split them into words", "BM_ColourItemTexts",
                      "BM_SplitItemTextsIntoWords", 3)},
        [] {
            // Evaluating these arguments builds the source, the database and the export size
            // before the first timing. Their order of evaluation does not matter, since each
            // function builds what it depends on.
            std::printf("source: %lld characters; database: %d items, export %lld characters\n",
                        static_cast<long long>(source().size()), database().totalCount(),
                        static_cast<long long>(exportedBytes()));
            // Called only for its effect: the texts are built now and not inside the first
            // benchmark that reads them.
            databaseTexts();
        });
}
