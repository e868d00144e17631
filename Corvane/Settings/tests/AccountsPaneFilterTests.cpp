/*
 * Checks the rules behind the accounts list as free functions over plain entries: which rows a
 * search and a chip leave, when rows may be dragged, and which chips, placeholders and footers
 * appear. Results of the filter are positions in the unfiltered list, so the order of the sample
 * accounts matters to the expected values.
 */
#include <gtest/gtest.h>

#include "Settings/core/AccountsPaneFilter.h"

namespace corvane {
namespace {

namespace F = AccountsPaneFilter;

// The two flags at the end are needs attention and paused: the attention chip finds entry 1 and
// the paused chip entry 2.
std::vector<AccountsPaneEntry> paneAccounts() {
    return {
        {"anna@work.example", "Anna Work", "imap.work.example", {"Work"}, false, false},
        {"anna@home.example", "Anna", "mail.home.example", {"  "}, true, false},
        {"old@archive.example", "Old", "imap.archive.example", {}, false, true},
    };
}

TEST(AccountsPaneFilter, SearchAndChipsNarrowTheListInSavedOrder) {
    struct Case {
        const char* query;
        AccountsFilter filter;
        std::vector<std::size_t> shown;
    };
    // Search and chip must both match: "anna" fits entries 0 and 1, but with the attention chip
    // just 1 is left.
    const Case cases[] = {
        {"", AccountsFilter::all, {0, 1, 2}},
        {"  ARCHIVE\t", AccountsFilter::all, {2}},       // a word of the IMAP host, blanks trimmed
        {"WORK", AccountsFilter::all, {0}},              // a profile's name in capitals too
        {"untitled", AccountsFilter::all, {1}},          // a blank profile name reads Untitled
        {"anna", AccountsFilter::attention, {1}},
        {"", AccountsFilter::paused, {2}},
        {"nobody", AccountsFilter::all, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(F::shown(paneAccounts(), c.query, c.filter), c.shown) << c.query;
    // A query of blanks counts as no search, so reordering stays possible.
    EXPECT_TRUE(F::canReorder(" \t", AccountsFilter::all));
    EXPECT_FALSE(F::canReorder("a", AccountsFilter::all));
    EXPECT_FALSE(F::canReorder("", AccountsFilter::paused));
}

TEST(AccountsPaneFilter, ChipsShowOnlyWithSomethingToFilterAndKeepTheChosenOne) {
    EXPECT_TRUE(F::chips(0, 0, AccountsFilter::all).empty());
    EXPECT_EQ(F::chips(2, 0, AccountsFilter::all),
              (std::vector<F::Chip>{{AccountsFilter::all, "All"}, {AccountsFilter::attention, "Needs Attention (2)"}}));
    // A chip with a count of zero is left out unless it is the chosen one, which stays so the user
    // can see it and leave it.
    EXPECT_EQ(F::chips(0, 0, AccountsFilter::paused),
              (std::vector<F::Chip>{{AccountsFilter::all, "All"}, {AccountsFilter::paused, "Paused (0)"}}));
}

TEST(AccountsPaneFilter, EmptyStatesFootersAndRemoveTitle) {
    // The first two arguments are the number of accounts and the number shown; with one shown
    // there is no placeholder.
    EXPECT_EQ(F::placeholder(0, 0, AccountsFilter::all, ""),
              (F::Placeholder{"No Accounts", "at", "Add an IMAP/SMTP account to get started."}));
    EXPECT_EQ(F::placeholder(3, 1, AccountsFilter::all, "x"), std::nullopt);
    // The query is quoted as typed, leading blank included, although matching trims it.
    EXPECT_EQ(F::placeholder(3, 0, AccountsFilter::all, " zz"),
              (F::Placeholder{"No Matching Accounts", "magnifyingglass", "Nothing matches \u201C zz\u201D."}));
    EXPECT_EQ(F::placeholder(3, 0, AccountsFilter::attention, "")->title, "Every Account Is Fine");
    EXPECT_EQ(F::footer(0), "");
    EXPECT_EQ(F::footer(1), "Right-click the account for its colour, profiles, and to pause syncing.");
    EXPECT_EQ(F::footer(2), "Drag to reorder. Right-click an account for its colour, profiles, and to pause syncing.");
    EXPECT_EQ(F::removeTitle("a@b.example"), "Remove a@b.example?");
    EXPECT_EQ(F::removeTitle(""), "Remove account?");
}

}  // namespace
}  // namespace corvane
