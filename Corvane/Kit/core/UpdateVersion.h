#pragma once
// Comparing the version numbers of the update feed: runs of digits compare as numbers, other
// runs as text, a missing part counts as zero ("1.2" equals "1.2.0", "1.10" is above "1.9").
#include <string_view>

namespace corvane::UpdateVersion {

// Negative, zero or positive as `a` is below, equal to or above `b`.
int compare(std::string_view a, std::string_view b);

}  // namespace corvane::UpdateVersion
