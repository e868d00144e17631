// The From list's sections and the recent senders, over a store with several accounts.
#include <gtest/gtest.h>

#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"
#include "Platform/DefaultsDomain.h"
#include "Writing/core/ComposeFromGroup.h"

namespace corvane::testing {
namespace {

MailIdentity fromIdentity(const std::string& name, const std::string& email) {
    return MailIdentity(Uuid::random(), name, email, std::nullopt, "", "", false);
}

// Starts a store over generated accounts and reads the recorded senders straight from the
// defaults. The account groups provider is reached without an object and so outlives a test;
// startWith and TearDown both empty it, because one test installs a lambda that captures its own
// fixture.
class ComposeFromGroupTest : public StoreHarness {
protected:
    // `extra` more identities on the first account.
    void startWith(std::size_t accountCount, std::vector<MailIdentity> extra = {}) {
        for (std::size_t i = 0; i < accountCount; ++i) {
            auto account = makeAccount("user" + std::to_string(i) + "@example.test");
            account.name = i == 0 ? "Work" : "Home " + std::to_string(i);
            if (i == 0 && !extra.empty()) account.identities = extra;
            accounts.push_back(account);
        }
        // The accounts and their passwords are in place before the store starts.
        writeAccounts(accounts);
        for (const auto& account : accounts) givePassword(account);
        start();
        ComposeFromGroup::accountGroupsProvider() = {};
    }
    void TearDown() override { ComposeFromGroup::accountGroupsProvider() = {}; }
    std::vector<std::string> recents() const {
        return defaults->texts(ComposeFromGroup::recentsKey).value_or(std::vector<std::string>{});
    }
    // Builds the form in which a sender is stored: account id, a bar, then the address. The
    // address is used as given, so callers pass it in lower case.
    std::string key(std::size_t account, const std::string& email) const {
        return accounts[account].id.string() + "|" + email;
    }
    static std::vector<std::optional<std::string>> titles(const std::vector<ComposeFromGroup>& groups) {
        std::vector<std::optional<std::string>> out;
        for (const auto& g : groups) out.push_back(g.title);
        return out;
    }
    std::vector<MailAccount> accounts;
};

TEST_F(ComposeFromGroupTest, RecentSendersComeFirstOnlyWithSevenAddressesAndNoSearch) {
    startWith(6);
    // Accounts 0 to 3 are recorded in turn, which makes account 3 the newest. Without an address
    // the account's own one is recorded.
    for (std::size_t i = 0; i < 4; ++i)
        ComposeFromGroup::recordRecentSender(*store, accounts[i].id, std::nullopt);
    // Six addresses: no Recent section, one untitled section.
    auto groups = ComposeFromGroup::groups(*store, "");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].title, std::nullopt);
    EXPECT_EQ(groups[0].options.size(), 6u);

    // The running store is released and settled before the account list is rewritten with a
    // seventh address. The four recorded senders are kept in the defaults, so they are still there
    // after the second start.
    store.reset();
    settle();
    accounts.push_back(makeAccount("user6@example.test"));
    writeAccounts(accounts);
    givePassword(accounts.back());
    start();
    groups = ComposeFromGroup::groups(*store, "");
    ASSERT_EQ(titles(groups), (std::vector<std::optional<std::string>>{"Recent", "All Addresses"}));
    ASSERT_EQ(groups[0].options.size(), 4u);
    EXPECT_EQ(groups[0].options[0].accountID, accounts[3].id) << "newest first";
    EXPECT_EQ(groups[1].options.size(), 7u) << "the recent ones are listed again";
    // Spaces only: no words, everything kept, Recent too; any word: no Recent.
    EXPECT_EQ(titles(ComposeFromGroup::groups(*store, "  ")), titles(groups));
    // One word is enough to drop the Recent section, and the single section left has no title
    // again.
    groups = ComposeFromGroup::groups(*store, "user6");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].title, std::nullopt);
    ASSERT_EQ(groups[0].options.size(), 1u);
    EXPECT_EQ(groups[0].options[0].accountEmail, "user6@example.test");
}

TEST_F(ComposeFromGroupTest, EveryWordOfASearchMustOccurIgnoringCaseAndAccents) {
    startWith(2, {fromIdentity("\xC3\x81na", "ana@work.test")});  // Ána, on the account named Work
    // Flattens the sections into a plain list of addresses, so these checks don't depend on how
    // the options are grouped.
    const auto kept = [&](const char* query) {
        std::vector<std::string> emails;
        for (const auto& group : ComposeFromGroup::groups(*store, query))
            for (const auto& option : group.options) emails.push_back(option.identity.email);
        return emails;
    };
    EXPECT_EQ(kept("ana work"), std::vector<std::string>{"ana@work.test"});
    EXPECT_EQ(kept("WORK ana"), std::vector<std::string>{"ana@work.test"});
    // The word ana fits the alias and home fits the account named Home 1, but no single option has
    // both.
    EXPECT_TRUE(kept("ana home").empty());
    // The two accounts' own addresses and the alias make three.
    EXPECT_EQ(kept("").size(), 3u);
}

TEST_F(ComposeFromGroupTest, ProfilesGroupTheAccountsEachOnceAndTheRestAreOtherAccounts) {
    startWith(3);
    // Installed after startWith, which would have emptied it. Account 0 is put in both profiles
    // and account 2 in neither.
    ComposeFromGroup::accountGroupsProvider() = [this](const MailStore&) {
        return ComposeFromGroup::AccountGroups{{"Job", {accounts[0].id}},
                                               {"Both", {accounts[0].id, accounts[1].id}}};
    };
    auto groups = ComposeFromGroup::groups(*store, "");
    ASSERT_EQ(titles(groups), (std::vector<std::optional<std::string>>{"Job", "Both", "Other Accounts"}));
    EXPECT_EQ(groups[0].options.at(0).accountID, accounts[0].id);
    // Job has already taken account 0, so Both is left with account 1 alone.
    ASSERT_EQ(groups[1].options.size(), 1u) << "an account of two profiles shows in the first";
    EXPECT_EQ(groups[1].options[0].accountID, accounts[1].id);
    EXPECT_EQ(groups[2].options.at(0).accountID, accounts[2].id);
    // The store's profiles, as the app installs them: names trimmed, "Untitled" for a blank one.
    store->profileCenter().update([&](ProfileBook& book) {
        book.profiles = {book.makeProfile("  Job \n", {accounts[0].id}), book.makeProfile(" ", {accounts[1].id})};
    });
    // Called directly, because the provider installed above is still the lambda. The search that
    // follows therefore runs over Job and Both, and user2 belongs to neither.
    EXPECT_EQ(ComposeFromGroup::profileAccountGroups(*store),
              (ComposeFromGroup::AccountGroups{{"Job", {accounts[0].id}}, {"Untitled", {accounts[1].id}}}));
    // A search that leaves nothing in the profiles: only Other Accounts.
    EXPECT_EQ(titles(ComposeFromGroup::groups(*store, "user2")),
              (std::vector<std::optional<std::string>>{"Other Accounts"}));
}

TEST_F(ComposeFromGroupTest, RecordingKeepsFourDistinctSendersNewestFirstInLowerCase) {
    startWith(2, {fromIdentity("Alias", "Sales@Example.test")});
    ComposeFromGroup::recordRecentSender(*store, accounts[0].id, std::string("Sales@Example.test"));
    ComposeFromGroup::recordRecentSender(*store, accounts[1].id, std::nullopt);
    ComposeFromGroup::recordRecentSender(*store, accounts[0].id, std::string("Sales@Example.test"));
    // Three recordings leave two entries: the repeated alias moves to the front instead of being
    // added again, and its address is stored in lower case.
    EXPECT_EQ(recents(),
              (std::vector<std::string>{key(0, "sales@example.test"), key(1, "user1@example.test")}));
    // The list grows from sales, user1 to b, a, sales, user1, which is four. Recording c then
    // pushes out user1, the oldest. These addresses belong to no identity set up here and are
    // recorded all the same.
    for (const char* extra : {"a@x.test", "b@x.test", "c@x.test"})
        ComposeFromGroup::recordRecentSender(*store, accounts[1].id, std::string(extra));
    EXPECT_EQ(recents(), (std::vector<std::string>{key(1, "c@x.test"), key(1, "b@x.test"), key(1, "a@x.test"),
                                                   key(0, "sales@example.test")}));
    // Unknown or missing accounts change nothing.
    ComposeFromGroup::recordRecentSender(*store, Uuid::random(), std::string("d@x.test"));
    ComposeFromGroup::recordRecentSender(*store, std::nullopt, std::string("d@x.test"));
    EXPECT_EQ(recents().front(), key(1, "c@x.test"));
    // The stored alias key names the alias's option.
    const auto options = ComposeFromOption::all(*store);
    EXPECT_EQ(options.at(1).id(), key(0, "sales@example.test"));
}

}  // namespace
}  // namespace corvane::testing
