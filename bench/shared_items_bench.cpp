// The shared items of one very large item: a constant whose value names 40,000
// identifiers, and a Type of 40,000 members (about 1.2 MB), each named differently; and
// that constant added with everything it needs, when the database holds every name.
#include "common/BenchReport.h"
#include "language/ItemRecord.h"
#include "selection/NeededItems.h"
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

// A store of the constant ALL, whose value names `names` constants, and those constants.
ItemStore neededStore(int names)
{
    NewItems items;
    items.Names[Constants] << QStringLiteral("ALL");
    items.Definitions[Constants] << QStringLiteral("\x0e") + constantValue(names);
    for (int i = 0; i < names; ++i) {
        items.Names[Constants] << spreadName(i);
        items.Definitions[Constants] << QStringLiteral("\x0e") + QString::number(i);
    }
    ItemStore store;
    MergeItems(store, items, false);
    return store;
}

void BM_AddWithNeeded(benchmark::State& state)
{
    const ItemStore store = neededStore(int(state.range(0)));
    int added = 0;
    for (auto _ : state) {
        Selection selection;
        added = AddWithNeeded(selection, store, Constants, QStringLiteral("ALL"), AddVariant::Main);
    }
    state.counters["entries"] = added;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddWithNeeded)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

// The parts of that add: the closure alone, and the add of the closure's items.
void BM_NeededClosure(benchmark::State& state)
{
    const ItemStore store = neededStore(int(state.range(0)));
    qsizetype found = 0;
    for (auto _ : state)
        found = NeededItemsClosure(store, Constants, QStringLiteral("ALL")).size();
    state.counters["entries"] = double(found);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NeededClosure)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_AddClosureItems(benchmark::State& state)
{
    const ItemStore store = neededStore(int(state.range(0)));
    const QList<StoredItem> items = NeededItemsClosure(store, Constants, QStringLiteral("ALL"));
    QList<Selection::Item> adds;
    for (const StoredItem& item : items)
        adds.append({item.category, item.name, item.definition, AddVariant::SharedItems});
    int added = 0;
    for (auto _ : state) {
        Selection selection;
        added = selection.AddToSelection(adds);
    }
    state.counters["entries"] = added;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddClosureItems)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Ten times the names costs about ten times as much when the list is built in n log n,
    // and a hundred times when each name is inserted into the middle of it.
    return bench::Run(argc, argv,
                      {bench::Ratio("shared items of a constant, 40,000 / 4,000 names",
                                    "BM_SharedItemsOfAConstant/40000", "BM_SharedItemsOfAConstant/4000"),
                       bench::Ratio("shared items of a Type, 40,000 / 4,000 members",
                                    "BM_SharedItemsOfAType/40000", "BM_SharedItemsOfAType/4000"),
                       bench::Ratio("needed items, 40,000 / 4,000 names", "BM_AddWithNeeded/40000",
                                    "BM_AddWithNeeded/4000", 12),
                       bench::Ratio("needed items' closure, 40,000 / 4,000 names", "BM_NeededClosure/40000",
                                    "BM_NeededClosure/4000"),
                       bench::Ratio("adding the closure's items, 40,000 / 4,000 names",
                                    "BM_AddClosureItems/40000", "BM_AddClosureItems/4000")});
}
