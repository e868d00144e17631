/*
 * Words the message and conversation counts. The per-row texts go through showsNew and drop the
 * new part when everything is new, while the group texts test only for at least one new item and
 * so keep it.
 */
#include "MessageList/ThreadBadge.h"

#include <fmt/core.h>

namespace corvane {

namespace {

// Of 5 messages, 3 new gives true; 0 or 5 new gives false.
bool showsNew(std::int64_t count, std::int64_t fresh) { return fresh >= 1 && fresh < count; }

}  // namespace

// 5 messages with 3 unread read "5 · 3 new"; with all 5 unread just "5".
std::optional<std::string> ThreadBadge::text(std::int64_t count, std::int64_t unread) {
    if (count < 2) return std::nullopt;
    if (!showsNew(count, unread)) return std::to_string(count);
    return fmt::format("{} \u00B7 {} new", count, unread);
}

std::string ThreadBadge::groupLabel(std::string_view name, std::int64_t count, std::int64_t fresh) {
    // A group of 5 that is entirely new still reads "Name · 5 · 5 new".
    if (fresh < 1) return fmt::format("{} \u00B7 {}", name, count);
    return fmt::format("{} \u00B7 {} \u00B7 {} new", name, count, fresh);
}

std::string ThreadBadge::groupSummary(std::string_view sender, std::int64_t count, std::int64_t fresh) {
    if (fresh < 1) return fmt::format("{} conversations from {}", count, sender);
    return fmt::format("{} conversations from {}, {} new of {}", count, sender, fresh, count);
}

std::optional<std::string> listCountText(std::int64_t total, std::int64_t fresh) {
    if (total < 2) return std::nullopt;
    if (!showsNew(total, fresh)) return fmt::format("{} messages", total);
    return fmt::format("{} messages, {} new of {}", total, fresh, total);
}

}  // namespace corvane
