/*
 * Checks that ListChange::between describes the way from one list to another as remove, insert and
 * move steps, or gives nothing when a limit is passed. replay() is the judge: it applies the steps
 * in order and the result must equal the target. One test fixes the exact steps for small edits of
 * a long list, the other tries random edits and both limits.
 */
#include "List/core/ListChange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace corvane {
namespace {

using Kind = ListChange::Kind;

// The steps replayed on `before`, as the list model replays them.
std::vector<std::string> replay(std::vector<std::string> lines, const std::vector<std::string>& after,
                                const std::vector<ListChange>& steps) {
    // The indices of a step refer to the list as the earlier steps left it, so the steps can't be
    // reordered.
    for (const auto& step : steps) {
        const auto begin = lines.begin() + static_cast<std::ptrdiff_t>(step.from);
        const auto end = begin + static_cast<std::ptrdiff_t>(step.count);
        switch (step.kind) {
            case Kind::remove: lines.erase(begin, end); break;
            case Kind::insert:
                // The new rows are read from `after` at the same index where they go in, so an
                // insert has to name their final position.
                lines.insert(begin, after.begin() + static_cast<std::ptrdiff_t>(step.from),
                             after.begin() + static_cast<std::ptrdiff_t>(step.from + step.count));
                break;
            case Kind::move: {
                // `to` is a gap counted before the rows are taken out. Moving {0, 1, 4} in a b c d
                // therefore gives b c d a, and the end of the list is a valid target.
                const auto to = lines.begin() + static_cast<std::ptrdiff_t>(step.to);
                if (step.to < step.from)
                    std::rotate(to, begin, end);
                else
                    std::rotate(begin, end, to);
                break;
            }
        }
    }
    return lines;
}

std::vector<std::string> lines(int count, const std::string& prefix = "t") {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

TEST(ListChange, SmallChangesToALongListAreSmallSteps) {
    const auto list = lines(10000);
    struct Case {
        const char* name;
        std::vector<std::string> after;
        std::vector<ListChange> steps;
    };
    auto arrived = list;
    arrived.insert(arrived.begin(), "new");
    auto archived = list;
    // The range is half-open: rows 5000 and 5001 go, which is one remove of two.
    archived.erase(archived.begin() + 5000, archived.begin() + 5002);
    auto replied = list;  // a reply brings the conversation to the top
    std::rotate(replied.begin(), replied.begin() + 700, replied.begin() + 701);
    auto sunk = list;  // the top conversation's newest message was removed: it sinks
    // Puts t0 at index 300. The expected steps take it to the end first, where it is row 9999, and
    // then up to 300, with t1 to t300 ahead of it.
    std::rotate(sunk.begin(), sunk.begin() + 1, sunk.begin() + 301);
    const std::vector<Case> cases{
        {"new mail", arrived, {{Kind::insert, 0, 1, 0}}},
        {"two archived", archived, {{Kind::remove, 5000, 2, 0}}},
        {"reply", replied, {{Kind::move, 700, 1, 0}}},
        {"sunk", sunk, {{Kind::move, 0, 1, 10000}, {Kind::move, 9999, 1, 300}}},
        {"same", list, {}},
    };
    for (const auto& c : cases) {
        const auto steps = ListChange::between(list, c.after, 64);
        ASSERT_TRUE(steps) << c.name;
        EXPECT_EQ(*steps, c.steps) << c.name;
        EXPECT_EQ(replay(list, c.after, *steps), c.after) << c.name;
    }
}

TEST(ListChange, AnyReorderingReplaysExactlyOrGivesUpPastTheMoveLimit) {
    // The fixed seed repeats the same rounds, so a reported round number can be run again.
    std::mt19937 random(43);
    for (int round = 0; round < 300; ++round) {
        auto before = lines(static_cast<int>(random() % 30));
        auto after = before;
        // A round starts with 0 to 29 rows, drops about a quarter, and adds up to four new ones
        // whose "n" names can't match an old row.
        std::erase_if(after, [&](const std::string&) { return random() % 4 == 0; });
        for (int i = 0, n = static_cast<int>(random() % 5); i < n; ++i)
            after.insert(after.begin() + static_cast<std::ptrdiff_t>(random() % (after.size() + 1)), "n" + std::to_string(round * 10 + i));
        if (round % 3 == 0 && after.size() > 2) std::shuffle(after.begin(), after.end(), random);
        const auto steps = ListChange::between(before, after, 1000);
        ASSERT_TRUE(steps);
        EXPECT_EQ(replay(before, after, *steps), after) << "round " << round;
        // A step limit gives up exactly when more steps would be needed, and changes nothing else.
        const std::size_t limit = random() % 8;
        const auto limited = ListChange::between(before, after, 1000, limit);
        // With three steps needed, limits 0 to 2 give nothing and 3 to 7 give the same three
        // steps. Equal lists pass even a limit of 0.
        EXPECT_EQ(limited.has_value(), steps->size() <= limit) << "round " << round;
        if (limited) {
            EXPECT_EQ(*limited, *steps) << "round " << round;
        }
    }
    auto reversed = lines(200);
    std::reverse(reversed.begin(), reversed.end());
    // In a reversed list no two rows keep their order, so 199 of the 200 have to move, well past
    // 64.
    EXPECT_FALSE(ListChange::between(lines(200), reversed, 64));
}

}  // namespace
}  // namespace corvane
