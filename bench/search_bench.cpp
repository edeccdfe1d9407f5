// Quick find, detailed search, wildcard matching and the typing search on a generated
// database of 100,000 items, each reported as a ratio to a plain scan timed beside it.
#include "common/BenchDatabase.h"
#include "common/BenchReport.h"
#include "common/BenchSearch.h"
#include "platform/TextCase.h"
#include "search/DetailedSearch.h"
#include "search/QuickFind.h"
#include "search/TextFind.h"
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

const ItemStore& database()
{
    // Generated once and shared as const by all benchmarks below, so each ratio compares two ways
    // through the same items.
    static const ItemStore store = bench::GenerateDatabase(100000);
    return store;
}

const QStringList& allNames()
{
    // The three categories joined into one list, in the order in which quickFind() visits them.
    static const QStringList names = database().Names[0] + database().Names[1] + database().Names[2];
    return names;
}

// Baselines.

void BM_SubstringScanNames(benchmark::State& state)
{
    const QString fragment = QStringLiteral("window");
    for (auto _ : state) {
        int found = 0;
        // contains() gives a bool, which adds 0 or 1: the result is the number of matching names.
        for (const QString& name : allNames())
            found += name.contains(fragment, Qt::CaseInsensitive);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SubstringScanNames);

void BM_SubstringScanNamesAndDefinitions(benchmark::State& state)
{
    // The definition is scanned only when the name does not match, because || stops at the first
    // hit. An item therefore counts once at most, even with the fragment in both places.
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
    // One call per category, with the sizes of the three results added, so the work covers the
    // same 100,000 names as BM_SubstringScanNames.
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
    // Mixes a single-character mark, a star and a character range, so this pattern cannot be
    // answered by one plain substring search.
    quickFind(state, QStringLiteral("get?ind*t[e-x]"));
}
BENCHMARK(BM_QuickFindPlain);
BENCHMARK(BM_QuickFindWildcards);

// Detailed search with the default check boxes.

void detailed(benchmark::State& state, SearchRequest request)
{
    // The search needs a progress to report to; this one ignores what it is told, so no display is
    // timed.
    bench::SilentProgress progress;
    for (auto _ : state) {
        const DetailedSearchResult result = RunDetailedSearch(database(), request, 0, progress);
        benchmark::DoNotOptimize(result.entries.size());
    }
}
SearchRequest with(QString SearchRequest::*field, const QString& text)
{
    // Sets just the field that the member pointer names and leaves the rest of the request at its
    // defaults. Each benchmark's time can then be put down to one criterion.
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
    // The same request as BM_DetailedValue except for this check box, so the two lines side by
    // side show what the setting costs.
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
    // As with BM_DetailedValueText, one check box is set apart from the plain variant, here
    // BM_DetailedFullText.
    r.checks[7] = 1;
    detailed(s, r);
}
void BM_DetailedAllSix(benchmark::State& s)
{
    detailed(s, bench::AllSixCriteria());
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

// Every definition lower-cased, and the words the criteria look for in them.
const QStringList& loweredDefinitions()
{
    // Lowered once, outside the timed loops, so that both find benchmarks spend their time on
    // searching and read identical strings.
    static const QStringList texts = [] {
        QStringList all;
        for (int c = 0; c < CategoryCount; ++c)
            for (const QString& definition : database().Definitions[size_t(c)])
                all << TextCase::lowered(definition);
        return all;
    }();
    return texts;
}
// The first word is also the beginning of the last, so each place where " as string * " stands is
// found twice, once for either word.
constexpr QStringView SoughtWords[] = {u" as ", u" '", u", ", u" as string * "};

void BM_FindText(benchmark::State& state)
{
    // Every hit is counted, not just the first of a text: after a hit at 5 the search goes on from
    // 6, until a negative position ends the loop. Going on by one character, not by the word's
    // length, would find overlapping hits too.
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString& text : loweredDefinitions())
            for (const QStringView word : SoughtWords)
                for (qsizetype at = FindText(text, word); at >= 0; at = FindText(text, word, at + 1))
                    ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindText)->Unit(benchmark::kMicrosecond);

// What the hand-written find beats: Qt's own.
void BM_FindTextByIndexOf(benchmark::State& state)
{
    // The same loops as in BM_FindText, with only the find call exchanged. Keep the two alike when
    // one is changed, or their ratio no longer compares just the calls.
    for (auto _ : state) {
        qsizetype found = 0;
        for (const QString& text : loweredDefinitions())
            for (const QStringView word : SoughtWords)
                for (qsizetype at = QStringView(text).indexOf(word); at >= 0;
                     at = QStringView(text).indexOf(word, at + 1))
                    ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindTextByIndexOf)->Unit(benchmark::kMicrosecond);

// The wildcard matcher on 10,000 characters of "a".

void wildcard(benchmark::State& state, const QString& pattern)
{
    const QString text(10000, u'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(MatchWildcard(text, pattern));
}
void BM_WildcardSimple(benchmark::State& s)
{
    // The text holds no "b", so the match fails after looking for one letter: the cost of a plain
    // pass, against which the two harder patterns are measured.
    wildcard(s, QStringLiteral("*b*"));
}
void BM_WildcardPathological(benchmark::State& s)
{
    // Seven times a star and an "a", then a "b" that the text does not have. A matcher that went
    // back to each star in turn would try a vast number of ways to place the seven letters among
    // 10,000 before giving up.
    wildcard(s, QStringLiteral("*a*a*a*a*a*a*a*b"));
}
void BM_WildcardPathologicalSets(benchmark::State& s)
{
    // The same trap with other kinds of pieces: each one before the final "b" accepts an "a", so
    // failure shows only at the end.
    wildcard(s, QStringLiteral("*?*[a-c]*a*?*a*[!b]*b"));
}
BENCHMARK(BM_WildcardSimple);
BENCHMARK(BM_WildcardPathological);
BENCHMARK(BM_WildcardPathologicalSets);

// The typing search over the 50,000 constant names, for a thousand typed prefixes.

const QStringList& typedPrefixes()
{
    static const QStringList prefixes = [] {
        // The fixed seed draws the same thousand prefixes in each run, so results of different
        // runs can be compared.
        QRandomGenerator random(7);
        const QStringList& names = database().Names[Constants];
        QStringList list;
        for (int i = 0; i < 1000; ++i) {
            const QString& name = names.at(random.bounded(int(names.size())));
            // bounded(n) gives 0 to n - 1, so the length runs from 1 to the whole name: a name of
            // 9 characters gives 1 to 9. Lower case makes the typed text differ in case from most
            // stored spellings, which the search has to ignore.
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
                // left() returns the whole name when it is shorter than the typed text; the
                // comparison then fails, as it should.
                if (QStringView(names.at(j)).left(t.size()).compare(t, Qt::CaseInsensitive) == 0) {
                    // Every prefix was cut from a name of this list, so the inner loop finds a
                    // match at the latest there. Adding up the positions keeps the result in use.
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
        // The same prefixes and the same list as in the linear scan; here too the returned
        // positions are only added up.
        for (const QString& t : typedPrefixes())
            sum += TypingSearchIndex(names, t);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TypingLinearScan);
BENCHMARK(BM_TypingJumpSearch);

} // namespace

int main(int argc, char** argv)
{
    std::vector<bench::Line> lines;
    // The names are used as strings to find the registered benchmarks, so a benchmark added above
    // appears in the table only when it is also listed here.
    for (const char* name : {"BM_QuickFindPlain", "BM_QuickFindWildcards"})
        lines.push_back(
            bench::Ratio(std::string(name) + " / BM_SubstringScanNames", name, "BM_SubstringScanNames", 2));
    // A limit of 5 against a scan of names and definitions, where quick find has 2 against a scan
    // of the names alone.
    for (const char* name : {"BM_DetailedName", "BM_DetailedType", "BM_DetailedConstant", "BM_DetailedValue",
                             "BM_DetailedValueText", "BM_DetailedArgument", "BM_DetailedFullText",
                             "BM_DetailedFullTextWords", "BM_DetailedAllSix"})
        lines.push_back(bench::Ratio(std::string(name) + " / BM_SubstringScanNamesAndDefinitions", name,
                                     "BM_SubstringScanNamesAndDefinitions", 5));
    for (const char* name : {"BM_WildcardPathological", "BM_WildcardPathologicalSets"})
        lines.push_back(
            bench::Ratio(std::string(name) + " / BM_WildcardSimple", name, "BM_WildcardSimple", 3));
    // A limit below 1 asks for a gain: the jump search may take at most one hundredth of the
    // linear scan's time.
    lines.push_back(bench::Ratio("BM_TypingJumpSearch / BM_TypingLinearScan", "BM_TypingJumpSearch",
                                 "BM_TypingLinearScan", 0.01));
    // No limit here, so the ratio is only shown; a figure below 1 means that FindText was the
    // faster.
    lines.push_back(
        bench::Ratio("BM_FindText / BM_FindTextByIndexOf", "BM_FindText", "BM_FindTextByIndexOf"));
    // The results are dropped: each call fills a static that the benchmarks then find ready.
    // typedPrefixes() and loweredDefinitions() both read from database().
    return bench::Run(argc, argv, lines, [] {
        database(); // generated outside the timings
        typedPrefixes();
        loweredDefinitions();
    });
}
