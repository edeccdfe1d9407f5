#pragma once
// The one report of the benchmark programs: every benchmark runs several times, and each
// figure is the fastest run of the work against the fastest run of a baseline timed beside
// it in the same program, as a ratio (other load on the machine only ever adds time).
// A baseline is registered next to its work: their repetitions then follow each other,
// and the heap is in the same state for both (random interleaving, which the command line
// can still ask for, lets the other benchmarks' allocations change a baseline's time).
#include <functional>
#include <string>
#include <vector>

namespace bench {

// One line of the closing table.
struct Line {
    std::string label;
    std::string subject;  // a benchmark's name with its arguments ("BM_MergeItems/1")
    std::string baseline; // a benchmark's name; empty for a counter line
    std::string counter;  // for a counter line: the subject's counter that is the figure
    double limit = 0;     // the most the figure may be; 0 for a figure shown without one
};

// subject's time / baseline's time.
Line Ratio(std::string label, std::string subject, std::string baseline, double limit = 0);
// A counter that a benchmark computes as its own ratio (memory per file byte, ...).
Line Counter(std::string label, std::string subject, std::string counter, double limit = 0);

// How many times each benchmark runs unless the command line says otherwise.
inline constexpr int Repetitions = 5;

// Runs the benchmarks the command line selects, then prints the table. `prepare` runs
// after the command line is read and before the first benchmark (generation and the
// like, kept out of the timings).
int Run(int argc, char** argv, const std::vector<Line>& lines, const std::function<void()>& prepare = {});

} // namespace bench
