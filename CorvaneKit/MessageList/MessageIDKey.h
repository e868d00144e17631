#pragma once
// The key under which pins and mutes remember a message: its Message-ID trimmed of white space
// and line breaks and lower-cased (root locale), angle brackets and all else kept; none when
// nothing is left. Keys are then compared as exact text.
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

std::optional<std::string> messageIDKey(std::string_view messageID);
std::optional<std::string> messageIDKey(const std::optional<std::string>& messageID);

}  // namespace corvane
