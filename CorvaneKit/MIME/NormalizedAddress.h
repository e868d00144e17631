#pragma once
// The library's one rule for turning an e-mail address as written into the key under which
// addresses are compared (VIPs, the triage books, the people index, sender keys, ...).
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// White space and line breaks trimmed, one enclosing pair of angle brackets removed, lower-cased
// (root locale); nullopt unless an "@" stands somewhere after the first and before the last
// character. Nothing else is checked: pass the bare address, not a header line.
std::optional<std::string> normalizedAddress(std::string_view text);

}  // namespace corvane
