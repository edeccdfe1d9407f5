/*
 * Tests the items of the ticked categories against the request's patterns and hands the matches on
 * in store order. runSearch builds the patterns, checks for a refusal and cuts the categories into
 * blocks. In BlockScan, worker threads and the caller take blocks from one shared counter, and
 * each block's matches go into a vector of its own. The caller then walks the blocks in order, so
 * the found callback and the calls to the progress object stay on its thread.
 */
#include "search/DetailedSearch.h"

#include "platform/TextCase.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr qint64 CountRefreshMilliseconds = 50;

class MonotonicClock : public SearchClock {
public:
    MonotonicClock() { timer_.start(); }
    qint64 milliseconds() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

// nullopt stands for a criterion that was not given. With whole false, "Long" becomes "*long*";
// with it true, just "long".
std::optional<WildcardPattern> criterionPattern(const QString& text, bool whole)
{
    if (text.isEmpty())
        return std::nullopt;
    const QString lowered = TextCase::lowered(text);
    return WildcardPattern(whole ? lowered : u'*' + lowered + u'*');
}

// The run state: the bar's position counter and when the count label was last written.
class RunProgress {
public:
    RunProgress(SearchProgress& progress, const SearchClock& clock, qint64 total, int listCount)
        : progress_(progress), clock_(clock), total_(total), listCount_(listCount)
    {
        // The bar moves about 200 times in a run: a total of 1000 gives a step of 5. Below 200 the
        // division gives 0, which step() could not divide by, so it becomes 1.
        step_ = total / 200;
        if (step_ == 0)
            step_ = 1;
        progress_.setBarValue(0);
        progress_.setBarMaximum(int(total_));
    }

    void setListCount(int count) { listCount_ = count; }

    void step()
    {
        if (counter_ % step_ == 0 && counter_ >= 0 && counter_ <= total_)
            progress_.setBarValue(int(counter_));
        ++counter_;
        if (listCount_ == lastCount_)
            return;
        const qint64 now = clock_.milliseconds();
        // A change within 50 ms of the last write is held back, not lost: listCount_ still differs
        // from lastCount_, so a later step or finish() writes it.
        if (!refreshed_ || now - lastRefresh_ > CountRefreshMilliseconds) {
            lastCount_ = listCount_;
            progress_.showCount(FoundCountText(lastCount_));
            lastRefresh_ = now;
            refreshed_ = true;
        }
    }

    // The last step writes the exact final count, however recent the last refresh.
    void finish()
    {
        // Clearing the flag lifts the time limit for one step, and the decrement lets that step
        // reuse the last item's position.
        refreshed_ = false;
        --counter_;
        step();
        progress_.setBarValue(0);
    }

private:
    SearchProgress& progress_;
    const SearchClock& clock_;
    qint64 total_;
    qint64 step_;
    qint64 counter_ = -1;
    int listCount_;
    int lastCount_ = -1;
    bool refreshed_ = false; // false: the label was never written, so the next change shows at once
    qint64 lastRefresh_ = 0;
};

// A stretch of one category's items, tested as one piece of work.
struct Block {
    int category;
    qsizetype begin;
    qsizetype end;
};

// Tests the blocks on worker threads while the caller takes their results in order. The
// caller tests blocks too while it waits, so a run with no workers is a plain scan.
class BlockScan {
public:
    BlockScan(const ItemSource& store, const CriterionPatterns& patterns, std::vector<Block> blocks,
              int workers)
        : store_(store), patterns_(patterns), blocks_(std::move(blocks)), matches_(blocks_.size()),
          done_(std::make_unique<std::atomic<bool>[]>(blocks_.size())), callerMatcher_(patterns)
    {
        for (size_t b = 0; b < blocks_.size(); ++b)
            done_[b].store(false, std::memory_order_relaxed);
        // The caller tests blocks too, so one worker less than there are blocks is enough. With no
        // blocks this gives -1 and the loop starts nothing.
        workers = std::min(workers, int(blocks_.size()) - 1);
        for (int w = 0; w < workers; ++w) {
            try {
                workers_.emplace_back([this] {
                    CriteriaMatcher matcher(patterns_);
                    while (testNextBlock(matcher)) {
                    }
                });
            } catch (const std::system_error&) {
                break; // no more threads to be had: the caller tests what is left
            }
        }
    }

    ~BlockScan()
    {
        // A cancelled run gets here with blocks still untaken. Each worker finishes the block it
        // holds, finds the counter at the end and leaves, so the joins do not wait for the rest of
        // the scan.
        next_.store(blocks_.size()); // nothing left to take
        for (std::thread& worker : workers_)
            worker.join();
    }

    const Block& block(size_t b) const { return blocks_[b]; }
    size_t blockCount() const { return blocks_.size(); }

    // The indexes of block b's listed items, ascending; waits until it is tested.
    const std::vector<qsizetype>& matches(size_t b)
    {
        // The caller tests whichever block is next, perhaps a later one than b, and looks again
        // after each. Once every block has been taken, it sleeps until the thread holding b is
        // done.
        while (!done_[b].load(std::memory_order_acquire)) {
            if (testNextBlock(callerMatcher_))
                continue;
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [&] { return done_[b].load(std::memory_order_acquire); });
        }
        // The reference stays good for the life of the scan: matches_ is never resized, and the
        // one thread that wrote this vector finished before done_ was set.
        return matches_[b];
    }

private:
    bool testNextBlock(CriteriaMatcher& matcher)
    {
        const size_t b = next_.fetch_add(1);
        if (b >= blocks_.size())
            return false;
        test(blocks_[b], matcher, matches_[b]);
        {
            // The flag is set under the mutex so that it cannot change between the caller's check
            // and its going to sleep, where the notification would be missed.
            const std::lock_guard<std::mutex> lock(mutex_);
            done_[b].store(true, std::memory_order_release);
        }
        ready_.notify_all();
        return true;
    }

    // The combination rule for each item of the block.
    void test(const Block& block, CriteriaMatcher& matcher, std::vector<qsizetype>& listed) const
    {
        // An item is listed when it passes both groups: its name, if a name was given, and at
        // least one of the other criteria, if one of those was given. Several threads ask the
        // store for views at the same time, so a source must allow that.
        const bool nameGiven = patterns_.nameGiven();
        const bool othersGiven = patterns_.othersGiven();
        QString nameBuffer;
        QString definitionBuffer;
        for (qsizetype i = block.begin; i < block.end; ++i) {
            if (nameGiven && !patterns_.name->matchesLowered(store_.nameView(block.category, i, nameBuffer)))
                continue;
            // A file may hold fewer definitions than names; such an item has an empty one.
            if (othersGiven && !matcher.othersMatch(block.category, store_.definitionView(block.category, i,
                                                                                          definitionBuffer)))
                continue;
            listed.push_back(i);
        }
        // Reported once the whole block is tested. Names of listed items may still be asked for
        // later, when the caller collects the results.
        store_.passed(block.category, block.begin, block.end);
    }

    const ItemSource& store_;
    const CriterionPatterns& patterns_;
    std::vector<Block> blocks_;
    std::vector<std::vector<qsizetype>> matches_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::atomic<size_t> next_{0};
    std::mutex mutex_;
    std::condition_variable ready_;
    CriteriaMatcher callerMatcher_;
    std::vector<std::thread> workers_;
};

std::vector<Block> tickedBlocks(const ItemSource& store, const SearchRequest& request, qsizetype blockSize)
{
    std::vector<Block> blocks;
    // A size of 0 would never move the loop below forward. With 4096, a category of 10000 items
    // gives blocks starting at 0, 4096 and 8192, the last one shorter.
    blockSize = std::max<qsizetype>(blockSize, 1);
    for (int category = 0; category < CategoryCount; ++category) {
        if (!request.ticked(category + 1))
            continue;
        const qsizetype count = store.count(category);
        for (qsizetype begin = 0; begin < count; begin += blockSize)
            blocks.push_back(Block{category, begin, std::min(begin + blockSize, count)});
    }
    return blocks;
}

int workerCount(const SearchSplit& split)
{
    // hardware_concurrency() may return 0 when the number is not known; the run then has no
    // workers and the caller tests every block.
    const int threads = split.threads > 0 ? split.threads : int(std::thread::hardware_concurrency());
    return std::max(threads, 1) - 1; // the caller is one of them
}

} // namespace

const SearchClock& SteadySearchClock()
{
    static const MonotonicClock clock;
    return clock;
}

bool SearchRequest::allCriteriaEmpty() const
{
    return name.isEmpty() && type.isEmpty() && constant.isEmpty() && value.isEmpty() && argument.isEmpty() &&
           fullText.isEmpty();
}

CriterionPatterns BuildCriterionPatterns(const SearchRequest& request)
{
    CriterionPatterns patterns;
    patterns.name = criterionPattern(request.name, request.ticked(4));
    patterns.type = criterionPattern(request.type, request.ticked(5));
    patterns.constant = criterionPattern(request.constant, request.ticked(6));
    patterns.value = criterionPattern(request.value, request.ticked(7));
    patterns.argument = criterionPattern(request.argument, request.ticked(10));
    // A whole word needs a neighbouring character on either side. The full-text normal form puts a
    // blank at both ends, so the first and last word of a text have one too.
    if (!request.fullText.isEmpty()) {
        const QString lowered = TextCase::lowered(request.fullText);
        patterns.fullText = WildcardPattern(request.ticked(8) ? QStringLiteral("*[!a-z!0-9]") + lowered +
                                                                    QStringLiteral("[!a-z!0-9]*")
                                                              : u'*' + lowered + u'*');
    }
    patterns.numberMode = request.ticked(9);
    return patterns;
}

QString FoundCountText(int count)
{
    return QStringLiteral("Nájdených: ") + QString::number(count);
}

DetailedSearchResult RunDetailedSearch(const ItemStore& store, const SearchRequest& request,
                                       int oldResultCount, SearchProgress& progress, const SearchClock& clock,
                                       SearchSplit split)
{
    return RunDetailedSearch(StoreItems(store), request, oldResultCount, progress, clock, split);
}

QString DetailedSearchRefusal(const ItemSource& items, const SearchRequest& request)
{
    if (request.allCriteriaEmpty())
        return NoCriteriaMessage;
    // One ticked category with at least two items is enough. Once a run is allowed, ticked
    // categories with a single item are searched as well.
    for (int category = 0; category < CategoryCount; ++category)
        if (request.ticked(category + 1) && items.count(category) > 1)
            return QString();
    return NothingToSearchMessage;
}

namespace {

// The run; found(category, index) for each result in result order. The message when the
// run stopped before searching, else "".
template <typename Found>
QString runSearch(const ItemSource& store, const SearchRequest& request, int oldResultCount,
                  SearchProgress& progress, const SearchClock& clock, SearchSplit split, Found found)
{
    const CriterionPatterns patterns = BuildCriterionPatterns(request);
    if (const QString refusal = DetailedSearchRefusal(store, request); !refusal.isEmpty())
        return refusal;
    // Two ticked categories of 5 items each give 8, though 10 item steps follow; step() leaves the
    // bar alone once its counter is past the total.
    qint64 total = 0;
    for (int category = 0; category < CategoryCount; ++category)
        if (request.ticked(category + 1) && store.count(category) > 0)
            total += store.count(category) - 1;

    RunProgress run(progress, clock, total, oldResultCount);
    // This step comes before the old results are released, so the first count written is theirs.
    // It also brings the counter from -1 to 0 for the first item.
    run.step();
    if (oldResultCount > 0) {
        progress.releaseOldResults();
        run.setListCount(0);
    }

    // The items are tested in parallel; the entries and the progress steps follow in
    // store order, item by item, as a scan from first to last would make them.
    BlockScan scan(store, patterns, tickedBlocks(store, request, split.blockSize), workerCount(split));
    int listed = 0;
    for (size_t b = 0; b < scan.blockCount(); ++b) {
        // Looked at once per block. A cancelled run returns the same empty text as a complete one,
        // keeps what was found so far and skips finish(), so the label and the bar stay as last
        // written.
        if (progress.cancelled())
            return QString();
        const Block& block = scan.block(b);
        const std::vector<qsizetype>& matches = scan.matches(b);
        // The matches are ascending, so one iterator pairs them with the items. In a block from 0
        // to 4 with matches 1 and 3, found is called at 1 and 3 and step() four times.
        auto nextListed = matches.begin();
        for (qsizetype i = block.begin; i < block.end; ++i) {
            if (nextListed != matches.end() && *nextListed == i) {
                ++nextListed;
                found(block.category, i);
                run.setListCount(++listed);
            }
            run.step();
        }
    }
    run.finish();
    return QString();
}

} // namespace

DetailedSearchResult RunDetailedSearch(const ItemSource& store, const SearchRequest& request,
                                       int oldResultCount, SearchProgress& progress, const SearchClock& clock,
                                       SearchSplit split)
{
    DetailedSearchResult result;
    result.message =
        runSearch(store, request, oldResultCount, progress, clock, split, [&](int category, qsizetype index) {
            result.entries.append(SearchResultEntry{category + 1, store.name(category, index)});
        });
    return result;
}

QString RunDetailedSearch(const ItemSource& items, const SearchRequest& request, SearchProgress& progress,
                          const SearchClock& clock, std::vector<SearchResultIndex>& found)
{
    // With 0 old results the progress object is not asked to release them. New indexes go behind
    // what found already holds.
    return runSearch(items, request, 0, progress, clock, SearchSplit(), [&](int category, qsizetype index) {
        found.push_back({category, int(index)});
    });
}
