/*
 * Borrows MailProfile's monogram rule by filling a throwaway profile with just the title, so the
 * letters match a profile's own, and joins the spoken label with commas, leaving out the status
 * and its comma for none.
 */
#include "Kit/core/AccountAvatar.h"

#include "Kit/core/StationeryPalette.h"
#include "Organize/MailProfile.h"

namespace corvane {

std::string AccountAvatar::initials(const std::string& title) {
    MailProfile probe;
    probe.name = title;
    const std::string initials = probe.initials();
    return initials.empty() ? std::string("?") : initials;
}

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
