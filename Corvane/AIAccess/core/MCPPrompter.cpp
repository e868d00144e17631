#include "AIAccess/core/MCPPrompter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/dispatch.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>

#include "AIAccess/core/MCPPromptPresenter.h"
#include "Support/Clock.h"

namespace corvane {

struct MCPPrompter::Pending {
    MCPPromptRequest request;
    std::int64_t generation = 0;
    std::function<void(MCPPromptAnswer)> done;
    std::uint64_t turn = 0;  // tells a shown request from any later one
    std::optional<Uuid> connection;
};

std::shared_ptr<MCPPrompter> MCPPrompter::make(asio::any_io_executor main, std::shared_ptr<Clock> clock,
                                               MCPPromptPresenter& presenter, std::function<bool()> isLocked) {
    return std::shared_ptr<MCPPrompter>(new MCPPrompter(std::move(main), std::move(clock), presenter, std::move(isLocked)));
}

MCPPrompter::MCPPrompter(asio::any_io_executor main, std::shared_ptr<Clock> clock, MCPPromptPresenter& presenter,
                         std::function<bool()> isLocked)
    : main_(std::move(main)), clock_(std::move(clock)), presenter_(presenter), isLocked_(std::move(isLocked)) {}

asio::awaitable<MCPPromptAnswer> MCPPrompter::requestApproval(MCPPromptRequest request) {
    auto asking = requestApproval(std::move(request), std::nullopt);
    MCPPromptAnswer answer = co_await std::move(asking);
    co_return answer;
}

asio::awaitable<MCPPromptAnswer> MCPPrompter::requestApproval(MCPPromptRequest request, std::optional<Uuid> connection) {
    auto self = shared_from_this();
    // The caller's cancellation is not passed on: a panel on screen stays until it is answered.
    // (The initiation is named first: GCC 12 may destroy a temporary inside co_await twice.)
    auto initiation = [self, request = std::move(request), connection](auto handler) mutable {
        auto shared = std::make_shared<decltype(handler)>(std::move(handler));
        std::function<void(MCPPromptAnswer)> done = [shared](MCPPromptAnswer answer) {
            auto executor = asio::get_associated_executor(*shared);
            asio::post(executor, [shared, answer = std::move(answer)]() mutable { std::move (*shared)(std::move(answer)); });
        };
        // Queued at once when asked on the main executor, so that a withdrawal that follows in
        // the same turn finds the request.
        asio::dispatch(self->main_, [self, request = std::move(request), connection, done = std::move(done)]() mutable {
            self->enqueue(std::move(request), connection, std::move(done));
        });
    };
    auto asking = asio::async_initiate<decltype(asio::use_awaitable), void(MCPPromptAnswer)>(std::move(initiation),
                                                                                            asio::use_awaitable);
    MCPPromptAnswer answer = co_await std::move(asking);
    co_return answer;
}

void MCPPrompter::enqueue(MCPPromptRequest request, std::optional<Uuid> connection,
                          std::function<void(MCPPromptAnswer)> done) {
    auto pending = std::make_unique<Pending>();
    pending->connection = connection;
    pending->request = std::move(request);
    pending->generation = generation_;
    pending->done = std::move(done);
    queue_.push_back(std::move(pending));
    pump();
}

void MCPPrompter::pump() {
    while (!current_ && !queue_.empty()) {
        auto next = std::move(queue_.front());
        queue_.pop_front();
        if (next->generation != generation_ || (isLocked_ && isLocked_())) {
            next->done(MCPPromptAnswer::refusal());
            continue;
        }
        current_ = std::move(next);
        const double seconds = std::isfinite(current_->request.timeout)
                                   ? std::clamp(current_->request.timeout, MCPPromptRequest::minimumTimeout, 86400.0 * 365)
                                   : 86400.0 * 365;
        const auto wait = std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
        const std::uint64_t shown = current_->turn = ++turns_;
        // The timer outlives an answered panel and then does nothing.
        asio::co_spawn(
            main_,
            [weak = weak_from_this(), clock = clock_, wait, shown]() -> asio::awaitable<void> {
                const std::error_code error = co_await clock->sleep(wait);
                auto self = weak.lock();
                if (error || !self || !self->current_ || self->current_->turn != shown) co_return;
                self->presenter_.dismiss();
                self->finishCurrent(MCPPromptAnswer::refusal());
            },
            asio::detached);
        presenter_.present(current_->request, [weak = weak_from_this(), shown](MCPPromptAnswer answer) {
            auto self = weak.lock();
            if (!self || !self->current_ || self->current_->turn != shown) return;
            self->finishCurrent(std::move(answer));
        });
    }
}

void MCPPrompter::finishCurrent(MCPPromptAnswer answer) {
    if (!current_) return;
    auto finished = std::move(current_);
    if (!answer.approved) answer.chosen.clear();
    finished->done(std::move(answer));
    // The next panel comes in a later turn, never inside the answer's own call.
    asio::post(main_, [weak = weak_from_this()] {
        if (auto self = weak.lock()) self->pump();
    });
}

void MCPPrompter::withdrawAll() {
    ++generation_;
    if (current_) {
        presenter_.dismiss();
        finishCurrent(MCPPromptAnswer::refusal());
    }
    // Queued requests are refused now as well (each answer is posted, never given inline): a
    // request's wait holds the prompter, and at a quit no later turn comes to refuse them.
    for (auto& withdrawn : std::exchange(queue_, {})) withdrawn->done(MCPPromptAnswer::refusal());
}

void MCPPrompter::withdraw(const Uuid& connection) {
    for (auto it = queue_.begin(); it != queue_.end();) {
        if ((*it)->connection == connection) {
            auto withdrawn = std::move(*it);
            it = queue_.erase(it);
            withdrawn->done(MCPPromptAnswer::refusal());
        } else {
            ++it;
        }
    }
    if (current_ && current_->connection == connection) {
        presenter_.dismiss();
        finishCurrent(MCPPromptAnswer::refusal());
    }
}

}  // namespace corvane
