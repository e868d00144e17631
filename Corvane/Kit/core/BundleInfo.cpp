/*
 * Collects the build's configured strings into a dictionary, made once on the first call of main()
 * and shared from then on, and looks up text in any such dictionary.
 */
#include "Kit/core/BundleInfo.h"

namespace corvane {

namespace {

void putIfSet(BundleInfo::Dictionary& info, std::string_view key, std::string_view value) {
    if (!value.empty()) info.emplace(std::string(key), std::string(value));
}

}  // namespace

const BundleInfo::Dictionary& BundleInfo::main() {
    static const Dictionary info = [] {
        Dictionary built;
        putIfSet(built, shortVersionKey, CORVANE_BUNDLE_SHORT_VERSION);
        putIfSet(built, buildKey, CORVANE_BUNDLE_BUILD);
        putIfSet(built, copyrightKey, CORVANE_BUNDLE_COPYRIGHT);
        putIfSet(built, feedURLKey, CORVANE_BUNDLE_FEED_URL);
        putIfSet(built, publicKeyKey, CORVANE_BUNDLE_PUBLIC_ED_KEY);
        return built;
    }();
    return info;
}

const std::string* BundleInfo::text(const Dictionary& info, std::string_view key) {
    const auto found = info.find(key);
    if (found == info.end()) return nullptr;
    // Gives null for a value of another type; otherwise the pointer leads into info and lasts no
    // longer than the entry.
    return std::get_if<std::string>(&found->second);
}

}  // namespace corvane
