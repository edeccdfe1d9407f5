// Quick find, detailed search, wildcard matching and the typing search on a generated
// database of 100,000 items, each reported as a ratio to a plain scan measured in the
// same run.
#include "search/DetailedSearch.h"
#include "search/QuickFind.h"
#include "search/TypingSearch.h"
#include "search/Wildcard.h"
#include "store/ItemStore.h"

#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

const QStringList Syllables{
    QStringLiteral("Get"),    QStringLiteral("Set"),    QStringLiteral("Window"),  QStringLiteral("Text"),
    QStringLiteral("Msg"),    QStringLiteral("Rect"),   QStringLiteral("Create"),  QStringLiteral("File"),
    QStringLiteral("Path"),   QStringLiteral("Reg"),    QStringLiteral("Key"),     QStringLiteral("Value"),
    QStringLiteral("Ex"),     QStringLiteral("Info"),   QStringLiteral("Dc"),      QStringLiteral("Brush"),
    QStringLiteral("Menu"),   QStringLiteral("Item"),   QStringLiteral("Process"), QStringLiteral("Thread"),
    QStringLiteral("Module"), QStringLiteral("Handle"), QStringLiteral("Close"),   QStringLiteral("Open")};
const QStringList Prefixes{QStringLiteral("WM_"),    QStringLiteral("SW_"),   QStringLiteral("WS_"),
                           QStringLiteral("ERROR_"), QStringLiteral("HKEY_"), QStringLiteral("MB_"),
                           QStringLiteral("CB_"),    QStringLiteral("LB_")};
const QStringList TypeWords{QStringLiteral("Long"), QStringLiteral("Integer"), QStringLiteral("String"),
                            QStringLiteral("Byte"), QStringLiteral("Any"),     QStringLiteral("RECT")};
const QStringList Libraries{QStringLiteral("user32"), QStringLiteral("kernel32"), QStringLiteral("gdi32"),
                            QStringLiteral("advapi32")};

struct Generator {
    QRandomGenerator random{20261218};

    int pick(int n) { return int(random.bounded(n)); }
    const QString& pick(const QStringList& list) { return list.at(pick(int(list.size()))); }

    QString word(int parts)
    {
        QString w;
        for (int i = 0; i < parts; ++i)
            w += pick(Syllables);
        return w;
    }
    QString constantName()
    {
        return pick(Prefixes) + word(1 + pick(3)).toUpper() + QString::number(pick(1000));
    }
    QString procedureName() { return word(2 + pick(3)) + (pick(3) == 0 ? QStringLiteral("A") : QString()); }

    QString constantDefinition()
    {
        QString value;
        switch (pick(5)) {
        case 0:
            value = QStringLiteral("&H") + QString::number(pick(0x10000), 16).toUpper();
            break;
        case 1:
            value = QString::number(pick(100000));
            break;
        case 2:
            value = QStringLiteral("(") + constantName() + QStringLiteral(" Or ") + constantName() + u')';
            break;
        case 3:
            value = constantName() + QStringLiteral(" + ") + QString::number(pick(100));
            break;
        default:
            value = u'"' + word(2) + u'"';
            break;
        }
        if (pick(4) == 0)
            value += QStringLiteral(" '") + word(2).toLower();
        return (pick(3) ? pick(TypeWords) : QString()) + QChar(14) + value;
    }

    QString declareDefinition()
    {
        const bool isFunction = pick(3) != 0;
        QString rest = u'"' + pick(Libraries) + u'"';
        if (pick(2))
            rest += QStringLiteral(" Alias \"") + procedureName() + u'"';
        QStringList params;
        const int count = pick(6);
        for (int i = 0; i < count; ++i)
            params.append((pick(3) ? QStringLiteral("ByVal ") : QStringLiteral("ByRef ")) +
                          word(1).toLower() + word(1) + QStringLiteral(" As ") + pick(TypeWords));
        rest += QStringLiteral(" (") + params.join(QStringLiteral(", ")) + u')';
        if (isFunction)
            rest += QStringLiteral(" As ") + pick(TypeWords);
        return QChar(isFunction ? 11 : 10) + rest;
    }

    QString typeDefinition()
    {
        QStringList members;
        const int count = 2 + pick(9);
        for (int i = 0; i < count; ++i) {
            switch (pick(6)) {
            case 0:
                members.append(word(1).toLower() + QStringLiteral("(0 To ") + QString::number(pick(300)) +
                               QStringLiteral(") As Byte"));
                break;
            case 1:
                members.append(word(1).toLower() + QStringLiteral(" As String * ") +
                               QString::number(pick(300)));
                break;
            case 2:
                members.append(QStringLiteral("' ") + word(3).toLower());
                break;
            default:
                members.append(word(2).toLower() + QStringLiteral(" As ") + pick(TypeWords));
                break;
            }
        }
        return QStringLiteral("' ") + word(2) + QChar(12) + members.join(QChar(13));
    }
};

// Names unique and in the store's order, definitions beside them.
void fillCategory(ItemStore& store, int category, int count, Generator& g)
{
    QSet<QString> seen;
    QStringList names;
    while (names.size() < count) {
        const QString name =
            category == Constants ? g.constantName() : g.procedureName() + QString::number(g.pick(100));
        if (!seen.contains(name)) {
            seen.insert(name);
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    store.Names[size_t(category)] = names;
    QStringList definitions;
    for (int i = 0; i < count; ++i)
        definitions.append(category == Constants  ? g.constantDefinition()
                           : category == Declares ? g.declareDefinition()
                                                  : g.typeDefinition());
    store.Definitions[size_t(category)] = definitions;
}

const ItemStore& database()
{
    static const ItemStore store = [] {
        ItemStore s;
        Generator g;
        fillCategory(s, Constants, 50000, g);
        fillCategory(s, Declares, 35000, g);
        fillCategory(s, Types, 15000, g);
        return s;
    }();
    return store;
}

const QStringList& allNames()
{
    static const QStringList names = database().Names[0] + database().Names[1] + database().Names[2];
    return names;
}

class SilentProgress : public SearchProgress {
public:
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void showCount(const QString&) override {}
};

// Baselines.

void BM_SubstringScanNames(benchmark::State& state)
{
    const QString fragment = QStringLiteral("window");
    for (auto _ : state) {
        int found = 0;
        for (const QString& name : allNames())
            found += name.contains(fragment, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SubstringScanNames);

void BM_SubstringScanNamesAndDefinitions(benchmark::State& state)
{
    const QString fragment = QStringLiteral("window");
    const ItemStore& store = database();
    for (auto _ : state) {
        int found = 0;
        for (int c = 0; c < CategoryCount; ++c)
            for (qsizetype i = 0; i < store.Names[size_t(c)].size(); ++i)
                found += store.Names[size_t(c)].at(i).contains(fragment, Qt::CaseInsensitive) ||
                         store.Definitions[size_t(c)].at(i).contains(fragment, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SubstringScanNamesAndDefinitions);

// Quick find over all 100,000 names (three categories one after the other).

void quickFind(benchmark::State& state, const QString& fragment)
{
    const ItemStore& store = database();
    for (auto _ : state) {
        qsizetype found = 0;
        for (int c = 0; c < CategoryCount; ++c)
            found += QuickFind(store, c, fragment)->size();
        benchmark::DoNotOptimize(found);
    }
}
void BM_QuickFindPlain(benchmark::State& state)
{
    quickFind(state, QStringLiteral("window"));
}
void BM_QuickFindWildcards(benchmark::State& state)
{
    quickFind(state, QStringLiteral("get?ind*t[e-x]"));
}
BENCHMARK(BM_QuickFindPlain);
BENCHMARK(BM_QuickFindWildcards);

// Detailed search with the default check boxes.

void detailed(benchmark::State& state, SearchRequest request)
{
    SilentProgress progress;
    for (auto _ : state) {
        const DetailedSearchResult result = RunDetailedSearch(database(), request, 0, progress);
        benchmark::DoNotOptimize(result.entries.size());
    }
}
SearchRequest with(QString SearchRequest::*field, const QString& text)
{
    SearchRequest r;
    r.*field = text;
    return r;
}
void BM_DetailedName(benchmark::State& s)
{
    detailed(s, with(&SearchRequest::name, QStringLiteral("window")));
}
void BM_DetailedType(benchmark::State& s)
{
    detailed(s, with(&SearchRequest::type, QStringLiteral("string")));
}
void BM_DetailedConstant(benchmark::State& s)
{
    detailed(s, with(&SearchRequest::constant, QStringLiteral("wm_*")));
}
void BM_DetailedValue(benchmark::State& s)
{
    detailed(s, with(&SearchRequest::value, QStringLiteral("260")));
}
void BM_DetailedValueText(benchmark::State& s)
{
    SearchRequest r = with(&SearchRequest::value, QStringLiteral("260"));
    r.checks[8] = 0;
    detailed(s, r);
}
void BM_DetailedArgument(benchmark::State& s)
{
    detailed(s, with(&SearchRequest::argument, QStringLiteral("h*")));
}
void BM_DetailedFullText(benchmark::State& s)
{
    detailed(s, with(&SearchRequest::fullText, QStringLiteral("kernel32")));
}
void BM_DetailedFullTextWords(benchmark::State& s)
{
    SearchRequest r = with(&SearchRequest::fullText, QStringLiteral("kernel32"));
    r.checks[7] = 1;
    detailed(s, r);
}
void BM_DetailedAllSix(benchmark::State& s)
{
    SearchRequest r;
    r.name = QStringLiteral("e");
    r.type = QStringLiteral("zzz");
    r.constant = QStringLiteral("zzz");
    r.value = QStringLiteral("999999");
    r.argument = QStringLiteral("zzz");
    r.fullText = QStringLiteral("zzz");
    detailed(s, r);
}
BENCHMARK(BM_DetailedName);
BENCHMARK(BM_DetailedType);
BENCHMARK(BM_DetailedConstant);
BENCHMARK(BM_DetailedValue);
BENCHMARK(BM_DetailedValueText);
BENCHMARK(BM_DetailedArgument);
BENCHMARK(BM_DetailedFullText);
BENCHMARK(BM_DetailedFullTextWords);
BENCHMARK(BM_DetailedAllSix);

// The wildcard matcher on 10,000 characters of "a".

void wildcard(benchmark::State& state, const QString& pattern)
{
    const QString text(10000, u'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchWildcard(text, pattern));
}
void BM_WildcardSimple(benchmark::State& s)
{
    wildcard(s, QStringLiteral("*b*"));
}
void BM_WildcardPathological(benchmark::State& s)
{
    wildcard(s, QStringLiteral("*a*a*a*a*a*a*a*b"));
}
void BM_WildcardPathologicalSets(benchmark::State& s)
{
    wildcard(s, QStringLiteral("*?*[a-c]*a*?*a*[!b]*b"));
}
BENCHMARK(BM_WildcardSimple);
BENCHMARK(BM_WildcardPathological);
BENCHMARK(BM_WildcardPathologicalSets);

// The typing search over the 50,000 constant names, for a thousand typed prefixes.

const QStringList& typedPrefixes()
{
    static const QStringList prefixes = [] {
        QRandomGenerator random(7);
        const QStringList& names = database().Names[Constants];
        QStringList list;
        for (int i = 0; i < 1000; ++i) {
            const QString& name = names.at(random.bounded(int(names.size())));
            list.append(name.left(1 + random.bounded(int(name.size()))).toLower());
        }
        return list;
    }();
    return prefixes;
}

void BM_TypingLinearScan(benchmark::State& state)
{
    const QStringList& names = database().Names[Constants];
    for (auto _ : state) {
        qsizetype sum = 0;
        for (const QString& t : typedPrefixes()) {
            for (qsizetype j = 0; j < names.size(); ++j) {
                if (QStringView(names.at(j)).left(t.size()).compare(t, Qt::CaseInsensitive) == 0) {
                    sum += j;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
void BM_TypingJumpSearch(benchmark::State& state)
{
    const QStringList& names = database().Names[Constants];
    for (auto _ : state) {
        qsizetype sum = 0;
        for (const QString& t : typedPrefixes())
            sum += TypingSearchIndex(names, t);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TypingLinearScan);
BENCHMARK(BM_TypingJumpSearch);

// Keeps each benchmark's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

void printRatio(const RatioReporter& r, const std::string& name, const std::string& baseline, double limit)
{
    const auto t = r.times.find(name);
    const auto b = r.times.find(baseline);
    if (t == r.times.end() || b == r.times.end())
        return;
    const double ratio = t->second / b->second;
    const bool ok = ratio <= limit;
    std::printf("%-30s / %-36s = %8.4f  (limit %g) %s\n", name.c_str(), baseline.c_str(), ratio, limit,
                ok ? "ok" : "OVER");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    database(); // generate outside the timings
    typedPrefixes();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nRatios to the baselines of this run:\n");
    for (const char* name : {"BM_QuickFindPlain", "BM_QuickFindWildcards"})
        printRatio(reporter, name, "BM_SubstringScanNames", 2);
    for (const char* name : {"BM_DetailedName", "BM_DetailedType", "BM_DetailedConstant", "BM_DetailedValue",
                             "BM_DetailedValueText", "BM_DetailedArgument", "BM_DetailedFullText",
                             "BM_DetailedFullTextWords", "BM_DetailedAllSix"})
        printRatio(reporter, name, "BM_SubstringScanNamesAndDefinitions", 5);
    printRatio(reporter, "BM_WildcardPathological", "BM_WildcardSimple", 3);
    printRatio(reporter, "BM_WildcardPathologicalSets", "BM_WildcardSimple", 3);
    printRatio(reporter, "BM_TypingJumpSearch", "BM_TypingLinearScan", 0.01);
    benchmark::Shutdown();
    return 0;
}
