#pragma once
// When a wait for the app's accessibility updates to go quiet ends: at its soonest moment, or later
// while updates keep coming, once none has come for `quietFor`; never past its latest moment (a view
// that never stops changing holds nothing back for long).
#include <chrono>
#include <optional>

namespace corvane {

struct QuietWait {
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds soonest{0}, quietFor{0}, latest{0};

    // What is left from `now` of a wait begun at `begun`, the last update having come at
    // `lastUpdate`; zero once the wait is over.
    std::chrono::milliseconds left(Clock::time_point begun, std::optional<Clock::time_point> lastUpdate,
                                   Clock::time_point now) const;
};

}  // namespace corvane
