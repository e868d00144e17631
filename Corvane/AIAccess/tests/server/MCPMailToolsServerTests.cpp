// The mail tools against the harness's Dovecot and Postfix: the store runs with real sessions
// (its own clock virtual, for the undo-send window), and what the tools did is read back from
// the server by Message-ID.
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <filesystem>

#include "AIAccess/core/MCPDraftsBook.h"
#include "AIAccess/core/MCPMailTools.h"
#include "Accounts/OwnerLock.h"
#include "MailStore/core/AppEnvironment.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "MailStore/tests/server/AliceServerStore.h"
#include "MailStore/tests/server/MessageCopies.h"
#include "MailStore/tests/server/RunLoopUntil.h"
#include "Support/Clock.h"
#include "Sync/tests/server/AccountSessionOpsServerSupport.h"

namespace corvane {
namespace {

using namespace opstest;
using namespace std::chrono_literals;
using testing::FakeKeychain;

// Calls the mail tools directly, with no host, socket or client between. call and undo start a
// tool's coroutine on the store's context and run that context until it finishes, so each test
// reads as plain steps. AskedApproval plays the person: it records each request and gives the
// answer the test has set beforehand. Every test runs start first, which creates the tools, and
// then compares what a tool replied with the copies counted on the server.
class AskedApproval : public MCPMailApproval {
public:
    // Declines unless a test says otherwise, so a change that asks unexpectedly isn't carried out.
    bool answer = false;
    std::vector<Request> requests;
    // Records the request before answering, so a test can inspect one that was declined. It
    // answers without suspending, so the tool never waits for a panel.
    asio::awaitable<bool> requestApproval(Request request) override {
        requests.push_back(std::move(request));
        co_return answer;
    }
};

class MCPMailToolsServer : public AliceServerStore {
protected:
    MCPMailToolsServer() : AliceServerStore("mcp-tools") {}
    // The tools go first, since they were given the approval, the context's executor and a
    // callback that reads the store.
    ~MCPMailToolsServer() override { tools.reset(); }

    void start() {
        startAsAlice(SpecialUse::archive);
        // The tools share the store's clock, so advancing it moves time for both. The policy is a
        // default one; what a call may do comes from the scopes passed with it.
        tools = std::make_unique<MCPMailTools>(root / "support", context.get_executor(), clock,
                                               [] { return MCPAccessPolicy{}; }, approval, [this] { return store; });
    }

    // Passes the read, draft, organize and send scopes, so a refusal in these tests doesn't come
    // from leaving one of those out. If the coroutine doesn't finish in time, the check fails
    // without ending the test and an empty reply is returned.
    MCPMailTools::Reply call(std::string name, MCPJSON::Object arguments) {
        std::optional<MCPMailTools::Reply> reply;
        asio::co_spawn(context,
                       tools->call(std::move(name), std::move(arguments), MCPClientInfo{"Helper", {}, {}},
                                   {MCPScope::readMetadata, MCPScope::readBodies, MCPScope::draft, MCPScope::organize,
                                    MCPScope::send}),
                       [&reply](std::exception_ptr, MCPMailTools::Reply value) { reply = std::move(value); });
        EXPECT_TRUE(runLoopUntil(context, [&] { return reply.has_value(); }));
        return reply.value_or(MCPMailTools::Reply{});
    }
    // Works as call does, but a timeout comes back as the error "no answer", so it can't pass for
    // a successful undo.
    std::expected<void, std::string> undo(MCPUndoAction action) {
        std::optional<std::expected<void, std::string>> outcome;
        asio::co_spawn(context, tools->undo(std::move(action)),
                       [&outcome](std::exception_ptr, std::expected<void, std::string> value) { outcome = value; });
        EXPECT_TRUE(runLoopUntil(context, [&] { return outcome.has_value(); }));
        return outcome.value_or(std::unexpected(std::string("no answer")));
    }

    // Appends `count` messages of their own conversations to alice's Inbox; their ids as the tools
    // name them, and their Message-IDs.
    std::pair<MCPJSON, std::vector<std::string>> seed(std::size_t count) {
        std::vector<TransferredMessage> messages;
        std::vector<std::string> messageIDs;
        for (std::size_t index = 0; index < count; ++index) {
            // The random Message-ID lets these messages be found on a server that may hold mail
            // from other runs. The subject is random too, so that messages aren't grouped by a
            // shared one; the test of 26 conversations depends on that.
            const auto id = "<" + Uuid::random().string() + "@corvane.test>";
            messageIDs.push_back(id);
            messages.push_back(TransferredMessage{0,
                                                  "From: carol@example.test\r\nTo: alice@example.test\r\nSubject: Topic " +
                                                      Uuid::random().string() + "\r\nMessage-ID: " + id +
                                                      "\r\n\r\nHello.\r\n",
                                                  {},
                                                  std::nullopt});
        }
        MCPJSON::Array ids;
        for (const auto uid : appendedUIDs("alice", "INBOX", messages, messageIDs))
            ids.emplace_back(MCPMessageRef{alice.id, "INBOX", uid}.idString());
        EXPECT_EQ(ids.size(), count);
        return {MCPJSON(std::move(ids)), messageIDs};
    }
    // Adds up the copies of all the messages, so a sum of zero means that none of them is in the
    // mailbox.
    std::size_t copiesIn(const std::string& mailbox, const std::vector<std::string>& messageIDs) {
        std::size_t total = 0;
        for (const auto& id : messageIDs) total += messageCopies("alice", mailbox, id);
        return total;
    }

    AskedApproval approval;
    std::unique_ptr<MCPMailTools> tools;
};

TEST_F(MCPMailToolsServer, ArchiveOfThreeMessagesIsUndoneFromItsActivityEntry) {
    start();
    const auto [ids, messageIDs] = seed(3);
    const auto reply = call("archive", {{"message_ids", ids}});
    ASSERT_FALSE(reply.result.isError) << reply.result.text;
    // Both mailboxes are counted because a copy that left the originals behind would also give 3
    // in Archive.
    EXPECT_EQ(copiesIn("Archive", messageIDs), 3u);
    EXPECT_EQ(copiesIn("INBOX", messageIDs), 0u);
    // The three messages share one entry, so a single undo has to bring all of them back.
    ASSERT_EQ(reply.entries.size(), 1u);
    EXPECT_EQ(reply.entries[0].summary, "Archived 3 messages");
    ASSERT_TRUE(reply.entries[0].undo);

    // `approval.answer` is still false here, so the undo has to work without the person's consent.
    const auto undone = undo(*reply.entries[0].undo);
    ASSERT_TRUE(undone.has_value()) << undone.error();
    EXPECT_EQ(copiesIn("INBOX", messageIDs), 3u);
    EXPECT_EQ(copiesIn("Archive", messageIDs), 0u);
}

TEST_F(MCPMailToolsServer, ArchivingTwentySixConversationsAsksFirst) {
    start();
    // Every message is its own conversation, so 26 messages give the 26 in the panel's title.
    const auto [ids, messageIDs] = seed(26);
    approval.answer = false;
    const auto reply = call("archive", {{"message_ids", ids}});
    EXPECT_EQ(reply.result.text, "The person declined in Corvane. Nothing was changed.");
    ASSERT_EQ(approval.requests.size(), 1u);
    EXPECT_EQ(approval.requests[0].title, "Archive 26 conversations?");
    // Read from the server, so it confirms the reply's claim that nothing was changed.
    EXPECT_EQ(copiesIn("INBOX", messageIDs), 26u);
}

TEST_F(MCPMailToolsServer, ADraftIsAppendedToDraftsAndSentThroughPostfixOnlyOnceApproved) {
    start();
    const auto bob = harness().user("bob").address;
    const auto subject = "Lunch " + Uuid::random().string();
    const auto created = call("create_draft", {{"body", "Noon?"}, {"to", MCPJSON::array({bob})}, {"subject", subject}});
    ASSERT_FALSE(created.result.isError) << created.result.text;
    // The next line dereferences begin(), which needs a record to be there.
    ASSERT_EQ(tools->drafts().records().size(), 1u);
    // The same Message-ID identifies the draft in alice's Drafts and later the delivered mail in
    // bob's Inbox.
    const auto messageID = *tools->drafts().records().begin()->second.draft.messageID;
    EXPECT_EQ(messageCopies("alice", "Drafts", messageID), 1u);
    const auto draftID = (*created.result.structured)["draft_id"]->stringValue().value();

    approval.answer = false;
    EXPECT_TRUE(call("send_draft", {{"draft_id", draftID}}).result.isError);
    // A declined send must not go out later either. The clock moves 60 s, well beyond the 11 s
    // used below to pass the undo-send window, and the context then runs for half a second of real
    // time so that anything queued could leave. An absence offers no condition to wait for, hence
    // the fixed time.
    clock->advance(60s);
    context.restart();
    context.run_for(std::chrono::milliseconds(500));
    EXPECT_EQ(messageCopies("bob", "INBOX", messageID), 0u);

    // Sends the same draft again, so being declined must not have used it up.
    approval.answer = true;
    const auto sent = call("send_draft", {{"draft_id", draftID}});
    ASSERT_FALSE(sent.result.isError) << sent.result.text;
    clock->advance(11s);  // past the undo-send window
    // Moving the store's clock doesn't hurry Postfix, so the delivery is polled for up to 20 s.
    EXPECT_TRUE(runLoopUntil(context, [&] { return messageCopies("bob", "INBOX", messageID) == 1; },
                             std::chrono::seconds(20)));
}

}  // namespace
}  // namespace corvane
