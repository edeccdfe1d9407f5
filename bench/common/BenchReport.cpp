/*
 * Runs the registered benchmarks and then prints a summary that compares their fastest runs or
 * shows their counters. Run prepares the arguments, and the library hands finished runs to
 * Reporter, which collects times and counters under the key from keyOf. Afterwards print looks up
 * each Line, made by Ratio or Counter, in those maps. A value over its limit is only marked in the
 * output and does not change the exit code.
 */
#include "common/BenchReport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace bench {

namespace {

// Leaves out the other parts of the run's name, such as repetitions or threads, so all repetitions
// share one key. A Line must name its benchmark in this form, for example Find/1000.
std::string keyOf(const benchmark::BenchmarkReporter::Run& run)
{
    const std::string& args = run.run_name.args;
    return run.run_name.function_name + (args.empty() ? "" : "/" + args);
}

// Keeps each benchmark's fastest run (in seconds, whatever unit it prints in) and that
// run's counters; shows the console the single runs only when there are no aggregates.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1)
                shown.push_back(run);
            // Aggregates are not runs of their own, and a run without iterations would divide by
            // zero below.
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
                continue;
            // The accumulated time covers all iterations: 0.5 seconds over 1000 iterations count
            // as 0.0005.
            const double seconds = run.real_accumulated_time / double(run.iterations);
            const auto [it, added] = fastest.emplace(keyOf(run), seconds);
            // emplace leaves an existing entry alone, so a faster time is stored here. On a tie
            // the later run's counters win.
            if (added || seconds <= it->second) {
                it->second = seconds;
                std::map<std::string, double>& values = counters[keyOf(run)];
                for (const auto& [name, counter] : run.counters)
                    values[name] = counter.value;
            }
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    std::map<std::string, double> fastest;
    std::map<std::string, std::map<std::string, double>> counters;
};

// Compares only the beginning of each argument, so the flag is found with its value attached, as
// in --benchmark_repetitions=3.
bool given(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    return false;
}

void print(const Reporter& reporter, const Line& line)
{
    // Stays negative when a benchmark or counter was not found, for instance because a filter
    // excluded it. A counter that is itself negative is shown as not run too.
    double value = -1;
    if (line.baseline.empty()) {
        const auto counters = reporter.counters.find(line.subject);
        if (counters != reporter.counters.end()) {
            const auto counter = counters->second.find(line.counter);
            if (counter != counters->second.end())
                value = counter->second;
        }
    } else {
        const auto subject = reporter.fastest.find(line.subject);
        const auto baseline = reporter.fastest.find(line.baseline);
        if (subject != reporter.fastest.end() && baseline != reporter.fastest.end() && baseline->second > 0)
            value = subject->second / baseline->second;
    }
    if (value < 0) {
        std::printf("  %-60s (not run)\n", line.label.c_str());
        return;
    }
    // A limit of zero or less means that the value is shown without a verdict. With a limit of
    // 1.5, 0.002 against 0.001 seconds prints 2.000 and OVER.
    if (line.limit <= 0) {
        std::printf("  %-60s %8.3f\n", line.label.c_str(), value);
        return;
    }
    std::printf("  %-60s %8.3f  [<= %g] %s\n", line.label.c_str(), value, line.limit,
                value <= line.limit ? "ok" : "OVER");
}

} // namespace

// The baseline must not be empty, since print takes an empty one as the sign of a counter line.
Line Ratio(std::string label, std::string subject, std::string baseline, double limit)
{
    return Line{std::move(label), std::move(subject), std::move(baseline), std::string(), limit};
}

Line Counter(std::string label, std::string subject, std::string counter, double limit)
{
    return Line{std::move(label), std::move(subject), std::string(), std::move(counter), limit};
}

int Run(int argc, char** argv, const std::vector<Line>& lines, const std::function<void()>& prepare)
{
    // Static, so that the pointer given to the library stays valid after this function returns.
    static std::string repetitions = "--benchmark_repetitions=" + std::to_string(Repetitions);
    std::vector<char*> arguments{argv[0]};
    // Placed before the caller's arguments and only when they do not set the repetitions
    // themselves.
    if (!given(argc, argv, "--benchmark_repetitions"))
        arguments.push_back(repetitions.data());
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i]);
    int count = int(arguments.size());
    // The closing null pointer is added after counting, so it is not taken for an argument.
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    // Comes after the argument check, so a mistyped flag ends the program before any preparation
    // is done.
    if (prepare)
        prepare();

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nfastest run of each against the fastest run of its baseline (limits in brackets):\n");
    for (const Line& line : lines)
        print(reporter, line);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
