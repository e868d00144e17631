/*
 * Pins how a settings query is cut into tokens, how an entry is scored against them, and how
 * search orders what it finds. A query passes through tokens first, then score gives each entry a
 * number or nothing, and entries with nothing drop out of the result.
 */
#include "Surfaces/SettingsSearch.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

SettingsSearchEntry entry(std::string id, std::string title, std::vector<std::string> keywords = {}) {
    return {std::move(id), "pane", std::move(title), std::move(keywords)};
}

TEST(SettingsSearch, ScoresByWhereEachWordBegins) {
    struct Case {
        std::string_view query;
        SettingsSearchEntry entry;
        std::optional<int> expected;
    };
    // A token earns 4 when it begins the whole title, 3 at a later title word and 1 at a keyword,
    // and the sums add up: "mark read" gives 4 + 3 = 7. One token without a match voids the entry.
    // "unread" does not count for "read", since a match must start a word. Case and accents are
    // folded on both sides.
    const Case cases[] = {
        {"read", entry("a", "Reading pane"), 4},
        {"read", entry("b", "Mark as read"), 3},
        {"read", entry("c", "Layout", {"Reader view"}), 1},
        {"read", entry("d", "Layout", {"unread"}), std::nullopt},
        {"mark read", entry("b", "Mark as read"), 7},
        {"mark zzz", entry("b", "Mark as read"), std::nullopt},
        {"Th\xC3\xA9me", entry("e", "Theme"), 4},
        {"theme", entry("e", "TH\xC3\x89ME"), 4},
        {"pane", entry("a", "Reading pane"), 3},  // only the first token may begin the whole title
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsSearch::score(SettingsSearch::tokens(c.query), c.entry), c.expected)
            << c.query << " / " << c.entry.title;
    EXPECT_EQ(SettingsSearch::tokens("Don't  re-send, 2FA!"),
              (std::vector<std::string>{"don", "t", "re", "send", "2fa"}));
}

TEST(SettingsSearch, OrdersByScoreThenIndexOrder) {
    // For "read", entries 3 and 4 tie at 4 and keep their index order, 1 follows with 3, 2 with 1,
    // and 5 is left out.
    const std::vector<SettingsSearchEntry> index{entry("1", "Mark as read"), entry("2", "Layout", {"reader"}),
                                                 entry("3", "Reading pane"), entry("4", "Read receipts"),
                                                 entry("5", "Fonts")};
    const auto ids = [](const std::vector<SettingsSearchEntry>& found) {
        std::vector<std::string> out;
        for (const auto& e : found) out.push_back(e.id);
        return out;
    };
    EXPECT_EQ(ids(SettingsSearch::search("read", index)), (std::vector<std::string>{"3", "4", "1", "2"}));
    // A query that yields no tokens finds nothing, not the whole index.
    EXPECT_TRUE(SettingsSearch::search(" ,.!? ", index).empty());
    EXPECT_TRUE(SettingsSearch::search("", index).empty());
    EXPECT_TRUE(SettingsSearch::search("nothing", index).empty());
}

}  // namespace
}  // namespace corvane
