/*
 * Runs a real host and prompter against a scripted presenter, scripted mail tools, a virtual clock
 * and a scratch folder, and checks who is admitted, which tool calls go through, what is logged
 * and what the policy remembers. The fixture makes the host, switches access on and offers helpers
 * that start a coroutine on the main context and let the clock run whatever is ready. The listener
 * context has a thread of its own, while the main context gets none and moves on when a test asks
 * the clock to. A request still waiting at a panel therefore shows as an empty result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "AIAccess/core/MCPClientConsentList.h"
#include "AIAccess/core/MCPGrantRules.h"
#include "AIAccess/core/MCPHost.h"
#include "AIAccess/core/MCPPromptRequest.h"
#include "AIAccess/core/MCPPrompter.h"
#include "AIAccess/core/MCPSettingsSection.h"
#include "AIAccessTestDoubles.h"
#include "MCP/MCPTools.h"
#include "Support/Clock.h"
#include "Support/tests/ScratchFolder.h"

namespace corvane {
namespace {

using testing::ScratchFolder;
using testing::ScriptedPresenter;
using testing::ScriptedTools;
using Outcome = MCPActivityEntry::Outcome;

// An app known by its path alone: "writer" gives the key path:/usr/bin/writer and the trust
// pathOnly. Two names are two apps to the policy, and the same name is the same app again on
// another connection.
MCPClientIdentity appIdentity(const std::string& name) {
    MCPClientIdentity identity;
    identity.key = "path:/usr/bin/" + name;
    identity.displayName = name;
    identity.trust = MCPClientIdentity::Trust::pathOnly;
    identity.executablePath = "/usr/bin/" + name;
    return identity;
}

// Belongs to no remembered app, so what it is granted has to be looked up by connection. The tests
// pair it with a second unidentified identity to tell what is shared from what isn't.
const MCPClientIdentity kUnidentified = MCPClientIdentity::unidentified("test");

// A panel's answer carries scopes as their raw strings, while the policy and the tools use
// MCPScope. The set forgets the order they are listed in, so the order of scopes in a log line
// doesn't come from the order a test writes them.
std::set<std::string> words(std::initializer_list<MCPScope> scopes) {
    std::set<std::string> out;
    for (const MCPScope scope : scopes) out.insert(std::string(scope.rawValue()));
    return out;
}

class MCPHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The work guard already exists as a member, so run() doesn't return for lack of work
        // before the host has posted any.
        listenerThread_ = std::thread([this] { listenerContext_.run(); });
        host_ = MCPHost::make({.main = context_.get_executor(),
                               .listener = listenerContext_.get_executor(),
                               .files = listenerContext_.get_executor(),
                               .clock = clock_,
                               .supportFolder = scratch_.path(),
                               .socketPath = scratch_.path() / "run" / "mcp.sock",
                               .serverVersion = "1.0",
                               .isLocked = [this] { return locked_; },
                               .prompter = prompter_,
                               .isTrustedRelay = {},
                               .identify = {},
                               .tools = tools_,
                               .showError = [this](const std::string& text) { errors_.push_back(text); }});
        // The host is started first and access switched on after it, so the socket the tests look
        // for is there because of the policy change as well as the start.
        host_->startIfNeeded();
        enable();
    }
    void TearDown() override {
        // The order matters: join() returns once the listener context has nothing left to do. The
        // host goes first, with its work on that context, then the guard that keeps run() going.
        // Joining with the guard still held would wait forever.
        host_.reset();
        work_.reset();
        listenerThread_.join();
    }

    // Policy changes in these tests take this shape: copy the policy, edit the copy, hand it back.
    // Editing the copy alone changes nothing in the host.
    void enable() {
        auto policy = host_->policy();
        policy.isEnabled = true;
        host_->updatePolicy(policy);
    }

    template <class T>
    std::shared_ptr<std::optional<T>> start(asio::awaitable<T> work) {
        // The slot is shared with the completion handler, because the coroutine may finish long
        // after this returns, for instance when a panel is answered. Until then the optional
        // inside is empty, and tests check that with *slot.
        auto slot = std::make_shared<std::optional<T>>();
        asio::co_spawn(context_, std::move(work), [slot](std::exception_ptr, T value) { *slot = std::move(value); });
        clock_->runReady();
        return slot;
    }
    void run(asio::awaitable<void> work) {
        asio::co_spawn(context_, std::move(work), [](std::exception_ptr) {});
        clock_->runReady();
    }
    // An admission the person answers with `answer` if a panel comes up.
    std::optional<bool> admit(const MCPClientIdentity& identity, const Uuid& connection,
                              std::optional<MCPPromptAnswer> answer = std::nullopt) {
        // The host is told of the connection before the admission, as it would be when a client
        // connects. An admission for a connection already ended is refused without a panel.
        host_->noteConnection(connection, identity);
        auto admitted = start(host_->admit(MCPClientInfo{"reported", std::nullopt, "2.0"}, connection, identity));
        if (answer && presenter_.isOpen()) {
            // An answer that finds no panel open is dropped. A test can thus pass an approving
            // answer and still expect false, which proves that nobody was asked.
            presenter_.answer(*answer);
            clock_->runReady();
        }
        // Empty means that the admission is still waiting, which is different from a refusal.
        if (!*admitted) return std::nullopt;
        return (*admitted)->admitted;
    }
    // The result is read at once, so the call must finish within start(). The scripted tools
    // return without waiting, and refusals don't reach them.
    MCPToolResult call(const std::string& tool, const MCPClientIdentity& identity, const Uuid& connection) {
        auto result = start(host_->callTool(tool, {}, MCPClientInfo{"reported", std::nullopt, std::nullopt}, connection, identity));
        return **result;
    }
    std::vector<std::string> summaries() const {
        std::vector<std::string> out;
        // The host keeps its entries newest first; inserting at the front turns them round. In the
        // result the oldest comes first and back() is the latest, while entries().front() is the
        // latest in the host's own list.
        for (const auto& entry : host_->activity().entries()) out.insert(out.begin(), entry.summary);
        return out;
    }

    // Members are destroyed in reverse order, so the order here is part of the set-up: the host
    // and the prompter go before the presenter, the clock and the contexts they use. The prompter
    // is also built from members declared above it.
    ScratchFolder scratch_;
    asio::io_context context_;
    std::shared_ptr<VirtualClock> clock_ = std::make_shared<VirtualClock>(context_);
    asio::io_context listenerContext_;
    asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(listenerContext_);
    std::thread listenerThread_;
    ScriptedPresenter presenter_;
    // Read through callbacks by both the host and the prompter, so a test locks or unlocks the app
    // by assigning it.
    bool locked_ = false;
    std::shared_ptr<MCPPrompter> prompter_ =
        MCPPrompter::make(context_.get_executor(), clock_, presenter_, [this] { return locked_; });
    std::shared_ptr<ScriptedTools> tools_ = std::make_shared<ScriptedTools>();
    std::vector<std::string> errors_;
    std::shared_ptr<MCPHost> host_;
};

// Walks one app through a locked refusal, an approval and a second connection, then another app
// through a refusal that is remembered. The log at the end holds four entries, since the silent
// admission of a known app adds none.
TEST_F(MCPHostTest, AdmissionFollowsTheLockTheRecordAndThePersonsAnswer) {
    const auto app = appIdentity("writer");
    const Uuid c1 = Uuid::random(), c2 = Uuid::random(), c3 = Uuid::random();
    locked_ = true;
    // No answer is passed, and the result is false and not empty: a locked app refuses at once,
    // without opening a panel. The refusal isn't remembered, so the same connection may ask again
    // below.
    EXPECT_EQ(admit(app, c1), false);
    locked_ = false;
    EXPECT_EQ(admit(app, c1, MCPPromptAnswer{true, words({MCPScope::readBodies, MCPScope::readMetadata})}), true);
    ASSERT_EQ(presenter_.shown.size(), 1u);
    EXPECT_EQ(presenter_.shown[0].title, "Allow \u201Cwriter\u201D to use your mail?");
    EXPECT_EQ(presenter_.shown[0].warning,
              "This app isn't code-signed by a known developer. Only allow it if you set it up yourself.");
    EXPECT_EQ(host_->policy().grantedScopes(app), (std::set<MCPScope>{MCPScope::readMetadata, MCPScope::readBodies}));
    // The key and the title come from the identity, not from the "reported" name the client sent;
    // the version "2.0" is the client's own.
    EXPECT_EQ(host_->liveClients().at(c1), (MCPClientInfo{app.key, app.displayName, "2.0"}));
    // Known and allowed: no panel, no entry.
    EXPECT_EQ(admit(app, c2), true);
    EXPECT_EQ(presenter_.shown.size(), 1u);

    const auto other = appIdentity("other");
    // Approving with no scope ticked counts as a refusal and is stored as one, so the next attempt
    // is turned away without a panel.
    EXPECT_EQ(admit(other, c3, MCPPromptAnswer{true, {}}), false);  // nothing ticked
    EXPECT_EQ(admit(other, Uuid::random()), false);
    EXPECT_EQ(presenter_.shown.size(), 2u);
    EXPECT_EQ(summaries(), (std::vector<std::string>{"Connection refused: Corvane is locked",
                                                     "Allowed by you: See senders and subjects, Read message text",
                                                     "Not allowed by you", "Connection refused (not allowed)"}));
    EXPECT_EQ(host_->activity().entries().front().clientKey, other.key);
    EXPECT_EQ(host_->activity().entries().front().clientTrust, "pathOnly");
}

// Three requests use up a window of 600 seconds. The named app and the unidentified one each ask
// three times, the clock standing still, so both windows are full after the loop and the wait is
// the whole 600 seconds.
TEST_F(MCPHostTest, ApprovalRequestsAreLimitedPerAppAndEveryUnidentifiedAppSharesOneWindow) {
    const auto app = appIdentity("asker");
    const Uuid one = Uuid::random(), two = Uuid::random();
    for (int i = 0; i < 3; ++i) {
        // A panel that runs out refuses; the app is then stored as not allowed, so forget it.
        EXPECT_EQ(admit(app, Uuid::random(), MCPPromptAnswer::refusal()), false);
        // Without this the stored refusal would turn the app away before its requests are counted,
        // and the limit would not be reached.
        auto policy = host_->policy();
        policy.removeClient(app.key);
        host_->updatePolicy(policy);
        EXPECT_EQ(admit(kUnidentified, one, MCPPromptAnswer::refusal()), false);
    }
    const auto shownBefore = presenter_.shown.size();
    EXPECT_EQ(admit(app, Uuid::random()), false);
    // The app is told it asked too often, not that it isn't allowed.
    const Uuid eager = Uuid::random();
    host_->noteConnection(eager, app);
    auto limited = start(host_->admit(MCPClientInfo{"reported", std::nullopt, std::nullopt}, eager, app));
    ASSERT_TRUE(*limited);
    EXPECT_FALSE((*limited)->admitted);
    EXPECT_EQ((*limited)->refusal, MCPHost::askedTooOften(600));
    EXPECT_EQ(MCPHost::askedTooOften(600), "This app asked to use Corvane too often. Try again in 600 seconds.");
    EXPECT_EQ(presenter_.shown.size(), shownBefore);
    EXPECT_EQ(summaries().back(), "Connection refused: too many approval requests");
    // Apps that can't be identified can't be told apart either: another one, on another
    // connection, has used up the same window and raises no panel.
    const auto stranger = MCPClientIdentity::unidentified("another program");
    // The answer would approve, so false shows that no panel came up to take it.
    EXPECT_EQ(admit(stranger, two, MCPPromptAnswer{true, words({MCPScope::readMetadata})}), false);
    EXPECT_EQ(presenter_.shown.size(), shownBefore);
    EXPECT_EQ(summaries().back(), "Connection refused: too many approval requests");
    // After ten minutes the windows are open again.
    clock_->advance(std::chrono::seconds(600));
    EXPECT_EQ(admit(app, Uuid::random(), MCPPromptAnswer::refusal()), false);
    EXPECT_EQ(admit(stranger, two, MCPPromptAnswer{true, words({MCPScope::readMetadata})}), true);
    EXPECT_EQ(presenter_.shown.size(), shownBefore + 2);
}

// Three apps ask at once and one panel is shown at a time, so the first is on screen and two wait
// in the queue. Each departure must end that app's own request and leave the others' alone.
TEST_F(MCPHostTest, AnAppThatLeavesWhileItsPanelIsOpenOrQueuedHasItsRequestWithdrawn) {
    const auto leaving = appIdentity("leaving"), queued = appIdentity("queued"), staying = appIdentity("staying");
    const Uuid c1 = Uuid::random(), c2 = Uuid::random(), c3 = Uuid::random();
    for (const auto& [id, identity] : {std::pair{c1, leaving}, std::pair{c2, queued}, std::pair{c3, staying}})
        host_->noteConnection(id, identity);
    auto first = start(host_->admit(MCPClientInfo{"a", std::nullopt, std::nullopt}, c1, leaving));
    auto second = start(host_->admit(MCPClientInfo{"b", std::nullopt, std::nullopt}, c2, queued));
    auto third = start(host_->admit(MCPClientInfo{"c", std::nullopt, std::nullopt}, c3, staying));
    ASSERT_EQ(presenter_.shown.size(), 1u);

    // The queued one leaves, then the one on screen: neither is asked about again, neither is
    // remembered as refused, and the app still there gets its panel at once.
    host_->forgetConnection(c2);
    // Ending a connection wakes the waiting admission, which goes on when the main context next
    // runs; its result can't be read before this.
    clock_->runReady();
    EXPECT_EQ(*second, MCPAdmission(false));
    host_->forgetConnection(c1);
    clock_->runReady();
    EXPECT_EQ(*first, MCPAdmission(false));
    // One dismissal and not two: the queued request had no panel to take away.
    EXPECT_EQ(presenter_.dismissed, 1);
    ASSERT_EQ(presenter_.shown.size(), 2u);
    EXPECT_EQ(presenter_.shown[1].title, "Allow \u201Cstaying\u201D to use your mail?");
    // A refusal by the person would have left a record and a log entry. Leaving is no answer, so
    // the app can ask again next time.
    EXPECT_EQ(host_->policy().record(leaving), nullptr);
    EXPECT_EQ(host_->policy().record(queued), nullptr);
    EXPECT_TRUE(summaries().empty());
    presenter_.answer(MCPPromptAnswer{true, words({MCPScope::readMetadata})});
    clock_->runReady();
    EXPECT_EQ(*third, MCPAdmission(true));

    // An initialize that arrives after its connection's end asks nobody.
    const Uuid late = Uuid::random();
    host_->noteConnection(late, leaving);
    // The host has to remember that this connection ended, since the admission comes later and
    // would otherwise open a panel for a client that is gone.
    host_->forgetConnection(late);
    auto after = start(host_->admit(MCPClientInfo{"a", std::nullopt, std::nullopt}, late, leaving));
    EXPECT_EQ(*after, MCPAdmission(false));
    EXPECT_EQ(presenter_.shown.size(), 2u);
}

// Follows two unidentified connections to separate what belongs to a connection, its grant and
// visible tools, from what they share, the limit on sends.
TEST_F(MCPHostTest, AnUnidentifiedAppsGrantBelongsToItsConnectionAndItsRateWindowsToEveryUnidentifiedApp) {
    const Uuid one = Uuid::random(), two = Uuid::random();
    const auto send = words({MCPScope::readMetadata, MCPScope::send});
    EXPECT_EQ(admit(kUnidentified, one, MCPPromptAnswer{true, send}), true);
    // The approval must not be stored in the policy, where any other program that can't be
    // identified would match it.
    EXPECT_TRUE(host_->policy().clients.empty());
    EXPECT_TRUE(host_->visibleTools(two, kUnidentified).empty());
    EXPECT_EQ(host_->visibleTools(one, kUnidentified).size(), 4u);

    // This one result serves every successful send in the test, as the scripted tools keep
    // returning it.
    tools_->next = {MCPToolResult{"sent", std::nullopt, false}, {{"Sent \u201Chello\u201D", Outcome::done, std::nullopt}}};
    // Five sends fill the window. They all happen at the same moment, so 1000 seconds later the
    // wait is 3600 - 1000 = 2600 seconds.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(call("send_draft", kUnidentified, one).isError);
    clock_->advance(std::chrono::seconds(1000));
    const auto limited = call("send_draft", kUnidentified, one);
    EXPECT_TRUE(limited.isError);
    EXPECT_EQ(limited.text, "Too many requests. Try again in 2600 seconds.");
    EXPECT_EQ(tools_->lastScopes, (std::set<MCPScope>{MCPScope::readMetadata, MCPScope::send}));

    // Another unidentified connection has its own grant but the same, spent, send window.
    const auto stranger = MCPClientIdentity::unidentified("another program");
    EXPECT_EQ(admit(stranger, two, MCPPromptAnswer{true, send}), true);
    // This connection hasn't sent anything yet and still gets the same 2600 seconds, because the
    // five sends of the other one count for it too.
    EXPECT_EQ(call("send_draft", stranger, two).text, "Too many requests. Try again in 2600 seconds.");
    EXPECT_EQ(summaries().back(), "Rate limited: Send Draft");
    clock_->advance(std::chrono::seconds(2600));
    EXPECT_FALSE(call("send_draft", kUnidentified, one).isError);
    EXPECT_FALSE(call("send_draft", stranger, two).isError);
    // Five sends before the limit and two after it. The two limited calls were stopped in the host
    // and didn't reach the tools.
    EXPECT_EQ(tools_->calls.size(), 7u);
    // The connection's grant ends with it.
    host_->forgetConnection(one);
    EXPECT_TRUE(call("send_draft", kUnidentified, one).isError);
}

// One table runs the ways a call can end: locked, unknown, not granted, done, failed with entries
// and failed without any. For each it checks the text the client gets and the entries the log
// gains.
TEST_F(MCPHostTest, ToolCallsAreGatedAndEveryOutcomeIsLogged) {
    const auto app = appIdentity("organizer");
    const Uuid c = Uuid::random();
    ASSERT_EQ(admit(app, c, MCPPromptAnswer{true, words({MCPScope::readMetadata, MCPScope::organize})}), true);
    const MCPUndoAction undo{MCPUndoAction::Move{Uuid::random(), "INBOX", "Archive", {"<m@x>"}}};
    // Switched on for everyone, but this app wasn't granted drafts.
    auto policy = host_->policy();
    // The tool's switch is on, so the refusal below can come only from the missing scope of this
    // app.
    policy.setTool("create_draft", true);
    host_->updatePolicy(policy);

    struct Case {
        std::string tool;
        bool locked;
        MCPToolRunner::Run run;
        std::string text;
        std::vector<std::pair<std::string, Outcome>> logged;
        std::optional<MCPScope> scope;
    };
    // The last three rows show how a run is logged. A success keeps its entries and their undo. An
    // error turns entries reported as done into failed ones and drops the undo. An error with no
    // entries gets one made from the tool's title, "Flag failed".
    const std::vector<Case> cases = {
        {"archive", true, {}, "Corvane is locked. Ask the person to unlock Corvane on their computer.",
         {{"Refused while Corvane is locked: Archive", Outcome::denied}}, MCPScope::organize},
        {"bogus", false, {}, "Unknown tool.", {{"Refused: bogus", Outcome::denied}}, std::nullopt},
        {"create_draft", false, {},
         "This app doesn't have permission to \u201Cwrite drafts\u201D. The person can grant it in Corvane \u25B8 Settings \u25B8 AI.",
         {{"Refused: Create Draft", Outcome::denied}}, MCPScope::draft},
        {"archive", false, {MCPToolResult{"archived", std::nullopt, false}, {{"Archived 1", Outcome::done, undo}}},
         "archived", {{"Archived 1", Outcome::done}}, MCPScope::organize},
        {"archive", false, {MCPToolResult::error("no"), {{"Archive one", Outcome::done, undo}, {"Archive two", Outcome::done, undo}}},
         "no", {{"Archive one", Outcome::failed}, {"Archive two", Outcome::failed}}, MCPScope::organize},
        {"flag", false, {MCPToolResult::error("broken"), {}}, "broken", {{"Flag failed", Outcome::failed}}, MCPScope::organize},
    };
    for (const auto& test : cases) {
        locked_ = test.locked;
        tools_->next = test.run;
        // Taken as a number before the call, since the list grows during it.
        const auto before = host_->activity().entries().size();
        EXPECT_EQ(call(test.tool, app, c).text, test.text) << test.tool;
        const auto& entries = host_->activity().entries();
        ASSERT_EQ(entries.size(), before + test.logged.size()) << test.tool;
        for (std::size_t i = 0; i < test.logged.size(); ++i) {
            // Entries are newest first, so those of one run appear in reverse. With two logged, i
            // = 0 reads entries[1] and i = 1 reads entries[0].
            const auto& entry = entries[test.logged.size() - 1 - i];
            EXPECT_EQ(entry.summary, test.logged[i].first);
            EXPECT_EQ(entry.outcome, test.logged[i].second);
            // Undo is offered just for what was really done, even where the tools supplied an
            // action for a failed change.
            EXPECT_EQ(entry.undo.has_value(), test.logged[i].second == Outcome::done);
            EXPECT_EQ(entry.scope, test.scope);
            EXPECT_EQ(entry.tool, test.tool);
        }
    }
    ASSERT_TRUE(tools_->lastClient);
    // The tools get the name from the identity, not the "reported" one that the call carried.
    EXPECT_EQ(tools_->lastClient->title, "organizer");
}

// A grant switches on a scope's tools when no other app holds that scope yet. Where one does, the
// switches are left as the person set them, since they apply to all apps.
TEST_F(MCPHostTest, GrantingOneAppNeverSwitchesOnAToolThePersonTurnedOffForOthers) {
    const auto first = appIdentity("first");
    const auto second = appIdentity("second");
    ASSERT_EQ(admit(first, Uuid::random(), MCPPromptAnswer{true, words({MCPScope::organize})}), true);
    EXPECT_TRUE(host_->policy().isToolEnabled("archive"));
    auto policy = host_->policy();
    policy.setTool("archive", false);
    host_->updatePolicy(policy);

    // The first app already holds organize, so its tools keep their state: "archive" stays off and
    // "move" stays on. Nobody held draft, so "create_draft" is switched on.
    ASSERT_EQ(admit(second, Uuid::random(), MCPPromptAnswer{true, words({MCPScope::organize, MCPScope::draft})}), true);
    EXPECT_FALSE(host_->policy().isToolEnabled("archive"));
    EXPECT_TRUE(host_->policy().isToolEnabled("move"));
    // A scope nobody else holds brings its tools with it.
    EXPECT_TRUE(host_->policy().isToolEnabled("create_draft"));

    policy = host_->policy();
    policy.setTool("create_draft", false);
    // Works on the local copy, without the host. The second app holds draft now, so the first one
    // receives the scope while the switched-off tool stays off.
    MCPGrantRules::setScope(policy, MCPScope::draft, true, first.key, {});
    EXPECT_FALSE(policy.isToolEnabled("create_draft"));
    EXPECT_TRUE(policy.grantedScopes(first).contains(MCPScope::draft));
}

// Checks the whole effect of the kill switch, with one app admitted and another still waiting at
// its panel. It has to answer the waiting request, revoke the approvals, close the socket and end
// the connections in one go.
TEST_F(MCPHostTest, TheKillSwitchClosesEverythingRevokesEveryAppAndSaysHowManyConnectionsClosed) {
    const auto app = appIdentity("killed");
    ASSERT_EQ(admit(app, Uuid::random(), MCPPromptAnswer{true, words({MCPScope::readMetadata})}), true);
    EXPECT_TRUE(host_->isListening());
    EXPECT_TRUE(std::filesystem::exists(scratch_.path() / "run" / "mcp.sock"));
    // A second app's panel is open meanwhile.
    host_->noteConnection(Uuid::random(), appIdentity("waiting"));
    // This id isn't the one noted above, so the two count separately. With the first app's
    // connection that makes the 3 in the log entry.
    auto pending = start(host_->admit(MCPClientInfo{"w", std::nullopt, std::nullopt}, Uuid::random(), appIdentity("waiting")));
    ASSERT_TRUE(presenter_.isOpen());

    host_->engageKillSwitch();
    clock_->runReady();
    // The waiting admission is answered with a refusal instead of being left without a result.
    EXPECT_EQ(*pending, false);
    EXPECT_FALSE(host_->policy().isEnabled);
    EXPECT_EQ(host_->policy().killSwitchEngagedAt, clock_->now());
    // The record is kept and marked as not allowed, so the app stays in the list but has to be
    // approved again.
    EXPECT_FALSE(host_->policy().clients.front().allowed);
    EXPECT_FALSE(host_->isListening());
    EXPECT_FALSE(std::filesystem::exists(scratch_.path() / "run" / "mcp.sock"));
    EXPECT_TRUE(host_->liveIdentities().empty());
    EXPECT_EQ(host_->activity().entries().front().summary,
              "Kill switch: AI access turned off, 3 connections closed, all apps must be approved again");
    // A second use is logged again, and its count of 0 shows that the first one left no connection
    // behind.
    host_->engageKillSwitch();
    EXPECT_EQ(host_->activity().entries().front().summary,
              "Kill switch: AI access turned off, 0 connections closed, all apps must be approved again");
    // Switching access on clears the time of the kill switch and opens the socket again. The apps'
    // approvals don't come back with it.
    enable();
    EXPECT_FALSE(host_->policy().killSwitchEngagedAt);
    EXPECT_TRUE(host_->isListening());
}

// Undo needs both an outcome of done and a stored action. The first two entries each lack one of
// them, so the tools aren't called; the third has both and is tried twice.
TEST_F(MCPHostTest, UndoReversesOnlyDoneChangesAndShowsAFailure) {
    const MCPUndoAction undo{MCPUndoAction::Draft{Uuid::random(), "<d@x>"}};
    const auto add = [&](Outcome outcome, std::optional<MCPUndoAction> action) {
        auto entry = MCPActivityEntry::make(Uuid::random(), clock_->now(), "app", "create_draft", "Draft", outcome,
                                            action, std::nullopt, std::nullopt, std::nullopt);
        host_->log(entry);
        return entry.id;
    };
    const auto read = add(Outcome::read, undo);
    const auto noAction = add(Outcome::done, std::nullopt);
    const auto done = add(Outcome::done, undo);
    run(host_->undo(read));
    run(host_->undo(noAction));
    EXPECT_TRUE(tools_->undone.empty());
    tools_->undoFailure = "The draft is gone.";
    run(host_->undo(done));
    EXPECT_EQ(errors_, std::vector<std::string>{"The draft is gone."});
    // A failed undo leaves the entry as done, which is what allows the second try.
    EXPECT_EQ(host_->activity().entry(done)->outcome, Outcome::done);
    tools_->undoFailure.reset();
    run(host_->undo(done));
    EXPECT_EQ(host_->activity().entry(done)->outcome, Outcome::undone);
    // The two entries that can't be undone add nothing here: one call failed and one succeeded.
    EXPECT_EQ(tools_->undone.size(), 2u);
}

// Contrasts the two ways to turn access off. The ordinary switch stops listening and keeps the
// approvals; the kill switch revokes them too and leaves a line saying when it was used.
TEST_F(MCPHostTest, TheSettingsSectionTurnsAccessOnAndOffAndKeepsTheKillSwitchWhileAnAppIsAllowed) {
    MCPSettingsSection section(*host_);
    ASSERT_EQ(admit(appIdentity("kept"), Uuid::random(), MCPPromptAnswer{true, words({MCPScope::readMetadata})}), true);
    section.setAccessEnabled(false);
    EXPECT_FALSE(host_->isListening());
    EXPECT_FALSE(section.accessEnabled());
    // Access is off but an approval survives: the kill switch can still revoke it.
    EXPECT_TRUE(section.killSwitchEnabled());
    EXPECT_EQ(section.approvedCount(), 1u);
    // Access is off here without the kill switch, so there is no line to show.
    EXPECT_EQ(section.killSwitchLine(clock_->now()), std::nullopt);
    section.engageKillSwitch();
    // With access off and no approval left there is nothing more to revoke, so the button goes
    // off.
    EXPECT_FALSE(section.killSwitchEnabled());
    EXPECT_TRUE(section.hasActivity());
    // The Security pane counts no approved app now and says when the kill switch was used.
    EXPECT_EQ(section.approvedCount(), 0u);
    // The time is passed in, so "two hours later" needs no move of the clock. The wording of the
    // age isn't fixed here beyond its start, the digit 2 and the full stop.
    const auto line = section.killSwitchLine(clock_->now() + std::chrono::hours(2));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rfind("Turned off with the kill switch ", 0), 0u) << *line;
    EXPECT_NE(line->find('2'), std::string::npos) << *line;
    EXPECT_TRUE(line->ends_with(".")) << *line;
    section.setAccessEnabled(true);
    EXPECT_EQ(section.killSwitchLine(clock_->now()), std::nullopt);
    EXPECT_TRUE(host_->isListening());
    EXPECT_EQ(section.problem(), std::nullopt);
}

// A stored grant is matched by its key. The record must load without loss, but an identity that
// names the script differently has a different key and may not inherit the approval.
TEST_F(MCPHostTest, AGrantStoredForAScriptAsTypedStillLoadsAndItsAppIsAskedAgain) {
    // As an earlier version stored an app run as "node server.js": the script as typed.
    const std::string digest(64, 'c');
    const std::string typedKey =
        "launcher:exe:" + digest + ":/usr/bin/node|script:server.js|host:exe:" + digest + ":/opt/editor/editor";
    ScratchFolder earlier;
    // The delimiter J is needed because the JSON contains a parenthesis followed by a quote, as in
    // the display name, which would end a plain raw string. The temporary stream closes with the
    // statement, so the file is complete when the host below reads it.
    std::ofstream(earlier.path() / "mcp-access.json")
        << R"J({"schemaVersion":1,"clients":[{"allowed":true,"displayName":"server.js (node in editor)",)J"
           R"J("firstSeen":"2026-12-01T09:00:00Z","identity":{"displayName":"server.js (node in editor)",)J"
           R"J("executablePath":"/usr/bin/node","hostApp":"editor","key":")J" +
               typedKey +
               R"J(","scriptPath":"server.js","trust":"pathOnly","via":["node"]},"key":")J" + typedKey +
               R"J(","lastSeen":"2026-12-01T09:00:00Z","scopes":["readMetadata"]}],"disabledReadTools":[],)J"
               R"J("enabledWriteTools":[],"excludedAccounts":[],"isEnabled":true})J";
    // A second host beside the fixture's, on its own folder and socket path but with the same
    // prompter, so its panels reach the same presenter.
    auto host = MCPHost::make({.main = context_.get_executor(),
                               .listener = listenerContext_.get_executor(),
                               .files = listenerContext_.get_executor(),
                               .clock = clock_,
                               .supportFolder = earlier.path(),
                               .socketPath = earlier.path() / "run" / "mcp.sock",
                               .serverVersion = "1.0",
                               .isLocked = [] { return false; },
                               .prompter = prompter_,
                               .isTrustedRelay = {},
                               .identify = {},
                               .tools = tools_,
                               .showError = {}});
    ASSERT_EQ(host->policy().clients.size(), 1u);
    EXPECT_TRUE(host->policy().clients[0].isApproved());
    EXPECT_EQ(host->policy().clients[0].identity->key, typedKey);

    // The same app now names its script by the file's real path and digest: asked again.
    MCPClientIdentity now = *host->policy().clients[0].identity;
    // The program and the host app are the same as before; only the script's part of the key
    // differs, and that is enough for a new panel.
    now.key = "launcher:exe:" + digest + ":/usr/bin/node|script:file:" + digest +
              ":/home/me/mail/server.js|host:exe:" + digest + ":/opt/editor/editor";
    now.scriptPath = "/home/me/mail/server.js";
    const Uuid connection = Uuid::random();
    host->noteConnection(connection, now);
    auto admitted = start(host->admit(MCPClientInfo{"editor-mail", std::nullopt, std::nullopt}, connection, now));
    ASSERT_TRUE(presenter_.isOpen());
    EXPECT_EQ(presenter_.shown.back().title, "Allow \u201Cserver.js (node in editor)\u201D to use your mail?");
    presenter_.answer(MCPPromptAnswer{true, words({MCPScope::readMetadata})});
    clock_->runReady();
    EXPECT_EQ(*admitted, MCPAdmission(true));
    // The old record isn't replaced: the approval is stored under the new key beside it.
    EXPECT_EQ(host->policy().clients.size(), 2u);
    host.reset();
}

// What a client calls itself can be anything, so it may appear in its own row but not in the title
// or as the app's name.
TEST_F(MCPHostTest, ThePanelNamesTheAppByItsProgramAndDigestNotByWhatItReports) {
    MCPClientIdentity identity;
    const std::string digest(64, 'a');
    // The digest is given nowhere but inside the key, so the SHA-256 row below has to be read out
    // of it.
    identity.key = "launcher:exe:" + digest + ":/usr/bin/node|script:/srv/agent.js|host:none";
    identity.displayName = "agent.js (node)";
    identity.trust = MCPClientIdentity::Trust::pathOnly;
    identity.executablePath = "/usr/bin/node";
    identity.scriptPath = "/srv/agent.js";
    const auto request = MCPHost::approvalRequest(identity, MCPClientInfo{"Claude", std::nullopt, "9"});
    EXPECT_EQ(request.title, "Allow \u201Cagent.js (node)\u201D to use your mail?");
    using D = MCPPromptRequest::Detail;
    EXPECT_EQ(request.details, (std::vector<D>{{"App", "agent.js (node)"},
                                               {"Identity", identity.trustDescription()},
                                               {"Program", "/usr/bin/node"},
                                               {"SHA-256", digest},
                                               {"Script", "/srv/agent.js"},
                                               {"Calls itself", "Claude 9"}}));
    EXPECT_EQ(request.symbol, "exclamationmark.shield");
    ASSERT_EQ(request.choices.size(), 5u);
    // The first choice starts ticked and the last one doesn't, so confirming without a look
    // doesn't grant the last scope.
    EXPECT_TRUE(request.choices[0].initiallyOn);
    EXPECT_FALSE(request.choices[4].initiallyOn);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Puts four kinds of record side by side: connected, stored without an identity, approved but
// idle, and refused. The order and the wording follow from when each was last seen and from what
// its record holds.
TEST_F(MCPHostTest, TheAppsListShowsEachRemembersAppMostRecentFirstWithItsStatusAndDetails) {
    MCPClientConsentList list(*host_);
    EXPECT_TRUE(list.rows(clock_->now()).empty());

    const auto connected = appIdentity("connected");
    ASSERT_EQ(admit(connected, Uuid::random(), MCPPromptAnswer{true, words({MCPScope::readBodies})}), true);
    auto policy = host_->policy();
    const Date now = clock_->now();
    auto record = [](std::string key, std::string name, bool allowed, Date seen) {
        MCPClientRecord made;
        made.key = std::move(key);
        made.displayName = std::move(name);
        made.allowed = allowed;
        made.firstSeen = made.lastSeen = seen;
        return made;
    };
    // Has no identity, just a key and a name, so it can't be matched to a program: the row gets a
    // status of its own, no switch and no scopes.
    MCPClientRecord legacy = record("old tool", "Old Tool", true, now - std::chrono::hours(1));
    MCPClientRecord used = record("team:abc:used", "Used", true, now - std::chrono::hours(3));
    used.identity = MCPClientIdentity{"team:abc:used", "Used", MCPClientIdentity::Trust::signed_, "ABC", "used",
                                      "/usr/bin/used", std::nullopt, {}, std::nullopt};
    used.reportedName = "USED";
    used.scopes = {MCPScope::draft};
    MCPClientRecord refused = record("path:/opt/refused", "Refused", false, now - std::chrono::hours(26));
    refused.identity = appIdentity("refused");
    refused.identity->scriptPath = "/home/pat/agent.py";
    refused.reportedName = "Agent Smith";
    refused.scopes = {MCPScope::organize};
    // Inserted with the oldest first and ahead of the connected app, the reverse of the expected
    // order, so the rows come out right only if the list sorts them.
    policy.clients.insert(policy.clients.begin(), {refused, used, legacy});
    host_->updatePolicy(policy);

    const auto rows = list.rows(now);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].displayName, "connected");
    EXPECT_TRUE(rows[0].connected);
    EXPECT_EQ(rows[0].status, "Connected");
    EXPECT_TRUE(rows[0].unsignedBadge);

    EXPECT_EQ(rows[1].status, MCPClientConsentList::nameOnlyStatus);
    EXPECT_FALSE(rows[1].hasSwitch);
    EXPECT_TRUE(rows[1].scopes.empty());

    // Last seen 3 hours before the `now` that is passed in; the fixed time keeps the wording
    // exact.
    EXPECT_EQ(rows[2].status, "Last used 3 hours ago");
    EXPECT_FALSE(rows[2].unsignedBadge);
    EXPECT_EQ(rows[2].callsItself, "") << "a different letter case is the same name";
    EXPECT_EQ(rows[2].path, "/usr/bin/used");

    EXPECT_EQ(rows[3].status, "Not allowed");
    // With a script present its path is shown in place of the program's, since the program may be
    // just an interpreter.
    EXPECT_EQ(rows[3].path, "/home/pat/agent.py");
    EXPECT_EQ(rows[3].callsItself, "Calls itself \u201cAgent Smith\u201d");
    ASSERT_EQ(rows[3].scopes.size(), 5u);
    // The scope is granted but not enabled: it takes effect again if the app is allowed later.
    EXPECT_TRUE(rows[3].scopes[3].granted) << "a refused app keeps its scopes";
    EXPECT_FALSE(rows[3].scopes[3].enabled);
    EXPECT_EQ(MCPClientConsentList::relativeWords(now - std::chrono::hours(26), now), "yesterday");
}

// Allowing, refusing, granting and forgetting act on one app: the other's record and the tool
// switches it relies on stay as they were.
TEST_F(MCPHostTest, TheAppsListChangesOneAppsGrantsOnly) {
    MCPClientConsentList list(*host_);
    const auto first = appIdentity("first");
    const auto second = appIdentity("second");
    ASSERT_EQ(admit(first, Uuid::random(), MCPPromptAnswer{true, words({MCPScope::organize})}), true);
    ASSERT_EQ(admit(second, Uuid::random(), MCPPromptAnswer{true, words({MCPScope::readMetadata})}), true);
    auto policy = host_->policy();
    policy.setTool("archive", false);
    host_->updatePolicy(policy);
    // A copy and not a reference, so the comparison at the end is with the record as it was before
    // the changes.
    const MCPClientRecord firstBefore = *host_->policy().record(first);

    list.setScope(second.key, MCPScope::organize, true);
    EXPECT_TRUE(host_->policy().grantedScopes(second).contains(MCPScope::organize));
    // The first app holds organize already, so granting it to the second doesn't touch the switch
    // the person turned off.
    EXPECT_FALSE(host_->policy().isToolEnabled("archive")) << "the first app's switch stays off";
    list.setScope(second.key, MCPScope::draft, true);
    EXPECT_TRUE(host_->policy().isToolEnabled("create_draft")) << "a scope nobody else holds brings its tools";
    list.setScope(second.key, MCPScope::draft, false);
    // Tools stay on when a scope is withdrawn, because their switches belong to all apps and not
    // to this one. The missing scope alone keeps this app out.
    EXPECT_TRUE(host_->policy().isToolEnabled("create_draft")) << "withdrawing leaves the tools";

    list.setAllowed(second.key, false);
    EXPECT_FALSE(host_->policy().record(second)->allowed);
    EXPECT_TRUE(host_->policy().record(second)->scopes.contains(MCPScope::organize));
    list.setAllowed(second.key, true);
    EXPECT_TRUE(host_->policy().grantedScopes(second).contains(MCPScope::organize)) << "allowing again restores them";

    // Forgetting removes the record with its scopes, unlike refusing, which keeps them for a later
    // change of mind.
    list.forget(second.key);
    EXPECT_EQ(host_->policy().record(second), nullptr);
    EXPECT_EQ(*host_->policy().record(first), firstBefore);
    EXPECT_FALSE(host_->policy().isToolEnabled("archive"));
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Covers the parts of the section that don't concern a single app: the copied setup with its
// passing notice, where the bridge counts as installed, the tool switches and the accounts.
TEST_F(MCPHostTest, TheSectionCopiesTheLatestAppsSetupAndSwitchesToolsAndAccountsForEveryApp) {
    MCPSettingsSection section(*host_);
    EXPECT_EQ(section.copyTitle(), "Copy Setup");
    EXPECT_EQ(MCPSettingsSection::setupTitle(MCPClientSetup::claudeCode), "Claude Code (Terminal Command)");
    const std::string text = section.copySetup(MCPClientSetup::cursor, "/usr/lib/corvane/corvane-mcp");
    EXPECT_NE(text.find("\"mcpServers\""), std::string::npos) << text;
    EXPECT_NE(text.find("/usr/lib/corvane/corvane-mcp"), std::string::npos) << text;
    EXPECT_EQ(section.copyTitle(), "Copied");
    EXPECT_EQ(section.pasteHint(), "Paste into ~/.cursor/mcp.json, then restart the app.");
    // Each copy has a number, and a notice is ended by number. When the first copy's time runs out
    // after a second copy was made, the numbers differ and the newer hint stays.
    const int cursorCopy = section.copyNumber();
    section.copySetup(MCPClientSetup::codex, "/usr/lib/corvane/corvane-mcp");
    section.copyExpired(cursorCopy);  // the first copy's time ran out: the second still shows
    EXPECT_EQ(section.pasteHint(), "Paste into ~/.codex/config.toml, then restart the app.");
    section.copyExpired(section.copyNumber());
    EXPECT_EQ(section.pasteHint(), std::nullopt);
    EXPECT_EQ(section.copyTitle(), "Copy Setup");

    // The path is judged by whole components after resolving "..": "/usr/../home/pat/build" is
    // really in the home folder, and "/usrlocal" merely starts with the same letters as "/usr".
    // Under the home folder ".local/bin" counts, a build folder doesn't.
    const struct {
        const char* bridge;
        bool installed;
    } places[] = {{"/usr/lib/corvane/corvane-mcp", true},         {"/opt/corvane/corvane-mcp", true},
                  {"/home/pat/.local/bin/corvane-mcp", true},     {"/home/pat/src/build/corvane-mcp", false},
                  {"/usr/../home/pat/build/corvane-mcp", false}, {"/usrlocal/corvane-mcp", false}};
    for (const auto& place : places)
        EXPECT_EQ(MCPSettingsSection::isInstalled(place.bridge, "/home/pat"), place.installed) << place.bridge;

    const auto tools = section.tools();
    const auto send = std::ranges::find(tools, std::string("send_draft"), &MCPSettingsSection::ToolRow::name);
    ASSERT_NE(send, tools.end());
    // Switching this tool on permits the request; the person is still asked for each use.
    EXPECT_TRUE(send->asksEachTime);
    section.setTool("send_draft", true);
    EXPECT_TRUE(host_->policy().isToolEnabled("send_draft"));
    section.setTool("send_draft", false);
    EXPECT_FALSE(host_->policy().isToolEnabled("send_draft"));

    const Uuid work = Uuid::random(), home = Uuid::random();
    EXPECT_TRUE(section.accounts({{work, "pat@work.test"}}).empty()) << "one account: no group";
    // The account is switched off before it is listed. The other one was never set and shows as
    // on, so accounts are allowed unless excluded.
    section.setAccount(home, false);
    const auto accounts = section.accounts({{work, "pat@work.test"}, {home, "pat@home.test"}});
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_TRUE(accounts[0].on);
    EXPECT_FALSE(accounts[1].on);
    EXPECT_FALSE(host_->policy().allowsAccount(home));
    section.setAccount(home, true);
    EXPECT_TRUE(host_->policy().allowsAccount(home));
}

}  // namespace
}  // namespace corvane
