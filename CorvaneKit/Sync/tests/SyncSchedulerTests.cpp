/*
 * Drives a SyncScheduler through SchedulerHarness, whose virtual clock, scripted random draws and
 * hand-finished jobs make starts, back-offs and status changes repeatable. A typical test enqueues
 * jobs, ends one with a chosen outcome, advances the clock, and reads back the queue, the metrics,
 * the attempt number and the status. Draws have to be scripted before the call that consumes them.
 * With the harness's usual configuration and no scripted draw, a first network or server failure
 * waits 15 s, a second one 30 s and a first refusal 120 s; many expected times below rest on these
 * numbers.
 */
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "MIME/MailError.h"
#include "Protocols/MailErrorText.h"
#include "SchedulerHarness.h"
#include "Support/Strand.h"
#include "Sync/SyncJob.h"
#include "Sync/SyncScheduler.h"

namespace corvane {
namespace {

using testing::accountNumber;
using testing::SchedulerHarness;
using Kind = SyncJob::Kind;
using namespace std::chrono_literals;

// Casts to the tick of Date itself, so the sum can be compared for equality with times the
// scheduler computed.
Date plus(Date t, double seconds) { return t + std::chrono::duration_cast<Date::duration>(testing::seconds(seconds)); }

// Two calls for one account give equal jobs, which is how the tests build twins that the queue
// should merge.
SyncJob inbox(const Uuid& account) { return SyncJob(account, Kind::inbox, "INBOX"); }
// The target is part of a job's identity: folders(a, "One") and folders(a, "Two") stay two
// separate queue entries.
SyncJob folders(const Uuid& account, std::string target = "Archive") {
    return SyncJob(account, Kind::folders, std::move(target));
}

// --- records ---

TEST(SyncJob, EqualityHashingAndDescription) {
    const Uuid account = *Uuid::parse("1A2B3C4D-0000-4000-8000-000000000001");
    const SyncJob withTarget(account, Kind::inbox, "INBOX");
    // Every later entry differs from the first in a single field. A missing target, an empty one
    // and one in other letter case all count as different.
    const std::vector<SyncJob> distinct{
        withTarget,
        SyncJob(account, Kind::inbox),
        SyncJob(account, Kind::inbox, "Inbox"),
        SyncJob(account, Kind::inbox, ""),
        SyncJob(account, Kind::folders, "INBOX"),
        SyncJob(accountNumber(1), Kind::inbox, "INBOX"),
    };
    // Running over all ordered pairs, including i == j, checks that equality is symmetric and that
    // each job equals itself.
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        for (std::size_t j = 0; j < distinct.size(); ++j) EXPECT_EQ(distinct[i] == distinct[j], i == j) << i << "," << j;
    }
    std::unordered_set<SyncJob> set(distinct.begin(), distinct.end());
    // A separately built equal job must not enlarge the set, which holds only if hash and equality
    // agree.
    set.insert(SyncJob(account, Kind::inbox, "INBOX"));
    EXPECT_EQ(set.size(), distinct.size());
    EXPECT_EQ(std::hash<SyncJob>{}(withTarget), std::hash<SyncJob>{}(SyncJob(account, Kind::inbox, "INBOX")));
    // A hash set would tolerate a collision here; the check pins down that a missing target and an
    // empty one are hashed differently.
    EXPECT_NE(std::hash<SyncJob>{}(SyncJob(account, Kind::inbox)), std::hash<SyncJob>{}(SyncJob(account, Kind::inbox, "")));

    // The account is shortened to its first four digits, and a missing target drops the colon as
    // well. The target is copied as it stands, so "a:b" adds a second colon.
    EXPECT_EQ(withTarget.description(), "inbox(1A2B:INBOX)");
    EXPECT_EQ(SyncJob(account, Kind::folders).description(), "folders(1A2B)");
    EXPECT_EQ(SyncJob(account, Kind::background, "a:b").description(), "background(1A2B:a:b)");
}

TEST(SyncJob, KindsAndRawValues) {
    // Raw values are the positions 0 to 3 in allKinds, so reordering that array or the values
    // breaks the round trip. The ASSERT stops the test before an empty optional is dereferenced.
    for (int raw = 0; raw < 4; ++raw) {
        ASSERT_TRUE(SyncJob::kindFromRawValue(raw));
        EXPECT_EQ(SyncJob::rawValue(*SyncJob::kindFromRawValue(raw)), raw);
        EXPECT_EQ(SyncJob::allKinds[static_cast<std::size_t>(raw)], *SyncJob::kindFromRawValue(raw));
    }
    EXPECT_FALSE(SyncJob::kindFromRawValue(4));
    EXPECT_FALSE(SyncJob::kindFromRawValue(-1));
    // The order of the kinds is their priority: the smaller kind is picked first.
    EXPECT_LT(Kind::visible, Kind::background);
    EXPECT_EQ(SyncJob::name(Kind::visible), "visible");
}

TEST(SyncSchedulerConfiguration, RaisesConcurrencyToOne) {
    // Pairs of the value given and the value held: 0 and -3 are raised to 1, larger values are
    // kept.
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}};
    for (const auto& [given, held] : cases) {
        EXPECT_EQ(SyncScheduler::Configuration(given, std::nullopt, BackoffPolicy::network, BackoffPolicy::refusal)
                      .maxConcurrentAccounts(),
                  held);
    }
    // The limit per host family is not raised: 0 stays 0 and means that no account with a family
    // may start.
    SyncScheduler::Configuration configuration(4, 0, BackoffPolicy::network, BackoffPolicy::refusal);
    EXPECT_EQ(configuration.maxPerHostFamily(), 0);
    configuration.refusalBackoff = BackoffPolicy{1, 1, 1, 0};
    EXPECT_EQ(configuration.refusalBackoff, (BackoffPolicy{1, 1, 1, 0}));
}

// --- enqueueing ---

TEST(SyncScheduler, DelayedJobStartsAtItsRandomShareOfTheDelay) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1), b = accountNumber(2);
    h.enqueue(inbox(a));
    EXPECT_EQ(h.randomCalls, 0);  // no delay, no draw
    EXPECT_TRUE(h.isActive(a));

    // A quarter of 10 s puts the start at 2.5 s, so the job still waits at 2.4 s and runs a tenth
    // of a second later.
    h.draws = {0.25};
    h.enqueue(inbox(b), 10);
    EXPECT_EQ(h.randomCalls, 1);
    EXPECT_FALSE(h.isActive(b));
    h.advance(2.4);
    EXPECT_FALSE(h.isActive(b));
    h.advance(0.1);
    EXPECT_TRUE(h.isActive(b));
}

TEST(SyncScheduler, MergesEqualQueuedJobsOnlyEverMovingTheStartEarlier) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1);
    // Shares of the same 10 s delay, giving 5 s, 9 s and 1 s in turn.
    h.draws = {0.5, 0.9, 0.1};
    h.enqueue(inbox(a), 10);  // due in 5 s
    h.enqueue(inbox(a), 10);  // 9 s: keeps 5 s
    EXPECT_EQ(h.queued(), 1);
    h.enqueue(inbox(a), 10);  // 1 s: earlier, taken
    EXPECT_EQ(h.metrics().merged, 2);
    EXPECT_EQ(h.queued(), 1);
    // Both merges went into one entry, now due at 1 s. Had the first start been kept, nothing
    // would run before 5 s.
    h.advance(0.99);
    EXPECT_FALSE(h.isActive(a));
    h.advance(0.01);
    EXPECT_TRUE(h.isActive(a));

    // A job equal to the running one is queued, not merged: merging looks at the queue only.
    h.enqueue(inbox(a));
    EXPECT_EQ(h.queued(), 1);
    EXPECT_EQ(h.metrics().merged, 2);
    // Ending the first run lets the queued twin start, which makes two starts in all.
    h.finish(a);
    EXPECT_TRUE(h.isActive(a));
    EXPECT_EQ(h.metrics().started, 2);
}

TEST(SyncScheduler, EnqueueContentsOfEnqueuesEachJobInListOrder) {
    {
        SCOPED_TRACE("each job draws its own share of the one delay, in list order");
        SchedulerHarness h;
        const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3), paused = accountNumber(4);
        h.run(h.scheduler.pause(paused));
        h.draws = {0.5, 0.1, 0.9};
        h.run(h.scheduler.enqueueContentsOf({inbox(a), inbox(paused), inbox(b), inbox(c)}, 10));
        EXPECT_EQ(h.randomCalls, 3);  // the paused account's job is dropped before it draws
        EXPECT_EQ(h.queued(), 3);
        const std::pair<double, Uuid> starts[] = {{1, b}, {4, a}, {4, c}};  // at 1 s, 5 s and 9 s
        // The steps are relative to the previous start. Each account is checked a hundredth of a
        // second before its time and again at it, so a swapped draw would show up.
        for (const auto& [step, account] : starts) {
            h.advance(step - 0.01);
            EXPECT_FALSE(h.isActive(account));
            h.advance(0.01);
            EXPECT_TRUE(h.isActive(account));
        }
        EXPECT_EQ(h.activeAccounts().size(), 3u);
    }
    {
        SCOPED_TRACE("each job pumps as it is enqueued, and list order is arrival order");
        SchedulerHarness h(testing::schedulerConfiguration(1));
        const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3);
        // The first job takes the only slot before the visible job behind it is even queued, and
        // its twin later in the list finds no queued job to merge with. b's inbox arrives before
        // a's and goes first although the scheduler visits a's queue first.
        h.run(h.scheduler.enqueueContentsOf(
            {folders(c), SyncJob(a, Kind::visible), folders(c), inbox(b), inbox(a)}));
        EXPECT_EQ(h.randomCalls, 0);
        EXPECT_EQ(h.runningJob(c), folders(c));
        EXPECT_EQ(h.queued(), 4);
        EXPECT_EQ(h.metrics().merged, 0);
        // With one slot there is a single active account, so front() is the job to end. Kind
        // decides first and arrival second: a's visible job, b's inbox, a's inbox, and c's second
        // folders job last.
        for (const SyncJob& next : {SyncJob(a, Kind::visible), inbox(b), inbox(a), folders(c)}) {
            h.finish(h.activeAccounts().front());
            EXPECT_EQ(h.started.back(), next);
        }
    }
}

TEST(SyncScheduler, DropsJobsOfPausedAndBlockedAccounts) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1), b = accountNumber(2);
    h.run(h.scheduler.pause(a));
    h.run(h.scheduler.block(b, "no"));
    // Both jobs are dropped on arrival, before they are counted and, for the delayed one, before a
    // draw is made. That is why the metrics still equal a default value.
    h.enqueue(inbox(a));
    h.enqueue(inbox(b), 5);
    EXPECT_EQ(h.queued(), 0);
    EXPECT_EQ(h.metrics(), SyncScheduler::Metrics{});
    EXPECT_TRUE(h.started.empty());
    EXPECT_EQ(h.randomCalls, 0);
}

// --- picking ---

TEST(SyncScheduler, PicksByKindThenFocusThenArrival) {
    SchedulerHarness h(testing::schedulerConfiguration(1));
    const Uuid z = accountNumber(0), b = accountNumber(2), c = accountNumber(3), d = accountNumber(4),
               e = accountNumber(5);
    // Takes the only slot, so the four jobs after it have to queue and compete.
    h.enqueue(inbox(z));
    h.enqueue(folders(e));
    h.enqueue(inbox(b));
    h.enqueue(inbox(c));
    h.enqueue(SyncJob(d, Kind::visible));
    // Focus breaks the tie between the two inbox jobs in favour of c, although b came first. It
    // does not lift c above d's visible job, since kind is compared before focus.
    h.run(h.scheduler.setFocus(c));
    // Each round ends the running job and names its successor. The final z has no job left to
    // start: it is there so that one more round ends e's job before the loop breaks off.
    for (const Uuid& next : {d, c, b, e, z}) {
        const auto running = h.started.back().accountID;
        h.finish(running);
        if (next == z) break;
        EXPECT_EQ(h.started.back().accountID, next);
    }
    EXPECT_EQ(h.started.size(), 5u);
    EXPECT_EQ(h.metrics().maxInFlight, 1);
}

TEST(SyncScheduler, RunsOneJobPerAccountAndAtMostTheConfiguredNumber) {
    SchedulerHarness h(testing::schedulerConfiguration(2));
    const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3);
    h.enqueue(inbox(a));
    // While a's inbox job runs, its two folders jobs wait even with a slot free, because an
    // account runs one job at a time. The free slot goes to b.
    h.enqueue(folders(a, "One"));
    h.enqueue(folders(a, "Two"));
    h.enqueue(inbox(b));
    h.enqueue(inbox(c));
    EXPECT_EQ(h.runningCount(), 2);
    EXPECT_TRUE(h.isActive(a));
    EXPECT_TRUE(h.isActive(b));
    EXPECT_FALSE(h.isActive(c));
    h.finish(a);  // c's inbox outranks a's folders
    EXPECT_TRUE(h.isActive(c));
    EXPECT_FALSE(h.isActive(a));
    h.finish(b);
    // Of a's two equal-ranking jobs, the one enqueued first runs first.
    EXPECT_EQ(h.runningJob(a), folders(a, "One"));
    EXPECT_EQ(h.overlaps, 0);
    EXPECT_EQ(h.metrics().maxInFlight, 2);
}

TEST(SyncScheduler, HostFamilyLimit) {
    // Four slots but one per family, so an account that waits here does so because of its family
    // and not for want of a slot.
    SchedulerHarness h(testing::schedulerConfiguration(4, 1));
    const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3);
    h.run(h.scheduler.setHostFamily("google", a));
    h.run(h.scheduler.setHostFamily("google", b));
    h.enqueue(inbox(a));
    h.enqueue(inbox(b));
    h.enqueue(inbox(c));  // no family: never held back
    EXPECT_TRUE(h.isActive(a));
    EXPECT_FALSE(h.isActive(b));
    EXPECT_TRUE(h.isActive(c));
    // Ending a's job gives the family's single place to b.
    h.finish(a);
    EXPECT_TRUE(h.isActive(b));

    h.enqueue(inbox(a));
    EXPECT_FALSE(h.isActive(a));
    // b still holds the family's place at this point. Without a family, a is no longer counted
    // against it, and the pump from kick() starts its waiting job.
    h.run(h.scheduler.setHostFamily(std::nullopt, a));
    h.run(h.scheduler.kick());
    EXPECT_TRUE(h.isActive(a));

    // A limit of 0 holds back every account with a family.
    SchedulerHarness none(testing::schedulerConfiguration(4, 0));
    none.run(none.scheduler.setHostFamily("fastmail", a));
    none.enqueue(inbox(a));
    none.enqueue(inbox(b));
    EXPECT_FALSE(none.isActive(a));
    EXPECT_TRUE(none.isActive(b));
}

// --- failures and back-off ---

TEST(SyncScheduler, RetryableFailurePutsTheJobBackFirstAndBacksOffFurtherEachTime) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1);
    h.enqueue(inbox(a));
    h.enqueue(folders(a));
    // The virtual clock moves only when the test advances it, so this is also the instant of the
    // failure below.
    const Date t0 = h.clock.now();
    h.finish(a, MailError::timeout());
    // Attempts count from 0, so the first failure is attempt 0; no value at all means no back-off.
    EXPECT_EQ(h.attempt(a), 0);
    EXPECT_EQ(h.status(a), AccountStatus::retrying(plus(t0, 15), MailErrorText::message(MailError::timeout())));
    EXPECT_EQ(h.queued(), 2);
    EXPECT_EQ(h.metrics().failed, 1);

    // Just short of the 15 s of the first back-off; the next tenth completes it.
    h.advance(14.9);
    EXPECT_FALSE(h.isActive(a));
    h.advance(0.1);
    EXPECT_EQ(h.runningJob(a), inbox(a));  // the put-back job goes before the older folders job
    EXPECT_EQ(h.status(a), AccountStatus::syncing());

    const Date t1 = h.clock.now();
    // A second failure without a success in between doubles the wait from 15 s to 30 s, even
    // though the error is a different one.
    h.finish(a, MailError::connectionClosed());
    EXPECT_EQ(h.attempt(a), 1);
    EXPECT_EQ(h.status(a).as<AccountStatus::Retrying>()->at, plus(t1, 30));

    h.advance(30);
    h.finish(a);  // success: back-off gone, the folders job follows at once
    EXPECT_EQ(h.attempt(a), std::nullopt);
    EXPECT_EQ(h.runningJob(a), folders(a));
    EXPECT_EQ(h.status(a), AccountStatus::syncing());
    h.finish(a);
    EXPECT_EQ(h.status(a), AccountStatus::idle(h.clock.now()));
}

TEST(SyncScheduler, TheTimerNeverWakesBeforeAJitteredBackoffEnds) {
    // A wake-up a nanosecond early found the account still backing off and re-armed a zero-length
    // timer, again and again: in virtual time that never ends.
    for (const double draw : {0.123456789, 0.3, 0.7777, 0.987654321}) {
        SCOPED_TRACE(draw);
        SchedulerHarness h;
        const Uuid a = accountNumber(1);
        h.enqueue(inbox(a));
        // The draw jitters the back-off, which gives it a length that does not fall on a round
        // number of seconds. Such lengths are where rounding between two clock resolutions can
        // lose a tick.
        h.draws = {draw};
        h.finish(a, MailError::timeout());
        const AccountStatus status = h.status(a);
        const auto* retrying = status.as<AccountStatus::Retrying>();
        ASSERT_TRUE(retrying);
        // The end of the back-off is a wall-clock time but the timer runs on the monotonic clock,
        // so the remaining wait is converted before the two are compared.
        const auto wait = std::chrono::duration_cast<Clock::Duration>(retrying->at - h.clock.now());
        ASSERT_TRUE(h.clock.nextDeadline());
        // An ASSERT, not an EXPECT: with a deadline that comes too early, the advance below might
        // never return.
        ASSERT_GE(*h.clock.nextDeadline(), h.clock.monotonicNow() + wait);
        // Advancing by exactly the wait also shows that the wake-up is not late, because the job
        // must be running right after it.
        h.clock.advance(wait);
        EXPECT_TRUE(h.isActive(a));
    }
}

TEST(SyncScheduler, FailedJobIsNotPutBackBesideItsTwin) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1);
    h.enqueue(inbox(a));
    // The first job is already running, so this equal one is queued beside it instead of being
    // merged.
    h.enqueue(inbox(a));
    // The failure is retryable, yet the failed job is not put back: its twin in the queue already
    // stands for the same work, and a second entry would run it twice.
    h.finish(a, MailError::protocolError("Server closed session: bye"));
    EXPECT_EQ(h.queued(), 1);
}

// One row per way a job can end, with the account's state when it ends.
TEST(SyncScheduler, JobEndTransitions) {
    // The state the account is brought into while its job is still running.
    enum class Before { nothing, moreQueued, paused, blocked, offline };
    using Outcome = SchedulerHarness::Outcome;
    // An empty outcome is a success, and an empty attempt means that no back-off exists. The
    // status is a function because retry times depend on the clock of the harness, which is
    // created afresh for each row.
    struct Row {
        const char* name;
        Before before;
        Outcome outcome;
        int succeeded, failed, queued;
        std::optional<int> attempt;
        std::function<AccountStatus(Date now)> status;
    };
    const std::string timeoutText = MailErrorText::message(MailError::timeout());
    const Outcome refused = MailError::temporarilyRefused("later");
    const Outcome cancelled = std::error_code(asio::error::operation_aborted);
    // A retryable error counts as failed, puts the job back and records attempt 0. Bad credentials
    // drop the queue instead, and a cancellation counts neither as success nor as failure. A
    // paused or blocked account keeps that status: its failure is counted, but the job is not put
    // back and no attempt is recorded. Being offline hides the back-off from the status only; the
    // job and the attempt are kept.
    const Row rows[] = {
        {"success", Before::nothing, std::nullopt, 1, 0, 0, std::nullopt,
         [](Date now) { return AccountStatus::idle(now); }},
        {"success, more queued", Before::moreQueued, std::nullopt, 1, 0, 0, std::nullopt,
         [](Date) { return AccountStatus::syncing(); }},
        {"refusal", Before::nothing, refused, 0, 1, 1, 0,
         [&](Date now) { return AccountStatus::retrying(plus(now, 120), MailErrorText::message(MailError::temporarilyRefused("later"))); }},
        {"network", Before::nothing, MailError::timeout(), 0, 1, 1, 0,
         [&](Date now) { return AccountStatus::retrying(plus(now, 15), timeoutText); }},
        {"server", Before::nothing, MailError::commandFailed("SELECT", "NO nope"), 0, 1, 1, 0,
         [](Date now) {
             return AccountStatus::retrying(plus(now, 15), MailErrorText::message(MailError::commandFailed("SELECT", "NO nope")));
         }},
        {"socket error", Before::nothing, std::error_code(ECONNRESET, std::system_category()), 0, 1, 1, 0,
         [](Date now) {
             return AccountStatus::retrying(plus(now, 15),
                                            MailErrorText::message(std::error_code(ECONNRESET, std::system_category())));
         }},
        {"credentials", Before::moreQueued, MailError::authenticationFailed("bad"), 0, 1, 0, std::nullopt,
         [](Date) { return AccountStatus::needsPassword("Sign-in failed: bad"); }},
        {"cancelled", Before::nothing, cancelled, 0, 0, 0, std::nullopt, [](Date) { return AccountStatus::idle(); }},
        {"network while paused", Before::paused, MailError::timeout(), 0, 1, 0, std::nullopt,
         [](Date) { return AccountStatus::paused(); }},
        {"success while paused", Before::paused, std::nullopt, 1, 0, 0, std::nullopt,
         [](Date) { return AccountStatus::paused(); }},
        {"network while blocked", Before::blocked, MailError::timeout(), 0, 1, 0, std::nullopt,
         [](Date) { return AccountStatus::needsPassword("typed wrong"); }},
        {"network while offline", Before::offline, MailError::timeout(), 0, 1, 1, 0,
         [](Date) { return AccountStatus::offline(); }},
        {"success while offline", Before::offline, std::nullopt, 1, 0, 0, std::nullopt,
         [](Date) { return AccountStatus::offline(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SchedulerHarness h;
        const Uuid a = accountNumber(1);
        h.makeNextJobsStubborn(a);  // so that pausing leaves the job running
        h.enqueue(inbox(a));
        switch (row.before) {
            case Before::nothing:
                break;
            case Before::moreQueued:
                // Queued behind the running inbox job. It starts when that one succeeds, which is
                // why the success row expects an empty queue and a syncing status.
                h.enqueue(folders(a));
                break;
            case Before::paused:
                h.run(h.scheduler.pause(a));
                break;
            case Before::blocked:
                h.run(h.scheduler.block(a, "typed wrong"));
                break;
            case Before::offline:
                h.run(h.scheduler.setOnline(false));
                break;
        }
        h.finish(a, row.outcome);
        const auto metrics = h.metrics();
        EXPECT_EQ(metrics.succeeded, row.succeeded);
        EXPECT_EQ(metrics.failed, row.failed);
        EXPECT_EQ(h.queued(), row.queued);
        EXPECT_EQ(h.attempt(a), row.attempt);
        // No time passes between the end of the job and this line, so the clock still shows the
        // instant the back-off was counted from.
        EXPECT_EQ(h.status(a), row.status(h.clock.now()));
    }
}

// The runner may throw instead of returning an error, when called or while it works: the
// exception is the job's error, a std::system_error by its code.
TEST(SyncScheduler, AThrowingRunnerEndsItsJobWithThatError) {
    struct Row {
        const char* name;
        // Tells a throw from the call itself, before there is anything to await, from one raised
        // while the returned work is running.
        bool throwsWhenCalled;
        std::exception_ptr exception;
        std::optional<std::error_code> error;  // none: a cancellation
    };
    const std::error_code reset(ECONNRESET, std::system_category());
    // Stands for exceptions that carry no error code, such as a runtime_error or a thrown int.
    const std::error_code failed = make_error_code(AsyncErrc::failed);
    const Row rows[] = {
        {"system error while working", false, std::make_exception_ptr(std::system_error(reset)), reset},
        {"system error when called", true, std::make_exception_ptr(std::system_error(reset)), reset},
        {"other exception while working", false, std::make_exception_ptr(std::runtime_error("boom")), failed},
        {"other exception when called", true, std::make_exception_ptr(std::runtime_error("boom")), failed},
        {"not even a std::exception", false, std::make_exception_ptr(42), failed},
        {"cancellation", false,
         std::make_exception_ptr(std::system_error(make_error_code(asio::error::operation_aborted))), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SchedulerHarness h;
        h.recordStatuses();
        const Uuid a = accountNumber(1);
        // Has to be set up before enqueue(), which starts the job at once and so calls the runner.
        if (row.throwsWhenCalled) h.makeNextCallThrow(a, row.exception);
        h.enqueue(inbox(a));
        if (!row.throwsWhenCalled) h.finishByThrowing(a, row.exception);
        EXPECT_FALSE(h.isActive(a));
        EXPECT_EQ(h.runningCount(), 0);
        // The job counts as started even if the runner threw before doing any work.
        EXPECT_EQ(h.metrics().started, 1);
        if (row.error) {
            EXPECT_EQ(h.metrics().failed, 1);
            EXPECT_EQ(h.queued(), 1);  // put back, behind its back-off
            EXPECT_EQ(h.attempt(a), 0);
            EXPECT_EQ(h.status(a),
                      AccountStatus::retrying(plus(h.clock.now(), 15), MailErrorText::message(*row.error)));
        } else {
            EXPECT_EQ(h.metrics().failed, 0);
            EXPECT_EQ(h.queued(), 0);
            EXPECT_EQ(h.status(a), AccountStatus::idle());
        }
        // The account is free again: its next job runs.
        h.run(h.scheduler.retryNow(a));
        h.enqueue(inbox(a));
        EXPECT_EQ(h.runningJob(a), inbox(a));
        EXPECT_EQ(h.overlaps, 0);
    }
}

// Near the clock's end the back-off's end and a delayed job's start stop at the last instant the
// clock holds; wrapped round into the past they would let the account start at once.
TEST(SyncScheduler, TimesBeyondTheClocksEndSaturate) {
    // Leaves 10 s of representable time, less than the 15 s back-off and the 120 s one used below.
    const Date start = Date::max() - std::chrono::duration_cast<Date::duration>(10s);
    SchedulerHarness h(testing::schedulerConfiguration(), start);
    const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3);
    h.enqueue(inbox(a));
    h.finish(a, MailError::timeout());
    EXPECT_EQ(h.status(a), AccountStatus::retrying(Date::max(), MailErrorText::message(MailError::timeout())));
    // A noted failure starts a back-off for an account that has run no job at all.
    h.run(h.scheduler.noteFailure(b, SyncFailureKind::temporaryRefusal, "later"));
    EXPECT_EQ(h.status(b), AccountStatus::retrying(Date::max(), "later"));
    // Held by the back-off just noted, not by a delay of its own.
    h.enqueue(inbox(b));
    h.enqueue(inbox(c), 100);
    // Stays 5 s short of the clock's last instant, so that advancing does not overflow by itself.
    // All three jobs must still be queued then: a's put-back one, b's and c's.
    h.advance(5);
    h.run(h.scheduler.kick());
    EXPECT_TRUE(h.activeAccounts().empty());
    EXPECT_EQ(h.queued(), 3);

    // An endless policy far from the clock's end still gives a back-off in the future.
    for (const double endless : {1e300, std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(endless);
        auto configuration = testing::schedulerConfiguration();
        // Neither value fits any integer tick count, and converting such a double directly would
        // be undefined behaviour in C++. The policy therefore has to be capped before it becomes a
        // time.
        configuration.networkBackoff = BackoffPolicy{endless, 2, endless, 0};
        SchedulerHarness far(configuration);
        far.enqueue(inbox(a));
        far.finish(a, MailError::timeout());
        const AccountStatus status = far.status(a);
        const auto retrying = status.as<AccountStatus::Retrying>();
        ASSERT_TRUE(retrying);
        // The exact cap is left open; the back-off only has to end more than a hundred years
        // ahead.
        EXPECT_GT(retrying->at, plus(far.clock.now(), 100.0 * 365 * 24 * 3600));
        // A million seconds is less than twelve days, far inside that back-off.
        far.advance(1e6);
        EXPECT_FALSE(far.isActive(a));
    }
}

TEST(SyncScheduler, CredentialsFailureBlocksUntilUnblocked) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1);
    h.enqueue(inbox(a));
    h.enqueue(folders(a));
    // Drops the folders job waiting behind the failed one, and the failed job is not put back
    // either. The account then refuses new work, as the next enqueue shows.
    h.finish(a, MailError::authenticationFailed("bad"));
    h.enqueue(inbox(a));
    EXPECT_EQ(h.queued(), 0);
    EXPECT_FALSE(h.isActive(a));
    EXPECT_TRUE(h.status(a).isPasswordNeeded());

    // Unblocking restores no work, so a job has to be enqueued again. The idle status carries no
    // time because this account has never completed a sync.
    h.run(h.scheduler.unblock(a));
    EXPECT_EQ(h.status(a), AccountStatus::idle());
    h.enqueue(inbox(a));
    EXPECT_TRUE(h.isActive(a));
}

// --- timer, online state, idleness ---

TEST(SyncScheduler, OneTimerAtTheEarliestWaitingTime) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3);
    const auto start = h.clock.monotonicNow();
    // Shares of a 10 s delay: starts at 5 s, 2 s and 9 s for a, b and c.
    h.draws = {0.5, 0.2, 0.9};
    h.enqueue(inbox(a), 10);  // 5 s
    EXPECT_EQ(h.clock.pendingSleeps(), 1u);
    EXPECT_EQ(h.clock.nextDeadline(), start + 5s);
    h.enqueue(inbox(b), 10);  // 2 s: re-armed earlier
    h.enqueue(inbox(c), 10);  // 9 s: the earlier timer stays
    EXPECT_EQ(h.clock.pendingSleeps(), 1u);
    EXPECT_EQ(h.clock.nextDeadline(), start + 2s);

    h.advance(2);
    EXPECT_TRUE(h.isActive(b));
    // Once b has started, the timer is armed again for the earliest entry left, a's at 5 s.
    EXPECT_EQ(h.clock.nextDeadline(), start + 5s);
    h.advance(3);
    EXPECT_TRUE(h.isActive(a));
    h.advance(4);
    EXPECT_TRUE(h.isActive(c));
    // Nothing waits any more, so no timer is left behind although three jobs are running.
    EXPECT_EQ(h.clock.pendingSleeps(), 0u);

    // A back-off later than the entry's own start decides the wake-up.
    h.finish(c, MailError::timeout());
    // c fails at 9 s. Its put-back job is due at once, but the account is held for another 15 s,
    // so the wake-up belongs at 24 s after the start.
    EXPECT_EQ(h.clock.nextDeadline(), start + 9s + 15s);
}

TEST(SyncScheduler, OfflineStartsNothingAndArmsNoTimer) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1), b = accountNumber(2);
    h.enqueue(inbox(a));
    h.run(h.scheduler.setOnline(false));
    EXPECT_EQ(h.status(a), AccountStatus::offline());
    EXPECT_TRUE(h.isActive(a));  // a running job is not cancelled
    EXPECT_FALSE(h.run(h.scheduler.isIdle()));

    // One job due now and one delayed: offline, the first does not start and the second arms no
    // timer. Coming back online has to take care of both.
    h.enqueue(inbox(b));
    h.enqueue(folders(b), 10);
    EXPECT_FALSE(h.isActive(b));
    EXPECT_EQ(h.clock.pendingSleeps(), 0u);
    h.finish(a);
    EXPECT_EQ(h.status(a), AccountStatus::offline());
    // Idle although b's two jobs are still queued: nothing can start while offline, and counting
    // them as activity would leave waitUntilIdle() below hanging.
    EXPECT_TRUE(h.run(h.scheduler.isIdle()));
    h.run(h.scheduler.waitUntilIdle());

    h.run(h.scheduler.setOnline(true));
    // Coming back online restores the time of the last sync, which ended while the scheduler was
    // offline. The clock has not moved since.
    EXPECT_EQ(h.status(a), AccountStatus::idle(h.clock.now()));
    EXPECT_TRUE(h.isActive(b));
}

TEST(SyncScheduler, WaitUntilIdle) {
    SchedulerHarness h;
    h.run(h.scheduler.waitUntilIdle());  // a fresh scheduler is idle

    const Uuid a = accountNumber(1);
    // The full share, so the job starts exactly at 3 s.
    h.draws = {1.0};
    h.enqueue(folders(a), 3);  // waiting for its random start keeps the scheduler busy
    bool done = false;
    // Spawned on its own instead of passed to run(), because the wait cannot end before the test
    // itself has advanced the clock and finished the job. The flag must outlive the coroutine that
    // sets it.
    asio::co_spawn(h.context, testing::markDone(h.scheduler.waitUntilIdle(), done), asio::detached);
    h.clock.runReady();
    EXPECT_FALSE(done);
    h.advance(3);
    EXPECT_TRUE(h.isActive(a));
    EXPECT_FALSE(done);
    h.finish(a);
    // The end of the last job resumes the waiter; no further call to the scheduler is needed.
    EXPECT_TRUE(done);
}

// --- statuses ---

TEST(SyncScheduler, ReportsEachChangeOnceInOrderEvenThroughASlowHandler) {
    SchedulerHarness h;
    h.recordStatuses(SchedulerHarness::Handler::slow);
    const Uuid a = accountNumber(1), b = accountNumber(2);
    h.enqueue(inbox(a));
    h.enqueue(inbox(b));
    h.finish(a);
    const Date synced = h.clock.now();
    h.run(h.scheduler.pause(b));
    // Repeats the pause without changing anything, as the second setOnline(false) does, so neither
    // call may add a delivery.
    h.run(h.scheduler.pause(b));
    h.run(h.scheduler.setOnline(false));
    h.run(h.scheduler.setOnline(false));
    h.run(h.scheduler.resume(b));

    bool delivered = false;
    // Waiting through a spawned coroutine lets the test look at the flag while the handler is
    // still busy.
    asio::co_spawn(h.context, testing::markDone(h.scheduler.waitForStatusDelivery(), delivered), asio::detached);
    h.clock.runReady();
    EXPECT_FALSE(delivered);  // the slow handler is still at work
    h.advance(1);
    EXPECT_TRUE(delivered);
    EXPECT_FALSE(h.concurrentDeliveries);

    using D = SchedulerHarness::Delivery;
    // Six changes out of nine calls. Going offline reports a alone, since b stays paused, and
    // resuming b gives idle even while offline. That idle has no time because b's only job was
    // cancelled by the pause.
    const std::vector<D> expected{
        {a, AccountStatus::syncing()}, {b, AccountStatus::syncing()},
        {a, AccountStatus::idle(synced)}, {b, AccountStatus::paused()},
        {a, AccountStatus::offline()}, {b, AccountStatus::idle()},
    };
    EXPECT_EQ(h.deliveries, expected);
}

TEST(SyncScheduler, AThrowingStatusHandlerDoesNotStopLaterDeliveries) {
    // A handler can throw from the call itself or from the coroutine it returned; both must leave
    // the delivery queue running.
    for (const auto kind : {SchedulerHarness::Handler::throwing, SchedulerHarness::Handler::throwingAtCall}) {
        SCOPED_TRACE(kind == SchedulerHarness::Handler::throwing ? "throws while it works" : "throws when called");
        SchedulerHarness h;
        h.recordStatuses(kind);
        const Uuid a = accountNumber(1), b = accountNumber(2);
        h.enqueue(inbox(a));
        h.enqueue(inbox(b));
        h.finish(a);
        const Date synced = h.clock.now();
        h.run(h.scheduler.pause(b));
        h.run(h.scheduler.waitForStatusDelivery());  // returns although every call threw
        using D = SchedulerHarness::Delivery;
        const std::vector<D> expected{
            {a, AccountStatus::syncing()}, {b, AccountStatus::syncing()},
            {a, AccountStatus::idle(synced)}, {b, AccountStatus::paused()},
        };
        EXPECT_EQ(h.deliveries, expected);
        EXPECT_EQ(h.changes, expected);
        EXPECT_FALSE(h.concurrentDeliveries);
    }
}

TEST(SyncScheduler, ReplacingTheHandlerKeepsDeliveriesUnderWay) {
    SchedulerHarness h;
    h.recordStatuses(SchedulerHarness::Handler::slow);
    const Uuid a = accountNumber(1);
    h.enqueue(inbox(a));  // syncing, on its way to the first handler
    std::vector<AccountStatus> second;
    // Installed while the first handler is still working on the syncing status. That delivery
    // stays with the first handler, and only changes made from here on go to this one.
    h.run(h.scheduler.setStatusHandler([&](Uuid, AccountStatus status) -> asio::awaitable<void> {
        second.push_back(std::move(status));
        co_return;
    }));
    h.finish(a);
    const Date finished = h.clock.now();
    // Without a handler, statuses are still stored and can be queried, but later changes are told
    // to no one. The idle status from the line above has already been assigned to the second
    // handler.
    h.run(h.scheduler.setStatusHandler(nullptr));
    h.run(h.scheduler.pause(a));  // stored, never delivered
    h.advance(1);
    h.run(h.scheduler.waitForStatusDelivery());
    ASSERT_EQ(h.deliveries.size(), 1u);
    EXPECT_EQ(h.deliveries[0].status, AccountStatus::syncing());
    EXPECT_EQ(second, std::vector<AccountStatus>{AccountStatus::idle(finished)});
    EXPECT_EQ(h.status(a), AccountStatus::paused());
}

TEST(SyncScheduler, RemovingAnAccountWhileItsJobRunsLeavesNoTrace) {
    for (bool stubborn : {false, true}) {
        SCOPED_TRACE(stubborn ? "job ignores cancellation" : "job ends on cancellation");
        SchedulerHarness h;
        h.recordStatuses();
        const Uuid a = accountNumber(1);
        // Must precede the enqueue, which starts the job at once.
        if (stubborn) h.makeNextJobsStubborn(a);
        h.enqueue(inbox(a));
        h.run(h.scheduler.removeAccount(a));
        if (stubborn) {
            // The account stays active until its job really ends, even though it has been removed.
            // The timeout that ends it is then ignored: not counted, not put back and not turned
            // into a status.
            EXPECT_TRUE(h.isActive(a));
            h.finish(a, MailError::timeout());
        } else {
            EXPECT_EQ(h.cancelledJobs, 1);
        }
        EXPECT_EQ(h.metrics().failed, 0);
        EXPECT_EQ(h.metrics().succeeded, 0);
        EXPECT_EQ(h.queued(), 0);
        EXPECT_TRUE(h.run(h.scheduler.statuses()).empty());
        h.run(h.scheduler.waitForStatusDelivery());
        // The one delivery from before the removal; neither the removal nor the end of the job
        // reports anything.
        EXPECT_EQ(h.deliveredFor(a), (std::vector<SchedulerHarness::Delivery>{{a, AccountStatus::syncing()}}));
        h.enqueue(inbox(a));  // the account can come back
        EXPECT_TRUE(h.isActive(a));
    }
}

// --- controls ---

// The status each control leaves, from a given state of the account.
TEST(SyncSchedulerControls, StatusTransitions) {
    using H = SchedulerHarness;
    using Step = std::function<void(H&, const Uuid&)>;
    const Step nothing = [](H&, const Uuid&) {};
    const Step pause = [](H& h, const Uuid& a) { h.run(h.scheduler.pause(a)); };
    const Step resume = [](H& h, const Uuid& a) { h.run(h.scheduler.resume(a)); };
    const Step block = [](H& h, const Uuid& a) { h.run(h.scheduler.block(a, "bad")); };
    const Step unblock = [](H& h, const Uuid& a) { h.run(h.scheduler.unblock(a)); };
    const Step offline = [](H& h, const Uuid&) { h.run(h.scheduler.setOnline(false)); };
    const Step online = [](H& h, const Uuid&) { h.run(h.scheduler.setOnline(true)); };
    // Builds a step that reports a failure from outside the scheduler's own jobs, with a fixed
    // message text.
    const auto note = [](SyncFailureKind kind) {
        return Step([kind](H& h, const Uuid& a) { h.run(h.scheduler.noteFailure(a, kind, "busy")); });
    };
    const Step retryNow = [](H& h, const Uuid& a) { h.run(h.scheduler.retryNow(a)); };
    const Step retryAll = [](H& h, const Uuid&) { h.run(h.scheduler.retryAll()); };
    const Step remove = [](H& h, const Uuid& a) { h.run(h.scheduler.removeAccount(a)); };
    // The inner lambda copies both steps, because the parameters are gone by the time the combined
    // step runs.
    const auto then = [](Step first, Step second) {
        return Step([=](H& h, const Uuid& a) {
            first(h, a);
            second(h, a);
        });
    };
    // Gives the account a last sync time, so that a later idle status can be told from one that
    // lost it.
    const Step syncedOnce = [](H& h, const Uuid& a) {
        h.enqueue(inbox(a));
        h.finish(a);
    };

    // The status function receives both times: idle is expected to carry the last sync, while a
    // back-off is counted from now.
    struct Row {
        const char* name;
        Step setup;
        Step action;
        std::function<AccountStatus(Date synced, Date now)> status;
        std::optional<int> attempt;
    };
    const auto idleSynced = [](Date synced, Date) { return AccountStatus::idle(synced); };
    // Pausing hides other states and discards a back-off, and a failure noted meanwhile records no
    // attempt. Offline, resume() gives idle where unblock() gives offline. Credentials passed to
    // noteFailure() change nothing here: blocking takes block() or a job that fails. Coming online
    // drops a network back-off but keeps a refusal's attempt, although the status already reads
    // idle. Removing an account forgets its last sync, so its idle status carries no time.
    const Row rows[] = {
        {"pause", nothing, pause, [](Date, Date) { return AccountStatus::paused(); }, std::nullopt},
        {"pause a blocked account", block, pause, [](Date, Date) { return AccountStatus::paused(); }, std::nullopt},
        {"resume", pause, resume, idleSynced, std::nullopt},
        {"resume while offline", then(pause, offline), resume, idleSynced, std::nullopt},
        {"resume what is not paused", block, resume, [](Date, Date) { return AccountStatus::needsPassword("bad"); },
         std::nullopt},
        {"resume keeps no back-off", then(note(SyncFailureKind::temporaryRefusal), pause), resume, idleSynced,
         std::nullopt},
        {"unblock", block, unblock, idleSynced, std::nullopt},
        {"unblock while offline", then(block, offline), unblock, [](Date, Date) { return AccountStatus::offline(); },
         std::nullopt},
        {"unblock while paused", then(block, pause), unblock, [](Date, Date) { return AccountStatus::paused(); },
         std::nullopt},
        {"unblock what was never blocked", note(SyncFailureKind::network), unblock, idleSynced, std::nullopt},
        {"note network failure", nothing, note(SyncFailureKind::network),
         [](Date, Date now) { return AccountStatus::retrying(plus(now, 15), "busy"); }, 0},
        {"note a second failure", note(SyncFailureKind::server), note(SyncFailureKind::server),
         [](Date, Date now) { return AccountStatus::retrying(plus(now, 30), "busy"); }, 1},
        {"note refusal", nothing, note(SyncFailureKind::temporaryRefusal),
         [](Date, Date now) { return AccountStatus::retrying(plus(now, 120), "busy"); }, 0},
        {"note failure while offline", offline, note(SyncFailureKind::network),
         [](Date, Date) { return AccountStatus::offline(); }, 0},
        {"note credentials", nothing, note(SyncFailureKind::credentials), idleSynced, std::nullopt},
        {"note cancellation", nothing, note(SyncFailureKind::cancelled), idleSynced, std::nullopt},
        {"note failure while paused", pause, note(SyncFailureKind::network),
         [](Date, Date) { return AccountStatus::paused(); }, std::nullopt},
        {"retry now", note(SyncFailureKind::network), retryNow, idleSynced, std::nullopt},
        {"retry now after a refusal", note(SyncFailureKind::temporaryRefusal), retryNow, idleSynced, std::nullopt},
        {"retry all", note(SyncFailureKind::network), retryAll, idleSynced, std::nullopt},
        {"retry all keeps refusals", note(SyncFailureKind::temporaryRefusal), retryAll,
         [](Date, Date now) { return AccountStatus::retrying(plus(now, 120), "busy"); }, 0},
        {"go offline", nothing, offline, [](Date, Date) { return AccountStatus::offline(); }, std::nullopt},
        {"go offline while paused", pause, offline, [](Date, Date) { return AccountStatus::paused(); },
         std::nullopt},
        {"go offline while blocked", block, offline, [](Date, Date) { return AccountStatus::needsPassword("bad"); },
         std::nullopt},
        {"come back online", offline, online, idleSynced, std::nullopt},
        {"come back online clears network back-off", then(note(SyncFailureKind::network), offline), online,
         idleSynced, std::nullopt},
        {"come back online keeps refusal back-off", then(note(SyncFailureKind::temporaryRefusal), offline), online,
         idleSynced, 0},
        {"remove", block, remove, [](Date, Date) { return AccountStatus::idle(); }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        H h;
        const Uuid a = accountNumber(1);
        syncedOnce(h, a);
        const Date synced = h.clock.now();
        // Keeps the last sync a minute away from now, so a status that used the wrong one of the
        // two would fail the comparison.
        h.advance(60);
        row.setup(h, a);
        row.action(h, a);
        EXPECT_EQ(h.status(a), row.status(synced, h.clock.now()));
        EXPECT_EQ(h.attempt(a), row.attempt);
        EXPECT_EQ(h.metrics().failed, 0);  // noted failures are not counted
    }
}

TEST(SyncSchedulerControls, PauseCancelsTheRunningJobAndDropsTheQueue) {
    SchedulerHarness h;
    h.recordStatuses();
    const Uuid a = accountNumber(1);
    h.enqueue(inbox(a));
    h.enqueue(folders(a));
    // The inbox job is running and the folders job is queued; the first is cancelled and the
    // second dropped, and neither returns after resume().
    h.run(h.scheduler.pause(a));
    EXPECT_EQ(h.cancelledJobs, 1);
    EXPECT_TRUE(h.run(h.scheduler.isPaused(a)));
    EXPECT_EQ(h.queued(), 0);
    EXPECT_EQ(h.status(a), AccountStatus::paused());

    h.run(h.scheduler.resume(a));
    EXPECT_FALSE(h.run(h.scheduler.isPaused(a)));
    EXPECT_EQ(h.queued(), 0);  // work has to be enqueued anew
    // Counted so that the second resume() can be shown to report no further idle status.
    const auto reported = h.deliveries.size();
    h.run(h.scheduler.resume(a));  // not paused: nothing happens
    h.run(h.scheduler.waitForStatusDelivery());
    EXPECT_EQ(h.deliveries.size(), reported);
}

TEST(SyncSchedulerControls, RetryNowStartsThePutBackJobAtOnce) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1);
    h.enqueue(inbox(a));
    // Puts the job back behind a 120 s back-off. The clock is not advanced in this test, so a
    // start can only come from the retry calls.
    h.finish(a, MailError::temporarilyRefused("slow down"));
    EXPECT_FALSE(h.isActive(a));
    h.run(h.scheduler.retryAll());
    EXPECT_FALSE(h.isActive(a));  // refusal back-offs survive retryAll
    h.run(h.scheduler.retryNow(a));
    EXPECT_TRUE(h.isActive(a));
}

TEST(SyncSchedulerControls, StopEmptiesQueuesCancelsJobsAndStaysUsable) {
    // With two slots, a and b run while both of c's jobs stay queued.
    SchedulerHarness h(testing::schedulerConfiguration(2));
    const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3);
    h.enqueue(inbox(a));
    h.enqueue(inbox(b));
    h.enqueue(inbox(c));
    h.enqueue(folders(c), 10);
    EXPECT_EQ(h.clock.pendingSleeps(), 0u);  // c is held by the concurrency limit only
    h.run(h.scheduler.stop());
    EXPECT_EQ(h.queued(), 0);
    EXPECT_EQ(h.cancelledJobs, 2);
    EXPECT_EQ(h.runningCount(), 0);
    EXPECT_EQ(h.clock.pendingSleeps(), 0u);
    // The two slots freed by the cancellations did not let c's jobs start, because the queue was
    // emptied as well.
    EXPECT_EQ(h.metrics().started, 2);
    EXPECT_EQ(h.metrics().failed, 0);

    // Stopping is not final: a job enqueued afterwards starts without any call to restart the
    // scheduler.
    h.enqueue(inbox(c));
    EXPECT_TRUE(h.isActive(c));
}

// clearBackoffs() on its own: drops every back-off but refusals, turns `retrying` into idle (or
// offline), and leaves starting the freed work to the next pump.
TEST(SyncSchedulerControls, ClearBackoffs) {
    using H = SchedulerHarness;
    using Step = std::function<void(H&, const Uuid&)>;
    // Ends a real job with the given outcome, so a retryable failure leaves both a back-off and a
    // queued job. The step from `note` below leaves a back-off alone.
    const auto failJob = [](SchedulerHarness::Outcome outcome) {
        return Step([outcome](H& h, const Uuid& a) {
            h.enqueue(inbox(a));
            h.finish(a, outcome);
        });
    };
    const auto note = [](SyncFailureKind kind) {
        return Step([kind](H& h, const Uuid& a) { h.run(h.scheduler.noteFailure(a, kind, "busy")); });
    };
    const auto then = [](Step first, Step second) {
        return Step([=](H& h, const Uuid& a) {
            first(h, a);
            second(h, a);
        });
    };
    const Step offline = [](H& h, const Uuid&) { h.run(h.scheduler.setOnline(false)); };
    const Step pause = [](H& h, const Uuid& a) { h.run(h.scheduler.pause(a)); };
    const std::string timeoutText = MailErrorText::message(MailError::timeout());

    // The columns are separate because a back-off can be cleared without a visible change of
    // status, as when the account is offline or paused.
    struct Row {
        const char* name;
        Step setup;
        bool backoffCleared;
        bool statusChanges;  // to idle with the last sync
        bool queued;         // the failed job waits in the queue
    };
    const Row rows[] = {
        {"failed job, network", failJob(MailError::timeout()), true, true, true},
        {"failed job, server", failJob(MailError::commandFailed("SELECT", "NO busy")), true, true, true},
        {"noted network failure", note(SyncFailureKind::network), true, true, false},
        {"failed job, refusal", failJob(MailError::temporarilyRefused("later")), false, false, true},
        {"noted refusal", note(SyncFailureKind::temporaryRefusal), false, false, false},
        // Going offline turned `retrying` into `offline`, which stays.
        {"network back-off while offline", then(failJob(MailError::timeout()), offline), true, false, true},
        {"network back-off while paused", then(note(SyncFailureKind::network), pause), true, false, false},
        {"no back-off", [](H&, const Uuid&) {}, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        H h;
        h.recordStatuses();
        const Uuid a = accountNumber(1);
        h.enqueue(inbox(a));
        h.finish(a);
        const Date synced = h.clock.now();
        h.advance(60);
        row.setup(h, a);
        const AccountStatus before = h.status(a);
        const auto attemptBefore = h.attempt(a);
        // Lets all earlier deliveries arrive, so that whatever follows the recorded count was
        // caused by clearBackoffs() alone.
        h.run(h.scheduler.waitForStatusDelivery());
        const std::size_t reported = h.deliveries.size();
        const std::size_t started = h.started.size();

        h.run(h.scheduler.clearBackoffs());
        // Clearing removes the attempt number too, so a later failure would count from 0 again; a
        // refusal keeps the number it had.
        EXPECT_EQ(h.attempt(a), row.backoffCleared ? std::nullopt : attemptBefore);
        const AccountStatus after = row.statusChanges ? AccountStatus::idle(synced) : before;
        EXPECT_EQ(h.status(a), after);
        h.run(h.scheduler.waitForStatusDelivery());
        // The deliveries made since the count was taken: one idle status or none.
        const std::vector<H::Delivery> told(h.deliveries.begin() + static_cast<std::ptrdiff_t>(reported),
                                            h.deliveries.end());
        EXPECT_EQ(told, (row.statusChanges ? std::vector<H::Delivery>{{a, after}} : std::vector<H::Delivery>{}));
        EXPECT_EQ(h.queued(), row.queued ? 1 : 0);
        EXPECT_EQ(h.started.size(), started);  // no pump: the freed job waits

        // The next pump starts what the cleared back-off held, and only that.
        h.run(h.scheduler.kick());
        // Three things have to hold: a queued job, a back-off that is gone, and a scheduler that
        // is online. A refused job fails the second, and the row that went offline fails the third
        // although its back-off was cleared.
        EXPECT_EQ(h.isActive(a), row.queued && row.backoffCleared && !(h.status(a) == AccountStatus::offline()));
    }

    // One call handles every account; refusals stay where they are.
    H h;
    const Uuid a = accountNumber(1), b = accountNumber(2), c = accountNumber(3);
    h.run(h.scheduler.noteFailure(a, SyncFailureKind::network, "busy"));
    h.run(h.scheduler.noteFailure(b, SyncFailureKind::temporaryRefusal, "busy"));
    h.run(h.scheduler.noteFailure(c, SyncFailureKind::server, "busy"));
    h.run(h.scheduler.clearBackoffs());
    // Idle without a time, since no account in this second harness has ever synced.
    EXPECT_EQ(h.status(a), AccountStatus::idle());
    EXPECT_EQ(h.status(b), AccountStatus::retrying(plus(h.clock.now(), 120), "busy"));
    EXPECT_EQ(h.status(c), AccountStatus::idle());
    EXPECT_EQ(h.attempt(a), std::nullopt);
    EXPECT_EQ(h.attempt(b), 0);
    EXPECT_EQ(h.attempt(c), std::nullopt);
}

// stop() leaves no queue and no timer: when no job runs either, nothing else would ever wake the
// callers waiting for idleness, so stop() resumes them itself.
TEST(SyncSchedulerControls, StopResumesIdleWaitersOnceNothingRuns) {
    enum class Running { none, endsOnCancellation, ignoresCancellation };
    const std::pair<Running, const char*> rows[] = {
        {Running::none, "only a delayed job queued"},
        {Running::endsOnCancellation, "a job that ends when cancelled"},
        {Running::ignoresCancellation, "a job that ignores cancellation"},
    };
    for (const auto& [running, name] : rows) {
        SCOPED_TRACE(name);
        SchedulerHarness h;
        const Uuid a = accountNumber(1), b = accountNumber(2);
        // Has to come before the enqueue, because the job starts at once and would otherwise end
        // when stop() cancels it.
        if (running == Running::ignoresCancellation) h.makeNextJobsStubborn(a);
        if (running != Running::none) h.enqueue(inbox(a));
        // The full 10 s delay, so the queued folders job is enough to keep the scheduler busy even
        // in the row without a running job.
        h.draws = {1.0};
        h.enqueue(folders(b), 10);
        bool done = false;
        asio::co_spawn(h.context, testing::markDone(h.scheduler.waitUntilIdle(), done), asio::detached);
        h.clock.runReady();
        // If the wait had already ended here, the checks after stop() would prove nothing.
        ASSERT_FALSE(done);

        h.run(h.scheduler.stop());
        EXPECT_EQ(h.clock.pendingSleeps(), 0u);
        if (running == Running::ignoresCancellation) {
            EXPECT_FALSE(done);  // its finish resumes the waiter
            // The job that ignored the cancellation is the last thing running, so its end resumes
            // the waiter. In the other rows the waiter is already done when stop() returns.
            h.finish(a);
        }
        EXPECT_TRUE(done);
        EXPECT_TRUE(h.run(h.scheduler.isIdle()));
    }
}

TEST(SyncSchedulerControls, ComingOnlineStartsDueWorkAndRearmsTheTimer) {
    SchedulerHarness h;
    const Uuid a = accountNumber(1), b = accountNumber(2);
    h.run(h.scheduler.setOnline(false));
    h.enqueue(inbox(a));
    // Half of 100 s: the start is fixed at 50 s when the job is enqueued, although no timer is
    // armed while offline.
    h.draws = {0.5};
    h.enqueue(inbox(b), 100);
    EXPECT_EQ(h.clock.pendingSleeps(), 0u);
    // One call does both: it starts a's job, which is already due, and arms the timer for b's,
    // which is not.
    h.run(h.scheduler.setOnline(true));
    EXPECT_TRUE(h.isActive(a));
    EXPECT_EQ(h.clock.pendingSleeps(), 1u);
    // No virtual time passed while offline, so the whole 50 s still lie ahead.
    h.advance(50);
    EXPECT_TRUE(h.isActive(b));
}

}  // namespace
}  // namespace corvane
