#pragma once
// The key under which a link is remembered and compared: the same link written with capitals in
// its scheme or host, with a fragment, or without a path gives the same key.
#include <string>
#include <string_view>

namespace corvane {

// The link trimmed of white space and line breaks, parsed as URL components, with scheme and
// host lower-cased, the fragment removed and an empty path written as "/". A text that does not
// parse comes back unchanged (untrimmed). Never fails.
std::string normalizedLinkComponents(std::string_view link);

}  // namespace corvane
