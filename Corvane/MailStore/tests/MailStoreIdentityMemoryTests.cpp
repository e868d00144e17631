// The identity last used with each correspondent: recorded when mail is queued, consulted by
// replies, kept in IdentityMemory.json, and left alone while the setting is off.
#include <fstream>
#include <sstream>

#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/IdentityMemoryStore.h"
#include "MailStore/tests/ClubIdentityFixture.h"

namespace corvane::testing {
namespace {

// Follows a remembered identity from sent mail to the next reply. The fixture saves an account
// that has a second address, the club's, with its password; the tests then either run a whole
// store, queue mail and draft replies, or use the memory object directly. The setting and any file
// from an earlier run are put in place before the store or the memory object is created. Results
// are read both from the drafts or the memory and from the file itself.
class MailStoreIdentityMemory : public StoreHarness {
protected:
    void SetUp() override {
        account = accountWithClubIdentity();
        writeAccounts({account});
        givePassword(account);
    }
    std::filesystem::path memoryFile() const { return support() / "IdentityMemory.json"; }
    std::optional<IdentityMemory> stored() {
        return LocalJSONStore<IdentityMemory>(memoryFile(), context.get_executor()).load();
    }
    OpenMessage fromAnn() const { return openedFromAnn(account.id); }
    // Mail to Ann, written with capitals, and Bo, sent from the club's address.
    void sendFromTheClub() {
        // An empty mailto gives a draft to fill in. Queueing it is enough for the identity to be
        // recorded, so no server has to accept the mail.
        ComposeDraft draft = store->composeDraft("mailto:");
        draft.accountID = account.id;
        draft.identityEmail = "club@example.test";
        draft.to = "Ann <ANN@example.test>";
        draft.cc = "bo@example.test";
        draft.subject = "Picnic";
        draft.body = "Saturday?";
        ASSERT_TRUE(store->enqueueSend(draft, {}));
    }
    MailAccount account;
};

TEST_F(MailStoreIdentityMemory, AReplyStartsFromTheIdentityLastUsedWithTheSenderOnlyWhileTheSettingIsOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        // Both rounds use the same directory. Without this the file from the round with the
        // setting on would still be there in the other, which expects none.
        std::filesystem::remove(memoryFile());
        ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, on));
        start();
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
        sendFromTheClub();
        settle();
        const auto reply = store->replyDraft(fromAnn(), false);
        ASSERT_TRUE(reply);
        if (on) {
            EXPECT_EQ(reply->identityEmail, "club@example.test");
            const auto memory = stored();
            ASSERT_TRUE(memory);
            EXPECT_EQ(memory->lastFrom,
                      (std::map<std::string, std::string>{{"ann@example.test", "club@example.test"},
                                                          {"bo@example.test", "club@example.test"}}));
        } else {
            EXPECT_FALSE(reply->identityEmail) << "the account's own address";
            EXPECT_FALSE(std::filesystem::exists(memoryFile()));
        }
        // A forward never takes the remembered identity.
        const auto forward = store->forwardDraft(fromAnn());
        ASSERT_TRUE(forward);
        EXPECT_FALSE(forward->identityEmail);
        // The store is released and the loop settled, so that work left from this round doesn't
        // run into the next, which deletes the file.
        store.reset();
        settle();
    }
}

TEST_F(MailStoreIdentityMemory, AfterARestartTheFirstReplyStartsFromTheStoredIdentity) {
    IdentityMemory earlier;
    earlier.remember("club@example.test", {"ann@example.test"});
    std::filesystem::create_directories(support());
    ASSERT_TRUE(LocalJSONStore<IdentityMemory>(memoryFile(), context.get_executor()).save(earlier));
    ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, true));
    start();
    // Nothing is sent in this run, so the club's address can only have come from the file.
    const auto reply = store->replyDraft(fromAnn(), false);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->identityEmail, "club@example.test");
}

TEST_F(MailStoreIdentityMemory, TheFileIsReadOnceAndWhatWasRecordedMeanwhileWins) {
    // From an earlier run.
    IdentityMemory earlier;
    // Ann appears here and in the entry recorded below, with different identities; Cy appears only
    // here. That makes the merge visible: Ann must change and Cy must stay.
    earlier.remember("me@example.test", {"ann@example.test", "cy@example.test"});
    ASSERT_TRUE(LocalJSONStore<IdentityMemory>(memoryFile(), context.get_executor()).save(earlier));
    ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, true));

    // Recorded before the read finished: merged into what was read, never replacing the file.
    auto memory =
        IdentityMemoryStore::create(support(), context.get_executor(), context.get_executor(), defaults);
    // The loop hasn't run since the object was created, so the read is still pending. The second
    // recipient has no address in it and must leave no entry.
    memory->remember("club@example.test", {"ann@example.test", "not an address"});
    EXPECT_FALSE(memory->isLoaded());
    // Answered before the file is read, and found although the capitals differ.
    EXPECT_EQ(memory->lastFrom("Ann@example.test"), "club@example.test");
    settle();
    ASSERT_TRUE(memory->isLoaded());
    const std::map<std::string, std::string> merged{{"ann@example.test", "club@example.test"},
                                                    {"cy@example.test", "me@example.test"}};
    EXPECT_EQ(memory->memory().lastFrom, merged);
    ASSERT_TRUE(stored());
    EXPECT_EQ(stored()->lastFrom, merged);

    // With the setting off nothing is answered or written; the file keeps what it has.
    ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, false));
    memory->remember("me@example.test", {"dee@example.test"});
    settle();
    // Cy's entry is loaded and still in the file, so the missing answer is due to the setting
    // alone.
    EXPECT_FALSE(memory->lastFrom("cy@example.test"));
    EXPECT_EQ(stored()->lastFrom, merged);
}

TEST_F(MailStoreIdentityMemory, AnUnreadableFileIsNeverOverwritten) {
    std::filesystem::create_directories(support());
    // JSON cut off inside an array, so it can't be parsed. The temporary stream closes at the end
    // of the statement, so the text is on disk before anything reads it.
    std::ofstream(memoryFile()) << "{\"lastFrom\": [";
    std::filesystem::permissions(memoryFile(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(defaults->set(IdentityMemoryStore::settingKey, true));
    auto memory =
        IdentityMemoryStore::create(support(), context.get_executor(), context.get_executor(), defaults);
    settle();
    // Recorded after the failed read. The settle that follows gives a save its chance to run,
    // which is when the damaged file could be lost.
    memory->remember("club@example.test", {"ann@example.test"});
    settle();
    // Still answers from this run; the damaged file was set aside or left, never lost.
    EXPECT_EQ(memory->lastFrom("ann@example.test"), "club@example.test");
    // Searches by content and not by name, so the test holds whether the file was left in place or
    // renamed within the directory.
    bool keptSomewhere = false;
    for (const auto& entry : std::filesystem::directory_iterator(support())) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str() == "{\"lastFrom\": [") keptSomewhere = true;
    }
    EXPECT_TRUE(keptSomewhere);
}

}  // namespace
}  // namespace corvane::testing
