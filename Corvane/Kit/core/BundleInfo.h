#pragma once
// The app's information dictionary: version, build, copyright and the update feed's settings, as
// the build configured them (CMake). Values are typed as a dictionary read from a file would be,
// so that the code reading them can be tested with keys missing or of another type.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace corvane {

struct BundleInfo {
    using Value = std::variant<std::string, std::int64_t, bool>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    static constexpr std::string_view shortVersionKey = "CFBundleShortVersionString";
    static constexpr std::string_view buildKey = "CFBundleVersion";
    static constexpr std::string_view copyrightKey = "NSHumanReadableCopyright";
    static constexpr std::string_view feedURLKey = "SUFeedURL";
    static constexpr std::string_view publicKeyKey = "SUPublicEDKey";

    // The running build's dictionary; a key the build left empty is absent.
    static const Dictionary& main();

    // The string under `key`; nothing when it is missing or not a string.
    static const std::string* text(const Dictionary& info, std::string_view key);
};

}  // namespace corvane
