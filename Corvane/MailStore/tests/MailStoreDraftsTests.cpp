// Mailto drafts and server copies of drafts.
#include "MIME/OutgoingAttachment.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

class MailStoreDrafts : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        account.signature = "  Ann  ";
        writeAccounts({account});
        givePassword(account);
        start();
    }
    MailAccount account;
};

TEST_F(MailStoreDrafts, MailtoLinksFillTheDraft) {
    struct Case {
        std::string url;
        std::string to, cc, subject;
        std::optional<std::string> body;
    };
    const std::vector<Case> cases{
        {"mailto:a@example.test?subject=Hi&to=b@example.test", "a@example.test, b@example.test", "", "Hi", {}},
        {"mailto:?to=a@x.test&TO=b@x.test", "a@x.test, b@x.test", "", "", {}},
        {"mailto:a@x.test?cc=one@x.test&cc=two@x.test", "a@x.test", "two@x.test", "", {}},
        {"mailto:a@x.test?to=", "a@x.test, ", "", "", {}},
        {"mailto:a%2540x.test", "a@x.test", "", "", {}},
        {"mailto:a@x.test?in-reply-to=%3Cz%3E", "a@x.test", "", "", {}},
        {"mailto:a@x.test?body=Hello", "a@x.test", "", "", "Hello\n\n-- \nAnn"},
        {"mailto:a@x.test?body=", "a@x.test", "", "", "\n\n-- \nAnn"},
    };
    const ComposeDraft plain = store->composeDraft("mailto:");
    for (const auto& c : cases) {
        const auto draft = store->composeDraft(c.url);
        EXPECT_EQ(draft.to, c.to) << c.url;
        EXPECT_EQ(draft.cc, c.cc) << c.url;
        EXPECT_EQ(draft.subject, c.subject) << c.url;
        EXPECT_EQ(draft.body, c.body.value_or(plain.body)) << c.url;
        EXPECT_EQ(draft.accountID, account.id);
    }
    const auto broken = store->composeDraft("mailto:a@x.test?%zz");
    EXPECT_EQ(broken.subject, "");
}

TEST_F(MailStoreDrafts, SavingNeedsAMessageIDAndADraftsMailbox) {
    ComposeDraft draft = store->composeDraft("mailto:b@example.test?subject=Plan");
    std::vector<std::expected<bool, std::string>> outcomes;
    const auto record = [&](std::expected<bool, std::string> outcome) { outcomes.push_back(outcome); };
    store->saveDraftOnServer(draft, {}, record);  // no Message-ID
    draft.messageID = "<draft@example.test>";
    store->saveDraftOnServer(draft, {}, record);  // no Drafts mailbox yet
    settle();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], false);
    EXPECT_EQ(outcomes[1], false);
}

TEST_F(MailStoreDrafts, SavesOfOneDraftReachTheServerInOrderAndRefreshTheDraftsList) {
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Drafts", SpecialUse::drafts)});
    store->setSelectedMailbox(MailboxRef{account.id, "Drafts"});
    settle();
    auto session = std::dynamic_pointer_cast<FakeSession>(store->session(account.id));
    const auto syncsBefore = std::count(session->calls.begin(), session->calls.end(), "sync Drafts");
    ComposeDraft draft = store->composeDraft("mailto:b@example.test?subject=First");
    draft.messageID = "<draft@example.test>";
    std::vector<std::expected<bool, std::string>> outcomes;
    store->saveDraftOnServer(draft, {}, [&](auto outcome) { outcomes.push_back(outcome); });
    draft.subject = "Second";
    store->saveDraftOnServer(draft, {}, [&](auto outcome) { outcomes.push_back(outcome); });
    settle();
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], true);
    ASSERT_EQ(session->appendedDrafts.size(), 2u);
    EXPECT_NE(session->appendedDrafts[0].find("Subject: First"), std::string::npos);
    EXPECT_NE(session->appendedDrafts[1].find("Subject: Second"), std::string::npos);
    EXPECT_NE(session->appendedDrafts[0].find("X-Corvane-Draft: 1"), std::string::npos);
    EXPECT_GT(std::count(session->calls.begin(), session->calls.end(), "sync Drafts"), syncsBefore);
}

TEST_F(MailStoreDrafts, InsecureServersRefuseTheSaveBeforeAnythingIsSent) {
    account.imap.security = ConnectionSecurity::none;
    ASSERT_TRUE(store->addAccount(account, std::nullopt));
    ComposeDraft draft = store->composeDraft("mailto:b@example.test");
    draft.messageID = "<draft@example.test>";
    std::optional<std::expected<bool, std::string>> outcome;
    store->saveDraftOnServer(draft, {}, [&](auto result) { outcome = result; });
    settle();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->has_value());
}

}  // namespace
}  // namespace corvane::testing
