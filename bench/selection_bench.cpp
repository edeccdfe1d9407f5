// CreateSelect over selections of 1,000 and 2,000 items of the generated database; the
// second should cost at most 2.2 times the first.
#include "common/BenchDatabase.h"
#include "common/BenchReport.h"
#include "selection/CodeGeneration.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Every item of a generated database of `size` items, selected.
const Selection& selection(int size)
{
    // Kept for the whole run, so the references handed out stay valid and each size is generated
    // once.
    static std::map<int, std::unique_ptr<Selection>> made;
    std::unique_ptr<Selection>& selection = made[size];
    // made[size] puts in a null pointer for a size not asked for before, so null means still to be
    // built.
    if (!selection) {
        selection = std::make_unique<Selection>();
        const ItemStore store = bench::GenerateDatabase(size);
        for (int category = 0; category < CategoryCount; ++category)
            for (int i = 0; i < store.count(category); ++i)
                selection->AddToSelection(category, store.Names[size_t(category)].at(i),
                                          store.definition(category, i), AddVariant::Main);
    }
    return *selection;
}

void BM_CreateSelect(benchmark::State& state)
{
    // Fetched ahead of the loop, so that generating the database is not part of the time.
    const Selection& selected = selection(int(state.range(0)));
    for (auto _ : state) {
        QString text = CreateSelect(selected, QStringLiteral("Private"));
        benchmark::DoNotOptimize(text);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreateSelect)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Cost in step with the number of items would give a ratio of 2 and quadratic cost about 4;
    // 2.2 leaves a tenth over the linear figure. The names must match the registered one with its
    // argument after the slash.
    return bench::Run(argc, argv,
                      {bench::Ratio("CreateSelect 2000 / 1000 entries", "BM_CreateSelect/2000",
                                    "BM_CreateSelect/1000", 2.2)},
                      [] {
                          selection(1000);
                          selection(2000);
                      });
}
