#pragma once
// The rule list that keeps the reader's web views from loading anything remote: it blocks every
// http, https, ws, wss, ftp and ftps load; file:, data: and cid: stay allowed.
#include <string>
#include <string_view>

namespace corvane::RemoteContentRules {

inline constexpr std::string_view identifier = "app.tandrel.corvane.block-remote-v1";

// The rule list as compact JSON in the content-blocker format (one "block" rule per pattern:
// "^https?:", "^wss?:", "^ftps?:").
const std::string& json();

}  // namespace corvane::RemoteContentRules
