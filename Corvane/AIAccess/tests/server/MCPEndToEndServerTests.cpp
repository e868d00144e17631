// An AI app end to end: the official MCP SDK client starts corvane-mcp, which reaches the host
// (the real listener and peer checks, the prompter, the mail tools) over a store signed in to
// alice's and bob's accounts on the harness's Dovecot and Postfix. The client (mail-client.mjs)
// drives; this side plays the person (the panels' answers, the lock, the kill switch, undo from
// the activity log), moves the store's clock and tells what the servers hold.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "AIAccess/core/MCPGrantRules.h"
#include "AIAccess/core/MCPHost.h"
#include "AIAccess/core/MCPMailToolRunner.h"
#include "AIAccess/core/MCPPeerInspector.h"
#include "AIAccess/core/MCPPromptPresenter.h"
#include "AIAccess/core/MCPPromptRequest.h"
#include "AIAccess/core/MCPPrompter.h"
#include "AIAccess/tests/AnsweringPresenter.h"
#include "MCP/MCPMessageRef.h"
#include "MCP/MCPSocketLocation.h"
#include "MCP/ProcProcessTable.h"
#include "MailStore/tests/server/AliceServerStore.h"
#include "MailStore/tests/server/MessageCopies.h"
#include "Support/Text.h"
#include "Support/WriteAll.h"

// One thread runs nearly everything here: runClient alternates short runs of the store's context
// with reading the child's output, hands each complete line to handle, and writes the reply to the
// child's input. handle therefore changes the presenter, the lock, the clock and the host between
// runs of the context, never during one. The listener has its own io_context and thread, which the
// fixture starts in start and joins in its destructor. start has to succeed before runClient,
// because most commands use the host. The verdict comes from the client's exit status, with no
// error reported by the host.
extern char** environ;

namespace corvane {
namespace {

using namespace opstest;
using namespace std::chrono_literals;
using json = nlohmann::json;

// Empty items are dropped: "a,,b" gives two items, and an empty text gives none.
std::vector<std::string> commaList(const std::string& text) {
    std::vector<std::string> items;
    std::istringstream stream(text);
    for (std::string item; std::getline(stream, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

class MCPEndToEnd : public AliceServerStore {
protected:
    MCPEndToEnd() : AliceServerStore("mcp-e2e") {}
    // Turns access off and releases the host and runner while the listener thread still runs, and
    // only then lets that thread end. The host is null and the thread not joinable when the test
    // was skipped or start gave up early. The join can't be left out: destroying a joinable
    // std::thread terminates the process.
    ~MCPEndToEnd() override {
        if (host) {
            auto off = host->policy();
            off.isEnabled = false;
            host->updatePolicy(off);
        }
        host.reset();
        runner.reset();
        listenerWork.reset();
        listener.stop();
        if (listenerThread.joinable()) listenerThread.join();
    }

    // The store signed in to both accounts, and the host serving the socket with access on.
    void start() {
        alice = harnessAccount("alice");
        bob = harnessAccount("bob");
        // The condition holds once the store can name these three mailboxes, so the client's first
        // request doesn't meet a store that is still discovering folders.
        startSignedIn({{alice, "alice"}, {bob, "bob"}}, [this] {
            return store->specialMailbox(SpecialUse::archive, alice.id) &&
                   store->specialMailbox(SpecialUse::drafts, alice.id) &&
                   store->specialMailbox(SpecialUse::inbox, bob.id);
        });
        // A fatal assertion only leaves the function it is in, so a failure inside startSignedIn
        // has to be checked for here.
        if (HasFatalFailure()) return;

        // A runtime folder of the test's own keeps its socket apart from that of an app running on
        // the same machine. The variable must be set before preparedURL, and the client inherits
        // it through environ.
        const auto runtime = root / "run";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        const auto socket = MCPSocketLocation::preparedURL();
        ASSERT_TRUE(socket);
        // The work guard keeps run() from returning while the listener has nothing to do yet.
        listenerThread = std::thread([this] { listener.run(); });
        // The lambda reads `locked` at each call, so the lock command takes effect without
        // rebuilding the prompter or the host.
        prompter = MCPPrompter::make(context.get_executor(), clock, presenter, [this] { return locked; });
        // Both host callbacks below hold a copy of this pointer, so the inspector lives as long as
        // either of them.
        auto inspector = std::make_shared<MCPPeerInspector>(
            std::vector<std::filesystem::path>{CORVANE_MCP_BRIDGE}, std::make_shared<ProcProcessTable>());
        host =
            MCPHost::make({.main = context.get_executor(),
                           .listener = listener.get_executor(),
                           .files = listener.get_executor(),
                           .clock = clock,
                           .supportFolder = root / "support",
                           .socketPath = *socket,
                           .serverVersion = "1.0",
                           .isLocked = [this] { return locked; },
                           .prompter = prompter,
                           .isTrustedRelay = [inspector](int pid) { return inspector->isTrustedRelay(pid); },
                           .identify = [inspector](int pid) { return inspector->identity(pid); },
                           .tools = nullptr,
                           .showError = [this](const std::string& error) { errors.push_back(error); }});
        // The host and the runner need each other, so the host is made without tools and gets them
        // through setTools. The runner's callback holds the host weakly, since a shared pointer
        // would keep both alive in a cycle. With the host gone, it answers a default policy.
        std::weak_ptr<MCPHost> weak = host;
        runner = std::make_shared<MCPMailToolRunner>(
            root / "support", context.get_executor(), clock,
            [weak] {
                auto shared = weak.lock();
                return shared ? shared->policy() : MCPAccessPolicy{};
            },
            prompter, [this] { return store; });
        host->setTools(runner);
        // The tools are in place before the host starts, so no client can connect to a host
        // without them. The context isn't run between these calls and the assertion, which
        // therefore needs listening to begin within them.
        host->startIfNeeded();
        auto on = host->policy();
        on.isEnabled = true;
        host->updatePolicy(on);
        ASSERT_TRUE(host->isListening()) << host->listenerProblem().value_or("");
    }

    // Appends `count` messages, each its own conversation, to alice's Inbox; the word is in each
    // subject, and `bodyWord` only deep in each body (past any preview).
    json seed(std::size_t count, const std::string& word, const std::string& bodyWord) {
        std::vector<TransferredMessage> messages;
        std::vector<std::string> messageIDs;
        for (std::size_t index = 0; index < count; ++index) {
            const auto id = "<" + Uuid::random().string() + "@corvane.test>";
            messageIDs.push_back(id);
            std::string body = "Hello from Carol.\r\n";
            for (int line = 0; line < 12; ++line) body += std::string(70, 'x') + "\r\n";
            body += "The " + bodyWord + " is ready.\r\n";
            messages.push_back(TransferredMessage{
                0,
                "From: Carol <carol@example.test>\r\nTo: alice@example.test\r\n"
                "Subject: " +
                    word + " report " + std::to_string(index) + "\r\nMessage-ID: " + id + "\r\n\r\n" + body,
                {},
                std::nullopt});
        }
        json ids = json::array();
        // The ids have the form the tools use, built from account, mailbox and UID, so the client
        // can pass them back unchanged. The count check is non-fatal because ASSERT macros need a
        // function returning void.
        for (const auto uid : appendedUIDs("alice", "INBOX", messages, messageIDs))
            ids.push_back(MCPMessageRef{alice.id, "INBOX", uid}.idString());
        EXPECT_EQ(ids.size(), count);
        // Past the tools' freshness: their next list of the Inbox syncs it.
        clock->advance(121s);
        return json{{"ids", ids}, {"messageIDs", messageIDs}};
    }

    // Undoes the newest change of `tool` from the activity log, as the person's Undo does.
    std::string undoNewest(const std::string& tool) {
        // Takes the first match, which is the newest because the log lists its newest entries
        // first. The id is copied out so that the entry can be looked up afresh after the undo has
        // changed the log.
        std::optional<Uuid> id;
        for (const auto& entry : host->activity().entries())
            if (entry.tool == tool && entry.canUndo()) {
                id = entry.id;
                break;
            }
        if (!id) return "nothing to undo";
        bool finished = false;
        // The completion handler only marks the end; whether the undo worked is read from the
        // entry's outcome afterwards.
        asio::co_spawn(context, host->undo(*id), [&finished](std::exception_ptr) { finished = true; });
        EXPECT_TRUE(runLoopUntil(context, [&] { return finished; }));
        const auto* entry = host->activity().entry(*id);
        return entry ? std::string(outcomeWord(entry->outcome)) : "gone";
    }

    // One request of the client, answered with one line.
    std::string handle(const std::string& line) {
        // Words are split at white space, so no argument can contain a space. A missing argument
        // reads as empty, which suits the lists, but the numeric ones must be given: std::stoul
        // and std::stol throw on an empty string.
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) arguments.push_back(word);
        auto argument = [&](std::size_t index) {
            return index < arguments.size() ? arguments[index] : std::string();
        };
        // dump() without an indent writes no line breaks and escapes those inside strings, so each
        // JSON reply stays on the one line the client reads.
        if (command == "info")
            return json{{"alice", alice.email},
                        {"bob", bob.email},
                        {"aliceID", text::asciiLowercased(alice.id.string())}}
                .dump();
        if (command == "answer") {
            const auto chosen = commaList(argument(0));
            presenter.answers.push_back(MCPPromptAnswer{true, {chosen.begin(), chosen.end()}});
            return "ok";
        }
        if (command == "approve") {
            // Approves without choosing any scope, the same as "answer" with no argument.
            presenter.answers.push_back(MCPPromptAnswer{true, {}});
            return "ok";
        }
        if (command == "decline") {
            presenter.answers.push_back(MCPPromptAnswer::refusal());
            return "ok";
        }
        if (command == "grant") {
            // Works on a copy of the policy, which counts only once updatePolicy takes it, so all
            // the scopes named change together. Exactly one remembered app is required, since the
            // command doesn't say which one it means. Names that are no scope are skipped.
            auto policy = host->policy();
            if (policy.clients.size() != 1) return "expected one remembered app";
            const auto key = policy.clients[0].key;
            for (const auto& name : commaList(argument(0)))
                if (const auto scope = MCPScope::fromRawValue(name))
                    MCPGrantRules::setScope(policy, *scope, true, key, host->sessionScopes());
            host->updatePolicy(policy);
            return "ok";
        }
        if (command == "prompts") return json(presenter.titles).dump();
        if (command == "seed") return seed(std::stoul(argument(0)), argument(1), argument(2)).dump();
        if (command == "advance") {
            clock->advance(std::chrono::seconds(std::stol(argument(0))));
            return "ok";
        }
        if (command == "lock" || command == "unlock") {
            // The flag is set first, so whatever withdrawing the prompts sets off already finds
            // the app locked.
            locked = command == "lock";
            if (locked) host->withdrawPrompts();
            return "ok";
        }
        if (command == "kill") {
            host->engageKillSwitch();
            return "ok";
        }
        if (command == "copies") {  // user mailbox Message-ID count: waits up to 20 s for that count
            const std::size_t wanted = std::stoul(argument(3));
            // The condition stores each count it reads, so after a timeout the reply is the last
            // number seen, not the one wanted. Waiting for 1 with nothing delivered answers "0"
            // after 20 s, while waiting for 0 returns at once if there is no copy yet. The context
            // runs meanwhile, so the store can finish pending work.
            std::size_t found = 0;
            runLoopUntil(
                context,
                [&] { return (found = messageCopies(argument(0), argument(1), argument(2))) == wanted; },
                20s);
            return std::to_string(found);
        }
        if (command == "drafted") {  // the Message-ID of the newest draft an AI app saved on the server
            // Other kinds of undo give a null pointer from get_if and are passed over. With no
            // draft the reply is the JSON null, so the client can parse either answer.
            for (const auto& entry : host->activity().entries())
                if (const auto* draft =
                        entry.undo ? std::get_if<MCPUndoAction::Draft>(&entry.undo->action) : nullptr)
                    return json(draft->messageID).dump();
            return "null";
        }
        if (command == "undo") return undoNewest(argument(0));
        if (command == "log") {  // the newest entries, newest first
            json entries = json::array();
            for (const auto& entry : host->activity().entries())
                entries.push_back({{"tool", entry.tool},
                                   {"summary", entry.summary},
                                   {"outcome", outcomeWord(entry.outcome)}});
            return entries.dump();
        }
        // Even an unknown command gets a line, so the client isn't left waiting for a reply.
        return "unknown command " + command;
    }

    // Runs the client to its end while the store, the host and the requests above are served.
    int runClient() {
        int in[2], out[2];
        // Close-on-exec keeps the original descriptors out of the child, which gets only the
        // copies made by dup2 as its standard input and output. If it inherited the writing end of
        // its own input, it would never see that input close.
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const std::string script = std::string(CORVANE_AIACCESS_TESTS) + "/server/mail-client.mjs";
        char* argv[] = {const_cast<char*>(CORVANE_NODE), const_cast<char*>(script.c_str()),
                        const_cast<char*>(CORVANE_MCP_FIXTURES), const_cast<char*>(CORVANE_MCP_BRIDGE),
                        nullptr};
        pid_t pid = -1;
        // posix_spawn returns the error number itself instead of setting errno. The parent then
        // closes the child's ends: while it held out[1], reading out[0] would never reach the end
        // of the output.
        const int spawned = ::posix_spawn(&pid, CORVANE_NODE, &actions, nullptr, argv, environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        if (spawned != 0) return -1;
        const auto deadline = std::chrono::steady_clock::now() + 240s;
        std::string buffer;
        bool ended = false;
        while (!ended) {
            // A context that ran out of work stays stopped, and run_for would return at once
            // without restart.
            context.restart();
            context.run_for(5ms);
            pollfd readable{out[0], POLLIN, 0};
            // poll doesn't wait, so the context gets its next turn soon. It also reports a hangup,
            // and the read that follows returns 0, which is how the client's end is noticed.
            while (!ended && ::poll(&readable, 1, 0) > 0) {
                char chunk[4096];
                const ssize_t n = ::read(out[0], chunk, sizeof(chunk));
                if (n <= 0)
                    ended = true;
                else
                    buffer.append(chunk, static_cast<std::size_t>(n));
            }
            // A read may stop in the middle of a line: from "info\nlo" this answers "info" and
            // keeps "lo" for the next read. Lines that came with the end of the output are still
            // handled.
            for (auto end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
                const std::string line = buffer.substr(0, end);
                buffer.erase(0, end + 1);
                // Some commands run the context themselves until their work is done. That is
                // possible because run_for has already returned here.
                const std::string reply = handle(line) + "\n";
                writeAll(in[1], reply);
            }
            // Measured in real time, which the client's "advance" can't move. A killed client is
            // still reaped by waitpid below and gives -1, because it didn't exit by itself.
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the client didn't finish in time";
                ::kill(pid, SIGKILL);
                ended = true;
            }
        }
        ::close(in[1]);
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    MailAccount bob;
    // Declared before its work guard, which is built from it and must be destroyed first.
    asio::io_context listener;
    asio::executor_work_guard<asio::io_context::executor_type> listenerWork = asio::make_work_guard(listener);
    std::thread listenerThread;
    testing::AnsweringPresenter presenter;
    bool locked = false;
    std::shared_ptr<MCPPrompter> prompter;
    std::shared_ptr<MCPHost> host;
    std::shared_ptr<MCPMailToolRunner> runner;
    std::vector<std::string> errors;
};

TEST_F(MCPEndToEnd, AnAIAppReadsDraftsSendsAndOrganizesMailThroughTheBridgeWithinWhatThePersonAllows) {
    // Checked before start, so without node neither the accounts nor the socket are set up.
    if (std::string_view(CORVANE_NODE).empty()) GTEST_SKIP() << "node isn't installed";
    start();
    if (HasFatalFailure()) return;
    EXPECT_EQ(runClient(), 0);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace corvane
