// The reply box under a message starts from the store's reply: while the setting is on, it sends
// from the identity last used with the sender.
#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/IdentityMemoryStore.h"
#include "MailStore/tests/ClubIdentityFixture.h"
#include "Writing/qt/ComposeFromPickerModel.h"
#include "Writing/qt/DockedReplyModel.h"

namespace corvane::testing {
namespace {

// One message, already read, lies in the inbox both in the files the store starts from and in what
// the fake session reports, so a sync doesn't change the list. The summary and the body go by the
// same number, 3.
class DockedReplyIdentity : public StoreHarness {
protected:
    static void SetUpTestSuite() { test::qtApp(); }
    void SetUp() override {
        account = accountWithClubIdentity();
        writeAccounts({account});
        givePassword(account);
        const auto picnic = message(3, "INBOX", account.id, {"\\Seen"}, "Picnic");
        writeLibrary(account.id, "INBOX", {picnic});
        writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 0, 1)});
        // The message is captured by value because the session is prepared after SetUp has
        // returned and its locals are gone.
        prepareSession = [picnic](FakeSession& session) {
            session.syncResults["INBOX"] = MailboxSyncResult{7, {picnic}, 1};
            session.bodies[3] = std::string(annWritesToAList);
        };
    }
    MailAccount account;
};

TEST_F(DockedReplyIdentity, TheBoxSendsFromTheIdentityLastUsedWithTheSenderOnlyWhileTheSettingIsOn) {
    // Both passes send from the club address first, so with the setting off the other sender comes
    // from the setting and not from a lack of earlier mail.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, on));
        start();
        store->setConversationView(false);
        ComposeDraft sent = store->composeDraft("mailto:ann@example.test?subject=Picnic&body=Saturday%3F");
        sent.identityEmail = "club@example.test";
        // Queued and settled before the message is selected, so that the identity is on record by
        // the time the box makes its reply.
        ASSERT_TRUE(store->enqueueSend(sent, {}));
        settle();

        StoreObject object(store);
        DockedReplyModel box;
        box.setStore(&object);
        ASSERT_EQ(store->messages().size(), 1u);
        store->setSelectedMessageID(store->messages().front().id());
        settle();
        ASSERT_TRUE(box.available());
        EXPECT_TRUE(box.to().contains(QStringLiteral("ann@example.test"))) << box.to().toStdString();
        EXPECT_EQ(box.fromPicker()->senderAddress().contains(QStringLiteral("club@example.test")), on)
            << box.fromPicker()->senderAddress().toStdString();
        // The box lets go of the store before the store is dropped, and the next pass's start()
        // then begins without anything of this pass still attached.
        box.setStore(nullptr);
        store.reset();
        settle();
    }
}

}  // namespace
}  // namespace corvane::testing
