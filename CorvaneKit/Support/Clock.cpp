#include "Support/Clock.h"

#include <asio/any_io_executor.hpp>
#include <asio/associated_cancellation_slot.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/cancellation_type.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace corvane {

asio::awaitable<std::error_code> Clock::sleep(Duration duration) {
    const TimePoint start = monotonicNow();
    // Saturate rather than overflow: "wait for ever" is a legitimate request.
    const TimePoint deadline = duration > TimePoint::max() - start ? TimePoint::max() : start + duration;
    return sleepUntil(deadline);
}

Date SystemClock::now() const { return corvane::currentDate(); }

Clock::TimePoint SystemClock::monotonicNow() const { return std::chrono::steady_clock::now(); }

asio::awaitable<std::error_code> SystemClock::sleepUntil(TimePoint deadline) {
    asio::steady_timer timer(co_await asio::this_coro::executor, deadline);
    std::error_code error;
    // The timer wait inherits this coroutine's cancellation slot.
    co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, error));
    co_return error;
}

// --- VirtualClock ---

struct VirtualClock::State {
    // Deadline first; the sequence number keeps equal deadlines in the order they were set.
    using Key = std::pair<TimePoint, std::uint64_t>;

    struct Sleeper {
        asio::any_io_executor executor;
        std::move_only_function<void(std::error_code)> complete;
    };

    State(asio::io_context& context, Date start) : context(context), start(start) {}

    asio::io_context& context;
    const Date start;
    mutable std::mutex mutex;
    TimePoint now{};
    std::uint64_t nextSequence = 0;
    std::map<Key, Sleeper> sleepers;

    // Completion always goes through the sleeper's own executor, never inline.
    static void finish(Sleeper sleeper, std::error_code error) {
        asio::post(sleeper.executor,
                   [complete = std::move(sleeper.complete), error]() mutable { complete(error); });
    }

    // Sits in the awaiting coroutine's cancellation slot while the sleep is pending. Holds the
    // state weakly: the slot may outlive the clock.
    struct Cancel {
        std::weak_ptr<State> state;
        Key key;

        void operator()(asio::cancellation_type_t type) const {
            if (type == asio::cancellation_type::none) return;
            const auto locked = state.lock();
            if (!locked) return;
            std::unique_lock lock(locked->mutex);
            const auto found = locked->sleepers.find(key);
            if (found == locked->sleepers.end()) return;  // already woken
            Sleeper sleeper = std::move(found->second);
            locked->sleepers.erase(found);
            lock.unlock();
            finish(std::move(sleeper), asio::error::operation_aborted);
        }
    };

    template <typename Handler>
    static void wait(const std::shared_ptr<State>& state, TimePoint deadline, Handler handler) {
        auto slot = asio::get_associated_cancellation_slot(handler);
        Sleeper sleeper{
            asio::any_io_executor(asio::get_associated_executor(handler, state->context.get_executor())),
            [handler = std::move(handler)](std::error_code error) mutable { std::move(handler)(error); }};
        std::unique_lock lock(state->mutex);
        if (deadline <= state->now) {
            lock.unlock();
            finish(std::move(sleeper), {});
            return;
        }
        const Key key{deadline, state->nextSequence++};
        state->sleepers.emplace(key, std::move(sleeper));
        if (slot.is_connected()) slot.template emplace<Cancel>(Cancel{state, key});
    }
};

// The context's own record of the virtual clocks on it. When the context shuts down (as it is
// destroyed) their pending sleeps are destroyed unrun, as its own timers' waits are: a coroutine
// asleep in virtual time then lets go of what it holds, as it does on the app's clock, instead of
// keeping it, and through it often the clock and itself, to the end of the process.
struct VirtualClockSleeps final : asio::execution_context::service {
    static inline asio::execution_context::id id;

    explicit VirtualClockSleeps(asio::execution_context& context) : service(context) {}

    // `dropSleeps` destroys a clock's pending sleeps (nothing once that clock is gone).
    void add(std::function<void()> dropSleeps) {
        std::lock_guard lock(mutex);
        clocks.push_back(std::move(dropSleeps));
    }

    void shutdown() override {
        std::vector<std::function<void()>> known;
        {
            std::lock_guard lock(mutex);
            known.swap(clocks);
        }
        for (const auto& dropSleeps : known) dropSleeps();
    }

    std::mutex mutex;
    std::vector<std::function<void()>> clocks;
};

Date VirtualClock::defaultStart() {
    using namespace std::chrono;
    return sys_days{year{2025} / January / 1};
}

VirtualClock::VirtualClock(asio::io_context& context, Date start)
    : state_(std::make_shared<State>(context, start)) {
    asio::use_service<VirtualClockSleeps>(context).add([weak = std::weak_ptr<State>(state_)] {
        const auto state = weak.lock();
        if (!state) return;
        std::map<State::Key, State::Sleeper> left;
        {
            std::lock_guard lock(state->mutex);
            left.swap(state->sleepers);
        }
        // Destroyed outside the lock: what a sleeper's coroutine held may end the clock as it goes.
    });
}

VirtualClock::~VirtualClock() {
    std::map<State::Key, State::Sleeper> left;
    {
        std::lock_guard lock(state_->mutex);
        left.swap(state_->sleepers);
    }
    for (auto& [key, sleeper] : left) State::finish(std::move(sleeper), asio::error::operation_aborted);
}

Date VirtualClock::now() const {
    std::lock_guard lock(state_->mutex);
    return state_->start + std::chrono::duration_cast<Date::duration>(state_->now - TimePoint{});
}

Clock::TimePoint VirtualClock::monotonicNow() const {
    std::lock_guard lock(state_->mutex);
    return state_->now;
}

asio::awaitable<std::error_code> VirtualClock::sleepUntil(TimePoint deadline) {
    std::error_code error;
    auto token = asio::redirect_error(asio::use_awaitable, error);
    // Only trivially destructible captures here: GCC 12 may destroy temporaries of a co_await
    // expression twice.
    co_await asio::async_initiate<decltype(token), void(std::error_code)>(
        [this, deadline](auto handler) { State::wait(state_, deadline, std::move(handler)); }, token);
    co_return error;
}

void VirtualClock::advance(Duration duration) {
    const TimePoint from = monotonicNow();
    advanceTo(duration > TimePoint::max() - from ? TimePoint::max() : from + duration);
}

void VirtualClock::advanceTo(TimePoint when) {
    // Let work that is ready start its sleeps before time moves.
    runReady();
    for (;;) {
        std::unique_lock lock(state_->mutex);
        const auto first = state_->sleepers.begin();
        if (first == state_->sleepers.end() || first->first.first > when) break;
        state_->now = std::max(state_->now, first->first.first);
        State::Sleeper sleeper = std::move(first->second);
        state_->sleepers.erase(first);
        lock.unlock();
        State::finish(std::move(sleeper), {});
        runReady();
    }
    std::lock_guard lock(state_->mutex);
    state_->now = std::max(state_->now, when);
}

void VirtualClock::runReady() {
    // poll() leaves the context stopped once it runs out of work; restart so it can run again.
    state_->context.restart();
    state_->context.poll();
}

std::size_t VirtualClock::pendingSleeps() const {
    std::lock_guard lock(state_->mutex);
    return state_->sleepers.size();
}

std::optional<Clock::TimePoint> VirtualClock::nextDeadline() const {
    std::lock_guard lock(state_->mutex);
    if (state_->sleepers.empty()) return std::nullopt;
    return state_->sleepers.begin()->first.first;
}

}  // namespace corvane
