#pragma once
// Domain names with letters beyond ASCII as they travel in DNS queries and URLs.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::DomainName {

// The name unchanged when it is ASCII; otherwise its IDNA (UTS #46, non-transitional) form with
// "xn--" labels. Nothing when IDNA refuses the name (an empty label, a bad bidirectional mix).
std::optional<std::string> asciiForm(std::string_view name);

}  // namespace corvane::DomainName
