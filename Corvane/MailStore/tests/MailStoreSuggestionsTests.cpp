// The search field's suggestions: people, folders, accounts and profiles for the operator being
// typed, the language's operators otherwise.
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// These tests put accounts, folders and messages into a store, set the search text and compare
// what searchSuggestions returns, in order. Expected values come either from the test's own data
// or, for the language's operators, from SearchQuery::suggestions. The navigation hooks are
// reached through a static function and outlive a store, so the fixture copies them first and puts
// them back last.
class MailStoreSuggestions : public StoreHarness {
protected:
    MailStoreSuggestions() : savedHooks(MailStore::navigationHooks()) {}
    // Runs even when an ASSERT ends a test early, so a profile list installed by one test can't
    // reach the next.
    ~MailStoreSuggestions() override { MailStore::navigationHooks() = savedHooks; }

    MailStore::NavigationHooks savedHooks;
};

TEST_F(MailStoreSuggestions, TheOperatorBeingTypedSuggestsValuesFromTheUsersOwnData) {
    auto work = makeAccount("work@example.test");
    // The name is what lets "account:mail" find this account, as its address has no "mail" in it.
    // The suggestion's id still carries the address.
    work.name = "Work Mail";
    const auto home = makeAccount("home@example.test");
    writeAccounts({work, home});
    start();
    MailStore::navigationHooks().profiles = [](MailStore&) {
        return std::vector<SearchProfile>{{"1", "Work Desk", {}, std::nullopt}, {"2", "Home", {}, std::nullopt}};
    };
    // "Projects" and "projects" differ only in case across the two accounts, and "in:proj" must
    // offer them once, in the spelling of this account.
    store->setMailboxes(work.id, {folder("INBOX", SpecialUse::inbox), folder("Projects", std::nullopt),
                                  folder("Old", SpecialUse::archive)});
    // A \Noselect folder can't be opened, so "in:priv" finds nothing although the name matches.
    store->setMailboxes(home.id, {folder("INBOX", SpecialUse::inbox), folder("projects", std::nullopt),
                                  folder("Private", std::nullopt, 0, 0, {"\\Noselect"})});
    auto first = message(1, "INBOX", work.id);
    first.from = {MailAddress(std::string_view("Ann Émile"), "ann@example.test")};
    first.to = {MailAddress(std::nullopt, "me@example.test")};
    first.cc = {MailAddress(std::string_view("Carl"), "carl@example.test")};
    auto second = message(2, "INBOX", work.id);
    // The address of Ann again, in capitals and under a shorter name: "from:" must still list her
    // once, ahead of Bob, with the address as first seen.
    second.from = {MailAddress(std::nullopt, "bob@example.test"), MailAddress(std::string_view("Ann"), "ANN@example.test")};
    store->setMessages({first, second});

    struct Case {
        std::string text;
        std::vector<std::string> ids;
    };
    // Matching is on the start of a word and ignores case and accents: "emi" finds "Émile", while
    // "label:o" finds "Old" but not "Projects" or "INBOX", which only contain an o. "cc:" yields
    // ids under "to:", and "desk:" yields ids under "profile:".
    const std::vector<Case> cases{
        {"", {}},
        {"from:", {"from:ann@example.test", "from:bob@example.test"}},
        {"from:emi", {"from:ann@example.test"}},
        {"cc:car", {"to:carl@example.test"}},
        {"to:", {"to:me@example.test", "to:carl@example.test"}},
        {"in:proj", {"in:Projects"}},
        {"label:o", {"label:Old"}},
        {"in:priv", {}},
        {"account:", {"account:work@example.test", "account:home@example.test", "account:all"}},
        {"account:al", {"account:all"}},
        {"account:mail", {"account:work@example.test"}},
        {"desk:", {"profile:Work Desk", "profile:Home", "profile:all"}},
    };
    for (const auto& entry : cases) {
        store->setSearchText(entry.text);
        std::vector<std::string> ids;
        // The longest expected list has three entries, so the limit of 6 cuts nothing here.
        for (const auto& suggestion : store->searchSuggestions(6)) ids.push_back(suggestion.id);
        EXPECT_EQ(ids, entry.ids) << entry.text;
    }

    // A person without a name shows the address once; the limit holds.
    store->setSearchText("from:");
    const auto people = store->searchSuggestions(6);
    EXPECT_EQ(people[1].title, "bob@example.test");
    EXPECT_EQ(people[1].subtitle, std::nullopt);
    EXPECT_EQ(people[0].subtitle, "ann@example.test");
    EXPECT_EQ(store->searchSuggestions(1).size(), 1u);

    // Only the last word is completed: "invoice " and the minus sign stay, "cc:car" becomes the
    // full "to:" term, and a space closes it.
    store->setSearchText("invoice -cc:car");
    EXPECT_EQ(store->searchSuggestions(6).at(0).completion, "invoice -to:carl@example.test ");
    store->setSearchText("in:proj");
    const auto folders = store->searchSuggestions(6);
    // The subtitle names the account whose folder was kept when the two spellings were merged.
    EXPECT_EQ(folders.at(0).subtitle, "work@example.test");
    EXPECT_EQ(folders.at(0).symbol, "folder");
    store->setSearchText("desk:wo");
    // The name contains a space, so the completion quotes it; the id of the same suggestion has no
    // quotes.
    EXPECT_EQ(store->searchSuggestions(6).at(0).completion, "profile:\"Work Desk\" ");
    store->setSearchText("account:");
    const auto all = store->searchSuggestions(6);
    // The entry for all accounts comes after the real ones, and an account is titled by its name
    // rather than its address.
    EXPECT_EQ(all.back().title, "All Accounts");
    EXPECT_EQ(all.front().title, "Work Mail");
    store->setSearchText("profile:al");
    const auto profiles = store->searchSuggestions(6);
    ASSERT_FALSE(profiles.empty());
    EXPECT_EQ(profiles.back().title, "All Profiles");
    store->setSearchText("profile:ho");
    // "ho" doesn't begin "all", so the catch-all entry must stay away.
    for (const auto& suggestion : store->searchSuggestions(6)) EXPECT_NE(suggestion.title, "All Profiles");
}

// The expected list is taken from SearchQuery::suggestions instead of being written out, so a
// change to the operators needs no change here. What is tested is that the store passes them on in
// the same order, with keyword as id and title as subtitle.
TEST_F(MailStoreSuggestions, WithoutAValueBeingTypedTheOperatorsAreSuggested) {
    start();
    for (const std::string text : {"invoice ", "subject:lun", "is:u"}) {
        // Starts each text without tokens, so that the text is the only thing that differs between
        // rounds.
        store->setSearchTokens({});
        store->setSearchText(text);
        const auto hints = SearchQuery::suggestions(text, 6);
        const auto suggestions = store->searchSuggestions(6);
        // Equal sizes keep the indexing below in range, so a mismatch has to end the test here.
        ASSERT_EQ(suggestions.size(), hints.size()) << text;
        for (std::size_t index = 0; index < hints.size(); ++index) {
            EXPECT_EQ(suggestions[index].id, hints[index].keyword);
            EXPECT_EQ(suggestions[index].subtitle, hints[index].title);
        }
    }
    store->setSearchText("is:u");
    const auto unread = store->searchSuggestions(6);
    ASSERT_FALSE(unread.empty());
    EXPECT_EQ(unread.front().completion, unread.front().id + " ");
}

}  // namespace
}  // namespace corvane::testing
