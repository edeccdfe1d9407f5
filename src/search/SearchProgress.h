#pragma once
// How a detailed search run reports to its window while the engine stays widget-free:
// the dialog draws the bar and the count label, a clock times the label's refreshes.
#include <QString>
#include <QtGlobal>

class SearchProgress {
public:
    virtual ~SearchProgress() = default;
    virtual void setBarMaximum(int maximum) = 0;
    virtual void setBarValue(int value) = 0;
    // The count label's new text ("Nájdených: 17").
    virtual void showCount(const QString& text) = 0;
    // The old results are to be removed now (the window covers this with its wait
    // window). Called only when there were old results.
    virtual void releaseOldResults() {}
    // True when the run is to stop (its window closed); asked between blocks.
    virtual bool cancelled() const { return false; }
};

class SearchClock {
public:
    virtual ~SearchClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual qint64 milliseconds() const = 0;
};

// The monotonic clock of the process.
const SearchClock& SteadySearchClock();
