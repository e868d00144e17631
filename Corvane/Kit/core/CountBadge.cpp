#include "Kit/core/CountBadge.h"

#include "Kit/core/CountText.h"

namespace corvane {

std::string CountBadge::text(long long count) { return countText(count); }

std::string CountBadge::accessibilityLabel(long long count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun);
}

}  // namespace corvane
