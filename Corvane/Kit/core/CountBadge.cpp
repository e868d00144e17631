/*
 * Writes counts as text: 1500 is drawn as "999+" but read out in full, and text() is empty for 0
 * or less.
 */
#include "Kit/core/CountBadge.h"

namespace corvane {

std::string CountBadge::cappedText(long long count) {
    return count >= 1000 ? std::string("999+") : std::to_string(count);
}

std::string CountBadge::text(long long count) { return isShown(count) ? cappedText(count) : std::string(); }

std::string CountBadge::accessibilityLabel(long long count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun);
}

}  // namespace corvane
