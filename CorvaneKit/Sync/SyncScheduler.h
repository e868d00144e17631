#pragma once
// Decides when each account's sync jobs run: per-account queues that merge equal jobs, at most one
// job per account and at most `maxConcurrentAccounts` in all, pick order by kind, then the focus
// account, then arrival; back-off after failures, blocking after refused credentials, one wake-up
// timer, and each account's status reported to a handler once per change, in order.
//
// A serialised object: every member runs on its own strand, and every operation is an
// asynchronous call that returns without waiting for jobs. Jobs run outside that strand, each in
// its own task; the job tasks and the timer hold the scheduler weakly. All time comes from the
// Clock it is given, all chance from its random source.
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include "Protocols/IMAPClientError.h"
#include "SignIn/AccountStatus.h"
#include "SignIn/BackoffPolicy.h"
#include "SignIn/SyncFailureKind.h"
#include "Support/Clock.h"
#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Sync/SyncJob.h"

namespace corvane {

class SyncScheduler {
public:
    // Fixed once the scheduler is made with it; only the two policies may be replaced before.
    class Configuration {
    public:
        // A `maxConcurrentAccounts` below 1 becomes 1. A `maxPerHostFamily` of 0 or less is kept:
        // then no job of an account with a registered family can start.
        Configuration(int maxConcurrentAccounts, std::optional<int> maxPerHostFamily, BackoffPolicy networkBackoff,
                      BackoffPolicy refusalBackoff);

        int maxConcurrentAccounts() const { return maxConcurrentAccounts_; }
        std::optional<int> maxPerHostFamily() const { return maxPerHostFamily_; }

        BackoffPolicy networkBackoff;  // after network and server failures
        BackoffPolicy refusalBackoff;  // after temporary refusals

        friend bool operator==(const Configuration&, const Configuration&) = default;

    private:
        int maxConcurrentAccounts_;
        std::optional<int> maxPerHostFamily_;
    };

    // The back-off of one account.
    struct Backoff {
        int attempt = 0;  // the failure's number in the current run of failures, from 0
        Date until;       // no new job before this time
        SyncFailureKind kind = SyncFailureKind::network;

        friend bool operator==(const Backoff&, const Backoff&) = default;
    };

    // A queued job.
    struct Entry {
        SyncJob job;
        // Arrival order: 1, 2, 3 … for enqueued jobs; a failed job put back at the front gets the
        // negative of the next number, so it sorts before all others.
        std::int64_t seq = 0;
        Date notBefore;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // Counters since the scheduler was made.
    struct Metrics {
        int started = 0;
        int succeeded = 0;
        // Ended with a credentials, refusal, network or server failure (not cancelled, not of an
        // account removed while it ran).
        int failed = 0;
        int maxInFlight = 0;
        int merged = 0;  // enqueued jobs merged into an equal queued one

        friend bool operator==(const Metrics&, const Metrics&) = default;
    };

    // Does one job, outside the scheduler. When its task is cancelled it should end soon,
    // normally with a cancellation error (or by letting Asio's cancellation exception out:
    // any exception counts as the job's error, a std::system_error by its code).
    using Perform = std::function<asio::awaitable<std::expected<void, IMAPClientError>>(SyncJob)>;
    // A uniform draw from 0 to 1.
    using RandomSource = std::function<double()>;
    // Told every status change, one call at a time, in the order of the changes, outside the
    // scheduler (on the executor the scheduler was made with).
    using StatusHandler = std::function<asio::awaitable<void>(Uuid, AccountStatus)>;

    // `clock` must outlive the scheduler and its tasks.
    SyncScheduler(asio::any_io_executor executor, Configuration configuration, Clock& clock, RandomSource random,
                  Perform perform);
    ~SyncScheduler();
    SyncScheduler(const SyncScheduler&) = delete;
    SyncScheduler& operator=(const SyncScheduler&) = delete;

    const Configuration& configuration() const;

    asio::awaitable<Metrics> metrics();
    asio::awaitable<std::map<Uuid, AccountStatus>> statuses();
    // The stored status, or idle with the account's last sync when there is none.
    asio::awaitable<AccountStatus> status(Uuid accountID);

    // Queues a job unless its account is paused or blocked; with a positive delay it starts at a
    // random point within the delay. An equal queued job is merged (it keeps the earlier start).
    asio::awaitable<void> enqueue(SyncJob job, double delaySeconds = 0);
    // Each job as enqueue() does, in order, each with its own random share.
    asio::awaitable<void> enqueueContentsOf(std::vector<SyncJob> jobs, double delaySeconds = 0);

    asio::awaitable<int> queuedCount();
    asio::awaitable<int> runningCount();
    // Nothing runs and, when online, no account has a queue that only a future notBefore or the
    // concurrency limits hold back.
    asio::awaitable<bool> isIdle();
    // Returns once a pump finds the scheduler idle (at once when it is).
    asio::awaitable<void> waitUntilIdle();
    asio::awaitable<std::optional<int>> backoffAttempt(Uuid accountID);
    // Returns when every status change made so far has reached the handler.
    asio::awaitable<void> waitForStatusDelivery();

    // For tests only, so that they can hold what the handler was told against what was changed:
    // called on the scheduler's strand with every status change at the moment it is made (also
    // while no handler is set). None removes it.
    using StatusChangeObserver = std::function<void(const Uuid&, const AccountStatus&)>;
    asio::awaitable<void> setStatusChangeObserverForTesting(StatusChangeObserver observer);

    // Controls.
    // Replaces the status handler (none removes it); deliveries under way keep theirs.
    asio::awaitable<void> setStatusHandler(StatusHandler handler);
    // Only matters with a `maxPerHostFamily`; none removes the account's family.
    asio::awaitable<void> setHostFamily(std::optional<std::string> family, Uuid accountID);
    asio::awaitable<void> setFocus(std::optional<Uuid> accountID);
    asio::awaitable<void> pause(Uuid accountID);
    asio::awaitable<void> resume(Uuid accountID);
    asio::awaitable<bool> isPaused(Uuid accountID);
    // Blocks the account until unblock(): empties its queue, drops its back-off, needsPassword.
    asio::awaitable<void> block(Uuid accountID, std::string reason);
    asio::awaitable<void> unblock(Uuid accountID);
    // A failure met outside the scheduled jobs: backs the account off like a failed job would
    // (without counting it). Credentials and cancellations are ignored.
    asio::awaitable<void> noteFailure(Uuid accountID, SyncFailureKind kind, std::string reason);
    asio::awaitable<void> retryNow(Uuid accountID);
    asio::awaitable<void> removeAccount(Uuid accountID);
    asio::awaitable<void> setOnline(bool online);
    // Drops every back-off except temporary refusals, then pumps.
    asio::awaitable<void> retryAll();
    asio::awaitable<void> clearBackoffs();
    // Empties the queues, cancels running jobs and the timer; the scheduler stays usable. Callers
    // of waitUntilIdle() are resumed at once when no job runs, else when the last one has ended.
    asio::awaitable<void> stop();
    asio::awaitable<void> kick();

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace corvane
