#pragma once
// One snoozed message: when it comes back and whether its return has been announced.
#include "Support/Date.h"

namespace corvane {

struct SnoozeEntry {
    Date until{};           // the wake-up moment
    bool notified = false;  // the return has been taken for notification

    friend bool operator==(const SnoozeEntry&, const SnoozeEntry&) = default;
};

}  // namespace corvane
