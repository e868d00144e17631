// The removal engine against the harness's Dovecot, in real time: archive, Trash, Junk and Not
// Junk, and deleting for good, each seen by a second IMAP client; a refused move brings the rows
// back with the server's text. Alice's instance has MOVE and UIDPLUS, bob's has neither.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>

#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"
#include "RunLoopUntil.h"

namespace corvane {
namespace {

using namespace opstest;
using testing::FakeKeychain;

// The bool parameter picks the server instance: false runs a test as alice, true as bob. The
// fixture owns its loop, directory and fake keychain, but no store exists until start() has run,
// so each test calls start() before any helper. The helpers fall into two groups: listed() reads
// the store's own rows, while onServer() and arrives() ask the server through a separate session.
class MailStoreRemovalsServer : public ::testing::TestWithParam<bool> {
protected:
    MailStoreRemovalsServer() {
        // The random part gives each run its own account file and defaults, so one run never reads
        // what another saved.
        root = std::filesystem::temp_directory_path() / ("corvane-removals-server-" + Uuid::random().string());
        std::filesystem::create_directories(root / "support");
    }
    ~MailStoreRemovalsServer() override {
        // The store goes first, while the loop it runs on still exists. The restart is needed
        // because a stopped context returns from run_for at once; the 200 ms then let handlers the
        // store left behind finish before their directory is removed.
        store.reset();
        context.restart();
        context.run_for(std::chrono::milliseconds(200));
        // With an error code remove_all reports a failed removal instead of throwing, which in a
        // destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // Bob's instance hides MOVE and UIDPLUS.
    bool limited() const { return GetParam(); }
    std::string user() const { return limited() ? "bob" : "alice"; }

    void start() {
        account = harnessAccount(user(), limited());
        // Filed under the account's id as text, the same id that goes into the saved account list
        // below.
        keychain->items[account.id.string()] = KeychainPort::Found{harness().user(user()).password};
        // The account list is on disk before the store is created, because the store is given only
        // the directory, not the accounts.
        ASSERT_TRUE(AccountStore(root / "support").save({account}));
        AppEnvironmentOptions options;
        options.supportDirectory = root / "support";
        options.defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
        options.keychain = keychain;
        options.watchSleep = false;
        store = MailStore::create(appEnvironment(context.get_executor(), context.get_executor(), options));
        ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef{account.id, "INBOX"}; }));
        store->checkForNewMail();
        // The tests move mail to and from folders such as Junk, so they wait here until the folder
        // list has come in and Junk is known.
        ASSERT_TRUE(runUntil([&] { return store->specialMailbox(SpecialUse::junk, account.id).has_value(); }));
        store->setConversationView(false);
        // Time is real in this fixture: a window of 1 second fits well inside the 30 seconds
        // runUntil waits by default.
        store->setUndoSeconds(1);
    }
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        return runLoopUntil(context, done, limit);
    }
    // Looks only at the rows of the mailbox selected now and returns a copy of the first match.
    // Subjects come from uniqueName, so one match is enough. Callers that use the result with ->
    // must first have waited for the row.
    std::optional<MessageSummary> listed(const std::string& subject) {
        for (const auto& message : store->messages())
            if (message.subject == subject) return message;
        return std::nullopt;
    }
    // A new message in the inbox, listed by the store; its Message-ID.
    std::string deliver(const std::string& subject, const std::string& mailbox = "INBOX") {
        const std::string messageID = "<" + Uuid::random().string() + "@corvane.test>";
        // A loop and session of its own make this a different client: the append runs to its end
        // without the store's loop turning.
        asio::io_context other;
        AccountSession session(other.get_executor(), harnessAccount(user(), limited()), harnessPassword(user()),
                               defaultTransportFactory);
        const std::string raw = "From: carol@example.test\r\nTo: " + user() + "@example.test\r\nSubject: " + subject +
                                "\r\nMessage-ID: " + messageID + "\r\nDate: Tue, 05 Mar 2030 09:07:03 +0000\r\n\r\nHi.\r\n";
        EXPECT_TRUE(runToEnd(other, session.append(raw, mailbox, {})));
        runToEnd(other, session.disconnect());
        // Only the selected mailbox is listed, so a wait for a row in another one would run into
        // the time limit. The checks are EXPECT, not ASSERT, because this function returns a
        // value.
        if (mailbox == store->selectedMailbox()->path) {
            store->refreshSelected();
            EXPECT_TRUE(runUntil([&] { return listed(subject).has_value() && !store->isSyncing(); }));
        }
        return messageID;
    }
    // What a second client sees: the UIDs of the Message-ID in the mailbox, and their flags.
    std::map<std::uint32_t, std::vector<std::string>> onServer(const std::string& messageID, const std::string& mailbox) {
        asio::io_context other;
        AccountSession session(other.get_executor(), harnessAccount(user(), limited()), harnessPassword(user()),
                               defaultTransportFactory);
        auto uids = runToEnd(other, session.uids({messageID}, mailbox));
        std::map<std::uint32_t, std::vector<std::string>> found;
        // Flags are asked for only when a UID was found. A failed lookup and a message that is not
        // there both give an empty map, so an empty result alone does not tell the two apart.
        if (uids && !uids->empty()) {
            auto flags = runToEnd(other, session.flags(*uids, mailbox));
            if (flags) found = *flags;
        }
        runToEnd(other, session.disconnect());
        return found;
    }
    bool arrives(const std::string& messageID, const std::string& mailbox) {
        // Each poll opens and closes a connection of its own through onServer, while the store's
        // loop goes on turning between polls.
        return runUntil([&] { return !onServer(messageID, mailbox).empty(); });
    }
    static bool has(const std::vector<std::string>& flags, const std::string& flag) {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }

    std::filesystem::path root;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    // Declared before the store, so it is also destroyed after it.
    asio::io_context context;
    std::shared_ptr<MailStore> store;
    MailAccount account;
};

// Four messages take four ways out of the Inbox. All are delivered first, while the Inbox is still
// selected; the fourth stays there until the end, when the test comes back from Junk.
TEST_P(MailStoreRemovalsServer, ArchiveTrashJunkAndDeleteReachTheServer) {
    start();
    const std::string archive = uniqueName("Archive me");
    const std::string trash = uniqueName("Trash me");
    const std::string junk = uniqueName("Junk me");
    const std::string remove = uniqueName("Delete me");
    const auto archiveID = deliver(archive);
    const auto trashID = deliver(trash);
    const auto junkID = deliver(junk);
    const auto removeID = deliver(remove);

    store->setSelectedMessageID(listed(archive)->id());
    store->archiveSelected();
    // The row is gone as soon as the call returns, before the server has been heard from.
    EXPECT_FALSE(listed(archive));
    EXPECT_TRUE(arrives(archiveID, "Archive"));

    store->setSelectedMessageID(listed(trash)->id());
    store->trashSelected();
    EXPECT_TRUE(arrives(trashID, "Trash"));

    store->setSelectedMessageID(listed(junk)->id());
    store->moveSelectionToJunk(false);
    ASSERT_TRUE(arrives(junkID, "Junk"));
    // begin() is valid here because the arrives() just above found the message in Junk.
    EXPECT_TRUE(has(onServer(junkID, "Junk").begin()->second, "$Junk"));
    // MOVE takes the message out of the Inbox in the same step that files it in Junk. Without MOVE
    // the copy comes first and the original is dealt with after it, so bob's Inbox is not held to
    // this yet.
    EXPECT_TRUE(onServer(junkID, "INBOX").empty() || limited());

    // Not Junk from the Junk mailbox brings it back to the Inbox, marked "$NotJunk".
    store->setSelectedMailbox(MailboxRef{account.id, "Junk"});
    store->refreshSelected();
    ASSERT_TRUE(runUntil([&] { return listed(junk).has_value() && !store->isSyncing(); }));
    store->setSelectedMessageID(listed(junk)->id());
    store->markSelectionNotJunk();
    ASSERT_TRUE(arrives(junkID, "INBOX"));
    // One reading serves both flag checks, so they describe the same moment: "$NotJunk" has been
    // added and the "$Junk" set earlier is gone.
    const auto back = onServer(junkID, "INBOX");
    EXPECT_TRUE(has(back.begin()->second, "$NotJunk"));
    EXPECT_FALSE(has(back.begin()->second, "$Junk"));

    // Deleting for good: confirmed, then at once.
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    // Junk was selected until now; the last message can be found by listed() only once the Inbox
    // is shown again.
    store->refreshSelected();
    ASSERT_TRUE(runUntil([&] { return listed(remove).has_value() && !store->isSyncing(); }));
    // The request names its message by id, so the current selection plays no part.
    store->deleteBulkPermanently(BulkDeleteRequest{Uuid::random(), {listed(remove)->id()}});
    EXPECT_FALSE(listed(remove));
    ASSERT_TRUE(runUntil([&] { return onServer(removeID, "INBOX").empty(); }));
    if (limited())  // the original only marked deleted; the note says so once
        EXPECT_TRUE(runUntil([&] { return store->errorMessage().has_value(); }));
    else
        EXPECT_TRUE(onServer(archiveID, "INBOX").empty());
}

// The target's name holds a fresh UUID, so no such folder exists and the server has to refuse. The
// row must vanish at once, then return together with the error.
TEST_P(MailStoreRemovalsServer, ARefusedMoveBringsTheRowsBackWithTheServersText) {
    start();
    const std::string subject = uniqueName("Nowhere");
    deliver(subject);
    store->setSelectedMessageID(listed(subject)->id());
    store->removeSelected("Moved", "folder", MailStore::movingTo("No such folder " + Uuid::random().string()));
    EXPECT_FALSE(listed(subject));
    ASSERT_TRUE(runUntil([&] { return listed(subject).has_value(); }));
    ASSERT_TRUE(store->errorMessage());
    // Only a fragment of the server's answer is matched, so the words around it may differ.
    EXPECT_NE(store->errorMessage()->find("exist"), std::string::npos) << *store->errorMessage();
}

// Gives two runs of each test: false is named "Full", true "WithoutMoveAndUidplus".
INSTANTIATE_TEST_SUITE_P(Instances, MailStoreRemovalsServer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithoutMoveAndUidplus" : "Full"; });

}  // namespace
}  // namespace corvane
