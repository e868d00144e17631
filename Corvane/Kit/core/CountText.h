#pragma once
// A count as the badges and tiles show it: plain decimal digits up to 999, then "999+".
#include <string>

namespace corvane {

// Empty for 0 or less (nothing is shown).
inline std::string countText(long long count) {
    if (count <= 0) return {};
    return count >= 1000 ? std::string("999+") : std::to_string(count);
}

}  // namespace corvane
