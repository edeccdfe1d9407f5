// The shared items of one very large item: a constant whose value names 40,000
// identifiers, and a Type of 40,000 members (about 1.2 MB), each named differently.
#include "common/BenchReport.h"
#include "language/ItemRecord.h"
#include "selection/SharedItems.h"

#include <benchmark/benchmark.h>

namespace {

// Names spread over the alphabet, so that each lands somewhere in the middle of the list.
QString spreadName(int i)
{
    const int mixed = int((quint64(i) * 2654435761u) % 1000003u);
    return QStringLiteral("ID_") + QString::number(mixed, 36).toUpper() + u'_' + QString::number(i);
}

QString constantValue(int names)
{
    QStringList parts;
    for (int i = 0; i < names; ++i)
        parts << spreadName(i);
    return parts.join(QStringLiteral(" Or "));
}

QString typeDefinition(int members)
{
    QStringList lines;
    for (int i = 0; i < members; ++i)
        lines << QStringLiteral("m") + QString::number(i) + QStringLiteral(" As ") + spreadName(i);
    return ItemRecord::joinType(QString(), lines);
}

void BM_SharedItemsOfAConstant(benchmark::State& state)
{
    const QString value = constantValue(int(state.range(0)));
    ItemList shared;
    for (auto _ : state)
        CreateShared_Const(value, shared);
    state.counters["entries"] = shared.count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SharedItemsOfAConstant)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_SharedItemsOfAType(benchmark::State& state)
{
    const QString definition = typeDefinition(int(state.range(0)));
    ItemList shared;
    for (auto _ : state)
        CreateShared_Type(definition, shared);
    state.counters["entries"] = shared.count();
    state.counters["MB"] = double(definition.size()) / 1e6;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SharedItemsOfAType)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Ten times the names costs about ten times as much when the list is built in n log n,
    // and a hundred times when each name is inserted into the middle of it.
    return bench::Run(argc, argv,
                      {bench::Ratio("shared items of a constant, 40,000 / 4,000 names",
                                    "BM_SharedItemsOfAConstant/40000", "BM_SharedItemsOfAConstant/4000"),
                       bench::Ratio("shared items of a Type, 40,000 / 4,000 members",
                                    "BM_SharedItemsOfAType/40000", "BM_SharedItemsOfAType/4000")});
}
