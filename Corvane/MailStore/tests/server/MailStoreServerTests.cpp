// The store against the harness's Dovecot and Postfix, in real time: two accounts (the second on
// the instance that hides IDLE and UIDPLUS), the unified inbox, new mail through IDLE, opening,
// a refused flag change, permanent delete and a draft saved from a mailto link.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "MIME/OutgoingMessage.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailNotifier.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/core/SystemHookup.h"
#include "MailStore/tests/StoreHarness.h"
#include "Platform/DBusNotificationCenter.h"
#include "Organize/MailRule.h"
#include "Support/Clock.h"
#include "Triage/ScreenerDecision.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"
#include "desktop/DesktopEnv.h"
#include "RunLoopUntil.h"

namespace corvane {
namespace {

using namespace opstest;
using testing::FakeKeychain;

// A session of `user` for checking what the server holds.
struct ServerSession {
    // A loop apart from the store's: a check runs to its end while the store stands still. It is
    // declared before the session, which uses its executor, so it also outlives it.
    asio::io_context context;
    std::unique_ptr<AccountSession> session;
    explicit ServerSession(const std::string& user) {
        session = std::make_unique<AccountSession>(context.get_executor(), harnessAccount(user), harnessPassword(user),
                                                   defaultTransportFactory);
    }
    // Ends the connection when the session leaves its scope, so the short-lived checks in the
    // tests do not pile up connections.
    ~ServerSession() { run(session->disconnect()); }
    template <class T>
    T run(asio::awaitable<T> operation) {
        // Turns this struct's loop until the operation is done and returns its result. Most
        // operations return a result that may hold an error, which callers test before reading the
        // value.
        return runToEnd(context, std::move(operation));
    }
};

// A server that marks no folder with a special use: the store must manage without Trash or Drafts.
class HidingSpecialUse final : public StoreSession {
public:
    // Wraps a real session and changes one thing only: the marks in the folder list. Everything
    // else reaches the server as usual.
    explicit HidingSpecialUse(std::shared_ptr<StoreSession> inner) : inner_(std::move(inner)) {}
    asio::awaitable<void> disconnect() override { return inner_->disconnect(); }
    Task<std::vector<Mailbox>> mailboxes(std::set<std::string> keeping, std::vector<Mailbox> previous) override {
        auto listing = inner_->mailboxes(std::move(keeping), std::move(previous));
        auto listed = co_await std::move(listing);
        // An error passes through untouched. On success the folders keep their paths and lose just
        // their marks, so the store still lists a Trash folder but cannot find it as
        // SpecialUse::trash.
        if (listed)
            for (auto& mailbox : *listed) mailbox.specialUse.reset();
        co_return listed;
    }
    // Not a coroutine: it returns the inner session's own task, so result and error arrive
    // unchanged. The methods below forward in the same way, moving their by-value arguments on.
    Task<MailboxSyncResult> syncMailbox(std::string mailbox, std::optional<CachedMailbox> cached) override {
        return inner_->syncMailbox(std::move(mailbox), std::move(cached));
    }
    Task<MailboxStatusInfo> status(std::string mailbox) override { return inner_->status(std::move(mailbox)); }
    Task<std::string> fetchBody(std::uint32_t uid, std::string mailbox) override {
        return inner_->fetchBody(uid, std::move(mailbox));
    }
    Task<void> storeFlags(std::string flag, bool on, std::vector<std::uint32_t> uids, std::string mailbox) override {
        return inner_->storeFlags(std::move(flag), on, std::move(uids), std::move(mailbox));
    }
    Task<bool> deleteMessages(std::vector<std::uint32_t> uids, std::string mailbox) override {
        return inner_->deleteMessages(std::move(uids), std::move(mailbox));
    }
    Task<bool> move(std::vector<std::uint32_t> uids, std::string from, std::string to) override {
        return inner_->move(std::move(uids), std::move(from), std::move(to));
    }
    Task<void> setKeywords(std::vector<std::string> adding, std::vector<std::string> removing,
                           std::vector<std::uint32_t> uids, std::string mailbox) override {
        return inner_->setKeywords(std::move(adding), std::move(removing), std::move(uids), std::move(mailbox));
    }
    Task<std::pair<bool, std::int64_t>> emptyMailbox(std::string mailbox, std::uint32_t upTo,
                                                     std::optional<std::uint32_t> uidValidity) override {
        return inner_->emptyMailbox(std::move(mailbox), upTo, uidValidity);
    }
    Task<void> createMailbox(std::string path) override { return inner_->createMailbox(std::move(path)); }
    Task<void> renameMailbox(std::string path, std::string newPath) override {
        return inner_->renameMailbox(std::move(path), std::move(newPath));
    }
    Task<void> deleteMailbox(std::string path) override { return inner_->deleteMailbox(std::move(path)); }
    Task<bool> deleteMessagesWithID(std::string messageID, std::string mailbox) override {
        return inner_->deleteMessagesWithID(std::move(messageID), std::move(mailbox));
    }
    Task<std::optional<std::uint32_t>> replaceDraft(std::string raw, std::string messageID, std::string mailbox) override {
        return inner_->replaceDraft(std::move(raw), std::move(messageID), std::move(mailbox));
    }
    Task<OlderMessagesResult> olderMessages(std::string mailbox, std::optional<std::uint32_t> below, int limit) override {
        return inner_->olderMessages(std::move(mailbox), below, limit);
    }
    Task<MailboxFlags> fetchFlags(std::vector<std::uint32_t> uids, std::string mailbox) override {
        return inner_->fetchFlags(std::move(uids), std::move(mailbox));
    }
    Task<std::map<std::string, MailboxStatusInfo>> mailboxCounts(std::vector<std::string> paths) override {
        return inner_->mailboxCounts(std::move(paths));
    }
    Task<std::vector<MessageSummary>> search(SearchQuery query, std::string mailbox, int limit) override {
        return inner_->search(std::move(query), std::move(mailbox), limit);
    }
    Task<std::vector<MessageSummary>> searchText(std::string text, std::string mailbox, int limit) override {
        return inner_->searchText(std::move(text), std::move(mailbox), limit);
    }
    Task<void> copy(std::vector<std::uint32_t> uids, std::string from, std::string to) override {
        return inner_->copy(std::move(uids), std::move(from), std::move(to));
    }
    Task<std::vector<TransferredMessage>> fetchRawMessages(std::vector<std::uint32_t> uids, std::string mailbox) override {
        return inner_->fetchRawMessages(std::move(uids), std::move(mailbox));
    }
    Task<void> appendMessages(std::vector<TransferredMessage> messages, std::string mailbox) override {
        return inner_->appendMessages(std::move(messages), std::move(mailbox));
    }
    Task<bool> changeGmailLabels(std::vector<std::string> labels, bool adding, std::vector<std::uint32_t> uids,
                                 std::string mailbox) override {
        return inner_->changeGmailLabels(std::move(labels), adding, std::move(uids), std::move(mailbox));
    }
    Task<std::vector<std::uint32_t>> uids(std::vector<std::string> messageIDs, std::string mailbox) override {
        return inner_->uids(std::move(messageIDs), std::move(mailbox));
    }
    Task<void> sendInvitationReply(std::string raw, std::vector<std::string> recipients) override {
        return inner_->sendInvitationReply(std::move(raw), std::move(recipients));
    }
    Task<void> send(OutgoingMessage message, std::optional<std::string> sentMailbox,
                    std::optional<std::string> draftsMailbox) override {
        return inner_->send(std::move(message), std::move(sentMailbox), std::move(draftsMailbox));
    }

private:
    // Shared ownership keeps the real session alive for as long as the store holds the wrapper.
    std::shared_ptr<StoreSession> inner_;
};

// A test first sets what it needs changed (hideSpecialUse, virtualClock, system, transport), then
// calls startWith, which reads those members while it builds the store. Nothing of the store moves
// unless the test turns the loop, mostly through runUntil.
class MailStoreServer : public ::testing::Test {
protected:
    MailStoreServer() {
        root = std::filesystem::temp_directory_path() / ("corvane-store-server-" + Uuid::random().string());
        std::filesystem::create_directories(root / "support");
        // Kept as a member so that a test which builds a second store by hand can give it the same
        // defaults.
        defaults = std::make_shared<DefaultsDomain>(root / "Defaults.json");
    }
    ~MailStoreServer() override {
        // The store is released before the loop runs once more, so that what it left queued can
        // finish while the loop and the directory still exist.
        store.reset();
        context.restart();
        context.run_for(std::chrono::milliseconds(200));
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Saves the accounts and their passwords, builds the environment, swaps in the test's own
    // parts and creates the store from it. The order matters: the store gets the directory, not
    // the list, so the file has to be written first.
    void startWith(const std::vector<std::pair<MailAccount, std::string>>& accounts) {
        std::vector<MailAccount> list;
        for (const auto& [account, password] : accounts) {
            list.push_back(account);
            keychain->items[account.id.string()] = KeychainPort::Found{password};
        }
        ASSERT_TRUE(AccountStore(root / "support").save(list));
        AppEnvironmentOptions options;
        options.supportDirectory = root / "support";
        options.defaults = defaults;
        options.keychain = keychain;
        options.watchSleep = false;
        options.transportFactory = transport;
        // Both executors are the same context, so all the store's work takes turns on the one loop
        // the test drives.
        auto env = appEnvironment(context.get_executor(), context.get_executor(), options);
        // Replaced only when the test set one; otherwise the environment keeps the clock it was
        // built with.
        if (virtualClock) env.clock = virtualClock;
        if (system) env.system = system;
        // The original factory is copied out before the member is overwritten. Calling
        // env.makeSession from inside its replacement would otherwise never reach the real one.
        auto make = env.makeSession;
        env.makeSession = [this, make](const MailAccount& account, CredentialProvider credentials) {
            auto session = make(account, std::move(credentials));
            // Looked up each time a session is made, so an account that reconnects is wrapped
            // again. The session it wraps is a complete, real one.
            if (hideSpecialUse.contains(account.id)) return std::shared_ptr<StoreSession>(std::make_shared<HidingSpecialUse>(session));
            return session;
        };
        store = MailStore::create(std::move(env));
    }
    // Account ids whose folder lists lose their special-use marks. Fill it before startWith, since
    // sessions may be made from then on.
    std::set<Uuid> hideSpecialUse;

    // Runs the loop until `done` holds (at most `limit`).
    bool runUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
        return runLoopUntil(context, done, limit);
    }

    // Asks for new mail now and then; IDLE brings the mail meanwhile. Asking on every turn of a
    // polling loop restarts the selected mailbox's check before it can finish.
    void checkNowAndThen() {
        if (std::chrono::steady_clock::now() - lastAsked < std::chrono::seconds(5)) return;
        store->checkForNewMail();
        lastAsked = std::chrono::steady_clock::now();
    }
    // Starts at the clock's epoch, so the first call of checkNowAndThen normally asks at once and
    // later ones at most every five seconds of real time.
    std::chrono::steady_clock::time_point lastAsked;

    // Only the scheduler records the time of a finished job.
    bool synced(const Uuid& account) {
        // Kept in a local because as<>() hands out a pointer into it. An account that is idle but
        // has no finished job behind it does not count as synced, nor does one that is paused or
        // retrying.
        const AccountStatus status = store->syncStatus(account);
        const auto* idle = status.as<AccountStatus::Idle>();
        return idle && idle->lastSync.has_value();
    }

    // Searches the rows of the selected mailbox only and returns a copy, or nothing. Tests rely on
    // both answers: a row that has arrived, and a row that has gone.
    std::optional<MessageSummary> listed(const std::string& subject) {
        for (const auto& message : store->messages())
            if (message.subject == subject) return message;
        return std::nullopt;
    }

    // Puts a message into `user`'s mailbox through the user's own session.
    void append(const std::string& user, const std::string& mailbox, const std::string& subject,
                const std::string& messageID, std::vector<std::string> flags = {}) {
        // Uses the default transport and its own loop, so it works even while a test makes the
        // store's connections fail. The connection closes when the function returns.
        ServerSession session(user);
        const std::string raw = "From: carol@example.test\r\nTo: " + user + "@example.test\r\nSubject: " + subject +
                                "\r\nMessage-ID: " + messageID +
                                "\r\nDate: Tue, 05 Mar 2030 09:07:03 +0000\r\n\r\nHello from the harness.\r\n";
        ASSERT_TRUE(session.run(session.session->append(raw, mailbox, std::move(flags))));
    }

    std::filesystem::path root;
    std::shared_ptr<DefaultsDomain> defaults;
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    asio::io_context context;
    std::shared_ptr<MailStore> store;    // Set before startWith: the store's own time (timers, back-off, notice windows) runs virtual
    // while the servers stay real.
    std::shared_ptr<VirtualClock> virtualClock;
    std::shared_ptr<SystemHookup> system;
    // Handed to the environment as it is; a test sets it to send the store's connections somewhere
    // else.
    TransportFactory transport;
};

TEST_F(MailStoreServer, TwoAccountsFillTheUnifiedInboxAndNewMailArrivesThroughIdle) {
    const auto alice = harnessAccount("alice");
    const auto bob = harnessAccount("bob", true);  // no IDLE, no UIDPLUS, and no special-use marks
    hideSpecialUse.insert(bob.id);
    const std::string known = uniqueName("Known");
    const std::string knownID = "<" + Uuid::random().string() + "@corvane.test>";
    // Put on the server before the store exists, so this message comes with the first sync, unlike
    // carol's further down.
    append("bob", "INBOX", known, knownID);
    startWith({{alice, harness().user("alice").password}, {bob, harness().user("bob").password}});

    // With two accounts the store opens on the unified inbox; the tests with a single account wait
    // for that account's own INBOX instead.
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef::allInboxes(); }));
    store->checkForNewMail();  // folder lists too
    ASSERT_TRUE(runUntil([&] { return listed(known).has_value(); })) << "bob's inbox reached the unified inbox";
    // More than one mailbox for bob means his real folder list has arrived. Without this wait the
    // check that he has no Trash would pass merely because nothing was listed yet.
    ASSERT_TRUE(runUntil([&] {
        return store->specialMailbox(SpecialUse::drafts, alice.id) && store->mailboxes().at(bob.id).size() > 1;
    }));
    EXPECT_FALSE(store->specialMailbox(SpecialUse::trash, bob.id));
    EXPECT_EQ(store->inboxPath(bob.id), "INBOX");
    ASSERT_TRUE(runUntil([&] { return store->idleAccounts().contains(alice.id); })) << "alice's inbox idles";
    EXPECT_FALSE(store->idleAccounts().contains(bob.id)) << "bob's server hides IDLE";

    // Carol writes to alice through Postfix; IDLE reports it and the inbox sync lists it.
    const std::string subject = uniqueName("Through Postfix");
    ServerSession carol("carol");
    // The two addresses come from the harness, so Postfix can deliver to alice's real mailbox. No
    // copy is filed: both mailbox arguments of the send are left empty.
    OutgoingMessage outgoing(MailAddress(std::nullopt, harness().user("carol").address),
                             {MailAddress(std::nullopt, harness().user("alice").address)}, {}, {}, subject,
                             "New mail.", std::nullopt, {}, corvane::currentDate());
    ASSERT_TRUE(carol.run(carol.session->send(outgoing, std::nullopt, std::nullopt)));
    // Nobody asks for new mail between the send and this wait, so the message has to come from
    // alice's idling connection. The longer limit leaves room for Postfix, the delivery and the
    // sync.
    ASSERT_TRUE(runUntil([&] { return listed(subject).has_value(); }, std::chrono::seconds(60)));
    EXPECT_EQ(listed(subject)->accountID, alice.id);

    // Without a Trash, deleting asks first and then deletes for good; this server can only mark.
    store->setSelectedMessageID(listed(known)->id());
    store->trashSelected();
    // trashSelected has only raised a question so far; the message stays until the request is
    // confirmed.
    ASSERT_TRUE(store->permanentDeleteRequest());
    EXPECT_EQ(store->permanentDeleteRequest()->reason, PermanentDeleteRequest::Reason::noTrashMailbox);
    store->confirmPermanentDelete(*store->permanentDeleteRequest(), false);
    // The row goes on confirmation, ahead of the server's answer, which the next wait is for.
    EXPECT_FALSE(listed(known));
    ASSERT_TRUE(runUntil([&] { return store->errorMessage().has_value(); }));
    EXPECT_EQ(store->errorMessage(), MailStore::markedDeletedNote(1, "INBOX"));
    ServerSession check("bob");
    // Asked through a fresh session, so the answer comes from the server and not from anything the
    // store remembers.
    auto found = check.run(check.session->uids({knownID}, "INBOX"));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty()) << "marked \\Deleted, so no longer found";
}

TEST_F(MailStoreServer, OpeningMarksReadRefusedFlagsRollBackAndDeletesAndDraftsReachTheServer) {
    const auto alice = harnessAccount("alice");
    const std::string subject = uniqueName("Open me");
    const std::string messageID = "<" + Uuid::random().string() + "@corvane.test>";
    append("alice", "INBOX", subject, messageID);
    startWith({{alice, harness().user("alice").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef{alice.id, "INBOX"}; }));
    store->checkForNewMail();
    // Waiting for the sync to end as well keeps a pass already under way from changing the row
    // during the next steps.
    ASSERT_TRUE(runUntil([&] { return listed(subject).has_value() && !store->isSyncing(); }));
    ASSERT_TRUE(runUntil([&] { return store->specialMailbox(SpecialUse::drafts, alice.id).has_value(); }));
    store->setConversationView(false);

    // Opening fetches the body and marks the message read on the server.
    store->setSelectedMessageID(listed(subject)->id());
    // Being open and being parsed are separate stages: the message can be open while its body is
    // still on the way.
    ASSERT_TRUE(runUntil([&] { return store->openMessage() && store->openMessage()->parsed; }));
    // This is the store's own view, which can run ahead of the server; the block below asks the
    // server itself.
    ASSERT_TRUE(runUntil([&] { return listed(subject)->isSeen(); }));
    {
        ServerSession check("alice");
        auto uids = check.run(check.session->uids({messageID}, "INBOX"));
        ASSERT_TRUE(uids && uids->size() == 1);
        bool seenOnServer = false;
        // check.run turns only the session's loop. The store's pending flag change needs the
        // store's own loop, hence the runUntil between attempts. Fifty attempts bound the wait.
        for (int attempt = 0; attempt < 50 && !seenOnServer; ++attempt) {
            auto flags = check.run(check.session->flags(*uids, "INBOX"));
            ASSERT_TRUE(flags);
            for (const auto& flag : flags->begin()->second) seenOnServer = seenOnServer || flag == "\\Seen";
            if (!seenOnServer) runUntil([] { return false; }, std::chrono::seconds(0));
        }
        EXPECT_TRUE(seenOnServer);
    }

    // A flag the server refuses comes back off, with the server's complaint in the banner.
    const auto id = listed(subject)->id();
    // IMAP keeps names with a leading backslash for its system flags, so a server has reason to
    // refuse an unknown one.
    store->setFlag("\\Bogus", true, {id});
    // Read before the loop turns again: the change shows at once, and only the server's refusal
    // takes it back.
    EXPECT_TRUE(listed(subject)->hasFlag("\\Bogus"));
    ASSERT_TRUE(runUntil([&] { return store->errorMessage().has_value(); }));
    EXPECT_FALSE(listed(subject)->hasFlag("\\Bogus"));

    // A mailto link becomes a draft saved to the server's Drafts.
    ComposeDraft draft = store->composeDraft("mailto:bob@example.test?subject=" + uniqueName("Draft"));
    // Set here so that the saved draft can be found, and removed again, by this id.
    draft.messageID = "<" + Uuid::random().string() + "@corvane.test>";
    // Two layers: the outer optional tells whether the callback has run, the inner value holds
    // either the outcome or an error text. Hence *saved for success and **saved for the bool
    // itself.
    std::optional<std::expected<bool, std::string>> saved;
    store->saveDraftOnServer(draft, {}, [&](auto outcome) { saved = outcome; });
    ASSERT_TRUE(runUntil([&] { return saved.has_value(); }));
    ASSERT_TRUE(*saved) << saved->error();
    EXPECT_TRUE(**saved);
    {
        ServerSession check("alice");
        const auto drafts = store->specialMailbox(SpecialUse::drafts, alice.id)->path;
        // Exactly one match is expected, so a draft saved twice would fail as well as one not
        // saved.
        auto found = check.run(check.session->uids({*draft.messageID}, drafts));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->size(), 1u);
        (void)check.run(check.session->deleteMessage(*draft.messageID, drafts));
    }

    // Deleting for good removes the message from the server.
    PermanentDeleteRequest request{Uuid::random(), MailboxRef{alice.id, "INBOX"}, *listed(subject), {*listed(subject)},
                                   PermanentDeleteRequest::Reason::noTrashMailbox};
    // The request is made by hand because alice does have a Trash, so trashing her message would
    // not ask this question.
    store->confirmPermanentDelete(request, false);
    EXPECT_FALSE(listed(subject));
    ServerSession check("alice");
    bool gone = false;
    // Each attempt gives the store's loop 50 ms, so the deletion gets at least 5 s over 100
    // attempts.
    for (int attempt = 0; attempt < 100 && !gone; ++attempt) {
        runUntil([] { return false; }, std::chrono::seconds(0));
        context.restart();
        context.run_for(std::chrono::milliseconds(50));
        auto found = check.run(check.session->uids({messageID}, "INBOX"));
        // A lookup that failed does not count as gone; only an answer with no UIDs does.
        gone = found && found->empty();
    }
    EXPECT_TRUE(gone);
}

TEST_F(MailStoreServer, StarAndReadTogglesAreSeenByASecondClient) {
    const auto alice = harnessAccount("alice");
    const std::string subject = uniqueName("Flag me");
    const std::string messageID = "<" + Uuid::random().string() + "@corvane.test>";
    // Delivered as already read, so that the read toggle below has something to turn off.
    append("alice", "INBOX", subject, messageID, {"\\Seen"});
    startWith({{alice, harness().user("alice").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef{alice.id, "INBOX"}; }));
    store->checkForNewMail();
    ASSERT_TRUE(runUntil([&] { return listed(subject).has_value() && !store->isSyncing(); }));
    store->setConversationView(false);
    store->setSelectedMessageID(listed(subject)->id());
    // Two changes in a row with no wait between them: the second must not undo the first, either
    // in the row or on the server.
    store->toggleStar();
    store->toggleReadSelected();  // read before: now unread
    EXPECT_TRUE(listed(subject)->isFlagged());
    EXPECT_FALSE(listed(subject)->isSeen());
    ServerSession check("alice");
    auto uids = check.run(check.session->uids({messageID}, "INBOX"));
    ASSERT_TRUE(uids && uids->size() == 1);
    const auto serverFlags = [&] {
        std::set<std::string> flags;
        // A failed or empty answer leaves the set empty. The wait below then goes on, because it
        // asks for \Flagged to be present as well as \Seen to be absent.
        if (auto read = check.run(check.session->flags(*uids, "INBOX")); read && !read->empty())
            flags.insert(read->begin()->second.begin(), read->begin()->second.end());
        return flags;
    };
    // Both flags are judged from one reading, so the wait ends only when the server holds the two
    // changes together.
    ASSERT_TRUE(runUntil([&] {
        const auto flags = serverFlags();
        return flags.contains("\\Flagged") && !flags.contains("\\Seen");
    }));
}

TEST_F(MailStoreServer, LocalSearchFindsSyncedMailAndServerSearchMarksMailNeverFetched) {
    const auto alice = harnessAccount("alice");
    // One word each, so the store's full-text index and the server's TEXT search see it whole.
    const std::string localWord = "loc" + Uuid::random().string().substr(0, 8);
    // The first eight characters of a UUID's text lie before its first hyphen, so the word is
    // "rem" and eight hex digits with nothing for a tokenizer to split at.
    const std::string remoteWord = "rem" + Uuid::random().string().substr(0, 8);
    append("alice", "INBOX", "Delivered " + localWord, "<" + Uuid::random().string() + "@corvane.test>");
    // Filed straight into Archive, a folder this test never opens, so the store has not fetched it
    // and only the server can find it.
    append("alice", "Archive", "Archived " + remoteWord, "<" + Uuid::random().string() + "@corvane.test>");
    startWith({{alice, harness().user("alice").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef{alice.id, "INBOX"}; }));
    store->checkForNewMail();
    // The message has to be in the store before the search, or the local half would have nothing
    // to find.
    ASSERT_TRUE(runUntil([&] { return listed("Delivered " + localWord).has_value() && !store->isSyncing(); }));
    ASSERT_TRUE(runUntil([&] { return store->specialMailbox(SpecialUse::archive, alice.id).has_value(); }));

    const auto result = [&](const std::string& subject) -> std::optional<MessageSummary> {
        // No results at all means no search has answered yet; it is treated like a search that did
        // not find the subject.
        if (!store->serverResults()) return std::nullopt;
        for (const auto& message : *store->serverResults())
            if (message.subject == subject) return message;
        return std::nullopt;
    };
    store->setSearchText(localWord);
    ASSERT_TRUE(runUntil([&] { return result("Delivered " + localWord).has_value(); }));
    // The list of server hits is also empty while the server is still searching, so the next check
    // means something only after the search has ended.
    ASSERT_TRUE(runUntil([&] { return !store->isServerSearching(); }));
    EXPECT_TRUE(store->serverHitIDs().empty()) << "the server's copy of a stored message is no new hit";

    store->setSearchText(remoteWord);
    ASSERT_TRUE(runUntil([&] { return result("Archived " + remoteWord).has_value(); }));
    const auto hit = *result("Archived " + remoteWord);
    EXPECT_EQ(hit.accountID, alice.id);
    EXPECT_EQ(hit.mailbox, "Archive");
    // Compared as a whole set: the archived message is a server hit, and it is the only one.
    EXPECT_EQ(store->serverHitIDs(), std::set<std::string>{hit.id()});
    // The year is that of the Date header append() writes, 5 March 2030, not of the day the test
    // runs.
    EXPECT_EQ(store->serverHitLabel({hit}), "Found on server \u00B7 2030");
}

TEST_F(MailStoreServer, ADamagedAccountFileAndAServerThatIsDownStillStart) {
    auto down = harnessAccount("alice");
    down.imap.port = 1;  // nothing listens there
    // This first start only puts the account file and the password in place; the store is dropped
    // again at once, so the file can be damaged with nobody using it.
    startWith({{down, "secret"}});
    store.reset();
    {
        // One more brace after the complete document makes the file invalid JSON. The stream is a
        // temporary, so the file is written and closed by the end of the statement.
        std::ofstream(root / "support" / "accounts.json", std::ios::app) << "{";
    }
    // Built by hand rather than through startWith, which would save a good list over the damaged
    // one.
    AppEnvironmentOptions options;
    options.supportDirectory = root / "support";
    options.defaults = defaults;
    options.keychain = keychain;
    options.watchSleep = false;
    auto env = appEnvironment(context.get_executor(), context.get_executor(), options);
    store = MailStore::create(std::move(env));
    // Checked without turning the loop: the message is there as soon as create returns.
    ASSERT_TRUE(store->errorMessage());
    EXPECT_TRUE(store->errorMessage()->starts_with("Corvane couldn't fully read your account list."));

    // The account is back once the file is fine; its server being down shows in the account's
    // status, with the retry its back-off set.
    ASSERT_TRUE(AccountStore(root / "support").save({down}));
    store.reset();
    // The first environment was moved into the store, so a new one is made from the same options.
    env = appEnvironment(context.get_executor(), context.get_executor(), options);
    store = MailStore::create(std::move(env));
    ASSERT_TRUE(runUntil([&] { return store->sidebarStatus(down).is<SidebarAccountStatus::Retrying>(); }));
    EXPECT_FALSE(std::get<SidebarAccountStatus::Retrying>(store->sidebarStatus(down).value).reason.empty());
    // The password was found, so the retry reported above is about the server and not about
    // missing credentials.
    EXPECT_EQ(store->passwordStates().at(down.id), PasswordState::available());
}

TEST_F(MailStoreServer, UnifiedSentDraftsAndTrashHoldBothAccountsAndPagingBackReachesTheWholeMailbox) {
    const auto alice = harnessAccount("alice");
    const auto carol = harnessAccount("carol");
    const std::vector<std::string> roles{"Sent", "Drafts", "Trash"};
    std::map<std::string, std::string> subjects;  // by user and role
    for (const std::string user : {"alice", "carol"})
        for (const auto& role : roles) {
            // The key is user and role joined, such as "aliceSent", and is built the same way in
            // the checks further down.
            subjects[user + role] = uniqueName(user + " in " + role);
            append(user, role, subjects[user + role], "<" + Uuid::random().string() + "@corvane.test>");
        }
    // A mailbox larger than a page and the sync's window.
    const std::string big = uniqueName("Paging");
    {
        // One session appends all the messages, so filling the mailbox costs a single sign-in. It
        // closes before the store starts.
        ServerSession filling("alice");
        ASSERT_TRUE(filling.run(filling.session->createMailbox(big)));
        for (int index = 0; index < 420; ++index) {
            // The running number gives each message its own subject, which the count of distinct
            // subjects at the end depends on.
            const std::string raw = "From: carol@example.test\r\nTo: alice@example.test\r\nSubject: Page " +
                                    std::to_string(index) + "\r\nMessage-ID: <" + Uuid::random().string() +
                                    "@corvane.test>\r\nDate: Tue, 05 Mar 2030 09:07:03 +0000\r\n\r\nOld mail.\r\n";
            ASSERT_TRUE(filling.run(filling.session->append(raw, big, {})));
        }
    }
    startWith({{alice, harness().user("alice").password}, {carol, harness().user("carol").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef::allInboxes(); }));
    store->checkForNewMail();
    // Both accounts' special folders must be known first, since the unified folders are put
    // together from them.
    ASSERT_TRUE(runUntil([&] {
        return store->specialMailbox(SpecialUse::trash, alice.id) && store->specialMailbox(SpecialUse::trash, carol.id);
    }));

    for (const UnifiedFolder folder : {UnifiedFolder::sent, UnifiedFolder::drafts, UnifiedFolder::trash}) {
        // The folder's title doubles as the role, so it must match the names in roles for the
        // subjects to be found.
        const std::string role(folder.title());
        SCOPED_TRACE(role);
        store->setSelectedMailbox(MailStore::unifiedFolderRef(folder));
        // One row from each account must be visible at the same time, which shows that the folder
        // joins the accounts instead of showing one of them.
        ASSERT_TRUE(runUntil([&] { return listed(subjects["alice" + role]) && listed(subjects["carol" + role]); }));
        EXPECT_EQ(listed(subjects["alice" + role])->accountID, alice.id);
        EXPECT_EQ(listed(subjects["carol" + role])->accountID, carol.id);
        ASSERT_TRUE(runUntil([&] { return !store->isSyncing(); }));
    }

    store->setSelectedMailbox(MailboxRef{alice.id, big});
    ASSERT_TRUE(runUntil([&] { return !store->isSyncing() && !store->messages().empty(); }));
    // The limit of 10 loads keeps a mailbox that claims to have older mail forever from hanging
    // the test; the check after the loop then fails instead.
    for (int load = 0; load < 10 && store->canLoadOlder(); ++load) {
        store->loadOlder();
        ASSERT_TRUE(runUntil([&] { return !store->isLoadingOlder(); }));
    }
    EXPECT_FALSE(store->canLoadOlder());
    std::set<std::string> distinct;
    for (const auto& message : store->messages()) distinct.insert(message.subject);
    // Both counts are needed. If one message were listed twice and another were missing, there
    // would still be 420 rows but only 419 distinct subjects.
    EXPECT_EQ(store->messages().size(), 420u);
    EXPECT_EQ(distinct.size(), 420u);
}

// This process's established connections to `port`.
std::size_t connectionsTo(unsigned port) {
    // The table of TCP entries does not say which process owns a connection, so its inodes are
    // matched with those of this process's open sockets. Connections of other processes to the
    // same port are left out.
    const auto mine = opstest::detail::socketInodesOf("self");
    std::size_t count = 0;
    for (const auto& entry : opstest::detail::tcpEntries())
        if (entry.remotePort == port && mine.contains(entry.inode)) ++count;
    return count;
}

TEST_F(MailStoreServer, BothAccountsSyncThroughTheSchedulerAndAPausedAccountStopsAndResumes) {
    const auto alice = harnessAccount("alice");
    const auto bob = harnessAccount("bob", true);  // no IDLE: only the scheduler's jobs bring his mail
    const unsigned bobPort = harness().nocapsImapsPort();
    // Only the test moves this clock, so while it stands still the store's timers bring no job of
    // their own.
    virtualClock = std::make_shared<VirtualClock>(context);
    const std::string first = uniqueName("Before pause");
    append("alice", "INBOX", first + " alice", "<" + Uuid::random().string() + "@corvane.test>");
    append("bob", "INBOX", first + " bob", "<" + Uuid::random().string() + "@corvane.test>");
    startWith({{alice, harness().user("alice").password}, {bob, harness().user("bob").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef::allInboxes(); }));
    store->checkForNewMail();
    ASSERT_TRUE(runUntil([&] { return listed(first + " alice") && listed(first + " bob"); }));
    // Both accounts have finished a scheduled job before one is paused, so the pause meets an
    // account that was working.
    ASSERT_TRUE(runUntil([&] { return synced(alice.id) && synced(bob.id); }));

    // Paused, bob's connections end and a check for new mail leaves him alone.
    store->pauseAccount(bob.id);
    // The status changes at once, while closing the connections takes turns of the loop and is
    // waited for below.
    EXPECT_TRUE(store->syncStatus(bob.id).isPaused());
    ASSERT_TRUE(runUntil([&] { return connectionsTo(bobPort) == 0; })) << "a paused account keeps no connection";
    const std::string second = uniqueName("While paused");
    append("alice", "INBOX", second + " alice", "<" + Uuid::random().string() + "@corvane.test>");
    append("bob", "INBOX", second + " bob", "<" + Uuid::random().string() + "@corvane.test>");
    store->checkForNewMail();
    // Alice's message serves as the marker: once it is listed and syncing is over, the check for
    // new mail has done its work, so bob's missing message is not just late.
    ASSERT_TRUE(runUntil([&] { return listed(second + " alice") && !store->isSyncing(); }));
    EXPECT_FALSE(listed(second + " bob"));
    // Counted again after the check, as a connection opened for bob during it would be missed by
    // the earlier wait.
    EXPECT_EQ(connectionsTo(bobPort), 0u);
    EXPECT_TRUE(store->syncStatus(bob.id).isPaused());

    // Resumed, his queue runs again without being asked twice.
    store->resumeAccount(bob.id);
    // Only resumeAccount was called since the pause; there is no second checkForNewMail before
    // this wait.
    ASSERT_TRUE(runUntil([&] { return listed(second + " bob").has_value(); }));
    ASSERT_TRUE(runUntil([&] { return synced(bob.id); }));
    EXPECT_EQ(listed(second + " bob")->accountID, bob.id);
}

TEST_F(MailStoreServer, AServerThatDropsTheConnectionBacksOffAndRecovers) {
    const auto bob = harnessAccount("bob", true);  // no IDLE: one connection, the session's
    const unsigned bobPort = harness().nocapsImapsPort();
    virtualClock = std::make_shared<VirtualClock>(context);
    // While refusing, every new connection goes to a port where nothing listens.
    auto refusing = std::make_shared<bool>(false);
    // The flag is shared with the factory the store keeps, so the test can switch it while the
    // store runs. The port is chosen anew for each connection; those already open are not touched.
    transport = [refusing](std::string host, std::int64_t port, ConnectionSecurity security) {
        return defaultTransportFactory(std::move(host), *refusing ? 1 : port, security);
    };
    startWith({{bob, harness().user("bob").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef{bob.id, "INBOX"}; }));
    store->setSelectedMailbox(MailboxRef::allInboxes());  // the inbox then syncs as a scheduled job
    store->checkForNewMail();
    // An open connection is part of the condition, because the next step needs one to drop.
    ASSERT_TRUE(runUntil([&] { return synced(bob.id) && connectionsTo(bobPort) > 0; }));

    *refusing = true;
    // Drops what is open, up to five connections, and stops as soon as there is none left to drop.
    // With the flag already set, the store cannot get back in between.
    for (int drops = 0; drops < 5 && opstest::dropServerConnection(bobPort); ++drops)
        runUntil([&] { return false; }, std::chrono::seconds(0));
    const std::string subject = uniqueName("After the outage");
    // Reaches the server although the store cannot, since append() makes its own session on the
    // default transport.
    append("bob", "INBOX", subject, "<" + Uuid::random().string() + "@corvane.test>");
    // Past the pass just made, which a Get New Mail moments after it joins.
    virtualClock->advance(std::chrono::seconds(6));
    store->checkForNewMail();

    // Each failure in a row waits longer: 15 s, then 30 s, give or take a fifth.
    const auto retryingIn = [&]() -> std::optional<double> {
        const AccountStatus status = store->syncStatus(bob.id);
        const auto* retrying = status.as<AccountStatus::Retrying>();
        if (!retrying) return std::nullopt;
        // The seconds left until the retry, on the store's virtual clock. They shrink only when
        // the test advances that clock, so real waiting does not blur the figures.
        return std::chrono::duration<double>(retrying->at - virtualClock->now()).count();
    };
    // The first round expects 12 to 18 s (15 less or plus a fifth), the second 24 to 36 s. The
    // hundredth on either side allows for rounding.
    for (const double base : {15.0, 30.0}) {
        SCOPED_TRACE(base);
        ASSERT_TRUE(runUntil([&] { return retryingIn().has_value(); }));
        EXPECT_GE(*retryingIn(), base * 0.8 - 0.01);
        EXPECT_LE(*retryingIn(), base * 1.2 + 0.01);
        EXPECT_TRUE(store->syncStatus(bob.id).detail().has_value());
        // The message has been on the server since the outage began, so its absence shows that the
        // store really is cut off.
        EXPECT_FALSE(listed(subject));
        // The second wait is left running, because the server has to come back before that retry
        // is made.
        if (base == 30.0) break;
        // Exactly to the retry: a retry that fails while the clock is still moving is stamped with
        // the time it woke at, so overshooting would shorten the next wait as the test sees it.
        virtualClock->advance(std::chrono::ceil<std::chrono::milliseconds>(
            std::chrono::duration<double>(*retryingIn())));
        // The first wait is at most 18 s and the second at least 24 s, so more than 18 s left can
        // only be the second. No retry pending is accepted too, as an attempt may be under way;
        // the top of the loop then waits for its outcome.
        ASSERT_TRUE(runUntil([&] { return !retryingIn() || *retryingIn() > base * 1.2; }))
            << "the retry failed again and backed off further";
    }

    // The server is back: the retry after the wait gets the mail.
    *refusing = false;
    // The second wait is at most 36 s, so 37 s pass it whatever the spread was.
    virtualClock->advance(std::chrono::seconds(37));
    ASSERT_TRUE(runUntil([&] { return listed(subject).has_value(); }));
    ASSERT_TRUE(runUntil([&] { return store->syncStatus(bob.id).is<AccountStatus::Idle>(); }));
    // After the recovery no trace of the outage may remain in the account's issues.
    EXPECT_FALSE(store->syncState().accountIssues.contains(bob.id));
}

// The app's notifier on the desktop fixture's notice recorder.
class DesktopNotices final : public SystemHookup {
public:
    // The name is passed on to the notification centre and ends up in the recorder's log, which is
    // how a test tells its own notices from others.
    explicit DesktopNotices(std::string appName)
        : notifier_(std::make_shared<DBusNotificationCenter>(std::move(appName))) {}
    // Notice actions go to the store on `executor`, as the app sends them to its main loop.
    void actOn(asio::any_io_executor executor, std::shared_ptr<Clock> clock) {
        // The handler may be called away from the store's loop, so it only posts there, and the
        // action itself starts as a coroutine on that loop. Everything is captured by value, as
        // the references it was called with may be gone by then.
        notifier_.setActionHandler([executor, clock](const std::string& action, const MessageRoute& route) {
            asio::post(executor, [executor, clock, action, route] {
                asio::co_spawn(executor, MailStore::handleNotificationAction(clock, action, route, std::nullopt),
                               asio::detached);
            });
        });
    }
    // This override and the ones below pass the store's calls straight to the notifier, so the
    // tests see the notices the real one makes.
    void closeMessageNotices(const MessageRoute& route) override { notifier_.closeNotices(route); }
    void postActionFailure(const std::string& phrase, const std::string& text) override {
        notifier_.postActionFailure(phrase, text);
    }
    void notifyNewMail(const std::vector<MessageSummary>& messages, const MailAccount& account,
                       const std::string& mailbox, const std::optional<std::string>& sound) override {
        notifier_.notifyNewMail(messages, account, mailbox, sound);
    }
    void postMailSummary(int total, const std::map<Uuid, int>& perAccount,
                         const std::vector<NotificationCandidate>& sample,
                         const std::optional<std::string>& accountLabel) override {
        notifier_.postSummary(total, perAccount, sample, accountLabel);
    }

private:
    MailNotifier notifier_;
};

TEST_F(MailStoreServer, MailThroughPostfixBecomesAFewBannersAndOneCoalescedNotice) {
    const auto desktop = fixtures::DesktopEnv::load();
    // The bus has to be chosen before the notifier is made, as the notifier connects to the
    // desktop's notification service.
    desktop.useBus();
    // A name of its own picks this test's notices out of the shared recorder's log.
    const std::string appName = "Corvane " + Uuid::random().string();
    // Set before startWith, which hands it to the environment in place of the default one.
    system = std::make_shared<DesktopNotices>(appName);
    virtualClock = std::make_shared<VirtualClock>(context);
    const auto alice = harnessAccount("alice");
    const auto bob = harnessAccount("bob", true);
    startWith({{alice, harness().user("alice").password}, {bob, harness().user("bob").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef::allInboxes(); }));
    store->checkForNewMail();
    // Both accounts have been synced once before carol writes, so her messages count as new mail
    // and not as part of a first sync.
    ASSERT_TRUE(runUntil([&] { return synced(alice.id) && synced(bob.id); }));

    // Mail the Screener holds is not announced: carol is let through.
    store->decideScreener(ScreenerDecision::allowed, MailAddress(std::nullopt, harness().user("carol").address));
    // Carol writes five messages through Postfix, three to alice and two to bob.
    const std::string tag = uniqueName("Burst");
    std::vector<std::string> subjects;
    {
        ServerSession carol("carol");
        for (int index = 0; index < 5; ++index) {
            subjects.push_back(tag + " " + std::to_string(index));
            // Indexes 0, 1 and 2 go to alice, 3 and 4 to bob.
            const std::string to = harness().user(index < 3 ? "alice" : "bob").address;
            OutgoingMessage outgoing(MailAddress(std::nullopt, harness().user("carol").address),
                                     {MailAddress(std::nullopt, to)}, {}, {}, subjects.back(), "New mail.",
                                     std::nullopt, {}, corvane::currentDate());
            ASSERT_TRUE(carol.run(carol.session->send(outgoing, std::nullopt, std::nullopt)));
        }
    }
    // Delivery through LMTP comes a moment later; bob's server has no IDLE, so ask again now and then.
    auto asked = std::chrono::steady_clock::now();
    ASSERT_TRUE(runUntil(
        [&] {
            // At most one request per second of real time, each after a jump of 6 s on the store's
            // clock. The loop keeps turning in between, so a check has time to finish.
            if (std::chrono::steady_clock::now() - asked > std::chrono::seconds(1)) {
                // Past the pass asked for last, which a Get New Mail moments after it joins.
                virtualClock->advance(std::chrono::seconds(6));
                store->checkForNewMail();
                asked = std::chrono::steady_clock::now();
            }
            // All five must be listed before the notices are counted; otherwise a message still on
            // its way would look like one never announced.
            return std::ranges::all_of(subjects, [&](const auto& subject) { return listed(subject).has_value(); });
        },
        std::chrono::seconds(60)));

    struct Notice {
        std::string summary, body;
    };
    const auto notices = [&] {
        std::vector<Notice> found;
        // The log is read afresh on each call, so calling this again picks up notices that came in
        // since. Lines about other methods or other apps are skipped.
        for (const auto& line : desktop.noticeLines()) {
            const auto json = nlohmann::json::parse(line);
            if (json.value("method", "") == "Notify" && json.value("app_name", "") == appName)
                found.push_back({json.value("summary", ""), json.value("body", "")});
        }
        return found;
    };
    // Tells the summary from the single banners by its wording, as in "2 new messages".
    const auto isSummary = [](const Notice& notice) { return notice.summary.find(" new message") != std::string::npos; };
    // The bus work runs on the notifier's own thread: wait for the banners to be logged.
    ASSERT_TRUE(runUntil([&] { return notices().size() >= 3; }));
    // A snapshot. Its size later marks where the notices after the window begin.
    const auto banners = notices();
    EXPECT_EQ(banners.size(), 3u) << "three banners in a window, the rest held";
    EXPECT_TRUE(std::ranges::none_of(banners, isSummary));
    for (const auto& subject : subjects) {
        const auto shown = std::ranges::count_if(
            banners, [&](const Notice& notice) { return notice.body.find(subject) != std::string::npos; });
        // None is right for a message still held back, one for a message with its own banner.
        EXPECT_LE(shown, 1) << subject << " announced twice";
    }

    // When the window ends, the held messages become one notice.
    virtualClock->advance(std::chrono::seconds(10));
    // Other tests' mail may open a new window with a banner of its own; only one summary comes.
    const auto later = [&] {
        // The log only grows, so skipping as many entries as there were banners leaves exactly
        // those that came later: with 3 banners, from the fourth on.
        const auto all = notices();
        return std::vector<Notice>(all.begin() + static_cast<std::ptrdiff_t>(banners.size()), all.end());
    };
    ASSERT_TRUE(runUntil([&] { return std::ranges::any_of(later(), isSummary); }));
    const auto after = later();
    ASSERT_EQ(std::ranges::count_if(after, isSummary), 1) << "one coalesced notice";
    // "2 new messages in 2 accounts" or "2 new messages"; more when other tests' mail came too.
    const int held = std::stoi(std::ranges::find_if(after, isSummary)->summary);
    // Counts only the banners for this test's subjects. With 3 of them and 2 held the sum is 5. If
    // other mail took one of the banners, 2 remain and at least 3 of this test's messages are
    // held, which again gives 5.
    const auto mine = std::ranges::count_if(banners, [&](const Notice& notice) {
        return std::ranges::any_of(subjects, [&](const auto& subject) { return notice.body.find(subject) != std::string::npos; });
    });
    EXPECT_GE(held + mine, 5) << "every message is announced";
}

// Move and copy across two accounts (the second on the instance without MOVE and UIDPLUS) and
// within that second account, each checked through a second IMAP client.
TEST_F(MailStoreServer, MoveAndCopyAcrossAccountsReachBothServers) {
    const auto alice = harnessAccount("alice");
    const auto bob = harnessAccount("bob", true);  // no MOVE, no UIDPLUS
    const std::string copied = uniqueName("Copied over");
    const std::string copiedID = "<" + Uuid::random().string() + "@corvane.test>";
    const std::string moved = uniqueName("Moved over");
    const std::string movedID = "<" + Uuid::random().string() + "@corvane.test>";
    const std::string filed = uniqueName("Filed away");
    const std::string filedID = "<" + Uuid::random().string() + "@corvane.test>";
    append("alice", "INBOX", copied, copiedID);
    append("alice", "INBOX", moved, movedID);
    append("bob", "INBOX", filed, filedID);
    startWith({{alice, harness().user("alice").password}, {bob, harness().user("bob").password}});
    // With no undo window each move goes to the server at once.
    store->setUndoSeconds(0);
    store->setConversationView(false);
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef::allInboxes(); }));
    store->checkForNewMail();
    ASSERT_TRUE(runUntil([&] { return listed(copied) && listed(moved) && listed(filed) && !store->isSyncing(); }));
    // The folders a message can go to depend on bob's list, so it must hold more than his inbox
    // before choice() looks for Archive.
    ASSERT_TRUE(runUntil([&] { return store->mailboxes().contains(bob.id) && store->mailboxes().at(bob.id).size() > 1; }));

    // A failed lookup gives -1, not 0, so that the waits for a message to be gone cannot be met by
    // an error.
    const auto count = [](const std::string& user, const std::string& id, const std::string& mailbox) {
        ServerSession check(user);
        auto found = check.run(check.session->uids({id}, mailbox));
        return found ? static_cast<int>(found->size()) : -1;
    };
    const auto choice = [&](const MailAccount& account, const std::string& path) {
        // Goes through the choices the store itself offers, so a folder it would not offer fails
        // the test. The request names no messages; it is made only to get the list.
        for (const auto& offered : store->moveChoices(MoveRequest{Uuid::random(), {}, false, "Move"}))
            if (offered.key == MailboxKey{account.id, path}) return offered;
        // Records the failure without leaving the test, because a lambda that returns a value
        // cannot use a fatal check.
        ADD_FAILURE() << "not offered: " << path;
        return FolderChoice{};
    };

    // A copy leaves the original; the second client sees the copy in bob's Archive.
    store->performMove(MoveRequest{Uuid::random(), {listed(copied)->id()}, true, "Copy"}, choice(bob, "Archive"));
    // Waiting for the copy first gives the next line its meaning: the original is still there
    // after the copying is done.
    ASSERT_TRUE(runUntil([&] { return count("bob", copiedID, "Archive") == 1; }));
    EXPECT_EQ(count("alice", copiedID, "INBOX"), 1);

    // A move across accounts: the row goes, the message leaves alice's server for bob's.
    store->performMove(MoveRequest{Uuid::random(), {listed(moved)->id()}, false, "Move"}, choice(bob, "Archive"));
    EXPECT_FALSE(listed(moved));
    // Two servers are changed one after the other, so arrival at bob's and removal at alice's are
    // waited for separately.
    ASSERT_TRUE(runUntil([&] { return count("bob", movedID, "Archive") == 1; }));
    ASSERT_TRUE(runUntil([&] { return count("alice", movedID, "INBOX") == 0; }));

    // Within bob's account on the server without MOVE: copied, then only marked deleted.
    store->performMove(MoveRequest{Uuid::random(), {listed(filed)->id()}, false, "Move"}, choice(bob, "Junk"));
    // The row leaves the unified inbox at once, although on this server the original is only
    // marked.
    EXPECT_FALSE(listed(filed));
    ASSERT_TRUE(runUntil([&] { return count("bob", filedID, "Junk") == 1; }));
    ASSERT_TRUE(runUntil([&] { return count("bob", filedID, "INBOX") == 0; }));
    // The note follows the server's answer on the store's own turn.
    EXPECT_TRUE(runUntil([&] { return store->errorMessage() == MailStore::markedDeletedNote(1, "INBOX"); }))
        << store->errorMessage().value_or("(none)");
}

// Polls the server until `mailbox` holds the Message-ID (and the inbox no longer does).
bool movedOnServer(ServerSession& check, const std::string& messageID,
                   const std::string& mailbox, const std::function<void()>& meanwhile) {
    // Bounded by attempts, not by time; how long it lasts depends on what the caller does in
    // meanwhile. That callback has to turn the store's loop, because the lookups here turn only
    // the session's.
    for (int attempt = 0; attempt < 300; ++attempt) {
        meanwhile();
        auto there = check.run(check.session->uids({messageID}, mailbox));
        auto inbox = check.run(check.session->uids({messageID}, "INBOX"));
        // Exactly one copy is asked for, so a message filed twice does not pass. A failed lookup
        // counts as not yet moved, in either mailbox.
        if (there && there->size() == 1 && inbox && inbox->empty()) return true;
    }
    return false;
}

TEST_F(MailStoreServer, ARuleMovesNewMailOnArrival) {
    const auto alice = harnessAccount("alice");
    startWith({{alice, harness().user("alice").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef{alice.id, "INBOX"}; }));
    store->checkForNewMail();
    // The rule's action needs an archive folder to move to, so the folder list must be in before
    // the rule is saved.
    ASSERT_TRUE(runUntil([&] {
        return synced(alice.id) && store->specialMailbox(SpecialUse::archive, alice.id).has_value() && !store->isSyncing();
    }));
    const std::string tag = uniqueName("Ruled");
    MailRule rule;
    rule.id = Uuid::random();
    rule.name = "Archive " + tag;
    // The condition looks for this run's unique tag, so the rule leaves mail of other tests alone.
    rule.conditions.conditions = {MailCondition(Uuid::random(), ConditionField::subject, ConditionOperator::contains, tag)};
    rule.actions = {RuleAction{RuleAction::Archive{}}};
    // Saved before the message is delivered, so it is in force when the mail arrives.
    store->saveRule(rule);

    const std::string messageID = "<" + Uuid::random().string() + "@corvane.test>";
    append("alice", "INBOX", tag + " arrives", messageID);
    ServerSession check("alice");
    const auto archive = store->specialMailbox(SpecialUse::archive, alice.id)->path;
    EXPECT_TRUE(movedOnServer(check, messageID, archive, [&] {
        // Asks at intervals only, while the 100 ms below let the check, the rule and the move run
        // between the lookups.
        checkNowAndThen();
        runUntil([] { return false; }, std::chrono::seconds(0));
        context.restart();
        context.run_for(std::chrono::milliseconds(100));
    }));
    // A load that began before the rule ran may show it until the next check.
    EXPECT_TRUE(runUntil([&] {
        checkNowAndThen();
        return !listed(tag + " arrives");
    })) << "the rule took it out of the inbox list";
}

TEST_F(MailStoreServer, ANoticesArchiveActionArchivesThroughTheRoute) {
    const auto desktop = fixtures::DesktopEnv::load();
    desktop.useBus();
    const std::string appName = "Corvane " + Uuid::random().string();
    // Kept under its own type as well, because actOn is not part of the interface behind system.
    auto notices = std::make_shared<DesktopNotices>(appName);
    // Set up before the store starts, so no notice can appear without its buttons being connected.
    notices->actOn(context.get_executor(), std::make_shared<SystemClock>());
    system = notices;
    const auto nadia = harnessAccount("nadia");
    startWith({{nadia, harness().user("nadia").password}});
    ASSERT_TRUE(runUntil([&] { return store->selectedMailbox() == MailboxRef{nadia.id, "INBOX"}; }));
    store->checkForNewMail();
    ASSERT_TRUE(runUntil([&] {
        // Besides a finished sync the archive folder must be known, both for the action and for
        // the path looked up below.
        return synced(nadia.id) && store->specialMailbox(SpecialUse::archive, nadia.id).has_value() && !store->isSyncing();
    }));

    // A first start screens new senders; the person has let this one in, as a notice needs.
    store->decideScreener(ScreenerDecision::allowed, MailAddress(std::nullopt, "carol@example.test"));
    const std::string subject = uniqueName("Notice");
    const std::string messageID = "<" + Uuid::random().string() + "@corvane.test>";
    append("nadia", "INBOX", subject, messageID);
    std::optional<std::uint32_t> noticeID;
    ASSERT_TRUE(runUntil(
        [&] {
            checkNowAndThen();
            for (const auto& line : desktop.noticeLines()) {
                const auto json = nlohmann::json::parse(line);
                // Matched by app name and by subject, so neither another test's notice nor another
                // message's can supply the id.
                if (json.value("method", "") == "Notify" && json.value("app_name", "") == appName &&
                    json.value("body", "").find(subject) != std::string::npos) {
                    // The id is needed twice: to press the button on this notice and, at the end,
                    // to recognise that it was closed.
                    noticeID = json.value("id", 0u);
                    // The list runs in pairs of key and label. The key "ARCHIVE" is what the press
                    // below sends back.
                    EXPECT_EQ(json["actions"], (nlohmann::json{"default", "Open", "ARCHIVE", "Archive", "MARK_READ",
                                                               "Mark as Read", "TRASH", "Trash", "REPLY", "Reply"}));
                }
            }
            return noticeID.has_value();
        },
        std::chrono::seconds(60)));

    // The recorder presses Archive, as the desktop would.
    const std::string press = "dbus-send --session --print-reply=literal --dest=org.freedesktop.Notifications "
                              "/org/freedesktop/Notifications app.tandrel.corvane.NoticeRecorder.InvokeAction uint32:" +
                              std::to_string(*noticeID) + " string:ARCHIVE >/dev/null";
    // Blocks until dbus-send has its reply, and the store's loop stands still meanwhile. The
    // action itself is carried out when the loop turns again, in the wait below.
    ASSERT_EQ(std::system(press.c_str()), 0);

    ServerSession check("nadia");
    const auto archive = store->specialMailbox(SpecialUse::archive, nadia.id)->path;
    // No new mail is asked for here, unlike in the rule test, so the move has to come from the
    // notice's action.
    EXPECT_TRUE(movedOnServer(check, messageID, archive, [&] {
        runUntil([] { return false; }, std::chrono::seconds(0));
        context.restart();
        context.run_for(std::chrono::milliseconds(100));
    }));
    // Archiving should also take the notice off the desktop: the recorder must have logged a close
    // request with the id found earlier.
    EXPECT_TRUE(runUntil([&] {
        for (const auto& line : desktop.noticeLines()) {
            const auto json = nlohmann::json::parse(line);
            if (json.value("method", "") == "CloseNotification" && json.value("id", 0u) == *noticeID) return true;
        }
        return false;
    })) << "the message's notice is closed";
}

}  // namespace
}  // namespace corvane
