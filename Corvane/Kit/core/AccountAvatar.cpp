#include "Kit/core/AccountAvatar.h"

namespace corvane {

std::string AccountAvatar::accessibilityLabel(std::string_view name, long long colorIndex, AccountStatusMark status) {
    std::string label(name);
    label += ", ";
    label += StationeryPalette::accountName(colorIndex);
    if (status != AccountStatusMark::none) {
        label += ", ";
        label += spokenName(status);
    }
    return label;
}

}  // namespace corvane
