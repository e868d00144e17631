#pragma once
// The one rule for link targets in rich text: which targets are kept, and how a bare e-mail
// address or host name becomes a URL. Every converter and the editor's link field apply it.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::RichLink {

// The target to use, or nullopt when the link is dropped: http, https, mailto and tel targets as
// typed (trimmed); a bare address gets "mailto:", a bare dotted host (with or without a path)
// "https://"; other schemes, inner white space and dotless hosts are refused.
std::optional<std::string> normalized(std::string_view target);

}  // namespace corvane::RichLink
