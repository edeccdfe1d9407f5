/*
 * Finds the names that contain a typed fragment by testing them against a wildcard pattern.
 * findRanges splits the indexes into ranges, runs the first on the calling thread and the others
 * on threads of their own, and joins the indexes found in ascending order. The list version turns
 * those indexes into names on the calling thread, while the source version returns the indexes
 * themselves.
 */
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

template <typename NameAt>
void findIn(NameAt nameAt, const WildcardPattern& pattern, qsizetype begin, qsizetype end,
            std::vector<qsizetype>& found)
{
    for (qsizetype i = begin; i < end; ++i)
        if (pattern.matchesLowered(nameAt(i)))
            found.push_back(i);
}

// One range per core for a long category, the ranges joined in order. makeFinder(r)
// gives range r's finder (its own buffers); finder(begin, end, found).
template <typename MakeFinder> std::vector<qsizetype> findRanges(qsizetype count, MakeFinder makeFinder)
{
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    // 100000 names on 4 cores give 3 ranges, starting at 0, 33333 and 66666. An empty category
    // still gives one range, from 0 to 0.
    const int ranges = int(std::clamp<qsizetype>(count / NamesPerThread, 1, cores));
    std::vector<std::vector<qsizetype>> found(static_cast<size_t>(ranges));
    auto rangeStart = [&](int r) { return count * r / ranges; };
    std::vector<std::thread> threads;
    for (int r = 1; r < ranges; ++r) {
        // r is copied because the loop changes it; the rest is shared by reference and outlives
        // the threads, which are joined below. Each range writes to its own vector in found.
        auto findRange = [&, r] { makeFinder()(rangeStart(r), rangeStart(r + 1), found[size_t(r)]); };
        try {
            // The thread gets a copy of the lambda, so the lambda can still be called here if no
            // thread starts.
            threads.emplace_back(findRange);
        } catch (const std::system_error&) {
            findRange(); // no thread to be had: this range on the caller's
        }
    }
    makeFinder()(0, rangeStart(1), found[0]);
    for (std::thread& thread : threads)
        thread.join();
    if (ranges == 1)
        return std::move(found[0]);
    std::vector<qsizetype> all;
    qsizetype total = 0;
    for (const std::vector<qsizetype>& part : found)
        total += qsizetype(part.size());
    all.reserve(size_t(total));
    for (const std::vector<qsizetype>& part : found)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

QStringList QuickFind(const QStringList& names, const QString& fragment)
{
    const WildcardPattern pattern(QuickFindPattern(fragment));
    // The threads keep indexes only, so that the names' shared counts are touched by one.
    const std::vector<qsizetype> found = findRanges(names.size(), [&] {
        return [&](qsizetype begin, qsizetype end, std::vector<qsizetype>& out) {
            findIn([&](qsizetype i) -> const QString& { return names.at(i); }, pattern, begin, end, out);
        };
    });
    QStringList result;
    result.reserve(qsizetype(found.size()));
    for (qsizetype i : found)
        result.append(names.at(i));
    return result;
}

std::optional<std::vector<qsizetype>> QuickFindIndexes(const ItemSource& items, int category,
                                                       const QString& fragment)
{
    // Tested before the category, so an empty fragment gives nullopt even with a category out of
    // range.
    if (fragment.isEmpty())
        return std::nullopt;
    if (category < 0 || category >= CategoryCount)
        return std::vector<qsizetype>();
    const WildcardPattern pattern(QuickFindPattern(fragment));
    return findRanges(items.count(category), [&] {
        return [&](qsizetype begin, qsizetype end, std::vector<qsizetype>& out) {
            constexpr qsizetype Stretch = 8192;
            // Belongs to this one call, so ranges on different threads do not write to the same
            // buffer.
            QString buffer;
            for (qsizetype from = begin; from < end; from += Stretch) {
                const qsizetype to = std::min(end, from + Stretch);
                findIn([&](qsizetype i) { return items.nameView(category, i, buffer); }, pattern, from, to,
                       out);
                // Reported after each stretch of up to 8192 names, not at the end of the range; by
                // then the find keeps indexes, no views.
                items.passed(category, from, to);
            }
        };
    });
}

std::optional<QStringList> QuickFind(const ItemStore& store, int category, const QString& fragment)
{
    if (fragment.isEmpty())
        return std::nullopt;
    if (category < 0 || category >= CategoryCount)
        return QStringList();
    return QuickFind(store.Names[size_t(category)], fragment);
}
