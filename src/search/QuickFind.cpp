#include "search/QuickFind.h"

#include "platform/TextCase.h"
#include "search/Wildcard.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

QString QuickFindPattern(const QString& fragment)
{
    return u'*' + TextCase::lowered(fragment) + u'*';
}

namespace {

// Below this many names a thread of its own costs more than it saves.
constexpr qsizetype NamesPerThread = 32768;

void findIn(const QStringList& names, const WildcardPattern& pattern, qsizetype begin, qsizetype end,
            std::vector<qsizetype>& found)
{
    for (qsizetype i = begin; i < end; ++i)
        if (pattern.matchesLowered(names.at(i)))
            found.push_back(i);
}

} // namespace

QStringList QuickFind(const QStringList& names, const QString& fragment)
{
    const WildcardPattern pattern(QuickFindPattern(fragment));
    // A long category is cut into one range per core; the ranges are joined in order. The
    // threads keep indexes only, so that the names' shared counts are touched by one.
    const qsizetype count = names.size();
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    const int ranges = int(std::clamp<qsizetype>(count / NamesPerThread, 1, cores));
    std::vector<std::vector<qsizetype>> found(static_cast<size_t>(ranges));
    auto rangeStart = [&](int r) { return count * r / ranges; };
    std::vector<std::thread> threads;
    for (int r = 1; r < ranges; ++r) {
        auto findRange = [&, r] {
            findIn(names, pattern, rangeStart(r), rangeStart(r + 1), found[size_t(r)]);
        };
        try {
            threads.emplace_back(findRange);
        } catch (const std::system_error&) {
            findRange(); // no thread to be had: this range on the caller's
        }
    }
    findIn(names, pattern, 0, rangeStart(1), found[0]);
    for (std::thread& thread : threads)
        thread.join();

    QStringList result;
    qsizetype total = 0;
    for (const std::vector<qsizetype>& part : found)
        total += qsizetype(part.size());
    result.reserve(total);
    for (const std::vector<qsizetype>& part : found)
        for (qsizetype i : part)
            result.append(names.at(i));
    return result;
}

std::optional<QStringList> QuickFind(const ItemStore& store, int category, const QString& fragment)
{
    if (fragment.isEmpty())
        return std::nullopt;
    if (category < 0 || category >= CategoryCount)
        return QStringList();
    return QuickFind(store.Names[size_t(category)], fragment);
}
