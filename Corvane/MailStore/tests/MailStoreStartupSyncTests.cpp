// What one start of the store asks of an account's server, through the store's own start-up and
// the library's session over an in-memory IMAP server, in virtual time.
#include "MailStore/tests/LibrarySessionHarness.h"

namespace corvane::testing {
namespace {

using opstest::FakeIMAPServer;
using opstest::FakeReply;

class MailStoreStartupSync : public LibrarySessionHarness {
protected:
    // The inbox holds more messages than a pass reads (the window), all of them in the cache.
    static constexpr std::uint32_t kInboxMessages = 250;

    MailStoreStartupSync() {
        server->capabilities = "IDLE MOVE UIDPLUS LIST-STATUS";
        server->handler = [](const FakeIMAPServer::Command& command) -> std::optional<FakeReply> {
            const std::string total = std::to_string(kInboxMessages);
            const std::string inboxStatus =
                "* STATUS INBOX (MESSAGES " + total + " UNSEEN 0 UIDNEXT 9999)\r\n";
            if (command.text.starts_with("LIST")) {
                const std::string listed =
                    "* LIST (\\HasNoChildren) \"/\" INBOX\r\n* LIST (\\HasNoChildren \\Archive) \"/\" "
                    "Archive\r\n";
                return FakeReply{listed + inboxStatus +
                                 "* STATUS Archive (MESSAGES 0 UNSEEN 0 UIDNEXT 1)\r\n"};
            }
            if (command.text.starts_with("STATUS")) return FakeReply{inboxStatus};
            if (command.text.starts_with("SELECT")) {
                return FakeReply{
                    "* " + total + " EXISTS\r\n* OK [UIDVALIDITY 7] ok\r\n* OK [UIDNEXT 9999] ok\r\n",
                    "OK [READ-WRITE] done"};
            }
            std::string lines = command.text.starts_with("UID SEARCH") ? "* SEARCH" : "";
            for (std::uint32_t uid = 1; uid <= kInboxMessages; ++uid) {
                const std::string number = std::to_string(uid);
                if (command.text.starts_with("UID SEARCH")) lines += " " + number;
                if (command.text.starts_with("UID FETCH"))
                    lines += "* " + number + " FETCH (UID " + number + " FLAGS (\\Seen))\r\n";
            }
            if (command.text.starts_with("UID SEARCH")) return FakeReply{lines + "\r\n"};
            if (command.text.starts_with("UID FETCH")) return FakeReply{lines};
            return std::nullopt;
        };
    }

    std::size_t count(std::string_view prefix) const { return server->sent(prefix).size(); }
};

// With the cache in step, a start selects, searches and reads the flags of the inbox once, lists
// the folders once and asks for the inbox's unread count beyond the window once, whether the
// keyring answers before the cached folders are read (the account's first jobs are then queued
// before its inbox is selected) or after, and when the window coming on screen asks for new mail
// as the start's pass runs.
TEST_F(MailStoreStartupSync, OneStartSyncsTheInboxAndListsTheFoldersOnce) {
    for (const auto& [keyringFirst, windowAppears] : {std::pair{true, false}, {false, false}, {true, true}}) {
        SCOPED_TRACE(keyringFirst ? "the keyring answers first" : "the keyring answers last");
        SCOPED_TRACE(windowAppears ? "the window asks for new mail" : "");
        server->commands.clear();
        const MailAccount account =
            makeAccount("me" + std::to_string(keyringFirst) + std::to_string(windowAppears) + "@example.test");
        std::vector<MessageSummary> cached;
        for (std::uint32_t uid = 1; uid <= kInboxMessages; ++uid)
            cached.push_back(message(uid, "INBOX", account.id, {"\\Seen"}));
        writeSignedInAccount(account, cached, kInboxMessages);

        keychain->holdReads = !keyringFirst;
        store = MailStore::create(libraryEnvironment());
        settle();
        ASSERT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "INBOX"}));
        if (!keyringFirst) {
            keychain->holdReads = false;
            for (auto& answer : keychain->heldReads) answer(keychain->items.at(account.id.string()));
            keychain->heldReads.clear();
        }
        if (windowAppears) store->checkForNewMail();
        for (int second = 0; second < 30; ++second) advance(std::chrono::seconds(1));

        EXPECT_EQ(count("SELECT"), 1u);
        EXPECT_EQ(count("UID SEARCH"), 1u);
        EXPECT_EQ(count("UID FETCH"), 1u);
        EXPECT_EQ(count("LIST"), 1u);
        EXPECT_EQ(count("STATUS"), 1u) << "the unread count of the inbox beyond the window";
        store.reset();
        settle();
    }
}

}  // namespace
}  // namespace corvane::testing
