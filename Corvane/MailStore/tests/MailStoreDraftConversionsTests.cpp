// A draft on its way into the Outbox and back: identity, bodies, inline images and format.
#include "Accounts/OutboxItem.h"
#include "MIME/OutgoingAttachment.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// The account has two identities: "Support" has another address and fills the Reply-To and Bcc
// values, while "Me At Work" repeats the account's own address and leaves both empty.
class MailStoreDraftConversions : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("me@example.test");
        account.name = "Me";
        account.identities = std::vector<MailIdentity>{
            MailIdentity(Uuid::random(), "Support", "help@example.test", std::nullopt, "desk@example.test",
                         "archive@example.test", false),
            MailIdentity(Uuid::random(), "Me At Work", "me@example.test", std::nullopt, "", "", false)};
        startSignedIn({account});
    }
    // Builds a queued item that does not depend on the draft. The body "unused" shows whether
    // applyIdentity replaced it, and the content ID marks the attachment as an inline image.
    OutboxItem itemFor(const ComposeDraft&) {
        OutboxItem item;
        item.id = Uuid::random();
        item.accountID = account.id;
        item.to = "friend@example.test";
        item.body = "unused";
        item.attachments = {OutgoingAttachment(Uuid::random(), "logo.png", "image/png", "PNG", "logo@x")};
        return item;
    }
    MailAccount account;
};

TEST_F(MailStoreDraftConversions, TheIdentityDecidesFromReplyToAndBcc) {
    struct Case {
        std::optional<std::string> identityEmail;
        std::optional<std::string> fromName;  // none: no From address
        std::optional<std::string> fromEmail;
        bool replyToAndBcc;
    };
    for (const auto& c : std::vector<Case>{
             {std::nullopt, std::nullopt, std::nullopt, false},                        // the account's own
             {"help@example.test", "Support", "help@example.test", true},              // another address
         }) {
        ComposeDraft draft;
        draft.identityEmail = c.identityEmail;
        draft.body = "Hello";
        const auto item = store->applyIdentity(draft, itemFor(draft));
        EXPECT_EQ(item.fromAddress.has_value(), c.fromEmail.has_value()) << c.identityEmail.value_or("-");
        if (item.fromAddress) {
            EXPECT_EQ(item.fromAddress->email, *c.fromEmail);
            EXPECT_EQ(item.fromAddress->name, c.fromName);
        }
        EXPECT_EQ(item.replyTo.has_value(), c.replyToAndBcc);
        EXPECT_EQ(item.envelopeBcc.has_value(), c.replyToAndBcc);
        EXPECT_EQ(item.body, "Hello");
        EXPECT_EQ(item.format, "plain");
        ASSERT_EQ(item.attachments.size(), 1u);
        EXPECT_FALSE(item.attachments[0].contentID) << "no HTML body: the inline image goes as an attachment";
    }

    // An item whose account is gone keeps everything as it was.
    ComposeDraft draft;
    // A random account ID matches no account, so the item must come back equal in every compared
    // field: its body stays "unused" instead of taking the draft's empty one.
    auto orphan = itemFor(draft);
    orphan.accountID = Uuid::random();
    EXPECT_EQ(store->applyIdentity(draft, orphan), orphan);
}

// Runs applyIdentity and then restoreFormat on its result. The item has to carry both the HTML to
// send and the Markdown source, because the source is what returns to the editor.
TEST_F(MailStoreDraftConversions, MarkdownAndRichSurviveTheRoundTrip) {
    ComposeDraft markdown;
    markdown.format = ComposeFormat::markdown;
    markdown.body = "Some **bold** words";
    markdown.identityEmail = "help@example.test";
    const auto queued = store->applyIdentity(markdown, itemFor(markdown));
    EXPECT_EQ(queued.format, "markdown");
    EXPECT_EQ(queued.composeSource, "Some **bold** words");
    ASSERT_TRUE(queued.htmlBody);
    ASSERT_EQ(queued.attachments.size(), 1u);
    EXPECT_EQ(queued.attachments[0].contentID, "logo@x") << "an HTML body keeps inline images";

    // Undo send: Markdown comes back as its source, with the identity.
    ComposeDraft rebuilt;
    // Starts from the item's body, as a rebuilt draft would; restoreFormat then puts the Markdown
    // source in its place.
    rebuilt.body = queued.body;
    store->restoreFormat(queued, rebuilt);
    EXPECT_EQ(rebuilt.format, ComposeFormat::markdown);
    EXPECT_EQ(rebuilt.body, "Some **bold** words");
    EXPECT_EQ(rebuilt.identityEmail, "help@example.test");

    // Copied from the Markdown item, so composeSource is still filled. For "rich" it must be
    // ignored: the body is the text of the HTML, "Hi there" without its tags.
    OutboxItem rich = queued;
    rich.format = "rich";
    rich.htmlBody = "<html><body><p>Hi <b>there</b></p></body></html>";
    // This address also belongs to "Me At Work", yet the draft must come back with no identity,
    // since the account's own address is recognised whatever its case.
    rich.fromAddress = MailAddress(std::nullopt, "ME@example.test");
    ComposeDraft reopened;
    store->restoreFormat(rich, reopened);
    EXPECT_EQ(reopened.format, ComposeFormat::rich);
    ASSERT_TRUE(reopened.rich);
    EXPECT_EQ(reopened.body, "Hi there");
    EXPECT_FALSE(reopened.identityEmail) << "the account's own address in other case";

    // A format name the store does not know falls back to plain and leaves the given body alone,
    // although this item still carries both HTML and Markdown source.
    OutboxItem unknown = queued;
    unknown.format = "fancy";
    ComposeDraft plain;
    plain.body = "as given";
    store->restoreFormat(unknown, plain);
    EXPECT_EQ(plain.format, ComposeFormat::plain);
    EXPECT_EQ(plain.body, "as given");
}

}  // namespace
}  // namespace corvane::testing
