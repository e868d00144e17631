#pragma once
// Where the previous page of a mailbox ended: a position in the newest-first order (date
// descending, then UID descending), not a message. The next page holds what comes strictly after
// it, so the message it was taken from need not still exist.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Accounts/MessageSummary.h"
#include "Support/Date.h"
#include "Support/HashCombine.h"

namespace corvane {

struct PageCursor {
    Date date{};
    std::uint32_t uid = 0;

    PageCursor() = default;
    PageCursor(Date date, std::uint32_t uid) : date(date), uid(uid) {}
    // The cursor of one summary: its date and UID.
    explicit PageCursor(const MessageSummary& summary) : date(summary.date), uid(summary.uid) {}

    friend bool operator==(const PageCursor&, const PageCursor&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::PageCursor> {
    std::size_t operator()(const corvane::PageCursor& cursor) const noexcept {
        const std::size_t seed = std::hash<corvane::Date::rep>{}(cursor.date.time_since_epoch().count());
        return corvane::hashCombined(seed, std::hash<std::uint32_t>{}(cursor.uid));
    }
};
