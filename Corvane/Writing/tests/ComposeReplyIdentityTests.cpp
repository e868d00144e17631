// A reply opened in a compose window, as the reader, the toolbar and the keys open it: the store
// builds it, so it sends from the identity last used with the correspondent while the setting
// is on, and a forward brings the original's attachments into the window.
#include <memory>

#include "Kit/qt/ReplyDraft.h"
#include "MIME/ParsedMessage.h"
#include "MailStore/core/IdentityMemoryStore.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/tests/ComposeStoreHarness.h"

namespace corvane::testing {
namespace {

// Ann writes to a list: nothing in it names one of the account's addresses.
constexpr std::string_view annWritesToTheList =
    "From: Ann <ann@example.test>\r\n"
    "To: friends@lists.example.test\r\n"
    "Subject: Picnic\r\n"
    "Message-ID: <picnic@example.test>\r\n"
    "Date: Tue, 15 Dec 2026 12:00:00 +0000\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b\"\r\n"
    "\r\n"
    "--b\r\n"
    "Content-Type: text/plain\r\n"
    "\r\n"
    "Who brings the bread?\r\n"
    "--b\r\n"
    "Content-Type: application/pdf\r\n"
    "Content-Disposition: attachment; filename=\"map.pdf\"\r\n"
    "\r\n"
    "PDF\r\n"
    "--b--\r\n";

class ComposeReplyIdentity : public ComposeStoreHarness {
protected:
    void SetUp() override {
        auto signedIn = makeAccount("me@example.test");
        signedIn.identities = std::vector<MailIdentity>{
            MailIdentity(Uuid::random(), "Club", "club@example.test", std::nullopt, "", "", false)};
        startWith(signedIn);
    }
    std::unique_ptr<ComposeWindowModel> open(const QVariantMap& fields) {
        auto model = std::make_unique<ComposeWindowModel>(
            ComposeWindowModel::Services{
                .store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}},
            ComposeWindowModel::draftFromFields(*store, fields), QList<QUrl>());
        model->appeared();
        settle();
        return model;
    }
    OpenMessage fromAnn() const {
        OpenMessage message;
        message.summary = corvane::testing::message(3, "INBOX", account.id, {}, "Picnic");
        message.parsed = std::make_shared<ParsedMessage>(annWritesToTheList);
        return message;
    }
    void sendFromTheClubToAnn() {
        ComposeDraft draft = store->composeDraft("mailto:ann@example.test?subject=Picnic&body=Saturday%3F");
        draft.identityEmail = "club@example.test";
        ASSERT_TRUE(store->enqueueSend(draft, {}));
        settle();
    }
};

TEST_F(ComposeReplyIdentity, AReplyWindowSendsFromTheIdentityLastUsedWithTheSenderOnlyWhileTheSettingIsOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, on));
        sendFromTheClubToAnn();
        const auto fields = ReplyDraft::reply(*store, fromAnn(), false);
        ASSERT_FALSE(fields.isEmpty());
        auto window = open(fields);
        const ComposeDraft& draft = window->view().draft;
        EXPECT_EQ(draft.identityEmail, on ? std::optional<std::string>("club@example.test") : std::nullopt);
        EXPECT_EQ(draft.to, "Ann <ann@example.test>");
        EXPECT_EQ(draft.subject, "Re: Picnic");
        EXPECT_EQ(draft.inReplyTo, "<picnic@example.test>");
        EXPECT_EQ(draft.replyUID, 3u);
        EXPECT_EQ(window->fromText().contains(QStringLiteral("club@example.test")), on)
            << window->fromText().toStdString();
    }
}

TEST_F(ComposeReplyIdentity, AForwardWindowTakesTheOriginalsAttachments) {
    auto window = open(ReplyDraft::forward(*store, fromAnn()));
    const ComposeDraft& draft = window->view().draft;
    EXPECT_EQ(draft.subject, "Fwd: Picnic");
    EXPECT_TRUE(draft.to.empty());
    EXPECT_FALSE(draft.replyUID) << "a forward answers nothing";
    ASSERT_EQ(window->view().attachments.size(), 1u);
    EXPECT_EQ(window->view().attachments[0]->filename, "map.pdf");
}

}  // namespace
}  // namespace corvane::testing
