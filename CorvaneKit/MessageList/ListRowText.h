#pragma once
// Texts of a message-list row: the short summary of a conversation's senders, and the address
// shown beside a sender's name when the name does not already show it. Pure functions.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::ListRowText {

// The names trimmed of spaces and tabs, blank ones dropped. One name comes back whole; from two
// on each is shortened (an address to its local part, anything else to its first word), repeats
// dropped, and the first `limit` joined with ", ", or the first `limit` - 1, " … " and the last
// when there are more. A limit below 1 counts as 1.
std::string senderSummary(const std::vector<std::string>& names, std::int64_t limit);

// The normalised address, unless it is absent, not an address, one of the user's own (`own`
// holds normalised addresses), or the display name (trimmed, lower-cased) is missing, blank or
// already contains it.
std::optional<std::string> addressHint(const std::optional<std::string>& name,
                                       const std::optional<std::string>& address, const std::set<std::string>& own);
// The same with a test on the normalised address in place of the set.
std::optional<std::string> addressHint(const std::optional<std::string>& name,
                                       const std::optional<std::string>& address,
                                       const std::function<bool(std::string_view)>& isOwn);

}  // namespace corvane::ListRowText
