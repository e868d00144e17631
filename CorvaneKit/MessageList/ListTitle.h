#pragma once
// Texts of the message-list header: the title and the count line. Pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::ListTitle {

// "Search" while searching; otherwise the place, then the tab and the filter label when present
// and not empty, joined by " · ". The place is always there, even when empty.
std::string title(std::string_view place, const std::optional<std::string>& tab,
                  const std::optional<std::string>& filter, bool searching);

// The first that applies: "N selected" (two or more), "N unread", "N message(s)", "N account(s)"
// (unless `hidesAccounts`), else "".
std::string countText(std::int64_t selected, std::int64_t unread, std::int64_t messages, std::int64_t accounts,
                      bool hidesAccounts);

}  // namespace corvane::ListTitle
