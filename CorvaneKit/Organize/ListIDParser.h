#pragma once
// The List-Id header value ("Project Name" <list.example.org>): its identifier and display name.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::ListIDParser {

// The text inside the last "<" and ">" (when the "<" comes first), else the whole value,
// trimmed of white space (not line breaks), case kept; nullopt when that is empty.
std::optional<std::string> listID(std::string_view value);
// The text before the last "<", trimmed of white space and double quotes; nullopt without a "<"
// or when nothing is left.
std::optional<std::string> listName(std::string_view value);

}  // namespace corvane::ListIDParser
