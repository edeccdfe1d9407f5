// The main window on the offscreen platform over a generated database of a million items
// (700,000 constants, 200,000 Declares, 100,000 types), each figure printed with its goal:
// the start, the typed character to the list showing its match, the first switch to each
// category, the quick find, the detailed search with all six criteria, and the memory
// with all three lists shown.
//
//   bench_window [--items N] [benchmark options]    every figure
//   bench_window --database FILE [benchmark options] every figure, over FILE
//   bench_window --write FILE [--items N]           only writes the database file
//   bench_window --start FILE                       starts the window on FILE, waits until it
//                                                   answers input, and exits (for timing
//                                                   whole processes)
//   bench_window --memory FILE                      the same, then shows all three lists and
//                                                   prints the resident memory in kB
#include "common/BenchDatabase.h"
#include "common/BenchSearch.h"

#include "mainwindow/NameListBox.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/frmMain.h"
#include "platform/ProgramDirectory.h"
#include "search/DetailedSearch.h"
#include "search/QuickFind.h"
#include "search/frmFind.h"
#include "selection/Selection.h"
#include "settings/Settings.h"
#include "store/DatabaseFile.h"
#include "store/FileText.h"
#include "store/ItemStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

QElapsedTimer& processClock()
{
    static QElapsedTimer clock;
    return clock;
}

int itemCount = 1000000;
QString databasePath;
qint64 databaseBytes = 0;
std::unique_ptr<frmMain> window;

// Seconds of every timed iteration, by figure.
std::map<std::string, std::vector<double>> samples;

// Kilobytes from /proc/self/status ("VmRSS", "VmHWM").
qint64 statusKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Lets the window handle what is pending, its paints included: after this it answers
// the next input at once.
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

bool writeDatabase(const QString& path, int items)
{
    ItemStore store = bench::GenerateDatabase(items);
    store.CurrentDatabaseName = QStringLiteral("Bench");
    return WriteFileText(path, ComposeDatabaseText(store));
}

// The window as the program starts it: the load restores the Constants and opens the
// database given on the command line.
void startWindow()
{
    window.reset();
    Store() = ItemStore{};
    CurrentSelection().RemoveAll();
    window = std::make_unique<frmMain>();
    SetProgramEndHandler([](int) {}); // closing the window must not end the benchmark
    window->CommandLine = databasePath;
    window->Form_Load();
    settle();
}

void timed(benchmark::State& state, const std::string& figure, const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    state.SetIterationTime(seconds);
    samples[figure].push_back(seconds);
}

// Names to type, spread over the category; each is typed from its first character on.
QStringList typingTargets(int category, int count)
{
    QRandomGenerator random(7 + quint32(category));
    const QStringList& names = Store().Names[size_t(category)];
    QStringList targets;
    for (int i = 0; i < count && !names.isEmpty(); ++i)
        targets << names.at(random.bounded(int(names.size())));
    return targets;
}

// Counts the paints of a widget, to show that a figure includes the drawing.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintCounter() override { widget_->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QWidget* widget_;
};

QString currentListText()
{
    return frmMain::ListText(window->SelectList);
}

void BM_Keystroke(benchmark::State& state)
{
    const int category = int(state.range(0));
    window->cmbSelector->setCurrentIndex(category);
    settle();
    const QStringList targets = typingTargets(category, 1000);
    int target = 0;
    int typed = 0;
    int wrong = 0;
    window->txtInput->setFocus();
    PaintCounter listPaints(window->SelectList->viewport());
    const std::string figure = "keystroke " + std::to_string(category);
    // Each name is typed up to eight characters, then one character that no name has there:
    // the search then runs to the end of the list and the choice stays.
    for (auto _ : state) {
        state.PauseTiming();
        const QString& name = targets.at(target);
        const qsizetype typedLength = qMin<qsizetype>(name.size(), 8);
        if (typed == 0 || typed > typedLength) {
            if (typed > 0)
                target = (target + 1) % int(targets.size());
            typed = 0;
            window->txtInput->clear();
            settle();
        }
        const QString& current = targets.at(target);
        const bool noMatch = typed == qMin<qsizetype>(current.size(), 8);
        const char ch = noMatch ? '#' : current.at(typed).toLatin1();
        const int rowBefore = window->SelectList->currentRow();
        state.ResumeTiming();
        timed(state, figure, [&] {
            QTest::keyClick(window->txtInput, ch);
            settle();
        });
        ++typed;
        // The list must show a name with the typed beginning, or keep its choice when no
        // name has it; count it when it does not.
        if (noMatch ? window->SelectList->currentRow() != rowBefore
                    : !currentListText().startsWith(current.left(typed), Qt::CaseInsensitive))
            ++wrong;
    }
    state.counters["wrong"] = wrong;
    state.counters["list_paints"] = listPaints.paints;
}

// Runs the event loop for `milliseconds` with a timer ticking every millisecond; the
// longest time between two ticks, in seconds.
double longestUnanswered(int milliseconds)
{
    QTimer ticker;
    ticker.setInterval(1);
    QElapsedTimer sinceTick;
    QElapsedTimer total;
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e9);
        sinceTick.restart();
    });
    sinceTick.start();
    total.start();
    ticker.start();
    while (total.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return std::max(longest, double(sinceTick.nsecsElapsed()) / 1e9);
}

void BM_FirstSwitch(benchmark::State& state)
{
    const int category = int(state.range(0));
    const int other = category == Types ? Constants : Types;
    for (auto _ : state) {
        state.PauseTiming();
        window->cmbSelector->setCurrentIndex(other);
        window->RefreshCategoryLists(); // every list empty: the next switch fills its list
        settle();
        state.ResumeTiming();
        timed(state, "first switch " + std::to_string(category), [&] {
            window->cmbSelector->setCurrentIndex(category);
            settle();
        });
        // The list goes on laying out its rows a batch at a time: the longest gap between
        // two ticks of a timer on the event loop in the next 300 ms is the longest time the
        // window does not answer after the switch.
        state.PauseTiming();
        samples["after switch " + std::to_string(category)].push_back(longestUnanswered(300));
        state.ResumeTiming();
    }
}

void BM_QuickFindWindow(benchmark::State& state)
{
    window->cmbSelector->setCurrentIndex(Constants);
    settle();
    qsizetype found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->txtFind->setText(QStringLiteral("a"));
        settle();
        state.ResumeTiming();
        timed(state, "quick find", [&] {
            QTest::keyClick(window->txtFind, Qt::Key_Return);
            settle();
        });
        found = window->lstFind->model()->rowCount();
    }
    state.counters["found"] = double(found);
}

void BM_QuickFindCore(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<QStringList> found = QuickFind(Store(), Constants, QStringLiteral("a"));
        benchmark::DoNotOptimize(found->size());
    }
}

// A search that lists many items: Declares with a String parameter or result, types with a
// String member, constants whose value names a WM_ constant.
SearchRequest manyResults()
{
    SearchRequest r;
    r.name = QStringLiteral("e");
    r.type = QStringLiteral("string");
    r.constant = QStringLiteral("wm_*");
    r.value = QStringLiteral("260");
    r.argument = QStringLiteral("h*");
    r.fullText = QStringLiteral("kernel32");
    return r;
}

void BM_DetailedCore(benchmark::State& state)
{
    const SearchRequest request = state.range(0) == 0 ? bench::AllSixCriteria() : manyResults();
    bench::SilentProgress progress;
    qsizetype found = 0;
    for (auto _ : state) {
        const DetailedSearchResult result = RunDetailedSearch(Store(), request, 0, progress);
        found = result.entries.size();
    }
    state.counters["found"] = double(found);
}

void BM_DetailedWindow(benchmark::State& state)
{
    const SearchRequest request = state.range(0) == 0 ? bench::AllSixCriteria() : manyResults();
    frmFind& dialog = ShowFindDialog(*window);
    settle();
    dialog.Text1->setText(request.name);
    dialog.Text2->setText(request.type);
    dialog.Text3->setText(request.constant);
    dialog.Text4->setText(request.value);
    dialog.Text6->setText(request.argument);
    dialog.Text5->setText(request.fullText);
    for (QCheckBox* box : {dialog.Check1, dialog.Check2, dialog.Check3})
        box->setChecked(true);
    qsizetype found = 0;
    // A timer on the event loop: the longest gap between two of its ticks while the run
    // goes is the longest time the window does not answer.
    QTimer ticker;
    ticker.setInterval(1);
    QElapsedTimer sinceTick;
    double longestGap = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e9);
        sinceTick.restart();
    });
    for (auto _ : state) {
        longestGap = 0;
        timed(state, "detailed search " + std::to_string(state.range(0)), [&] {
            sinceTick.start();
            ticker.start();
            dialog.Command2_Click();
            while (dialog.Running())
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            settle();
            ticker.stop();
            longestGap = std::max(longestGap, double(sinceTick.nsecsElapsed()) / 1e9);
        });
        samples["unanswered " + std::to_string(state.range(0))].push_back(longestGap);
        found = dialog.LV1->model()->rowCount();
    }
    state.counters["found"] = double(found);
    dialog.close();
    settle();
}

void BM_MemoryAllListsShown(benchmark::State& state)
{
    for (auto _ : state) {
        timed(state, "show all three", [&] {
            for (int category : {Constants, Declares, Types}) {
                window->cmbSelector->setCurrentIndex(category);
                settle();
            }
        });
    }
    state.counters["rss_MB"] = double(statusKilobytes("VmRSS")) / 1024;
}

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = size_t(q * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

void report(const char* what, double value, const char* unit, double goal)
{
    std::printf("%-58s %10.1f %-4s goal <= %7.1f  %s\n", what, value, unit, goal,
                value <= goal ? "ok" : "OVER");
}

void printFigures(qint64 rssAfterLoadKb, qint64 rssAllShownKb)
{
    const double ms = 1000;
    std::printf("\nAt %d items (database file %.1f MB), in the window:\n", itemCount,
                double(databaseBytes) / 1e6);
    report("start to a window that answers input, whole process (median)",
           quantile(samples["start"], 0.5) * ms, "ms", 800);
    const char* categoryNames[] = {"Constants", "Declares", "Types"};
    for (int c = 0; c < CategoryCount; ++c) {
        const std::vector<double>& keys = samples["keystroke " + std::to_string(c)];
        if (keys.empty())
            continue;
        const std::string median =
            std::string("typed character to the match, ") + categoryNames[c] + ", median";
        const std::string p95 =
            std::string("typed character to the match, ") + categoryNames[c] + ", 95th pct";
        report(median.c_str(), quantile(keys, 0.5) * ms, "ms", 16);
        report(p95.c_str(), quantile(keys, 0.95) * ms, "ms", 16);
    }
    for (int c = 0; c < CategoryCount; ++c) {
        const std::string what = std::string("first switch to ") + categoryNames[c] + " (median)";
        report(what.c_str(), quantile(samples["first switch " + std::to_string(c)], 0.5) * ms, "ms", 16);
        const std::string after =
            std::string("  then the longest unanswered time, ") + categoryNames[c] + " (median)";
        report(after.c_str(), quantile(samples["after switch " + std::to_string(c)], 0.5) * ms, "ms", 50);
    }
    report("quick find \"a\" over the constants, list filled (median)",
           quantile(samples["quick find"], 0.5) * ms, "ms", 150);
    report("detailed search, all six criteria, none listed (median)",
           quantile(samples["detailed search 0"], 0.5) * ms, "ms", 400);
    report("detailed search, all six criteria, many listed (median)",
           quantile(samples["detailed search 1"], 0.5) * ms, "ms", 400);
    report("detailed search, none listed: longest unanswered (median)",
           quantile(samples["unanswered 0"], 0.5) * ms, "ms", 100);
    report("detailed search, many listed: longest unanswered (median)",
           quantile(samples["unanswered 1"], 0.5) * ms, "ms", 100);
    std::printf("%-58s %10.1f MB  (%.2f x the file)\n", "memory after the start",
                double(rssAfterLoadKb) / 1024, double(rssAfterLoadKb) * 1024 / double(databaseBytes));
    report("memory with all three lists shown, x the file",
           double(rssAllShownKb) * 1024 / double(databaseBytes), "x", 3.5);
    std::printf("%-58s %10.1f MB\n", "peak memory of the run", double(statusKilobytes("VmHWM")) / 1024);
}

// Runs this program in `mode` over the database and returns the numbers it prints.
QList<qint64> childFigures(const QString& mode)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {mode, databasePath});
    child.waitForFinished(-1);
    QList<qint64> numbers;
    for (const QByteArray& word : child.readAllStandardOutput().trimmed().split(' '))
        numbers << word.toLongLong();
    return numbers;
}

// The offscreen platform's notes about what it cannot do (raise a window) are noise here.
QtMessageHandler standardMessages = nullptr;
void quietPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QStringLiteral("This plugin does not support")) && standardMessages)
        standardMessages(type, context, message);
}

QString argumentAfter(const QStringList& arguments, const QString& option)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    processClock().start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("QUILLORY_HIVE", scratch.filePath(QStringLiteral("hive.reg")).toLocal8Bit());
    standardMessages = qInstallMessageHandler(quietPlatformNotes);
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (const QString items = argumentAfter(arguments, QStringLiteral("--items")); !items.isEmpty())
        itemCount = items.toInt();

    if (const QString path = argumentAfter(arguments, QStringLiteral("--write")); !path.isEmpty())
        return writeDatabase(path, itemCount) ? 0 : 1;

    SetProgramDirectory(scratch.path());
    writeNumber(Setting::Selector, Constants); // the biggest category was shown last
    for (const QString& mode : {QStringLiteral("--start"), QStringLiteral("--memory")}) {
        const QString path = argumentAfter(arguments, mode);
        if (path.isEmpty())
            continue;
        databasePath = QFileInfo(path).absoluteFilePath();
        startWindow();
        if (mode == QStringLiteral("--start")) {
            std::printf("%lld\n", processClock().nsecsElapsed() / 1000);
        } else {
            const qint64 afterStart = statusKilobytes("VmRSS");
            for (int category : {Constants, Declares, Types}) {
                window->cmbSelector->setCurrentIndex(category);
                settle();
            }
            std::printf("%lld %lld\n", afterStart, statusKilobytes("VmRSS"));
        }
        std::fflush(stdout);
        std::_Exit(0); // the figure is taken; tearing down is not part of it
    }

    if (const QString path = argumentAfter(arguments, QStringLiteral("--database")); !path.isEmpty()) {
        databasePath = QFileInfo(path).absoluteFilePath();
    } else {
        databasePath = scratch.filePath(QStringLiteral("bench.api"));
        std::printf("Generating %d items...\n", itemCount);
        if (!writeDatabase(databasePath, itemCount)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(databasePath));
            return 1;
        }
    }
    databaseBytes = QFileInfo(databasePath).size();

    benchmark::Initialize(&argc, argv);
    startWindow();
    itemCount = Store().totalCount(); // what the file holds, given or generated
    for (int c = 0; c < CategoryCount; ++c)
        benchmark::RegisterBenchmark("BM_Keystroke", BM_Keystroke)
            ->Arg(c)
            ->Iterations(c == Constants ? 300 : 150)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (int c = 0; c < CategoryCount; ++c)
        benchmark::RegisterBenchmark("BM_FirstSwitch", BM_FirstSwitch)
            ->Arg(c)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_QuickFindWindow", BM_QuickFindWindow)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_QuickFindCore", BM_QuickFindCore)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DetailedCore", BM_DetailedCore)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DetailedWindow", BM_DetailedWindow)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(5)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MemoryAllListsShown", BM_MemoryAllListsShown)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();

    // The start and the memory in processes of their own, so that nothing measured above
    // counts in them.
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        childFigures(QStringLiteral("--start"));
        samples["start"].push_back(double(clock.nsecsElapsed()) / 1e9);
    }
    window.reset();
    Store() = ItemStore{};
    const QList<qint64> memory = childFigures(QStringLiteral("--memory"));
    printFigures(memory.value(0), memory.value(1));
    benchmark::Shutdown();
    window.reset();
    std::fflush(stdout);
    std::_Exit(0); // freeing a million items is not part of any figure
}
