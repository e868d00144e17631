#include "Accounts/HelperSchedule.h"

#include <algorithm>
#include <chrono>

namespace corvane::HelperSchedule {

namespace {

std::optional<Date> earliestPending(const std::optional<std::vector<OutboxItem>>& outbox,
                                    const std::vector<SnoozeBook>& snoozes,
                                    const std::optional<FollowUpBook>& followUps) {
    std::optional<Date> earliest;
    const auto consider = [&](Date date) {
        if (!earliest || date < *earliest) earliest = date;
    };
    if (outbox)
        for (const OutboxItem& item : *outbox)
            if (item.isWaiting()) consider(item.sendAt);
    for (const SnoozeBook& book : snoozes)
        for (const auto& [key, entry] : book.entries)
            if (!entry.notified) consider(entry.until);
    if (followUps)
        for (const auto& [key, followUp] : followUps->items)
            if (!followUp.notified) consider(followUp.due);
    return earliest;
}

}  // namespace

Date nextWake(const std::optional<std::vector<OutboxItem>>& outbox, const std::vector<SnoozeBook>& snoozes,
              const std::optional<FollowUpBook>& followUps, Date now, double maxSleep) {
    // The horizon is kept within what the clock can hold; NaN counts as none.
    const double seconds = maxSleep == maxSleep ? std::clamp(maxSleep, -3.0e9, 3.0e9) : 0.0;
    const Date latest = now + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
    const std::optional<Date> earliest = earliestPending(outbox, snoozes, followUps);
    if (!earliest) return latest;
    return std::min(std::max(*earliest, now), latest);
}

bool isIdle(const std::optional<std::vector<OutboxItem>>& outbox, const std::vector<SnoozeBook>& snoozes,
            const std::optional<FollowUpBook>& followUps) {
    return !earliestPending(outbox, snoozes, followUps).has_value();
}

}  // namespace corvane::HelperSchedule
