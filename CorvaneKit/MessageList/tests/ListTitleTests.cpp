/*
 * Checks two texts built from plain values: a title that joins a place with its optional tab and
 * filter, and a count text that shows the first figure that applies.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MessageList/ListTitle.h"

namespace corvane {
namespace {

// Searching replaces the whole title. An empty tab or filter is skipped like an absent one, but an
// empty place keeps its slot, so the result then starts with the separator.
TEST(ListTitle, Title) {
    const struct {
        std::string place;
        std::optional<std::string> tab, filter;
        bool searching;
        std::string expected;
    } cases[] = {
        {"Inbox", "Primary", "Unread", false, "Inbox \u00B7 Primary \u00B7 Unread"},
        {"Inbox", std::nullopt, "Flagged", false, "Inbox \u00B7 Flagged"},
        {"Inbox", "", "", false, "Inbox"},
        {"Entw\u00FCrfe", "Updates", std::nullopt, false, "Entw\u00FCrfe \u00B7 Updates"},
        {"", "Primary", std::nullopt, false, " \u00B7 Primary"},
        {"Inbox", "Primary", "Attachments", true, "Search"},
        {"", std::nullopt, std::nullopt, true, "Search"},
    };
    for (const auto& c : cases) EXPECT_EQ(ListTitle::title(c.place, c.tab, c.filter, c.searching), c.expected);
}

// The order is two or more selected, then unread, messages and accounts; zero and negative counts
// are passed over. With nothing else to show, hides turns "2 accounts" into an empty text.
TEST(ListTitle, CountText) {
    const struct {
        std::int64_t selected, unread, messages, accounts;
        bool hides;
        std::string expected;
    } cases[] = {
        {2, 5, 10, 2, false, "2 selected"},
        {1, 5, 10, 2, false, "5 unread"},  // one selected conversation does not count
        {0, 1, 10, 2, false, "1 unread"},
        {0, 12345, 0, 0, false, "12345 unread"},  // no grouping
        {0, 0, 1, 2, false, "1 message"},
        {0, 0, 7, 2, false, "7 messages"},
        {0, 0, 0, 1, false, "1 account"},
        {0, 0, 0, 2, false, "2 accounts"},
        {0, 0, 0, 2, true, ""},
        {0, 0, 0, 0, false, ""},
        {-3, -1, -1, -1, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListTitle::countText(c.selected, c.unread, c.messages, c.accounts, c.hides), c.expected)
            << c.expected;
}

}  // namespace
}  // namespace corvane
