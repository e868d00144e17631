#include "Reader/LinkGuard.h"

#include "Codes/NormalizedLink.h"
#include "Codes/SignInLink.h"

namespace corvane::LinkGuard {

// The sign-in link finder refuses links by the same map, so both share one scan.
std::unordered_map<std::string, LinkMismatch> mismatches(std::string_view html) {
    return SignInLink::hostsByDomain(html);
}

std::string key(std::string_view link) { return normalizedLinkComponents(link); }

}  // namespace corvane::LinkGuard
