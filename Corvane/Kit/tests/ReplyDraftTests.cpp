// The fields a reply or forward opens its compose window with: the store's draft carried whole,
// with its texts beside it, and the opening a quick reply puts above the signature and the quote.
#include "Kit/qt/ReplyDraft.h"

#include <gtest/gtest.h>

#include "Compose/RichPlainText.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

// The raw message Bob sent, with CRLF line ends and an empty line between headers and body. The
// tests below expect its From line as the recipient, its subject after "Re: ", and its one body
// line quoted as "> Noon?".
constexpr std::string_view bobAsks =
    "From: Bob <bob@example.test>\r\n"
    "To: me@example.test\r\n"
    "Subject: Lunch\r\n"
    "Message-ID: <lunch@example.test>\r\n"
    "Date: Tue, 15 Dec 2026 12:00:00 +0000\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Noon?\r\n";

// Gives each test a signed-in store and one open message that has both its summary and its parsed
// body, which is what a reply is built from.
class ReplyDraftTest : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("me@example.test");
        // The signature is set before the account is handed to the store, because the expected
        // body has it between the opening and the quote.
        account.signature = "Me";
        startSignedIn({account});
        open.summary = message(4, "INBOX", account.id, {}, "Lunch");
        open.parsed = std::make_shared<ParsedMessage>(bobAsks);
    }
    MailAccount account;
    OpenMessage open;
};

TEST_F(ReplyDraftTest, TheFieldsCarryTheStoresDraftWithTheOpeningOnTop) {
    for (const std::string format : {"plain", "rich"}) {
        SCOPED_TRACE(format);
        // The setting has to be in place before reply() runs, as the draft's format is expected to
        // follow it.
        ASSERT_TRUE(defaults->set("composeFormat", format));
        const auto fields = ReplyDraft::reply(*store, open, false, "Sounds good");
        const auto draft = ReplyDraft::carried(fields);
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->format, format == "rich" ? ComposeFormat::rich : ComposeFormat::plain);
        EXPECT_EQ(draft->to, "Bob <bob@example.test>");
        // 4 is the number SetUp gave the message, so the draft still points at the mail it
        // answers.
        EXPECT_EQ(draft->replyUID, 4u);
        EXPECT_TRUE(draft->body.starts_with("Sounds good\n\n-- \nMe\n")) << draft->body;
        EXPECT_NE(draft->body.find("> Noon?"), std::string::npos) << draft->body;
        // A rich draft holds its text twice, as rich content and as the plain body. An opening
        // added to only one of them fails here.
        if (draft->rich) {
            EXPECT_EQ(RichPlainText::text(*draft->rich), draft->body);
        }
        // The texts beside it say the same.
        EXPECT_EQ(fields.value("body").toString().toStdString(), draft->body);
        EXPECT_EQ(fields.value("subject").toString(), QStringLiteral("Re: Lunch"));
        EXPECT_EQ(fields.value("accountID").toString().toStdString(), account.id.string());
    }
}

// A message with a summary but no parsed body yields empty fields for both reply and forward, so a
// caller can test isEmpty() before opening a window. In the same way carried() gives an empty
// result, not a blank draft, when the fields hold no readable one.
TEST_F(ReplyDraftTest, NothingToBuildFromGivesNoFields) {
    OpenMessage loading;
    loading.summary = open.summary;
    EXPECT_TRUE(ReplyDraft::reply(*store, loading, true).isEmpty());
    EXPECT_TRUE(ReplyDraft::forward(*store, loading).isEmpty());
    EXPECT_FALSE(ReplyDraft::carried({{"to", "bob@example.test"}})) << "fields made by hand carry no draft";
    EXPECT_FALSE(ReplyDraft::carried({{"draft", "{\"id\": 1}"}})) << "a damaged draft is no draft";
}

}  // namespace
}  // namespace corvane
