#include "Protocols/CommandDeadline.h"

#include <algorithm>
#include <chrono>

namespace corvane {

void CommandDeadline::begin() {
    start_ = clock_.monotonicNow();
    allowance_ = baseSeconds;
}

void CommandDeadline::end() { start_.reset(); }

void CommandDeadline::moved(std::size_t bytes) {
    if (start_) allowance_ += static_cast<double>(bytes) / bytesPerSecond;
}

std::optional<double> CommandDeadline::remaining() const {
    if (!start_) return std::nullopt;
    const double spent = std::chrono::duration<double>(clock_.monotonicNow() - *start_).count();
    return std::max(0.0, allowance_ - spent);
}

bool CommandDeadline::passed() const {
    const auto left = remaining();
    return left && *left <= 0;
}

}  // namespace corvane
