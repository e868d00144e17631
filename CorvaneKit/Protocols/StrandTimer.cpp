#include "Protocols/StrandTimer.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>

#include <exception>
#include <utility>

namespace corvane {

std::shared_ptr<StrandTimer> StrandTimer::start(Strand strand, asio::awaitable<void> timer) {
    auto self = std::make_shared<StrandTimer>(strand);
    asio::post(strand, [self, timer = std::move(timer)]() mutable {
        if (self->stopped_) return;
        // The signal must outlive every use of its slot, which lasts until the completion has
        // run: the completion keeps it.
        asio::co_spawn(self->strand_, std::move(timer),
                       asio::bind_cancellation_slot(self->signal_.slot(), [self](const std::exception_ptr&) {}));
    });
    return self;
}

void StrandTimer::stop() {
    asio::post(strand_, [self = shared_from_this()] {
        self->stopped_ = true;
        self->signal_.emit(asio::cancellation_type::terminal);
    });
}

}  // namespace corvane
