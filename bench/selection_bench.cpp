// CreateSelect over selections of 1,000 and 2,000 entries; the second should cost at
// most 2.2 times the first. Both run in one process and the ratio is printed at the end.
#include "selection/CodeGeneration.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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
                                      QChar(11) + QStringLiteral("\"user32\" Alias \"GetThingA\" (ByVal hWnd As "
                                                                 "Long, lpRect As RECT, ByVal n As Long) As Long"),
                                      AddVariant::Main);
            break;
        default:
            selection->AddToSelection(2, QStringLiteral("RECORD_") + n,
                                      QStringLiteral("' a record") + QChar(12) + QStringLiteral("left As Long") +
                                          QChar(13) + QStringLiteral("' edge") + QChar(13) +
                                          QStringLiteral("szName As String * MAX_PATH") + QChar(13) +
                                          QStringLiteral("rc As RECT"),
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
// The median of several repetitions keeps a busy machine from deciding the ratio.
BENCHMARK(BM_CreateSelect)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

// Keeps the console output and remembers each run's time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                times[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto small = reporter.times.find("BM_CreateSelect/1000/repeats:7");
    const auto large = reporter.times.find("BM_CreateSelect/2000/repeats:7");
    if (small != reporter.times.end() && large != reporter.times.end() && small->second > 0) {
        const double ratio = large->second / small->second;
        std::printf("CreateSelect 2000/1000 entries: ratio %.2f (limit 2.20) %s\n", ratio,
                    ratio <= 2.2 ? "ok" : "TOO SLOW");
    }
    return 0;
}
