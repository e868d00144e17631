/*
 * Keeps a budget of seconds that starts with begin() and grows with the bytes moved, and holds it
 * under the absolute limit if one is set.
 */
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
    // 163840 bytes add 10 seconds to the base of 120; bytes moved while no command runs add
    // nothing.
    if (start_) allowance_ += static_cast<double>(bytes) / bytesPerSecond;
}

std::optional<double> CommandDeadline::remaining() const {
    if (!start_) return std::nullopt;
    const Clock::TimePoint now = clock_.monotonicNow();
    double left = allowance_ - std::chrono::duration<double>(now - *start_).count();
    if (until_) left = std::min(left, std::chrono::duration<double>(*until_ - now).count());
    return std::max(0.0, left);
}

bool CommandDeadline::passed() const {
    const auto left = remaining();
    return left && *left <= 0;
}

}  // namespace corvane
