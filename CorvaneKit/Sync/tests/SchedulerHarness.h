#pragma once
// A sync scheduler on a single-threaded context in virtual time, with a job runner the test
// steers: every started job waits until the test finishes it with an outcome (or until its task
// is cancelled, unless the test made it ignore cancellation).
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
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Protocols/MailError.h"
#include "Support/Clock.h"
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
    using Outcome = std::optional<SyncError>;  // none: success

    struct Delivery {
        Uuid accountID;
        AccountStatus status;
        friend bool operator==(const Delivery&, const Delivery&) = default;
    };

    explicit SchedulerHarness(SyncScheduler::Configuration configuration = schedulerConfiguration())
        : clock(context),
          scheduler(context.get_executor(), std::move(configuration), clock, [this] { return draw(); },
                    [this](SyncJob job) { return perform(std::move(job)); }) {}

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

    // Starts recording every status change. A slow handler takes 1 ms of virtual time per call;
    // a yielding one gives way to other work on every second call.
    enum class Handler { immediate, yielding, slow };
    void recordStatuses(Handler kind = Handler::immediate) {
        run(scheduler.setStatusHandler([this, kind](Uuid id, AccountStatus status) -> asio::awaitable<void> {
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

    // The next started job must ignore cancellation (it ends only through finish()).
    void makeNextJobsStubborn(const Uuid& account) { stubborn.insert(account); }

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
    std::vector<SyncJob> started;  // every job that entered the runner, in order
    std::vector<Delivery> deliveries;
    bool delivering = false;
    bool concurrentDeliveries = false;
    int cancelledJobs = 0;  // jobs that ended because their task was cancelled
    int overlaps = 0;       // times a job started while another of its account was in the runner
    SyncScheduler scheduler;

private:
    struct Active {
        SyncJob job;
        bool stubborn = false;
        asio::cancellation_slot slot;
        asio::any_io_executor executor;
        std::move_only_function<void(Outcome)> resume;
    };

    void complete(std::map<Uuid, Active>::iterator found, Outcome outcome) {
        Active entry = std::move(found->second);
        active.erase(found);
        if (entry.slot.is_connected()) entry.slot.clear();
        asio::post(entry.executor, [resume = std::move(entry.resume), outcome = std::move(outcome)]() mutable {
            resume(std::move(outcome));
        });
    }

    asio::awaitable<Outcome> waitForOutcome(SyncJob job) {
        return asio::async_initiate<const asio::use_awaitable_t<>&, void(Outcome)>(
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
                             [handler = std::move(handler)](Outcome outcome) mutable {
                                 std::move(handler)(std::move(outcome));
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

    asio::awaitable<std::expected<void, SyncError>> perform(SyncJob job) {
        started.push_back(job);
        auto wait = waitForOutcome(std::move(job));
        Outcome outcome = co_await std::move(wait);
        if (outcome) co_return std::unexpected(std::move(*outcome));
        co_return std::expected<void, SyncError>{};
    }

    std::map<Uuid, Active> active;
    std::set<Uuid> stubborn;
};

}  // namespace corvane::testing
