/*
 * Drives a mailbox watcher against an in-memory IMAP server in virtual time, so back-off waits,
 * IDLE renewals and stops can be checked to the second without real waiting. A harness owns the
 * context, clock, server and watcher, and its callbacks record reported states and count changes.
 * A test starts the watcher, pushes server lines or drops the connection, moves the clock, then
 * compares the records. Nothing runs between those calls: the watcher makes progress while the
 * harness drains ready work or advances time.
 */
#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Accounts/AccountAuth.h"
#include "Sync/MailboxWatcher.h"
#include "Sync/tests/AccountSessionOpsFakeServer.h"
#include "Sync/tests/AccountSessionOpsHarness.h"

using namespace corvane;
using namespace corvane::opstest;
using namespace std::chrono_literals;

namespace {

using State = MailboxWatcher::State;

// A closed connection wrapped in both error layers, the form retryDelay takes. It stands for the
// ordinary network class, as opposed to a refusal or a failed sign-in.
IMAPClientError networkError() { return IMAPClientError{TransportError{MailError::connectionClosed()}}; }

// One watcher over the in-memory server, its reports recorded.
struct WatcherHarness {
    // Declared first so that it is destroyed last: the clock refers to it, the server refers to
    // the clock, and the watcher runs on its executor.
    asio::io_context context;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(context);
    std::shared_ptr<FakeIMAPServer> server = std::make_shared<FakeIMAPServer>(*clock);
    std::vector<State> states;
    // What the watcher's public state said when each waitingToRetry was reported.
    std::vector<std::optional<Date>> retryAtReports;
    // Filled together with retryAtReports, so index i in both belongs to the i-th waitingToRetry
    // report, not to index i in states.
    std::vector<std::optional<SyncFailureKind>> kindReports;
    // Calls of the general change callback. Flag changes are counted here too when the harness is
    // built without a flags callback.
    int changes = 0;
    int flagChanges = 0;
    // How long the credential source takes to answer, in virtual time.
    Clock::Duration credentialDelay{};
    std::shared_ptr<MailboxWatcher> watcher;

    // The callbacks handed to the watcher capture this, so a harness has to stay where it was
    // built; copying or moving it would leave them pointing at the old object.
    explicit WatcherHarness(MailAccount account = fakeAccount(), bool withFlagsCallback = true) {
        MailboxWatcher::Options options;
        options.random = [] { return 0.5; };  // no spread: delays are the table's
        options.clock = clock;
        // Stays an empty function when withFlagsCallback is false, which is how the watcher learns
        // that there is no separate receiver for flag changes.
        MailboxWatcher::Callback onFlags;
        if (withFlagsCallback) {
            onFlags = [this]() -> asio::awaitable<void> {
                ++flagChanges;
                co_return;
            };
        }
        watcher = MailboxWatcher::create(
            context.get_executor(), std::move(account), "INBOX",
            [this](std::optional<MailCredential>) -> asio::awaitable<std::expected<MailCredential, CredentialError>> {
                // With the default of zero the answer comes without touching the clock, so a plain
                // start() can get as far as IDLE with no time passing.
                if (credentialDelay > Clock::Duration{}) {
                    auto waiting = clock->sleep(credentialDelay);
                    (void)co_await std::move(waiting);
                }
                co_return MailCredential::password("pw");
            },
            server->factory(), options,
            [this](State state) -> asio::awaitable<void> {
                if (std::holds_alternative<MailboxWatcher::WaitingToRetry>(state)) {
                    // Reads the watcher's public getters from inside the report itself. Reading
                    // them after the clock call returned would not show whether they were already
                    // set when the state was announced.
                    retryAtReports.push_back(watcher->nextRetryAt());
                    kindReports.push_back(watcher->lastFailureKind());
                }
                states.push_back(std::move(state));
                co_return;
            },
            [this]() -> asio::awaitable<void> {
                ++changes;
                co_return;
            },
            std::move(onFlags));
    }

    // Runs ready work without moving time, so on return the watcher has gone as far as it can at
    // this instant and the states can be checked at once. With a positive delay it is still
    // waiting.
    void start(double delay = 0) {
        asio::co_spawn(context, watcher->start(delay), asio::detached);
        clock->runReady();
    }
    void stop() {
        asio::co_spawn(context, watcher->stop(), asio::detached);
        clock->runReady();
    }
    void advance(Clock::Duration duration) { clock->advance(duration); }
};

TEST(MailboxWatcherTest, RetryDelaysFollowTheSyncBackoffAndTheJitter) {
    WatcherHarness harness;
    MailboxWatcher& watcher = *harness.watcher;
    const IMAPClientError refusal{TransportError{MailError::temporarilyRefused("busy")}};
    const IMAPClientError signIn{TransportError{MailError::authenticationFailed("no")}};

    // Both failure classes share one count n. Network delays are 15 s doubled n-1 times, up to
    // 900: n=1 gives 15, n=2 gives 30. The refusal takes n=3, so 60 never appears and the next
    // network failure, n=4, gives 120. At n=7 the doubling would reach 960 and is cut to 900.
    EXPECT_EQ(watcher.retryDelay(networkError()), 15);
    EXPECT_EQ(watcher.retryDelay(networkError()), 30);
    EXPECT_EQ(watcher.retryDelay(signIn), std::nullopt);  // leaves the count alone
    EXPECT_EQ(watcher.retryDelay(refusal), 480);           // same count, the refusals' policy
    EXPECT_EQ(watcher.retryDelay(networkError()), 120);
    EXPECT_EQ(watcher.retryDelay(networkError()), 240);
    EXPECT_EQ(watcher.retryDelay(networkError()), 480);
    EXPECT_EQ(watcher.retryDelay(networkError()), 900);
    EXPECT_EQ(watcher.retryDelay(networkError()), 900);
    EXPECT_EQ(watcher.retryDelay(refusal), 1800);

    struct Case {
        double delay, random, jitter, expected;
    };
    // The draw is limited to 0..1 and spreads the delay evenly by the jitter share on both sides:
    // 300 s with draw 0.25 and jitter 0.2 gives 300 * (1 - 0.2 + 0.1) = 270. Draws of -3 and 7 act
    // as 0 and 1. A jitter of 2 with draw 0 would bring 5 s to zero or below, and the result is
    // held at 1.
    for (const Case& c : std::vector<Case>{{5, 0, 0.2, 4}, {5, 1, 0.2, 6}, {5, 0.5, 0.2, 5}, {5, -3, 0.2, 4},
                                           {5, 7, 0.2, 6}, {5, 0, 2, 1}, {300, 0.25, 0.2, 270}}) {
        EXPECT_DOUBLE_EQ(MailboxWatcher::jittered(c.delay, c.random, c.jitter), c.expected)
            << c.delay << " " << c.random << " " << c.jitter;
    }
    for (int i = 0; i < 100; ++i) {
        const double r = MailboxWatcher::uniformRandom();
        EXPECT_GE(r, 0.0);
        EXPECT_LE(r, 1.0);
    }
}

TEST(MailboxWatcherTest, RetriesByTheTableAndReportsEachState) {
    WatcherHarness harness;
    harness.server->refuseConnection = [] {
        return std::optional<TransportError>(std::error_code(std::make_error_code(std::errc::connection_refused)));
    };
    harness.start();
    ASSERT_EQ(harness.states.size(), 2u);
    EXPECT_EQ(harness.states[0], State{MailboxWatcher::Connecting{}});
    ASSERT_TRUE(std::holds_alternative<MailboxWatcher::WaitingToRetry>(harness.states[1]));
    // Reported only once the retry time and the failure class are in place.
    EXPECT_EQ(harness.retryAtReports[0], harness.clock->now() + 15s);
    EXPECT_EQ(harness.kindReports[0], SyncFailureKind::network);

    // One second short of the 15 s wait nothing may happen; the next second completes it and sets
    // off exactly one more attempt.
    harness.advance(14s);
    EXPECT_EQ(harness.states.size(), 2u);
    harness.advance(1s);
    ASSERT_EQ(harness.states.size(), 4u);  // connecting, waiting again
    EXPECT_EQ(harness.watcher->nextRetryAt(), harness.clock->now() + 30s);

    // The server comes back: the reconnection reports a change before the first IDLE.
    harness.server->refuseConnection = nullptr;
    harness.advance(30s);
    EXPECT_EQ(harness.states.back(), State{MailboxWatcher::Idling{}});
    EXPECT_EQ(harness.watcher->nextRetryAt(), std::nullopt);
    EXPECT_EQ(harness.watcher->lastFailureKind(), std::nullopt);
    EXPECT_EQ(harness.changes, 1);
    EXPECT_EQ(harness.server->sent("EXAMINE"), (std::vector<std::string>{"EXAMINE \"INBOX\""}));

    // Once an IDLE round has ended well, a drop starts the back-off again from its first step.
    harness.server->current()->push("* 4 EXISTS\r\n");
    // Lets the round ended by EXISTS finish before the drop. Dropping at once would leave no
    // completed round, and the count from the two refused connections would carry on.
    harness.advance(1s);
    harness.server->current()->drop();
    harness.advance(1s);
    ASSERT_TRUE(std::holds_alternative<MailboxWatcher::WaitingToRetry>(harness.states.back()));
    EXPECT_EQ(harness.watcher->nextRetryAt(), harness.clock->now() + 15s);

    harness.stop();
    EXPECT_EQ(harness.states.back(), State{MailboxWatcher::Stopped{}});
    EXPECT_EQ(harness.watcher->nextRetryAt(), std::nullopt);

    // A restart goes on with the back-off where it stood.
    harness.server->refuseConnection = [] {
        return std::optional<TransportError>(std::error_code(std::make_error_code(std::errc::connection_refused)));
    };
    // The drop above used the first step, 15 s, and stop() keeps the count, so this refused
    // connection gets the second step, 30 s.
    harness.start();
    EXPECT_EQ(harness.watcher->nextRetryAt(), harness.clock->now() + 30s);
    harness.stop();
}

// Servers that let the watcher sign in and examine, then break every connection the same way:
// each retry waits longer than the one before, by the sync's back-off, instead of starting over
// because EXAMINE went through.
TEST(MailboxWatcherTest, AServerThatBreaksEveryIdleIsRetriedEverMoreSlowly) {
    struct Case {
        const char* name;
        std::string sentInIdle;  // what the server sends once IDLE has begun (then it may close)
        // False leaves the connection open after the bad line, so the watcher has to give it up by
        // itself instead of being told by a close.
        bool closes;
    };
    const std::vector<Case> cases{
        {"an unasked literal far over the limit", "* 1 EXISTS {268435456}\r\n", true},
        {"an unreadable response", "* 3 FETCH (UID\r\n", false},
        {"a close without a word", "", true},
        {"a BYE", "* BYE going away\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, since the failure count lives in the watcher and would
        // otherwise carry over from the previous case.
        WatcherHarness harness;
        harness.start();
        std::vector<Clock::Duration> waits;
        for (int round = 0; round < 5; ++round) {
            ASSERT_EQ(harness.states.back(), State{MailboxWatcher::Idling{}}) << "round " << round;
            harness.server->current()->push(c.sentInIdle);
            if (c.closes) harness.server->current()->drop();
            harness.advance(1s);
            ASSERT_TRUE(std::holds_alternative<MailboxWatcher::WaitingToRetry>(harness.states.back()))
                << "round " << round;
            const auto due = harness.watcher->nextRetryAt();
            ASSERT_TRUE(due.has_value());
            // Measured after the extra second has passed, so the list below expects the full delay
            // to be still ahead at this point.
            waits.push_back(std::chrono::duration_cast<Clock::Duration>(*due - harness.clock->now()));
            // Moves exactly to the due time. The cast to seconds drops fractions, which loses
            // nothing here because the expected waits are whole seconds; the next round then
            // begins in IDLE.
            harness.advance(std::chrono::duration_cast<std::chrono::seconds>(*due - harness.clock->now()));
        }
        EXPECT_EQ(waits, (std::vector<Clock::Duration>{15s, 30s, 60s, 120s, 240s}));
        EXPECT_EQ(harness.server->sent("EXAMINE").size(), 6u);  // the first connection and five retries
        harness.stop();
    }
}

TEST(MailboxWatcherTest, StopWhileConnectingClosesTheNewConnection) {
    WatcherHarness harness;
    // The credential would arrive at 10 s, but stop() comes at 5 s, while the connection attempt
    // is still waiting for it.
    harness.credentialDelay = 10s;
    harness.start();
    harness.advance(5s);
    harness.stop();
    // Goes past the 10 s mark, so a late credential that revived the stopped attempt would show up
    // as an extra state or an EXAMINE.
    harness.advance(10s);
    EXPECT_EQ(harness.states, (std::vector<State>{MailboxWatcher::Connecting{}, MailboxWatcher::Stopped{}}));
    ASSERT_EQ(harness.server->transports.size(), 1u);
    EXPECT_TRUE(harness.server->current()->isClosed());
    EXPECT_TRUE(harness.server->sent("EXAMINE").empty());
}

TEST(MailboxWatcherTest, IdleReportsMessagesAndFlagsAndRenewsQuietly) {
    WatcherHarness harness;
    harness.start();
    EXPECT_EQ(harness.states, (std::vector<State>{MailboxWatcher::Connecting{}, MailboxWatcher::Idling{}}));
    EXPECT_EQ(harness.changes, 0);  // not on the very first connection

    harness.server->current()->push("* 4 EXISTS\r\n");
    harness.advance(1s);
    EXPECT_EQ(harness.changes, 1);
    harness.server->current()->push("* 2 FETCH (FLAGS (\\Seen))\r\n");
    harness.advance(1s);
    EXPECT_EQ(harness.flagChanges, 1);
    // One IDLE from the start and one after each of the two reports: a report ends the round, and
    // the watcher then has to ask for IDLE again.
    EXPECT_EQ(harness.server->sent("IDLE").size(), 3u);

    // The deadline renews the IDLE without a callback (noticed at the next read time-out).
    harness.advance(700s);
    EXPECT_EQ(harness.server->sent("IDLE").size(), 4u);
    EXPECT_EQ(harness.changes, 1);
    EXPECT_EQ(harness.flagChanges, 1);

    harness.stop();
    EXPECT_TRUE(harness.server->current()->isClosed());
    EXPECT_EQ(harness.states.back(), State{MailboxWatcher::Stopped{}});
    const auto count = harness.states.size();
    harness.advance(60s);
    EXPECT_EQ(harness.states.size(), count) << "a stopped watcher reports nothing more";
}

// The same server line as in the test above, but with no flags callback it must reach the general
// one instead of being lost.
TEST(MailboxWatcherTest, FlagChangesCallOnChangeWithoutAFlagsCallback) {
    WatcherHarness harness(fakeAccount(), false);
    harness.start();
    harness.server->current()->push("* 2 FETCH (FLAGS (\\Seen))\r\n");
    harness.advance(1s);
    EXPECT_EQ(harness.changes, 1);
    harness.stop();
}

TEST(MailboxWatcherTest, AuthenticationFailureEndsTheLoopUntilStartedAgain) {
    MailAccount account = fakeAccount();
    // The harness still answers with a password although the account now expects OAuth. The
    // attempt ends as a sign-in failure before a transport is created.
    account.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    WatcherHarness harness(account);
    harness.start();
    ASSERT_EQ(harness.states.size(), 2u);
    // Points into the states vector, so it must be read before a later start() appends to it and
    // may move its elements.
    const auto* failed = std::get_if<MailboxWatcher::AuthenticationFailed>(&harness.states[1]);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->reason, "This account signs in with Microsoft. Sign in again in Settings \u25B8 Accounts.");
    EXPECT_EQ(harness.watcher->lastFailureKind(), SyncFailureKind::credentials);
    EXPECT_TRUE(harness.server->transports.empty());
    // An hour is well beyond the longest back-off step, so an unchanged count shows that no retry
    // was scheduled.
    harness.advance(3600s);
    EXPECT_EQ(harness.states.size(), 2u);

    harness.start();  // the loop was released: a new start tries again
    EXPECT_EQ(harness.states.size(), 4u);
}

TEST(MailboxWatcherTest, ServerWithoutIdleEndsUnsupported) {
    WatcherHarness harness;
    harness.server->capabilities = "UIDPLUS";
    harness.start(30);
    EXPECT_TRUE(harness.states.empty()) << "waits for its initial delay";
    harness.advance(30s);
    EXPECT_EQ(harness.states, (std::vector<State>{MailboxWatcher::Connecting{}, MailboxWatcher::Unsupported{}}));
    // The watcher signs off from the server itself instead of leaving an unused connection open.
    EXPECT_EQ(harness.server->sent("LOGOUT").size(), 1u);
    EXPECT_EQ(harness.changes, 0);

    harness.start();  // still held: does nothing until stopped
    EXPECT_EQ(harness.states.size(), 2u);
    harness.stop();
    harness.start();
    EXPECT_EQ(harness.states.back(), State{MailboxWatcher::Unsupported{}});
    // Three calls to start() followed the first delay or came after it, but just two connections
    // exist: the call made while the loop was still held opened none.
    EXPECT_EQ(harness.server->transports.size(), 2u);
}

}  // namespace
