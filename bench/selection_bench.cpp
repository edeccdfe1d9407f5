// CreateSelect over selections of 1,000 and 2,000 entries; the second should cost at
// most 2.2 times the first. Both run in one process and the ratio is printed at the end.
#include "selection/CodeGeneration.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

// A selection of `size` items: two fifths constants, two fifths declarations, one fifth
// types, with definitions of the usual length.
std::unique_ptr<Selection> makeSelection(int size)
{
    auto selection = std::make_unique<Selection>();
    for (int i = 0; i < size; ++i) {
        const QString n = QString::number(i);
        switch (i % 5) {
        case 0:
        case 1:
            selection->AddToSelection(0, QStringLiteral("WM_ITEM_") + n,
                                      QStringLiteral("Long") + QChar(14) + QStringLiteral("(WM_USER + ") + n +
                                          QStringLiteral(") ' message"),
                                      AddVariant::Main);
            break;
        case 2:
        case 3:
            selection->AddToSelection(1, QStringLiteral("GetThing") + n,
                                      QChar(11) +
                                          QStringLiteral("\"user32\" Alias \"GetThingA\" (ByVal hWnd As "
                                                         "Long, lpRect As RECT, ByVal n As Long) As Long"),
                                      AddVariant::Main);
            break;
        default:
            selection->AddToSelection(
                2, QStringLiteral("RECORD_") + n,
                QStringLiteral("' a record") + QChar(12) + QStringLiteral("left As Long") + QChar(13) +
                    QStringLiteral("' edge") + QChar(13) + QStringLiteral("szName As String * MAX_PATH") +
                    QChar(13) + QStringLiteral("rc As RECT"),
                AddVariant::Main);
            break;
        }
    }
    return selection;
}

void BM_CreateSelect(benchmark::State& state)
{
    const std::unique_ptr<Selection> selection = makeSelection(int(state.range(0)));
    for (auto _ : state) {
        QString text = CreateSelect(*selection, QStringLiteral("Private"));
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateSelect)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The two sizes timed in turns, each by its fastest round, so that other load on the
// machine does not decide the ratio.
void BM_CreateSelectRatio(benchmark::State& state)
{
    const std::unique_ptr<Selection> small = makeSelection(1000);
    const std::unique_ptr<Selection> large = makeSelection(2000);
    const auto time = [](const Selection& selection) {
        const auto start = std::chrono::steady_clock::now();
        QString text = CreateSelect(selection, QStringLiteral("Private"));
        benchmark::DoNotOptimize(text);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    double best1000 = std::numeric_limits<double>::max();
    double best2000 = std::numeric_limits<double>::max();
    for (auto _ : state) {
        best1000 = std::min(best1000, time(*small));
        best2000 = std::min(best2000, time(*large));
    }
    state.counters["us_1000"] = best1000;
    state.counters["us_2000"] = best2000;
    state.counters["ratio"] = best2000 / best1000;
}
BENCHMARK(BM_CreateSelectRatio)->Iterations(200)->Unit(benchmark::kMillisecond);

// Keeps the console output and remembers the ratio for the closing line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto it = run.counters.find("ratio");
            if (it != run.counters.end())
                ratio = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ratio = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.ratio > 0)
        std::printf("CreateSelect 2000/1000 entries: ratio %.2f (limit 2.20) %s\n", reporter.ratio,
                    reporter.ratio <= 2.2 ? "ok" : "TOO SLOW");
    return 0;
}
