/*
 * Runs sync jobs for several accounts at once, at most one per account, and holds back accounts
 * that are paused, blocked or backing off. Public calls hop to one strand through `call`, change
 * the state in `Impl` there and mostly end in `pump`, which starts the best startable entries,
 * arms a single wake-up timer and releases idle waiters. Each job runs on its own strand and comes
 * back through `finish`, which records the outcome and pumps again. Status changes leave the
 * strand through `StatusDeliveries`, which calls the handler for one change at a time.
 */
#include "Sync/SyncScheduler.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <set>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/execution/outstanding_work.hpp>
#include <asio/post.hpp>
#include <asio/prefer.hpp>
#include <asio/strand.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include "Protocols/MailErrorText.h"
#include "Support/Strand.h"

namespace corvane {

namespace {

// A suspended caller (an idle waiter, a delivery waiter). It counts as work of its executor, like
// any pending operation, and is resumed by a post, never inline.
struct Resumer {
    asio::any_io_executor executor;
    std::move_only_function<void()> resume;

    template <typename Handler>
    static Resumer from(Handler handler, const asio::any_io_executor& fallback) {
        // The tracked executor keeps an `io_context` from running out of work and returning while
        // this caller is still suspended.
        return Resumer{asio::prefer(asio::any_io_executor(asio::get_associated_executor(handler, fallback)),
                                    asio::execution::outstanding_work.tracked),
                       [handler = std::move(handler)]() mutable { std::move(handler)(); }};
    }

    // Callable on an rvalue, because resuming moves the handler out: a resumer works once.
    void operator()() && { asio::post(executor, std::move(resume)); }
};

using WaitToken = const asio::use_awaitable_t<>&;

// Maps a result type to a completion signature. `void(R)` is ill-formed when a template parameter
// R is void, hence the specialization below.
template <typename R>
struct CompletionOf {
    using type = void(R);
};
template <>
struct CompletionOf<void> {
    using type = void();
};

// t + seconds, saturating at the clock's ends; NaN counts as 0.
Date plusSeconds(Date t, double seconds) {
    if (std::isnan(seconds) || seconds == 0) return t;
    // Half the clock's range, in seconds, so that converting the clamped double back to ticks
    // cannot overflow through rounding. For 64-bit nanoseconds that is about 4.6e9 s, or 146
    // years. The clamp also makes infinities finite.
    const double limit = static_cast<double>(std::numeric_limits<Date::rep>::max()) /
                         static_cast<double>(Date::period::den) * static_cast<double>(Date::period::num) / 2;
    const double clamped = std::clamp(seconds, -limit, limit);
    const auto offset = std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(clamped));
    // The test subtracts from the end of the range instead of adding to `t`, so the check itself
    // cannot overflow.
    if (offset > Date::duration::zero() && t > Date::max() - offset) return Date::max();
    if (offset < Date::duration::zero() && t < Date::min() - offset) return Date::min();
    return t + offset;
}

// Seconds from `from` to `to`, in floating point so that far-apart dates cannot overflow.
double secondsBetween(Date from, Date to) {
    using Seconds = std::chrono::duration<double>;
    // Each date becomes a double before the subtraction. That costs precision for nearby dates, so
    // the result suits a rough comparison and not an exact delay.
    return Seconds(to.time_since_epoch()).count() - Seconds(from.time_since_epoch()).count();
}

// Overflowing a signed int is undefined behaviour, so counters stay at their maximum.
int saturatingIncrement(int value) { return value == std::numeric_limits<int>::max() ? value : value + 1; }

// The delivery chain of status changes. It is shared with the task that delivers, so that
// changes made just before the scheduler goes away still arrive, one at a time and in order.
struct StatusDeliveries : std::enable_shared_from_this<StatusDeliveries> {
    // Each change carries the handler that was installed when it was made, so replacing the
    // handler does not redirect changes already queued.
    struct Delivery {
        std::shared_ptr<const SyncScheduler::StatusHandler> handler;
        Uuid accountID;
        AccountStatus status;
    };

    explicit StatusDeliveries(asio::any_io_executor executor) : executor(std::move(executor)) {}

    asio::any_io_executor executor;
    // Guards every member below it. `push` and `mark` come from the scheduler's strand while
    // `deliverAll` runs directly on `executor`.
    std::mutex mutex;
    std::deque<Delivery> pending;
    // True from the push that starts a delivery loop until that loop finds the queue empty, so no
    // two loops run at once.
    bool delivering = false;
    std::uint64_t queued = 0;     // deliveries made so far
    std::uint64_t delivered = 0;  // deliveries that have returned from their handler
    std::vector<std::pair<std::uint64_t, Resumer>> waiters;

    void push(Delivery delivery) {
        {
            std::lock_guard lock(mutex);
            pending.push_back(std::move(delivery));
            ++queued;
            // The running loop will take this entry: it clears `delivering` under this same lock,
            // and only when `pending` is empty.
            if (delivering) return;
            delivering = true;
        }
        // Posted, so that the handler never starts inline inside the scheduler's strand.
        asio::post(executor, [self = shared_from_this()] {
            asio::co_spawn(self->executor, deliverAll(self), asio::detached);
        });
    }

    // Every change made before this call.
    std::uint64_t mark() {
        std::lock_guard lock(mutex);
        return queued;
    }

    template <typename Handler>
    void wait(std::uint64_t mark, Handler handler) {
        auto resumer = Resumer::from(std::move(handler), executor);
        std::unique_lock lock(mutex);
        // Compared under the lock that `deliverAll` holds while raising `delivered`, so the last
        // awaited delivery cannot slip in between the test and the registration.
        if (delivered >= mark) {
            lock.unlock();
            std::move(resumer)();
            return;
        }
        waiters.emplace_back(mark, std::move(resumer));
    }

    static asio::awaitable<void> deliverAll(std::shared_ptr<StatusDeliveries> self) {
        for (;;) {
            std::optional<Delivery> next;
            {
                std::lock_guard lock(self->mutex);
                // The empty test and the clearing of `delivering` share one lock; otherwise a
                // change pushed between them would sit in the queue with no loop to deliver it.
                if (self->pending.empty()) {
                    self->delivering = false;
                    co_return;
                }
                next.emplace(std::move(self->pending.front()));
                self->pending.pop_front();
            }
            try {
                // `next` holds the handler until the awaited call is over, even if another handler
                // is installed meanwhile.
                auto call = (*next->handler)(next->accountID, std::move(next->status));
                co_await std::move(call);
            } catch (...) {
                // A failing handler must not stop later deliveries.
            }
            std::vector<Resumer> ready;
            {
                std::lock_guard lock(self->mutex);
                // Counted after a throwing handler too, so that waiters are not left hanging.
                ++self->delivered;
                // Moves the waiters that are due to the back, in arrival order. With `delivered`
                // at 3, a waiter marked 3 is released and one marked 5 stays.
                auto done = std::stable_partition(self->waiters.begin(), self->waiters.end(),
                                                  [&](const auto& waiter) { return waiter.first > self->delivered; });
                for (auto it = done; it != self->waiters.end(); ++it) ready.push_back(std::move(it->second));
                self->waiters.erase(done, self->waiters.end());
            }
            for (auto& resumer : ready) std::move(resumer)();
        }
    }
};

}  // namespace

// A concurrency limit of 0 or below becomes 1, since `pump` could not start anything otherwise.
SyncScheduler::Configuration::Configuration(int maxConcurrentAccounts, std::optional<int> maxPerHostFamily,
                                            BackoffPolicy networkBackoff, BackoffPolicy refusalBackoff)
    : networkBackoff(networkBackoff),
      refusalBackoff(refusalBackoff),
      maxConcurrentAccounts_(std::max(maxConcurrentAccounts, 1)),
      maxPerHostFamily_(maxPerHostFamily) {}

// The scheduler's state and logic. Jobs and the timer hold it weakly, so they do not keep it
// alive; a call posted to the strand holds it strongly until it has run.
struct SyncScheduler::Impl : std::enable_shared_from_this<Impl> {
    // The task of a running job, and the strand it runs on (its cancellation is emitted there).
    struct JobTask {
        std::shared_ptr<asio::cancellation_signal> cancel;
        Strand strand;
    };
    struct Timer {
        std::shared_ptr<asio::cancellation_signal> cancel;
        // Tells this timer from an earlier one whose coroutine is still winding down.
        std::uint64_t generation = 0;
    };
    // A place in `queues`, valid until that account's list changes.
    struct Position {
        Uuid accountID;
        std::size_t index = 0;
    };

    Impl(asio::any_io_executor executor, Configuration configuration, Clock& clock, RandomSource random,
         Perform perform)
        : executor(executor),
          strand(asio::make_strand(executor)),
          configuration(std::move(configuration)),
          clock(clock),
          random(std::move(random)),
          perform(std::make_shared<const Perform>(std::move(perform))),
          deliveries(std::make_shared<StatusDeliveries>(executor)) {}

    ~Impl() {
        // Nobody can pump any more: whoever waits for idleness waits for nothing.
        for (auto& waiter : idleWaiters) std::move(waiter)();
    }

    asio::any_io_executor executor;
    Strand strand;
    const Configuration configuration;
    // Held by reference, also by the timer coroutine, so the clock must outlive both.
    Clock& clock;
    RandomSource random;
    // Shared with each job, so a job under way can still use it after the scheduler is gone.
    std::shared_ptr<const Perform> perform;
    std::shared_ptr<const StatusHandler> statusHandler;
    StatusChangeObserver changeObserver;

    // Everything below is touched on `strand` only. Ordered maps keep every walk over the
    // accounts (and so the order of status reports) reproducible.
    std::map<Uuid, std::vector<Entry>> queues;  // never holds an empty list
    // Has the same keys as `tasks`: `start` fills both and `finish` clears both. An account stays
    // here after its job is cancelled, until the job has really ended.
    std::map<Uuid, SyncJob> running;
    std::map<Uuid, JobTask> tasks;
    // An entry outlives its `until`: the account may run again, but the attempt count stays, so
    // another failure waits by the next step.
    std::map<Uuid, Backoff> backoffs;
    // Independent of `blocked`; an account can be in both, and then its paused status is the one
    // shown.
    std::set<Uuid> paused;
    std::set<Uuid> blocked;
    std::map<Uuid, std::string> hostFamilies;
    // An account without an entry here is reported as idle.
    std::map<Uuid, AccountStatus> statuses;
    std::map<Uuid, Date> lastSync;
    // Accounts removed while their job ran; `finish` drops the outcome of such a job.
    std::set<Uuid> removedWhileRunning;
    bool online = true;
    std::optional<Uuid> focus;
    // Numbers the queue entries. New jobs take the value itself and retried jobs its negative,
    // which puts retries first among equals.
    std::int64_t seq = 0;
    std::optional<Timer> timer;
    // Set and cleared together with `timer`.
    std::optional<Date> timerFireDate;
    std::uint64_t timerGenerations = 0;
    std::vector<Resumer> idleWaiters;
    Metrics metrics;
    std::shared_ptr<StatusDeliveries> deliveries;

    // --- queries ---

    std::optional<Date> lastSyncOf(const Uuid& id) const {
        const auto found = lastSync.find(id);
        if (found == lastSync.end()) return std::nullopt;
        return found->second;
    }

    AccountStatus idleStatus(const Uuid& id) const { return AccountStatus::idle(lastSyncOf(id)); }

    AccountStatus statusOf(const Uuid& id) const {
        const auto found = statuses.find(id);
        return found != statuses.end() ? found->second : idleStatus(id);
    }

    bool isPausedOrBlocked(const Uuid& id) const { return paused.contains(id) || blocked.contains(id); }

    // A back-off whose `until` is later than t.
    bool isBackingOff(const Uuid& id, Date t) const {
        const auto found = backoffs.find(id);
        return found != backoffs.end() && found->second.until > t;
    }

    int queued() const {
        std::size_t count = 0;
        for (const auto& [id, queue] : queues) count += queue.size();
        return static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max()));
    }

    bool isIdle(Date t) const {
        if (!running.empty()) return false;
        // Offline with nothing running counts as idle however full the queues are, because no job
        // can start.
        if (!online) return true;
        for (const auto& [id, queue] : queues) {
            // Jobs held by a pause, a block or a back-off do not keep the scheduler busy. A job
            // that merely waits for its `notBefore` does.
            if (!queue.empty() && !isPausedOrBlocked(id) && !isBackingOff(id, t)) return false;
        }
        return true;
    }

    // --- status ---

    void setStatus(const Uuid& id, AccountStatus status) {
        const auto found = statuses.find(id);
        // A repeated status is dropped here, so observers and the handler hear about real changes.
        if (found != statuses.end() && found->second == status) return;
        if (found != statuses.end()) {
            found->second = status;
        } else {
            statuses.emplace(id, status);
        }
        // The observer runs inline on the strand, before the handler's copy is queued.
        if (changeObserver) changeObserver(id, status);
        if (!statusHandler) return;
        deliveries->push({statusHandler, id, std::move(status)});
    }

    // --- picking and starting ---

    std::optional<Position> nextEntry(Date t) const {
        if (!online) return std::nullopt;
        const auto familyLimit = configuration.maxPerHostFamily();
        // The views point into `hostFamilies`, which does not change during this walk.
        std::map<std::string_view, int> familyCounts;
        if (familyLimit) {
            for (const auto& [id, job] : running) {
                if (const auto family = hostFamilies.find(id); family != hostFamilies.end()) {
                    ++familyCounts[family->second];
                }
            }
        }
        std::optional<Position> best;
        std::tuple<int, int, std::int64_t> bestKey{};
        for (const auto& [id, queue] : queues) {
            // Skipping accounts that already run is what keeps each account to one job at a time.
            if (running.contains(id) || isPausedOrBlocked(id) || isBackingOff(id, t)) continue;
            if (familyLimit) {
                if (const auto family = hostFamilies.find(id); family != hostFamilies.end()) {
                    const auto count = familyCounts.find(family->second);
                    // An account without a family is not limited. A family at its limit is skipped
                    // whole, however urgent its jobs are.
                    if ((count != familyCounts.end() ? count->second : 0) >= *familyLimit) continue;
                }
            }
            const int focusRank = focus && *focus == id ? 0 : 1;
            for (std::size_t index = 0; index < queue.size(); ++index) {
                const Entry& entry = queue[index];
                if (entry.notBefore > t) continue;
                // The smallest key wins: kind first, then focus, then age. An inbox job elsewhere
                // (1, 1, 9) beats the focused account's folders job (2, 0, 5), but within one kind
                // the focused account's (1, 0, 9) beats an older (1, 1, 3).
                const std::tuple key{SyncJob::rawValue(entry.job.kind), focusRank, entry.seq};
                if (!best || key < bestKey) {
                    best = Position{id, index};
                    bestKey = key;
                }
            }
        }
        return best;
    }

    // Must follow any change that could let a job start, move the next wake-up or make the
    // scheduler idle. One reading of the clock serves the whole pass, so picking, timer and
    // idleness agree on what is due.
    void pump() {
        const Date t = clock.now();
        while (static_cast<int>(running.size()) < configuration.maxConcurrentAccounts()) {
            const auto next = nextEntry(t);
            if (!next) break;
            const auto queue = queues.find(next->accountID);
            // The job is moved out before its entry is erased, and `next` is not used again after
            // that.
            SyncJob job = std::move(queue->second[next->index].job);
            queue->second.erase(queue->second.begin() + static_cast<std::ptrdiff_t>(next->index));
            // Keeps empty lists out of `queues`; `finish` takes the mere presence of a key to mean
            // that work is waiting.
            if (queue->second.empty()) queues.erase(queue);
            start(std::move(job));
        }
        // Armed after the starts, since accounts that now run need no wake-up.
        scheduleTimer(t);
        if (isIdle(t)) resumeIdleWaiters();
    }

    // In the order in which they began waiting.
    void resumeIdleWaiters() {
        auto waiters = std::exchange(idleWaiters, {});
        for (auto& waiter : waiters) std::move(waiter)();
    }

    void start(SyncJob job) {
        const Uuid id = job.accountID;
        // Registered before anything is posted, so the next turn of the loop in `pump` already
        // sees this account and slot as taken.
        running.insert_or_assign(id, job);
        metrics.started = saturatingIncrement(metrics.started);
        metrics.maxInFlight = std::max(metrics.maxInFlight, static_cast<int>(running.size()));
        setStatus(id, AccountStatus::syncing());

        auto cancel = std::make_shared<asio::cancellation_signal>();
        // A strand per job lets jobs run in parallel and keeps their work off the scheduler's
        // strand.
        Strand jobStrand = asio::make_strand(executor);
        tasks.insert_or_assign(id, JobTask{cancel, jobStrand});
        // Posted to the job's strand first: co_spawn would otherwise run the job inline, inside the
        // scheduler's strand, up to its first suspension. The completion handler keeps the signal
        // alive for as long as its slot may be used.
        asio::post(jobStrand, [weak = weak_from_this(), perform = perform, job = std::move(job), strand = strand,
                               jobStrand, cancel]() mutable {
            asio::co_spawn(jobStrand, runJob(std::move(weak), std::move(perform), std::move(job), std::move(strand)),
                           asio::bind_cancellation_slot(cancel->slot(), [cancel](std::exception_ptr) {}));
        });
    }

    static asio::awaitable<void> runJob(std::weak_ptr<Impl> weak, std::shared_ptr<const Perform> perform, SyncJob job,
                                        Strand schedulerStrand) {
        std::optional<IMAPClientError> error;
        const auto state = co_await asio::this_coro::cancellation_state;
        // A job cancelled by this point does not call `perform` and reports an abort.
        if (state.cancelled() != asio::cancellation_type::none) {
            error = std::error_code(asio::error::operation_aborted);
        } else {
            try {
                auto work = (*perform)(job);
                auto result = co_await std::move(work);
                if (!result) error = std::move(result.error());
            } catch (const std::system_error& thrown) {
                error = thrown.code();
            } catch (...) {
                error = make_error_code(AsyncErrc::failed);
            }
        }
        // Every outcome, thrown ones included, leaves through this post. Without it the account
        // would stay in `running` and get no further job. If the scheduler is gone, the outcome is
        // dropped.
        asio::post(schedulerStrand, [weak = std::move(weak), job = std::move(job), error = std::move(error)]() {
            if (const auto self = weak.lock()) self->finish(job, error);
        });
    }

    // A request only: the account keeps its slot until the job ends and `finish` runs. The signal
    // is queued behind the spawn that `start` posted to the same strand, so the slot is already
    // connected when it fires.
    void cancelTask(const Uuid& id) {
        const auto task = tasks.find(id);
        if (task == tasks.end()) return;
        // Emitted on the job's own strand: a signal may only be used where its operation runs.
        asio::post(task->second.strand, [cancel = task->second.cancel] { cancel->emit(asio::cancellation_type::terminal); });
    }

    // --- finishing and failures ---

    void finish(const SyncJob& job, const std::optional<IMAPClientError>& error) {
        const Uuid id = job.accountID;
        // Freed first, so that each `pump` below can give the slot to another job, or to this
        // account again.
        running.erase(id);
        tasks.erase(id);
        // The account was removed meanwhile: metrics, back-off and last sync time are left alone,
        // and the free slot is offered to others.
        if (removedWhileRunning.erase(id) > 0) {
            statuses.erase(id);
            pump();
            return;
        }
        if (error) {
            const SyncFailureKind kind = syncFailureKind(*error);
            switch (kind) {
                case SyncFailureKind::temporaryRefusal:
                case SyncFailureKind::network:
                case SyncFailureKind::server: {
                    metrics.failed = saturatingIncrement(metrics.failed);
                    // The failure is counted, but a paused or blocked account gets neither a retry
                    // nor a back-off.
                    if (isPausedOrBlocked(id)) break;
                    ++seq;
                    auto& queue = queues[id];
                    // If an equal job was queued while this one ran, that entry serves as the
                    // retry and no duplicate is added.
                    const bool waiting = std::any_of(queue.begin(), queue.end(),
                                                     [&](const Entry& entry) { return entry.job == job; });
                    // The negated counter sorts retries ahead of new jobs of the same kind and
                    // focus, the latest failure first: -7 comes before -5. `notBefore` is now
                    // because the back-off recorded next does the waiting.
                    if (!waiting) queue.insert(queue.begin(), Entry{job, -seq, clock.now()});
                    recordFailure(id, kind, MailErrorText::message(*error));
                    break;
                }
                case SyncFailureKind::credentials:
                    metrics.failed = saturatingIncrement(metrics.failed);
                    // `block` empties the queue, sets the status and pumps, hence the direct
                    // return.
                    block(id, MailErrorText::message(*error));
                    return;
                // Neither a failure nor a success: no metric changes and the job is not queued
                // again.
                case SyncFailureKind::cancelled:
                    break;
            }
        } else {
            metrics.succeeded = saturatingIncrement(metrics.succeeded);
            // Success ends the series of failures, so a later one starts again at attempt 0.
            backoffs.erase(id);
            lastSync.insert_or_assign(id, clock.now());
        }
        // Leaves alone the status that `recordFailure` has just set, as well as a paused or
        // blocked one.
        if (!isPausedOrBlocked(id) && !backoffs.contains(id)) {
            if (!online) {
                setStatus(id, AccountStatus::offline());
            } else if (!queues.contains(id)) {
                setStatus(id, idleStatus(id));
            }
        }
        pump();
    }

    void recordFailure(const Uuid& id, SyncFailureKind kind, std::string reason) {
        const auto current = backoffs.find(id);
        // The first failure is attempt 0 and the third in a row attempt 2. The count runs on even
        // when the kind of failure changes, though the policy below follows the latest kind.
        const int attempt = current != backoffs.end() ? saturatingIncrement(current->second.attempt) : 0;
        const BackoffPolicy& policy =
            kind == SyncFailureKind::temporaryRefusal ? configuration.refusalBackoff : configuration.networkBackoff;
        const Date t = clock.now();
        const double draw = random();
        const Date until = plusSeconds(t, policy.delay(attempt, draw));
        // The kind is kept so that `clearBackoffs` can leave temporary refusals in place.
        backoffs.insert_or_assign(id, Backoff{attempt, until, kind});
        // While offline the back-off is still recorded, but the status shows the cause that
        // matters first.
        setStatus(id, online ? AccountStatus::retrying(until, std::move(reason)) : AccountStatus::offline());
    }

    // Drops waiting work and any back-off but does not cancel a running job. Until `unblock`,
    // `enqueue` ignores the account.
    void block(const Uuid& id, std::string reason) {
        blocked.insert(id);
        queues.erase(id);
        backoffs.erase(id);
        if (!paused.contains(id)) setStatus(id, AccountStatus::needsPassword(std::move(reason)));
        pump();
    }

    // --- the timer ---

    void cancelTimer() {
        if (timer) timer->cancel->emit(asio::cancellation_type::terminal);  // the timer runs on this strand
        timer.reset();
        timerFireDate.reset();
    }

    void scheduleTimer(Date t) {
        std::optional<Date> earliest;
        for (const auto& [id, queue] : queues) {
            // A running account needs no wake-up, because its `finish` pumps.
            if (running.contains(id) || isPausedOrBlocked(id)) continue;
            // An account wakes when its earliest entry is due and its back-off is over. With
            // entries due in 5 s and 20 s and a back-off of 12 s, it wakes after 12 s.
            Date wake = Date::max();
            for (const Entry& entry : queue) wake = std::min(wake, entry.notBefore);
            if (const auto backoff = backoffs.find(id); backoff != backoffs.end()) {
                wake = std::max(wake, backoff->second.until);
            }
            // Work that is already due is held by a concurrency or family limit; the end of
            // another job pumps for it, so no timer is needed.
            if (wake > t && (!earliest || wake < *earliest)) earliest = wake;
        }
        if (!online || !earliest) {
            cancelTimer();
            return;
        }
        // A timer that fires sooner is kept: its pump finds nothing due and arms the next one.
        if (timer && timerFireDate && *timerFireDate <= *earliest) return;
        cancelTimer();
        timerFireDate = earliest;
        // Counted from the two dates in whole nanoseconds (through seconds as a double it could
        // fall short of `earliest`, and a wake-up short of it re-armed a zero-length timer forever
        // in virtual time), and never beyond what the clock can add.
        const auto maxDelay = std::chrono::duration_cast<Clock::Duration>(std::chrono::seconds(1'000'000'000));
        // A delay of 1e9 s (about 31 years) or more is capped. The timer then fires early and the
        // pump arms the remainder.
        const auto delay = secondsBetween(t, *earliest) >= 1e9 ? maxDelay : std::chrono::ceil<Clock::Duration>(*earliest - t);
        auto cancel = std::make_shared<asio::cancellation_signal>();
        const std::uint64_t generation = ++timerGenerations;
        // Set before the spawn, because the coroutine may start inline on this strand and checks
        // its generation against this field.
        timer = Timer{cancel, generation};
        asio::co_spawn(strand, runTimer(weak_from_this(), clock, delay, generation),
                       asio::bind_cancellation_slot(cancel->slot(), [cancel](std::exception_ptr) {}));
    }

    static asio::awaitable<void> runTimer(std::weak_ptr<Impl> weak, Clock& clock, Clock::Duration delay,
                                          std::uint64_t generation) {
        try {
            auto sleep = clock.sleep(delay);
            // An interrupted sleep is not an error: the checks below decide.
            (void)co_await std::move(sleep);
        } catch (const std::system_error&) {
            co_return;  // cancelled before the sleep began
        }
        const auto state = co_await asio::this_coro::cancellation_state;
        if (state.cancelled() != asio::cancellation_type::none) co_return;
        const auto self = weak.lock();
        // Stops a timer that was replaced or cancelled while its sleep was already completing.
        if (!self || !self->timer || self->timer->generation != generation) co_return;
        // Cleared before the pump; otherwise `scheduleTimer` would take the past fire date for an
        // earlier timer and arm none.
        self->timer.reset();
        self->timerFireDate.reset();
        self->pump();
    }

    // --- operations ---

    void enqueue(SyncJob job, double delaySeconds) {
        const Uuid id = job.accountID;
        // Work for a paused or blocked account is dropped, not kept for later.
        if (isPausedOrBlocked(id)) return;
        const Date t = clock.now();
        double offset = 0;
        // A positive delay is scaled by a random draw, which spreads jobs queued together: 60 s
        // with a draw of 0.25 gives 15 s. With a zero or negative delay the job is due at once and
        // nothing is drawn.
        if (delaySeconds > 0) {
            const double draw = random();
            offset = delaySeconds * draw;
        }
        const Date notBefore = plusSeconds(t, offset);
        auto& queue = queues[id];
        const auto equal = std::find_if(queue.begin(), queue.end(), [&](const Entry& entry) { return entry.job == job; });
        if (equal != queue.end()) {
            // A merge can bring the waiting job forward but not push it back, and its place in the
            // order stays. A running equal job is not looked at, so the new one runs after it.
            equal->notBefore = std::min(equal->notBefore, notBefore);
            metrics.merged = saturatingIncrement(metrics.merged);
        } else {
            ++seq;
            queue.push_back(Entry{std::move(job), seq, notBefore});
        }
        pump();
    }

    // The running job is told to stop and the queue is discarded; `paused` is set first, so a job
    // that fails from here on is not requeued.
    void pause(const Uuid& id) {
        paused.insert(id);
        queues.erase(id);
        cancelTask(id);
        setStatus(id, AccountStatus::paused());
        pump();
    }

    // Does nothing for an account that is not paused. The queue was emptied by `pause`, so callers
    // must enqueue work again.
    void resume(const Uuid& id) {
        if (paused.erase(id) == 0) return;
        backoffs.erase(id);
        setStatus(id, idleStatus(id));
        pump();
    }

    void unblock(const Uuid& id) {
        blocked.erase(id);
        backoffs.erase(id);
        if (!paused.contains(id)) setStatus(id, online ? idleStatus(id) : AccountStatus::offline());
        pump();
    }

    void noteFailure(const Uuid& id, SyncFailureKind kind, std::string reason) {
        // Kinds that `isRetryable` rejects change nothing here. The failure adds to the same
        // attempt count as failed jobs do but queues no job.
        if (!isRetryable(kind) || isPausedOrBlocked(id)) return;
        recordFailure(id, kind, std::move(reason));
        pump();
    }

    void retryNow(const Uuid& id) {
        // Forgets the attempt count along with the wait, so the next failure starts from attempt
        // 0.
        backoffs.erase(id);
        if (statusOf(id).is<AccountStatus::Retrying>()) setStatus(id, idleStatus(id));
        pump();
    }

    void clearBackoffs() {
        for (auto it = backoffs.begin(); it != backoffs.end();) {
            // The server itself asked for this wait, so it is kept.
            if (it->second.kind == SyncFailureKind::temporaryRefusal) {
                ++it;
                continue;
            }
            // Copied before the erase, which destroys the key.
            const Uuid id = it->first;
            it = backoffs.erase(it);
            const auto status = statuses.find(id);
            if (status != statuses.end() && status->second.is<AccountStatus::Retrying>()) {
                setStatus(id, online ? idleStatus(id) : AccountStatus::offline());
            }
        }
    }

    void setOnline(bool value) {
        if (value == online) return;
        online = value;
        // Gathers every account with a status or queued work once, so `setStatus` can add to
        // `statuses` without disturbing the walk.
        std::set<Uuid> accounts;
        for (const auto& [id, status] : statuses) accounts.insert(id);
        for (const auto& [id, queue] : queues) accounts.insert(id);
        for (const Uuid& id : accounts) {
            if (isPausedOrBlocked(id)) continue;
            // Going offline changes statuses and stops new starts; jobs already running are not
            // cancelled.
            if (!online) {
                setStatus(id, AccountStatus::offline());
            } else if (const auto status = statuses.find(id);
                       status != statuses.end() && status->second.is<AccountStatus::Offline>()) {
                setStatus(id, idleStatus(id));
            }
        }
        // Waits after network and server failures lose their point once the connection is back, so
        // waiting jobs can start in the pump below.
        if (online) clearBackoffs();
        pump();
    }

    void removeAccount(const Uuid& id) {
        // Marked while the job still runs, so that `finish` ignores its outcome. The slot stays
        // taken until then.
        if (running.contains(id)) removedWhileRunning.insert(id);
        queues.erase(id);
        cancelTask(id);
        backoffs.erase(id);
        paused.erase(id);
        blocked.erase(id);
        statuses.erase(id);
        hostFamilies.erase(id);
        lastSync.erase(id);
    }

    void stop() {
        queues.clear();
        // `cancelTask` merely posts, so `tasks` does not change during this loop. Nothing marks
        // the scheduler as stopped: a later `enqueue` works as usual.
        for (const auto& [id, task] : tasks) cancelTask(id);
        cancelTimer();
        // With the queues and the timer gone, only a running job's finish would pump again: when
        // none runs, nothing else would ever resume the callers waiting for idleness.
        if (isIdle(clock.now())) resumeIdleWaiters();
    }
};

namespace {

// Runs `f` on the scheduler's strand and resumes the caller on its own executor with the result.
template <typename Impl, typename F>
auto call(const std::shared_ptr<Impl>& impl, F f) -> asio::awaitable<std::invoke_result_t<F&, Impl&>> {
    using R = std::invoke_result_t<F&, Impl&>;
    using Signature = typename CompletionOf<R>::type;
    // With `use_awaitable` the operation is lazy: nothing is posted until the caller awaits the
    // result.
    return asio::async_initiate<WaitToken, Signature>(
        [](auto handler, std::shared_ptr<Impl> impl, F f) {
            // Copied first, because `impl` is moved into the lambda in the same call and the order
            // of argument evaluation is unspecified.
            auto strand = impl->strand;
            asio::post(strand, [impl = std::move(impl), f = std::move(f), handler = std::move(handler)]() mutable {
                // Taken before the handler is moved away below.
                const auto executor = asio::get_associated_executor(handler, impl->executor);
                if constexpr (std::is_void_v<R>) {
                    f(*impl);
                    asio::post(executor, std::move(handler));
                } else {
                    // `f` runs here, on the strand, while the inner lambda is built; just its
                    // finished result travels to the caller's executor.
                    asio::post(executor, [handler = std::move(handler), result = f(*impl)]() mutable {
                        std::move(handler)(std::move(result));
                    });
                }
            });
        },
        asio::use_awaitable, impl, std::move(f));
}

}  // namespace

SyncScheduler::SyncScheduler(asio::any_io_executor executor, Configuration configuration, Clock& clock,
                             RandomSource random, Perform perform)
    : impl_(std::make_shared<Impl>(std::move(executor), std::move(configuration), clock, std::move(random),
                                   std::move(perform))) {}

// Gives up the reference to the state without cancelling jobs. Those under way run on and their
// outcome is dropped once the state is gone.
SyncScheduler::~SyncScheduler() = default;

// Read without a hop to the strand, which works because the member is const.
const SyncScheduler::Configuration& SyncScheduler::configuration() const { return impl_->configuration; }

asio::awaitable<SyncScheduler::Metrics> SyncScheduler::metrics() {
    return call(impl_, [](Impl& s) { return s.metrics; });
}

asio::awaitable<std::map<Uuid, AccountStatus>> SyncScheduler::statuses() {
    return call(impl_, [](Impl& s) { return s.statuses; });
}

asio::awaitable<AccountStatus> SyncScheduler::status(Uuid accountID) {
    return call(impl_, [accountID](Impl& s) { return s.statusOf(accountID); });
}

asio::awaitable<void> SyncScheduler::enqueue(SyncJob job, double delaySeconds) {
    return call(impl_, [job = std::move(job), delaySeconds](Impl& s) mutable { s.enqueue(std::move(job), delaySeconds); });
}

asio::awaitable<void> SyncScheduler::enqueueContentsOf(std::vector<SyncJob> jobs, double delaySeconds) {
    return call(impl_, [jobs = std::move(jobs), delaySeconds](Impl& s) mutable {
        // Each job gets its own draw and its own pump, so list order matters: an early job can
        // take a free slot before a more urgent one further down is queued.
        for (auto& job : jobs) s.enqueue(std::move(job), delaySeconds);
    });
}

asio::awaitable<int> SyncScheduler::queuedCount() {
    return call(impl_, [](Impl& s) { return s.queued(); });
}

asio::awaitable<int> SyncScheduler::runningCount() {
    return call(impl_, [](Impl& s) { return static_cast<int>(s.running.size()); });
}

asio::awaitable<bool> SyncScheduler::isIdle() {
    return call(impl_, [](Impl& s) { return s.isIdle(s.clock.now()); });
}

asio::awaitable<void> SyncScheduler::waitUntilIdle() {
    return asio::async_initiate<WaitToken, void()>(
        [](auto handler, std::shared_ptr<Impl> impl) {
            auto strand = impl->strand;
            asio::post(strand, [impl = std::move(impl), handler = std::move(handler)]() mutable {
                Resumer resumer = Resumer::from(std::move(handler), impl->executor);
                // Test and registration happen in one step on the strand, so no pump can fall
                // between them and leave the caller waiting.
                if (impl->isIdle(impl->clock.now())) {
                    std::move(resumer)();
                } else {
                    impl->idleWaiters.push_back(std::move(resumer));
                }
            });
        },
        asio::use_awaitable, impl_);
}

asio::awaitable<std::optional<int>> SyncScheduler::backoffAttempt(Uuid accountID) {
    // Gives 0 after a first failure, and still gives the count once the wait is over; nothing when
    // no back-off is recorded.
    return call(impl_, [accountID](Impl& s) -> std::optional<int> {
        const auto found = s.backoffs.find(accountID);
        if (found == s.backoffs.end()) return std::nullopt;
        return found->second.attempt;
    });
}

// Must not be awaited inside a status handler: the mark includes the change being delivered, which
// counts as delivered only once that handler returns.
asio::awaitable<void> SyncScheduler::waitForStatusDelivery() {
    return asio::async_initiate<WaitToken, void()>(
        [](auto handler, std::shared_ptr<Impl> impl) {
            auto strand = impl->strand;
            // The mark is taken on the strand: every change made before this call is counted.
            asio::post(strand, [impl = std::move(impl), handler = std::move(handler)]() mutable {
                impl->deliveries->wait(impl->deliveries->mark(), std::move(handler));
            });
        },
        asio::use_awaitable, impl_);
}

asio::awaitable<void> SyncScheduler::setStatusHandler(StatusHandler handler) {
    return call(impl_, [handler = std::move(handler)](Impl& s) mutable {
        // An empty handler is stored as null, so `setStatus` queues nothing. Statuses set earlier
        // are not replayed to a new handler.
        s.statusHandler = handler ? std::make_shared<const StatusHandler>(std::move(handler)) : nullptr;
    });
}

asio::awaitable<void> SyncScheduler::setStatusChangeObserverForTesting(StatusChangeObserver observer) {
    return call(impl_, [observer = std::move(observer)](Impl& s) mutable { s.changeObserver = std::move(observer); });
}

asio::awaitable<void> SyncScheduler::setHostFamily(std::optional<std::string> family, Uuid accountID) {
    // Does not pump, so a new family counts from the next pick onward.
    return call(impl_, [family = std::move(family), accountID](Impl& s) mutable {
        if (family) {
            s.hostFamilies.insert_or_assign(accountID, std::move(*family));
        } else {
            s.hostFamilies.erase(accountID);
        }
    });
}

asio::awaitable<void> SyncScheduler::setFocus(std::optional<Uuid> accountID) {
    return call(impl_, [accountID](Impl& s) {
        s.focus = accountID;
        s.pump();
    });
}

asio::awaitable<void> SyncScheduler::pause(Uuid accountID) {
    return call(impl_, [accountID](Impl& s) { s.pause(accountID); });
}

asio::awaitable<void> SyncScheduler::resume(Uuid accountID) {
    return call(impl_, [accountID](Impl& s) { s.resume(accountID); });
}

asio::awaitable<bool> SyncScheduler::isPaused(Uuid accountID) {
    return call(impl_, [accountID](Impl& s) { return s.paused.contains(accountID); });
}

asio::awaitable<void> SyncScheduler::block(Uuid accountID, std::string reason) {
    return call(impl_, [accountID, reason = std::move(reason)](Impl& s) mutable { s.block(accountID, std::move(reason)); });
}

asio::awaitable<void> SyncScheduler::unblock(Uuid accountID) {
    return call(impl_, [accountID](Impl& s) { s.unblock(accountID); });
}

asio::awaitable<void> SyncScheduler::noteFailure(Uuid accountID, SyncFailureKind kind, std::string reason) {
    return call(impl_, [accountID, kind, reason = std::move(reason)](Impl& s) mutable {
        s.noteFailure(accountID, kind, std::move(reason));
    });
}

asio::awaitable<void> SyncScheduler::retryNow(Uuid accountID) {
    return call(impl_, [accountID](Impl& s) { s.retryNow(accountID); });
}

asio::awaitable<void> SyncScheduler::removeAccount(Uuid accountID) {
    return call(impl_, [accountID](Impl& s) { s.removeAccount(accountID); });
}

asio::awaitable<void> SyncScheduler::setOnline(bool online) {
    return call(impl_, [online](Impl& s) { s.setOnline(online); });
}

asio::awaitable<void> SyncScheduler::retryAll() {
    return call(impl_, [](Impl& s) {
        // Clearing does not start anything by itself, hence the pump after it. Accounts the server
        // refused temporarily keep waiting.
        s.clearBackoffs();
        s.pump();
    });
}

asio::awaitable<void> SyncScheduler::clearBackoffs() {
    // Leaves the freed jobs queued until something pumps, such as `kick` or the timer.
    return call(impl_, [](Impl& s) { s.clearBackoffs(); });
}

asio::awaitable<void> SyncScheduler::stop() {
    return call(impl_, [](Impl& s) { s.stop(); });
}

asio::awaitable<void> SyncScheduler::kick() {
    return call(impl_, [](Impl& s) { s.pump(); });
}

}  // namespace corvane
