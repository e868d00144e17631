// Mailto drafts and server copies of drafts.
#include "MIME/OutgoingAttachment.h"
#include "MIME/ParsedMessage.h"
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

// A received message with an HTML body that shows one inline image, and a listed PDF.
constexpr std::string_view lunchMessage =
    "From: Bob <bob@example.test>\r\n"
    "To: one@example.test\r\n"
    "Subject: Lunch\r\n"
    "Message-ID: <lunch@example.test>\r\n"
    "Date: Tue, 15 Dec 2026 12:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
    "\r\n"
    "--b\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "\r\n"
    "<p>Noon?</p><img src=\"cid:Logo@Example.Test\">\r\n"
    "--b\r\n"
    "Content-Type: image/png\r\n"
    "Content-ID: <Logo@Example.Test>\r\n"
    "Content-Disposition: inline; filename=\"logo.png\"\r\n"
    "\r\n"
    "PNG\r\n"
    "--b\r\n"
    "Content-Type: application/pdf\r\n"
    "Content-Disposition: attachment; filename=\"menu.pdf\"\r\n"
    "\r\n"
    "PDF\r\n"
    "--b--\r\n";

TEST_F(MailStoreDrafts, NewRepliesAndForwardsPlaceTheSignatureAndCarryTheShownImages) {
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    OpenMessage open;
    open.summary = message(7, "INBOX", account.id, {}, "Lunch");
    open.parsed = std::make_shared<ParsedMessage>(lunchMessage);

    // Plain: the signature block alone, and above the quote of a reply.
    ASSERT_TRUE(defaults->set("preferredComposeFormat", std::string("plain")));
    const ComposeDraft fresh = store->newDraft();
    EXPECT_EQ(fresh.accountID, account.id);
    EXPECT_EQ(fresh.format, ComposeFormat::plain);
    EXPECT_EQ(fresh.body, "\n\n-- \nAnn");
    const auto reply = store->replyDraft(open, false);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->to, "Bob <bob@example.test>");
    EXPECT_EQ(reply->subject, "Re: Lunch");
    EXPECT_EQ(reply->inReplyTo, "<lunch@example.test>");
    EXPECT_EQ(reply->replyMailbox, "INBOX");
    EXPECT_EQ(reply->replyUID, 7u);
    EXPECT_FALSE(reply->identityEmail);
    EXPECT_TRUE(reply->body.starts_with("\n\n-- \nAnn\n\nOn ")) << reply->body;
    // A plain forward carries the listed attachment only, and answers nothing.
    const auto plainForward = store->forwardDraft(open);
    ASSERT_TRUE(plainForward);
    EXPECT_EQ(plainForward->subject, "Fwd: Lunch");
    EXPECT_TRUE(plainForward->to.empty());
    EXPECT_FALSE(plainForward->replyMailbox);
    ASSERT_TRUE(plainForward->hasPendingAttachments);
    const auto listed = store->takePendingAttachments(plainForward->id);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].filename, "menu.pdf");
    EXPECT_FALSE(listed[0].contentID);

    // Rich: the forward also carries the image its HTML shows, under the normalised content id.
    ASSERT_TRUE(defaults->set("preferredComposeFormat", std::string("rich")));
    EXPECT_EQ(store->newDraft().format, ComposeFormat::rich);
    const auto richForward = store->forwardDraft(open);
    ASSERT_TRUE(richForward && richForward->rich);
    const auto carried = store->takePendingAttachments(richForward->id);
    ASSERT_EQ(carried.size(), 2u);
    EXPECT_EQ(carried[0].filename, "menu.pdf");
    EXPECT_EQ(carried[1].filename, "logo.png");
    EXPECT_EQ(carried[1].contentID, "logo@example.test");

    // Nothing to build from: not loaded yet, or the account is gone.
    OpenMessage loading;
    loading.summary = open.summary;
    EXPECT_FALSE(store->replyDraft(loading, false));
    OpenMessage stranger = open;
    stranger.summary.accountID = Uuid::random();
    EXPECT_FALSE(store->forwardDraft(stranger));
}

}  // namespace
}  // namespace corvane::testing
