// Junk and Not Junk on the selection and from the reader; folder drops, folder actions and
// Empty Junk.
#include <asio/co_spawn.hpp>

#include "MIME/NormalizedAddress.h"
#include "MailStore/tests/StoreHarness.h"
#include "Protocols/MailErrorText.h"

namespace corvane::testing {
namespace {

using std::chrono::seconds;

// Signs one account in with a known inbox, then drives junk actions and folder commands through
// the store. A typical test acts, checks the toast and the sender decision at once, and then
// advances the clock past the undo time to see which commands reached the fake session.
class MailStoreJunk : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});
        // One row per message, so selecting an id never takes the rest of a conversation along.
        store->setConversationView(false);
        // The tests wait out exactly this time with advance(seconds(10)) before they look for move
        // and keyword commands; change both together.
        store->setUndoSeconds(10);
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Junk", SpecialUse::junk),
                                         folder("Archive", SpecialUse::archive), folder("Work", std::nullopt)});
        show("INBOX", {1, 2});
    }
    void show(const std::string& path, const std::vector<std::uint32_t>& uids) {
        // Selecting a mailbox starts work of its own. It is settled before setMessages puts the
        // hand-made list in place, so that work can't replace the list afterwards.
        store->setSelectedMailbox(MailboxRef{account.id, path});
        settle();
        std::vector<MessageSummary> list;
        for (auto uid : uids) {
            auto summary = message(uid, path, std::nullopt);
            // A sender per UID (sender1, sender2 and so on) lets a test tell which message's
            // sender was decided.
            summary.from = {MailAddress(std::nullopt, "sender" + std::to_string(uid) + "@example.test")};
            list.push_back(summary);
        }
        store->setMessages(list);
    }
    std::shared_ptr<FakeSession> session() { return std::dynamic_pointer_cast<FakeSession>(store->session(account.id)); }
    // Ids are rebuilt from the same UID, path and absent account that show uses, so they match the
    // listed rows. A message listed under another path needs that path here: idOf(5, "Junk").
    std::string idOf(std::uint32_t uid, const std::string& path = "INBOX") const {
        return message(uid, path, std::nullopt).id();
    }
    std::optional<ScreenerDecision> decision(const std::string& address) const {
        // The address must be one that normalizes, since the result is dereferenced unchecked. An
        // empty return means that no decision is recorded for it.
        return store->books().screenerBook.decision(*normalizedAddress(address));
    }
    // Runs a coroutine to its end from a plain test body: it is spawned on the harness's context,
    // and settle drives it. The handler writes into a local by reference, so the work has to
    // finish within that settle.
    template <class T>
    T run(asio::awaitable<T> work) {
        std::optional<T> result;
        asio::co_spawn(context, std::move(work), [&](std::exception_ptr, T value) { result = std::move(value); });
        settle();
        // Work that is still waiting fails the test here, and the default value below then lets
        // the remaining checks run instead of reading an empty optional.
        EXPECT_TRUE(result.has_value());
        return result.value_or(T{});
    }
    MailAccount account;
};

TEST_F(MailStoreJunk, JunkMarksAndMovesAndUndoRevertsOnlyItsOwnDecisions) {
    store->setSelectedMessageID(idOf(1));
    store->moveSelectionToJunk(true);
    EXPECT_EQ(store->toast()->text, "Moved \u201CHello\u201D to Junk");
    EXPECT_EQ(decision("sender1@example.test"), ScreenerDecision(ScreenerDecision::blocked));
    // Meanwhile another sender is decided elsewhere.
    store->changeBooks([](StoreBooks& books) {
        // This decision falls between the action and its undo. An undo that put back a whole copy
        // of the earlier book would lose it.
        books.screenerBook.setDecision(ScreenerDecision::allowed, "other@example.test", Date{});
    });
    store->performToastUndo();
    EXPECT_FALSE(decision("sender1@example.test"));
    EXPECT_EQ(decision("other@example.test"), ScreenerDecision(ScreenerDecision::allowed));
    EXPECT_EQ(store->messages().size(), 2u);

    // The second message is left to go through, while the first one's move was undone in time. The
    // command lists below therefore name UID 2 alone: an undone move sends nothing.
    store->setSelectedMessageID(idOf(2));
    store->moveSelectionToJunk(false);
    advance(seconds(10));
    // Both keywords change in one command, so a message marked $Junk doesn't keep an earlier
    // $NotJunk.
    EXPECT_EQ(callsStarting(*session(), "keywords "), std::vector<std::string>{"keywords INBOX +$Junk -$NotJunk 2"});
    EXPECT_EQ(callsStarting(*session(), "move "), std::vector<std::string>{"move INBOX Junk 2"});
}

TEST_F(MailStoreJunk, JunkBlocksEachMessagesFirstSenderOnceHoweverItIsWritten) {
    auto first = message(1, "INBOX", std::nullopt);
    first.from = {MailAddress(std::string_view("Boss"), " <Boss@Example.TEST>"),
                  MailAddress(std::nullopt, "cosigner@example.test")};
    auto second = message(2, "INBOX", std::nullopt);
    second.from = {MailAddress(std::nullopt, "boss@example.test")};
    store->setMessages({first, second});
    // Both rows are selected, so one action meets the same sender twice.
    store->updateSelection({idOf(1), idOf(2)});
    store->moveSelectionToJunk(true);
    EXPECT_EQ(decision("boss@example.test"), ScreenerDecision(ScreenerDecision::blocked));
    EXPECT_FALSE(decision("cosigner@example.test")) << "only the first From address is the sender";
    // If the second message had taken the block just set by the first for the earlier decision,
    // undo would bring back "blocked" rather than no decision.
    store->performToastUndo();
    EXPECT_FALSE(decision("boss@example.test"));
}

TEST_F(MailStoreJunk, NotJunkAllowsABlockedSenderAndMovesToTheInbox) {
    // Blocked beforehand, so the test shows that Not Junk replaces a decision and doesn't merely
    // add one where there was none.
    store->changeBooks([](StoreBooks& books) {
        books.screenerBook.setDecision(ScreenerDecision::blocked, "sender5@example.test", Date{});
    });
    show("Junk", {5, 6});
    store->setSelectedMessageID(idOf(5, "Junk"));
    // The selection already lies in Junk, so there is nowhere to move it.
    EXPECT_FALSE(store->canMoveSelectionToJunk());
    store->markSelectionNotJunk();
    EXPECT_EQ(store->toast()->text, "Moved \u201CHello\u201D to Inbox");
    EXPECT_EQ(decision("sender5@example.test"), ScreenerDecision(ScreenerDecision::allowed));
    advance(seconds(10));
    EXPECT_EQ(callsStarting(*session(), "keywords "), std::vector<std::string>{"keywords Junk +$NotJunk -$Junk 5"});
    // The command uses the server's path, INBOX, while the toast above uses the display name,
    // Inbox.
    EXPECT_EQ(callsStarting(*session(), "move "), std::vector<std::string>{"move Junk INBOX 5"});
}

TEST_F(MailStoreJunk, TheReaderMovesTheOpenMessageToJunk) {
    // Taken as a copy: moving the message changes the store's list, and a reference into that list
    // would not survive it.
    const auto open = store->messages()[1];
    EXPECT_TRUE(store->junkMailbox(open));
    store->setSelectedMessageID(idOf(1));
    store->moveToJunk(open);  // not the selection: only this message
    EXPECT_EQ(store->toast()->text, "Moved to Junk");
    // Moving the open message leaves the selection on the other row.
    EXPECT_EQ(store->selectedMessageID(), idOf(1));
    ASSERT_EQ(store->messages().size(), 1u);

    // Without a folder in the junk role there is no target, so moveToJunk must leave the row where
    // it is.
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    EXPECT_FALSE(store->junkMailbox(store->messages()[0]));
    store->moveToJunk(store->messages()[0]);
    EXPECT_EQ(store->messages().size(), 1u);
}

TEST_F(MailStoreJunk, DropsMoveWithUndoOrSayTheyAreAlreadyThere) {
    EXPECT_TRUE(store->dropMessages({store->dragPayload(idOf(1))}, MailboxRef{account.id, "Work"}, false));
    EXPECT_EQ(store->toast()->text, "Moved \u201CHello\u201D to \u201CWork\u201D");
    // The result tells whether the drop was understood, not whether anything moved: a row dropped
    // on its own folder returns true and explains itself through the error message.
    EXPECT_TRUE(store->dropMessages({store->dragPayload(idOf(2))}, MailboxRef{account.id, "INBOX"}, false));
    EXPECT_EQ(store->errorMessage(), "Already in \u201CInbox\u201D.");
    EXPECT_FALSE(store->dropMessages({"nothing"}, MailboxRef{account.id, "Work"}, false));
    EXPECT_FALSE(store->dropMessages({"nothing"}, MailboxRef{account.id, "Work"}, true));
    EXPECT_FALSE(store->dropMessages({idOf(1)}, MailboxRef{account.id, "Work"}, false)) << "text that is no drag payload";

    // A copy drop leaves the rows where they are and copies on the server at once.
    const std::size_t listed = store->messages().size();
    // Earlier calls are dropped so that what follows belongs to the copy.
    session()->calls.clear();
    EXPECT_TRUE(store->dropMessages({store->dragPayload(idOf(2))}, MailboxRef{account.id, "Work"}, true));
    EXPECT_EQ(store->messages().size(), listed);
    // Settling is enough here. A copy has no undo time to wait out, unlike the moves in the tests
    // above.
    settle();
    EXPECT_EQ(callsStarting(*session(), "copy"), std::vector<std::string>{"copy INBOX 2 -> Work"});
}

TEST_F(MailStoreJunk, EmptyJunkDeletesOnlyUpToTheNewestMessageSeen) {
    // The highest UID stands in the middle, so taking the first or the last row as the bound would
    // give 5 or 6 instead of 8.
    show("Junk", {5, 8, 6});
    session()->emptyCount = 3;
    store->emptyJunk(account.id);
    // Checked before settle: the list empties without waiting for the server.
    EXPECT_TRUE(store->messages().empty());
    settle();
    // The newest UID the list showed, under the UIDVALIDITY it was seen with.
    EXPECT_EQ(callsStarting(*session(), "empty "), std::vector<std::string>{"empty Junk 8 1"});
    EXPECT_EQ(store->toast()->text, "Emptied Junk (3 messages)");
    // The toast follows the count the server reports, so a count of zero changes its wording.
    session()->emptyCount = 0;
    store->emptyJunk(account.id);
    settle();
    EXPECT_EQ(store->toast()->text, "Junk was already empty");
}

// Junk not shown: what its stored page held last time is no bound, mail has come since. The newest
// message on the server when the person confirms is, under the UIDVALIDITY it came with.
TEST_F(MailStoreJunk, EmptyJunkNotShownTakesTheNewestMessageOnTheServer) {
    const auto junkPage = [](std::vector<std::uint32_t> uids) {
        std::vector<MessageSummary> page;
        for (auto uid : uids) page.push_back(message(uid, "Junk", std::nullopt));
        return page;
    };
    struct Case {
        const char* what;
        std::vector<std::uint32_t> stored;  // the stored page
        std::vector<std::uint32_t> onServer;
        std::string empties;
    };
    // The stored page is written under UIDVALIDITY 7 and the server answers with 9, so the
    // expected commands show which source was used. With {3, 4} stored and {12} on the server the
    // bound is 12, not 4; with nothing on the server it is 0, and the command is still sent.
    const Case cases[] = {
        {"never stored", {}, {12}, "empty Junk 12 9"},
        {"stored before more came", {3, 4}, {12}, "empty Junk 12 9"},
        {"nothing on the server", {3, 4}, {}, "empty Junk 0 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case writes no page at all. It has to stay first, because the cases share one
        // store and a page written by another would already be there.
        if (!c.stored.empty())
            store->library().applySyncWrite(
                MailboxSyncWrite{"Junk", 7, junkPage(c.stored), std::nullopt, std::int64_t(c.stored.size())}, account.id);
        settle();
        session()->calls.clear();
        session()->olderAnswers["Junk"] = OlderMessagesResult{9, junkPage(c.onServer), false};
        session()->emptyCount = static_cast<std::int64_t>(c.onServer.size());
        store->emptyJunk(account.id);
        advance(seconds(1));
        EXPECT_EQ(callsStarting(*session(), "empty "), std::vector<std::string>{c.empties});
        EXPECT_EQ(store->toast()->text, c.onServer.empty() ? "Junk was already empty" : "Emptied Junk (1 message)");
    }
    // A server that can't say what it holds deletes nothing and says so.
    session()->calls.clear();
    // Without an answer there is no bound to delete up to, so no "empty" command may go out.
    session()->olderAnswers["Junk"] = std::unexpected(refusal("NO [UNAVAILABLE] Try later"));
    store->emptyJunk(account.id);
    advance(seconds(1));
    EXPECT_TRUE(callsStarting(*session(), "empty ").empty());
    EXPECT_TRUE(store->errorMessage());
}

TEST_F(MailStoreJunk, FolderActionsCheckNamesAndFollowTheSelection) {
    using Text = std::optional<std::string>;
    // These calls return the text to show the person, and an empty optional means success.
    EXPECT_EQ(run<Text>(store->createFolder("  ", account.id, std::nullopt)), "Enter a folder name.");
    EXPECT_EQ(run<Text>(store->createFolder("Work", account.id, std::nullopt)), "A folder with that name already exists.");
    EXPECT_EQ(run<Text>(store->createFolder("Travel", account.id, std::nullopt)), Text{});
    // The blank and the duplicate name were turned down before any command was sent.
    EXPECT_EQ(callsStarting(*session(), "create "), std::vector<std::string>{"create Travel"});

    const auto work = folder("Work", std::nullopt);
    EXPECT_EQ(run<Text>(store->renameFolder(folder("Junk", SpecialUse::junk), account.id, "Spam")),
              "This folder can't be renamed.");
    // A command the server refuses comes back in the server's own words.
    session()->folderFailure = TransportError{MailError::commandFailed("RENAME", "NO [CANNOT] Mailbox is in use")};
    EXPECT_EQ(run<Text>(store->renameFolder(work, account.id, "Jobs")), "The server said: NO [CANNOT] Mailbox is in use");
    // Any other failure: its user-facing description.
    const StoreSession::Error dropped{TransportError{MailError::connectionClosed()}};
    session()->folderFailure = dropped;
    EXPECT_EQ(run<Text>(store->renameFolder(work, account.id, "Jobs")), MailErrorText::message(dropped));
    // Cleared so the renames below can succeed.
    session()->folderFailure.reset();

    // A renamed or deleted folder leaves the recent move targets.
    const auto recent = [&] {
        std::vector<std::string> paths;
        for (const auto& key : store->recentMoveFolders()) paths.push_back(key.path);
        return paths;
    };
    store->rememberMoveFolder(MailboxRef{account.id, "Work"});
    store->setSelectedMailbox(MailboxRef{account.id, "Work"});
    // A folder's own name is no clash, although creating a second "Work" was refused above.
    EXPECT_EQ(run<Text>(store->renameFolder(work, account.id, "Work")), Text{});
    EXPECT_EQ(run<Text>(store->renameFolder(work, account.id, "Jobs")), Text{});
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "Jobs"}));
    EXPECT_EQ(recent(), std::vector<std::string>{});
    store->rememberMoveFolder(MailboxRef{account.id, "Jobs"});
    // A folder value with the new path is needed, since `work` still carries the old one.
    EXPECT_EQ(run<Text>(store->deleteFolder(folder("Jobs", std::nullopt), account.id)), Text{});
    // With the selected folder deleted, the selection falls back to the account's inbox.
    EXPECT_EQ(store->selectedMailbox(), (MailboxRef{account.id, "INBOX"}));
    EXPECT_EQ(recent(), std::vector<std::string>{});
}

}  // namespace
}  // namespace corvane::testing
