// The From control's texts and the list's keys and picks, over a store with two accounts.
#include <gtest/gtest.h>

#include "MailStore/tests/StoreHarness.h"
#include "Writing/core/ComposeFromPopover.h"

namespace corvane::testing {
namespace {

// Two accounts give three sender addresses in a fixed order: Work's own address, Work's alias,
// then the second account's address. The row numbers 0 to 2 in the list test count on that order.
class ComposeFromPopoverTest : public StoreHarness {
protected:
    void SetUp() override {
        auto work = makeAccount("ann@gmail.test", 0);
        work.name = "Work";
        work.presetID = "gmail";
        // The alias is stored with capitals so that the tests can tell matching an address
        // regardless of case from handing it on as stored.
        work.identities = std::vector<MailIdentity>{
            MailIdentity(Uuid::random(), "Ann Sales", "Sales@Example.test", std::nullopt, "", "", false)};
        auto home = makeAccount("ann@home.test", 1);
        home.name = "";
        accounts = {work, home};
        startSignedIn(accounts);
    }
    ComposeFromPopover popover() {
        // The callback captures the fixture, so the picks of a test end up in one list in the
        // order they were made. A pick without an email stands for the account's own address.
        return ComposeFromPopover(*store, [this](Uuid account, std::optional<std::string> email) {
            picks.emplace_back(account, std::move(email));
        });
    }
    std::vector<MailAccount> accounts;
    std::vector<std::pair<Uuid, std::optional<std::string>>> picks;
};

TEST_F(ComposeFromPopoverTest, TheControlShowsTheDraftsSenderWithItsTextsAndTheGmailNote) {
    auto from = popover();
    // No account on the draft: the first account and its own address.
    EXPECT_EQ(from.selectedAccount()->id, accounts[0].id);
    EXPECT_EQ(from.selectedIdentity()->email, "ann@gmail.test");
    EXPECT_FALSE(from.showsGmailNote());
    EXPECT_EQ(from.accessibilitySummary(), "Work <ann@gmail.test>, Work account, Ink Blue");
    // An address that differs only by a "+" suffix finds the alias and keeps what was written.
    from.setSender(accounts[0].id, std::string("sales+news@example.test"));
    EXPECT_EQ(from.selectedIdentity()->name, "Ann Sales");
    EXPECT_EQ(from.selectedIdentity()->email, "sales+news@example.test");
    EXPECT_TRUE(from.showsGmailNote()) << "a Gmail account sending from an alias";
    EXPECT_EQ(from.help(), "From Ann Sales <sales+news@example.test>");
    // The option ID joins the account's ID and the address with "|", and it carries the written
    // "+news" form, not the stored alias.
    EXPECT_EQ(from.selectedOptionID(), accounts[0].id.string() + "|sales+news@example.test");
    from.setSender(accounts[1].id, std::nullopt);
    EXPECT_FALSE(from.showsGmailNote());
    EXPECT_EQ(from.accessibilitySummary(), "ann@home.test, ann@home.test account, Terracotta");
    // An account that is gone: nothing shown, "From" as help.
    from.setSender(Uuid::random(), std::nullopt);
    EXPECT_FALSE(from.selectedAccount());
    EXPECT_EQ(from.help(), "From");
    EXPECT_EQ(from.accessibilitySummary(), "");
}

TEST_F(ComposeFromPopoverTest, TheListHighlightsTheSenderMovesWithinItsEndsAndPicksOwnAddressesWithoutOne) {
    auto from = popover();
    from.setSender(accounts[1].id, std::nullopt);
    from.open();
    EXPECT_FALSE(from.showsSearch()) << "three addresses: no search";
    const auto rows = from.rows();
    ASSERT_EQ(rows.size(), 3u);
    // Opening puts the highlight on the draft's sender, and the second account's own address is
    // row 2.
    EXPECT_EQ(from.highlighted(), 2);
    EXPECT_TRUE(rows[2].selected);
    EXPECT_EQ(rows[1].title, "Ann Sales");
    EXPECT_EQ(rows[1].detail, "Sales@Example.test \u00B7 alias of ann@gmail.test");
    EXPECT_EQ(rows[1].accessibleName, "Ann Sales <Sales@Example.test>, alias of ann@gmail.test, Ink Blue");
    from.down();
    EXPECT_EQ(from.highlighted(), 2) << "Down on the last row stays";
    // Three Ups from row 2 go to 1, to 0 and to 0 again, so the Down after them lands on row 1,
    // the alias that submit() picks.
    from.up();
    from.up();
    from.up();
    EXPECT_EQ(from.highlighted(), 0) << "Up on the first row stays";
    from.down();
    from.submit();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], std::pair(accounts[0].id, std::optional<std::string>("Sales@Example.test")))
        << "an alias as stored, capitals included";
    // pick() is handed the option itself, so the row picked here is independent of the highlight,
    // which still stands on row 1.
    from.pick(*rows[0].option);
    EXPECT_EQ(picks[1], std::pair(accounts[0].id, std::optional<std::string>()))
        << "the account's own address: none";

    from.setQuery("nobody");
    EXPECT_TRUE(from.rows().empty());
    EXPECT_EQ(from.emptyText(), "No address matches \u201Cnobody\u201D");
    // submit() has to cope with an empty list: the two earlier picks stay the only ones.
    from.submit();
    EXPECT_EQ(picks.size(), 2u) << "Return with nothing to pick";
}

}  // namespace
}  // namespace corvane::testing
