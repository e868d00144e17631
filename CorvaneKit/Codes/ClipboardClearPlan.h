#pragma once
// When a copied verification code may be taken off the clipboard again: from `clearAt` on, and
// only while the clipboard's change count is still the one read right after the code was
// written, so that anything the user copied since is never cleared. Pure data; the copy action
// owns the clipboard and the timer.
#include <cstdint>
#include <optional>

#include "Support/Date.h"

namespace corvane {

struct ClipboardClearPlan {
    std::int64_t changeCount = 0;
    Date clearAt;

    // No plan for a delay of 0 ("Never") or less: the code then stays on the clipboard.
    static std::optional<ClipboardClearPlan> make(std::int64_t changeCount, Date now, std::int64_t seconds);

    // True when `now` is at or after `clearAt` and nobody has written to the clipboard since.
    bool shouldClear(std::int64_t currentChangeCount, Date now) const;

    friend bool operator==(const ClipboardClearPlan&, const ClipboardClearPlan&) = default;
};

}  // namespace corvane
