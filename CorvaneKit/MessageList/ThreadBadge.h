#pragma once
// The wording of counts on rows and sender groups; numbers in plain decimal.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

namespace ThreadBadge {

// Nothing below 2 messages; the count, with " · N new" when some but not all are unread.
std::optional<std::string> text(std::int64_t count, std::int64_t unread);
// "Name · 12", with " · N new" when there are new ones.
std::string groupLabel(std::string_view name, std::int64_t count, std::int64_t fresh);
// "12 conversations from Name", with ", N new of 12" when there are new ones.
std::string groupSummary(std::string_view sender, std::int64_t count, std::int64_t fresh);

}  // namespace ThreadBadge

// A row's count as its accessibility description reads it: nothing below 2 messages; "N
// messages", with ", U new of N" when some but not all are new.
std::optional<std::string> listCountText(std::int64_t total, std::int64_t fresh);

}  // namespace corvane
