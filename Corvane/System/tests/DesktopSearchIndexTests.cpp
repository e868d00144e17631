/*
 * Checks the desktop search index through its public calls. Searching, narrowing, metadata lookup
 * and removal run in turn on one index, so each step relies on what the earlier ones left in it.
 */
#include <gtest/gtest.h>

#include "System/core/DesktopSearchIndex.h"

namespace corvane {
namespace {

SpotlightRecord record(std::string id, std::string title, std::string sender, int hour) {
    return SpotlightRecord(std::move(id), "A", std::move(title), std::move(sender), std::nullopt,
                           Date{} + std::chrono::hours(hour));
}

TEST(DesktopSearchIndex, FindsEveryTermIgnoringCaseAndAccentsNewestFirst) {
    DesktopSearchIndex index;
    index.index({record("a", "Café menu", "Zoë", 1), record("b", "Menu for Friday", "Ann", 3)});
    index.index({record("a", "Cafe menu revised", "Zoë", 2)});  // the same message again replaces it
    struct Case {
        std::vector<std::string> terms;
        std::vector<std::string> found;
    };
    // The replacement put "a" at hour 2, behind "b" at hour 3. Every term must match, but one may
    // match the title and another the sender, as "cafe" and "zoe" do; a blank term finds nothing.
    for (const auto& c : std::vector<Case>{{{"MENU"}, {"b", "a"}},
                                           {{"cafe", "zoe"}, {"a"}},
                                           {{"revised"}, {"a"}},
                                           {{"menu", "nobody"}, {}},
                                           {{" "}, {}}})
        EXPECT_EQ(index.search(c.terms), c.found) << c.terms[0];
    // Both calls leave out the unknown id "gone".
    EXPECT_EQ(index.narrow({"a", "b", "gone"}, {"friday"}), std::vector<std::string>{"b"});
    EXPECT_EQ(index.metas({"gone", "a"}),
              (std::vector<DesktopSearchIndex::Meta>{{"a", "Cafe menu revised", "Zoë"}}));
    index.remove({"b"});
    EXPECT_EQ(index.search({"menu"}), std::vector<std::string>{"a"});
    index.removeAll();
    EXPECT_EQ(index.size(), 0u);
}

}  // namespace
}  // namespace corvane
