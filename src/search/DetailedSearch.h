#pragma once
// The detailed search run: six criteria, three categories, the results in store order,
// with the progress reported as it goes.
#include "search/SearchCriteria.h"
#include "search/SearchProgress.h"
#include "store/ItemSource.h"
#include "store/ItemStore.h"

#include <QList>
#include <QString>
#include <array>
#include <vector>

inline const QString NoCriteriaMessage = QStringLiteral("Neboli zadané žiadne kritériá.");
inline const QString NothingToSearchMessage = QStringLiteral("Nedostatok položiek pre vyhľadávanie.");

// What the dialog holds when the search starts: the six criteria texts and the values
// of Check1 to Check10 (a check box counts as ticked when its value is 1).
struct SearchRequest {
    QString name;     // Text1
    QString type;     // Text2
    QString constant; // Text3
    QString value;    // Text4
    QString argument; // Text6
    QString fullText; // Text5
    // Check1..3 the categories; Check4 whole names, Check5 whole types, Check6 whole
    // constants, Check7 whole values, Check8 whole words, Check9 number mode, Check10
    // whole arguments. The defaults are those of a first start.
    std::array<int, 10> checks{1, 1, 1, 0, 1, 1, 1, 0, 1, 1};

    bool ticked(int checkNumber) const { return checks[size_t(checkNumber - 1)] == 1; }
    bool allCriteriaEmpty() const;
};

// The six patterns, lower-cased, each only when its box is not empty.
CriterionPatterns BuildCriterionPatterns(const SearchRequest& request);

// The text of the count label for a number of results.
QString FoundCountText(int count);

struct SearchResultEntry {
    int icon = 0; // the category's small icon: 1 Constants, 2 Declares, 3 Types
    QString name; // as stored
    bool operator==(const SearchResultEntry&) const = default;
};

struct DetailedSearchResult {
    // Not empty when the run stopped before searching: the window shows it (exclamation
    // icon, OK) and its old results stay.
    QString message;
    QList<SearchResultEntry> entries; // Constants, then Declares, then Types, in store order

    bool searched() const { return message.isEmpty(); }
};

// Why a run would not search (NoCriteriaMessage, NothingToSearchMessage), or "": the
// checks a run makes before it touches the old results.
QString DetailedSearchRefusal(const ItemSource& items, const SearchRequest& request);

// How a run spreads its work: the items are tested in blocks on worker threads, and the
// blocks are joined in store order, so the results and the progress are those of a scan
// from the first item to the last.
struct SearchSplit {
    qsizetype blockSize = 4096;
    int threads = 0; // 0: one per core
};

// Runs the search over the store. oldResultCount is how many results the window shows
// now: the first count shown is that number, and the window is asked to release them
// before the new ones are searched.
DetailedSearchResult RunDetailedSearch(const ItemStore& store, const SearchRequest& request,
                                       int oldResultCount, SearchProgress& progress,
                                       const SearchClock& clock = SteadySearchClock(),
                                       SearchSplit split = {});
DetailedSearchResult RunDetailedSearch(const ItemSource& items, const SearchRequest& request,
                                       int oldResultCount, SearchProgress& progress,
                                       const SearchClock& clock = SteadySearchClock(),
                                       SearchSplit split = {});

// The same run as indexes into the source, for a caller that prints the results as it
// goes instead of holding their names: the message when the run did not search, else "".
struct SearchResultIndex {
    int category;
    int index;
};
QString RunDetailedSearch(const ItemSource& items, const SearchRequest& request, SearchProgress& progress,
                          const SearchClock& clock, std::vector<SearchResultIndex>& found);
