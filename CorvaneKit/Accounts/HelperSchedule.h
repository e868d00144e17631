#pragma once
// When the background helper should wake next, from the outbox, the snooze books and the
// follow-up book. Pure; cannot fail.
#include <optional>
#include <vector>

#include "Accounts/FollowUpBook.h"
#include "Accounts/OutboxItem.h"
#include "Accounts/SnoozeBook.h"
#include "Support/Date.h"

namespace corvane::HelperSchedule {

// The later of now and the earliest pending date (a scheduled item's sendAt, an unnotified
// snooze's until, an unnotified follow-up's due), but never after now + maxSleep seconds; with
// nothing pending, now + maxSleep. An absent outbox or follow-up book counts as empty.
Date nextWake(const std::optional<std::vector<OutboxItem>>& outbox, const std::vector<SnoozeBook>& snoozes,
              const std::optional<FollowUpBook>& followUps, Date now, double maxSleep);

// Nothing is pending: no scheduled outbox item, no unnotified snooze or follow-up. Dates play
// no part.
bool isIdle(const std::optional<std::vector<OutboxItem>>& outbox, const std::vector<SnoozeBook>& snoozes,
            const std::optional<FollowUpBook>& followUps);

}  // namespace corvane::HelperSchedule
