#pragma once
// A single-shot timer set for a wall-clock moment, as the texts that read otherwise by
// themselves need (a retry's countdown); none stops it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include <QTimer>

#include "Support/Date.h"

namespace corvane::WallTimer {

inline void startUntil(QTimer& timer, std::optional<Date> at, Date now) {
    if (!at) return timer.stop();
    timer.start(static_cast<int>(
        std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(*at - now).count())));
}

}  // namespace corvane::WallTimer
