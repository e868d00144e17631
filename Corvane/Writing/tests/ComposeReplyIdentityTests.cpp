// A reply opened in a compose window, as the reader, the toolbar and the keys open it: the store
// builds it, so it sends from the identity last used with the correspondent while the setting
// is on, and a forward brings the original's attachments into the window.
#include <memory>

#include "Kit/qt/ReplyDraft.h"
#include "MailStore/core/IdentityMemoryStore.h"
#include "MailStore/tests/ClubIdentityFixture.h"
#include "Writing/qt/ComposeFromPickerModel.h"
#include "Writing/qt/ComposeWindowModel.h"
#include "Writing/tests/ComposeStoreHarness.h"

namespace corvane::testing {
namespace {

// Both tests answer or forward the same message from Ann, on an account that has the club address
// as a second identity.
class ComposeReplyIdentity : public ComposeStoreHarness {
protected:
    void SetUp() override { startWith(accountWithClubIdentity()); }
    // Turns the reply's field map into a draft and opens a window on it with no files of its own.
    // settle() runs the store's pending work, so the tests look at a window that has finished
    // opening.
    std::unique_ptr<ComposeWindowModel> open(const QVariantMap& fields) {
        auto model = std::make_unique<ComposeWindowModel>(
            ComposeWindowModel::Services{
                .store = store, .journal = journal, .openSettings = {}, .chooseFiles = {}},
            ComposeWindowModel::draftFromFields(*store, fields), QList<QUrl>());
        model->appeared();
        settle();
        return model;
    }
    OpenMessage fromAnn() const { return openedFromAnn(account.id); }
    // Gives the store a sent message to Ann from the club address, the use that a later reply to
    // her can follow. It must run before the reply is built.
    void sendFromTheClubToAnn() {
        ComposeDraft draft = store->composeDraft("mailto:ann@example.test?subject=Picnic&body=Saturday%3F");
        draft.identityEmail = "club@example.test";
        ASSERT_TRUE(store->enqueueSend(draft, {}));
        settle();
    }
};

TEST_F(ComposeReplyIdentity, AReplyWindowSendsFromTheIdentityLastUsedWithTheSenderOnlyWhileTheSettingIsOn) {
    // The club message is sent in both rounds, so the missing identity in the second round comes
    // from the setting and not from a lack of history.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, on));
        sendFromTheClubToAnn();
        const auto fields = ReplyDraft::reply(*store, fromAnn(), false);
        ASSERT_FALSE(fields.isEmpty());
        auto window = open(fields);
        const ComposeDraft& draft = window->view().draft;
        // With the setting off, the draft names no identity at all, which leaves the account's own
        // address as sender.
        EXPECT_EQ(draft.identityEmail, on ? std::optional<std::string>("club@example.test") : std::nullopt);
        EXPECT_EQ(draft.to, "Ann <ann@example.test>");
        EXPECT_EQ(draft.subject, "Re: Picnic");
        EXPECT_EQ(draft.inReplyTo, "<picnic@example.test>");
        EXPECT_EQ(draft.replyUID, 3u);
        // The picker must agree with the draft: it shows the club address in the first round only.
        EXPECT_EQ(window->fromPicker().senderAddress().contains(QStringLiteral("club@example.test")), on)
            << window->fromPicker().senderAddress().toStdString();
    }
}

TEST_F(ComposeReplyIdentity, AForwardWindowTakesTheOriginalsAttachments) {
    auto window = open(ReplyDraft::forward(*store, fromAnn()));
    const ComposeDraft& draft = window->view().draft;
    EXPECT_EQ(draft.subject, "Fwd: Picnic");
    EXPECT_TRUE(draft.to.empty());
    EXPECT_FALSE(draft.replyUID) << "a forward answers nothing";
    // open() hands in an empty file list, so this one attachment can only have come with the
    // forwarded message.
    ASSERT_EQ(window->view().attachments.size(), 1u);
    EXPECT_EQ(window->view().attachments[0]->filename, "map.pdf");
}

}  // namespace
}  // namespace corvane::testing
