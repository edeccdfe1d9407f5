#include "search/DetailedSearch.h"

#include "platform/TextCase.h"

#include <QElapsedTimer>
#include <optional>

namespace {

constexpr qint64 CountRefreshMilliseconds = 50;

class MonotonicClock : public SearchClock {
public:
    MonotonicClock() { timer_.start(); }
    qint64 milliseconds() const override { return timer_.elapsed(); }

private:
    QElapsedTimer timer_;
};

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
                                       int oldResultCount, SearchProgress& progress, const SearchClock& clock)
{
    DetailedSearchResult result;
    const CriterionPatterns patterns = BuildCriterionPatterns(request);
    if (request.allCriteriaEmpty()) {
        result.message = NoCriteriaMessage;
        return result;
    }

    qint64 total = 0;
    for (int category = 0; category < CategoryCount; ++category)
        if (request.ticked(category + 1) && store.count(category) > 0)
            total += store.count(category) - 1;
    if (total == 0) {
        result.message = NothingToSearchMessage;
        return result;
    }

    RunProgress run(progress, clock, total, oldResultCount);
    run.step();
    if (oldResultCount > 0) {
        progress.releaseOldResults();
        run.setListCount(0);
    }

    CriteriaMatcher matcher(patterns);
    const bool nameGiven = patterns.nameGiven();
    const bool othersGiven = patterns.othersGiven();
    for (int category = 0; category < CategoryCount; ++category) {
        if (!request.ticked(category + 1))
            continue;
        const QStringList& names = store.Names[size_t(category)];
        const QStringList& definitions = store.Definitions[size_t(category)];
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            bool listed = !nameGiven || patterns.name->matchesLowered(name);
            if (listed && othersGiven) {
                // A file may hold fewer definitions than names; such an item has an empty one.
                const QStringView definition =
                    i < definitions.size() ? QStringView(definitions.at(i)) : QStringView();
                listed = matcher.othersMatch(category, definition);
            }
            if (listed) {
                result.entries.append(SearchResultEntry{category + 1, name});
                run.setListCount(int(result.entries.size()));
            }
            run.step();
        }
    }
    run.finish();
    return result;
}
