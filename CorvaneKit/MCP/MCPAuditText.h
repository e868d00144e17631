#pragma once
// Texts that an AI app controls or that come from mail, made fit to keep and show: sign-in links
// and one-time codes hidden, no line breaks or hidden characters, at most 160 characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::MCPAuditText {

inline constexpr std::size_t maxLength = 160;

// Links and codes hidden, cleaned to one line, and cut to 159 characters and "…" when longer
// than 160 characters.
std::string clean(std::string_view text);

}  // namespace corvane::MCPAuditText
