/*
 * Computes the steps that turn one list of keys into another while moving few lines. Runs of
 * vanished keys are removed first; then longestIncreasing picks the staying lines that need not
 * move, and a walk down the new list emits insertions and moves. `working` mirrors the list after
 * the steps so far, so positions in later steps are right only if each step is applied to it as
 * well. Crossing either limit abandons the result.
 */
#include "List/core/ListChange.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace corvane {

namespace {

// The positions in `order` (values: indices into the old list) of a longest increasing run.
std::vector<bool> longestIncreasing(const std::vector<std::size_t>& order) {
    // tails[k] is the position ending an increasing run of k + 1 values with the smallest last
    // value so far, so the values seen through tails rise and can be searched by halves. For order
    // {2, 0, 1}, 0 replaces 2 and 1 is appended after it, which marks the last two positions
    // stable.
    std::vector<std::size_t> tails;    // positions in `order`
    std::vector<std::size_t> parent(order.size(), SIZE_MAX);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), order[i],
                                         [&](std::size_t position, std::size_t value) { return order[position] < value; });
        // Remembers the run's previous member now, since tails entries are overwritten later; the
        // walk back from the last tail follows these links.
        if (at != tails.begin()) parent[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> stable(order.size(), false);
    for (auto i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = parent[i]) stable[i] = true;
    return stable;
}

}  // namespace

std::optional<std::vector<ListChange>> ListChange::between(const std::vector<std::string>& before,
                                                           const std::vector<std::string>& after,
                                                           std::size_t moveLimit, std::size_t stepLimit) {
    const std::vector<std::string_view> was(before.begin(), before.end()), is(after.begin(), after.end());
    return between(std::span<const std::string_view>(was), std::span<const std::string_view>(is), moveLimit,
                   stepLimit);
}

std::optional<std::vector<ListChange>> ListChange::between(std::span<const std::string_view> before,
                                                           std::span<const std::string_view> after,
                                                           std::size_t moveLimit, std::size_t stepLimit) {
    std::vector<ListChange> steps;
    // The staying lines first, and the removal runs from them: a change of thousands of runs (a
    // filter, another tab) is given up before the old lines are indexed.
    std::unordered_set<std::string_view> kept;
    kept.reserve(after.size());
    for (const auto& key : after) kept.insert(key);

    // Removals, bottom up, one step per run.
    for (std::size_t i = before.size(); i > 0;) {
        --i;
        if (kept.contains(before[i])) continue;
        std::size_t first = i;
        while (first > 0 && !kept.contains(before[first - 1])) --first;
        // From A B C D to A D this is one step, from 1 with count 2. Going bottom up, a removal
        // never shifts the positions of those still to come.
        steps.push_back({Kind::remove, first, i - first + 1, 0});
        if (steps.size() > stepLimit) return std::nullopt;
        i = first;
    }
    std::unordered_map<std::string_view, std::size_t> oldIndex;
    oldIndex.reserve(before.size());
    for (std::size_t i = 0; i < before.size(); ++i) oldIndex.emplace(before[i], i);
    std::vector<std::string_view> working;
    working.reserve(before.size());
    for (const auto& key : before)
        if (kept.contains(key)) working.push_back(key);

    // Which of the staying lines keep their places relative to each other.
    std::vector<std::size_t> order;
    std::vector<std::string_view> common;
    for (const auto& key : after)
        if (const auto found = oldIndex.find(key); found != oldIndex.end()) {
            // Old positions in the new order: A B C becoming C A B gives {2, 0, 1}, so A and B
            // stay and only C moves.
            order.push_back(found->second);
            common.push_back(key);
        }
    const auto stableFlags = longestIncreasing(order);
    std::unordered_set<std::string_view> moving;
    for (std::size_t i = 0; i < common.size(); ++i)
        if (!stableFlags[i]) moving.insert(common[i]);

    std::size_t moves = 0;
    auto move = [&](std::size_t from, std::size_t count, std::size_t to) {
        steps.push_back({Kind::move, from, count, to});
        ++moves;
        // `to` is counted before the rows leave, so moving row 0 of A B C to 3 gives B C A. The
        // rotation's bounds depend on the direction.
        if (to < from)
            std::rotate(working.begin() + static_cast<std::ptrdiff_t>(to), working.begin() + static_cast<std::ptrdiff_t>(from),
                        working.begin() + static_cast<std::ptrdiff_t>(from + count));
        else
            std::rotate(working.begin() + static_cast<std::ptrdiff_t>(from),
                        working.begin() + static_cast<std::ptrdiff_t>(from + count), working.begin() + static_cast<std::ptrdiff_t>(to));
    };
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string_view wanted = after[i];
        if (i < working.size() && working[i] == wanted) continue;
        if (!oldIndex.contains(wanted)) {
            std::size_t last = i + 1;
            while (last < after.size() && !oldIndex.contains(after[last])) ++last;
            steps.push_back({Kind::insert, i, last - i, 0});
            // Checked here as well, because the `continue` below skips the check at the loop's
            // end.
            if (steps.size() > stepLimit) return std::nullopt;
            working.insert(working.begin() + static_cast<std::ptrdiff_t>(i), after.begin() + static_cast<std::ptrdiff_t>(i),
                           after.begin() + static_cast<std::ptrdiff_t>(last));
            i = last - 1;
            continue;
        }
        // Rows above i already match `after`, so the search starts at i. With distinct keys the
        // wanted line is still below.
        const auto j = static_cast<std::size_t>(std::find(working.begin() + static_cast<std::ptrdiff_t>(i), working.end(), wanted) -
                                                working.begin());
        if (moving.contains(wanted)) {
            move(j, 1, i);
        } else {
            // A line that keeps its place is reached; the lines still in front of it belong later:
            // they go to the end and come forward as their turn comes.
            move(i, j - i, working.size());
            // Looks at the same row again, where the wanted line now stands. At i = 0 the unsigned
            // value wraps and the loop's ++i brings it back to 0.
            --i;
        }
        if (moves > moveLimit || steps.size() > stepLimit) return std::nullopt;
    }
    return steps;
}

}  // namespace corvane
