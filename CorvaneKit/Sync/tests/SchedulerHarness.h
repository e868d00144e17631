#pragma once
// A sync scheduler on a single-threaded context in virtual time, with a job runner the test
// steers: every started job waits until the test finishes it with an outcome or an exception (or
// until its task is cancelled, unless the test made it ignore cancellation).
#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/error.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "MIME/MailError.h"
#include "Support/Clock.h"
#include "Support/Date.h"
#include "Sync/SyncScheduler.h"

namespace corvane::testing {

inline Uuid accountNumber(int n) {
    Uuid::Bytes bytes{};
    bytes[0] = static_cast<std::uint8_t>(0x10 + n);
    bytes[15] = static_cast<std::uint8_t>(n);
    return Uuid(bytes);
}

template <typename T>
asio::awaitable<void> storeResult(asio::awaitable<T> operation, std::optional<T>& out) {
    out.emplace(co_await std::move(operation));
}

inline asio::awaitable<void> markDone(asio::awaitable<void> operation, bool& done) {
    co_await std::move(operation);
    done = true;
}

inline std::chrono::nanoseconds seconds(double value) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(value));
}

// The application's policies with the given limits.
inline SyncScheduler::Configuration schedulerConfiguration(int maxConcurrent = 4,
                                                           std::optional<int> perFamily = std::nullopt) {
    return SyncScheduler::Configuration(maxConcurrent, perFamily, BackoffPolicy::network, BackoffPolicy::refusal);
}

class SchedulerHarness {
public:
    using Outcome = std::optional<IMAPClientError>;  // none: success

    struct Delivery {
        Uuid accountID;
        AccountStatus status;
        friend bool operator==(const Delivery&, const Delivery&) = default;
        // Readable in test failures: the account's first four digits and the status.
        friend void PrintTo(const Delivery& delivery, std::ostream* out) {
            *out << delivery.accountID.string().substr(0, 4) << " ";
            const AccountStatus& status = delivery.status;
            const auto seconds = [](Date date) { return std::to_string(secondsSince1970(date)); };
            if (const auto* idle = status.as<AccountStatus::Idle>()) {
                *out << "idle(" << (idle->lastSync ? seconds(*idle->lastSync) : "never") << ")";
            } else if (const auto* retrying = status.as<AccountStatus::Retrying>()) {
                *out << "retrying(" << seconds(retrying->at) << ", " << retrying->reason << ")";
            } else if (const auto* needsPassword = status.as<AccountStatus::NeedsPassword>()) {
                *out << "needsPassword(" << needsPassword->reason << ")";
            } else {
                *out << (status.isPaused() ? "paused" : status.is<AccountStatus::Syncing>() ? "syncing" : "offline");
            }
        }
    };

    explicit SchedulerHarness(SyncScheduler::Configuration configuration = schedulerConfiguration(),
                              Date start = VirtualClock::defaultStart())
        : clock(context, start),
          scheduler(context.get_executor(), std::move(configuration), clock, [this] { return draw(); },
                    [this](SyncJob job) { return callRunner(std::move(job)); }) {}

    ~SchedulerHarness() {
        // Let cancelled sleeps and pending work unwind before the scheduler goes.
        context.stop();
    }

    // Runs an operation of the scheduler to its end (without moving time).
    template <typename T>
    T run(asio::awaitable<T> operation) {
        std::optional<T> result;
        asio::co_spawn(context, storeResult(std::move(operation), result), asio::detached);
        clock.runReady();
        if (!result) throw std::logic_error("the operation did not finish");
        return std::move(*result);
    }
    void run(asio::awaitable<void> operation) {
        bool done = false;
        asio::co_spawn(context, markDone(std::move(operation), done), asio::detached);
        clock.runReady();
        if (!done) throw std::logic_error("the operation did not finish");
    }

    void enqueue(const SyncJob& job, double delay = 0) { run(scheduler.enqueue(job, delay)); }

    // Starts recording every status change as the scheduler makes it (in `changes`) and as the
    // handler is told it (in `deliveries`). A slow handler takes 1 ms of virtual time per call; a
    // yielding one gives way to other work on every second call; a throwing one records the
    // change and then throws, from its coroutine or, `throwingAtCall`, before handing one back.
    enum class Handler { immediate, yielding, slow, throwing, throwingAtCall };
    void recordStatuses(Handler kind = Handler::immediate) {
        run(scheduler.setStatusChangeObserverForTesting(
            [this](const Uuid& id, const AccountStatus& status) { changes.push_back({id, status}); }));
        run(scheduler.setStatusHandler([this, kind](Uuid id, AccountStatus status) -> asio::awaitable<void> {
            if (kind == Handler::throwingAtCall) {
                deliveries.push_back({id, std::move(status)});
                throw std::runtime_error("the status handler failed");
            }
            return deliver(kind, id, std::move(status));
        }));
    }

    // The job of `account` that is inside the runner now, if any.
    std::optional<SyncJob> runningJob(const Uuid& account) const {
        const auto found = active.find(account);
        if (found == active.end()) return std::nullopt;
        return found->second.job;
    }
    bool isActive(const Uuid& account) const { return active.contains(account); }
    std::vector<Uuid> activeAccounts() const {
        std::vector<Uuid> result;
        for (const auto& [id, entry] : active) result.push_back(id);
        return result;
    }

    // Ends the account's running job with `outcome`, and lets the scheduler react.
    void finish(const Uuid& account, Outcome outcome = std::nullopt) {
        auto found = active.find(account);
        if (found == active.end()) throw std::logic_error("no job runs for this account");
        complete(found, std::move(outcome));
        clock.runReady();
    }

    // Ends the account's running job by letting the runner throw `exception` instead of returning.
    void finishByThrowing(const Uuid& account, std::exception_ptr exception) {
        auto found = active.find(account);
        if (found == active.end()) throw std::logic_error("no job runs for this account");
        complete(found, Ending{std::nullopt, std::move(exception)});
        clock.runReady();
    }

    // The next started job must ignore cancellation (it ends only through finish()).
    void makeNextJobsStubborn(const Uuid& account) { stubborn.insert(account); }
    // The runner's next call for the account throws `exception` itself, before it hands back any
    // work to await.
    void makeNextCallThrow(const Uuid& account, std::exception_ptr exception) {
        throwOnCall.insert_or_assign(account, std::move(exception));
    }

    AccountStatus status(const Uuid& account) { return run(scheduler.status(account)); }
    int queued() { return run(scheduler.queuedCount()); }
    int runningCount() { return run(scheduler.runningCount()); }
    SyncScheduler::Metrics metrics() { return run(scheduler.metrics()); }
    std::optional<int> attempt(const Uuid& account) { return run(scheduler.backoffAttempt(account)); }
    std::vector<Delivery> deliveredFor(const Uuid& account) const {
        std::vector<Delivery> result;
        for (const auto& delivery : deliveries) {
            if (delivery.accountID == account) result.push_back(delivery);
        }
        return result;
    }

    void advance(double secondsToMove) { clock.advance(seconds(secondsToMove)); }

    // Random draws: queued values first, then `defaultDraw`.
    double draw() {
        ++randomCalls;
        if (draws.empty()) return defaultDraw;
        const double value = draws.front();
        draws.pop_front();
        return value;
    }

    asio::io_context context;
    VirtualClock clock;
    std::deque<double> draws;
    double defaultDraw = 0.5;
    int randomCalls = 0;
    std::vector<SyncJob> started;      // every job that entered the runner, in order
    std::vector<Delivery> changes;     // every status change, as the scheduler made it
    std::vector<Delivery> deliveries;  // every status change, as the handler was told it
    bool delivering = false;
    bool concurrentDeliveries = false;
    int cancelledJobs = 0;  // jobs that ended because their task was cancelled
    int overlaps = 0;       // times a job started while another of its account was in the runner
    SyncScheduler scheduler;

private:
    // How a job ends: with an outcome, or by throwing.
    struct Ending {
        Outcome outcome;
        std::exception_ptr thrown;
    };

    struct Active {
        SyncJob job;
        bool stubborn = false;
        asio::cancellation_slot slot;
        asio::any_io_executor executor;
        std::move_only_function<void(Ending)> resume;
    };

    asio::awaitable<void> deliver(Handler kind, Uuid id, AccountStatus status) {
        if (delivering) concurrentDeliveries = true;
        delivering = true;
        if (kind == Handler::slow) {
            // Holds the chain up in virtual time: later changes must wait their turn.
            auto pause = clock.sleep(seconds(0.001));
            co_await std::move(pause);
        } else if (kind == Handler::yielding && deliveries.size() % 2 == 0) {
            auto yield = asio::post(context, asio::use_awaitable);
            co_await std::move(yield);
        }
        deliveries.push_back({id, std::move(status)});
        delivering = false;
        if (kind == Handler::throwing) throw std::runtime_error("the status handler failed");
    }

    void complete(std::map<Uuid, Active>::iterator found, Outcome outcome) {
        complete(found, Ending{std::move(outcome), nullptr});
    }
    void complete(std::map<Uuid, Active>::iterator found, Ending ending) {
        Active entry = std::move(found->second);
        active.erase(found);
        if (entry.slot.is_connected()) entry.slot.clear();
        asio::post(entry.executor, [resume = std::move(entry.resume), ending = std::move(ending)]() mutable {
            resume(std::move(ending));
        });
    }

    asio::awaitable<Ending> waitForOutcome(SyncJob job) {
        return asio::async_initiate<const asio::use_awaitable_t<>&, void(Ending)>(
            [this](auto handler, SyncJob job) {
                const Uuid id = job.accountID;
                if (active.contains(id)) {
                    // Two jobs of one account at once: recorded for the test to fail on; the
                    // second one is dropped with its coroutine.
                    ++overlaps;
                    return;
                }
                Active entry{std::move(job), stubborn.erase(id) > 0, asio::get_associated_cancellation_slot(handler),
                             asio::get_associated_executor(handler, context.get_executor()),
                             [handler = std::move(handler)](Ending ending) mutable {
                                 std::move(handler)(std::move(ending));
                             }};
                if (entry.slot.is_connected() && !entry.stubborn) {
                    entry.slot.assign([this, id](asio::cancellation_type_t) {
                        const auto found = active.find(id);
                        if (found == active.end()) return;
                        ++cancelledJobs;
                        complete(found, std::error_code(asio::error::operation_aborted));
                    });
                }
                active.emplace(id, std::move(entry));
            },
            asio::use_awaitable, std::move(job));
    }

    asio::awaitable<std::expected<void, IMAPClientError>> callRunner(SyncJob job) {
        if (const auto found = throwOnCall.find(job.accountID); found != throwOnCall.end()) {
            const std::exception_ptr exception = found->second;
            throwOnCall.erase(found);
            started.push_back(std::move(job));
            std::rethrow_exception(exception);
        }
        return perform(std::move(job));
    }

    asio::awaitable<std::expected<void, IMAPClientError>> perform(SyncJob job) {
        started.push_back(job);
        auto wait = waitForOutcome(std::move(job));
        Ending ending = co_await std::move(wait);
        if (ending.thrown) std::rethrow_exception(ending.thrown);
        if (ending.outcome) co_return std::unexpected(std::move(*ending.outcome));
        co_return std::expected<void, IMAPClientError>{};
    }

    std::map<Uuid, Active> active;
    std::set<Uuid> stubborn;
    std::map<Uuid, std::exception_ptr> throwOnCall;
};

}  // namespace corvane::testing
