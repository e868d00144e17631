#pragma once
// The IMAP keywords of junk marking: marking a message sets one and clears the other.
#include <string_view>

namespace corvane::JunkKeyword {

inline constexpr std::string_view junk = "$Junk";
inline constexpr std::string_view notJunk = "$NotJunk";

}  // namespace corvane::JunkKeyword
