/*
 * Builds the version line by reading both values through BundleInfo::text, so a value that isn't a
 * string counts as missing, while an empty string is used as it stands.
 */
#include "Kit/core/AboutVersion.h"

namespace corvane::AboutVersion {

std::string line(const BundleInfo::Dictionary& info) {
    const std::string* configured = BundleInfo::text(info, BundleInfo::shortVersionKey);
    const std::string shortVersion = configured ? *configured : std::string("1.0");
    const std::string* build = BundleInfo::text(info, BundleInfo::buildKey);
    if (build && *build != shortVersion) return "Version " + shortVersion + " (" + *build + ")";
    return "Version " + shortVersion;
}

}  // namespace corvane::AboutVersion
