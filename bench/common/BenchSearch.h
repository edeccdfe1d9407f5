#pragma once
// What the search benchmarks share: a progress that shows nothing, and the request that
// makes the detailed search examine every criterion.
#include "search/DetailedSearch.h"
#include "search/SearchProgress.h"

namespace bench {

class SilentProgress : public SearchProgress {
public:
    void setBarMaximum(int) override {}
    void setBarValue(int) override {}
    void showCount(const QString&) override {}
};

// Every criterion is examined on every item whose name holds an "e"; none is listed.
inline SearchRequest AllSixCriteria()
{
    SearchRequest r;
    r.name = QStringLiteral("e");
    r.type = QStringLiteral("zzz");
    r.constant = QStringLiteral("zzz");
    r.value = QStringLiteral("999999");
    r.argument = QStringLiteral("zzz");
    r.fullText = QStringLiteral("zzz");
    return r;
}

} // namespace bench
