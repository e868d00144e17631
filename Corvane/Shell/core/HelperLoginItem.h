#pragma once
// Brings the background helper's start at login in line with the "backgroundHelperEnabled"
// setting: registered when on, removed when off. An entry the user switched off in the desktop's
// own settings stays off.
#include <filesystem>

namespace corvane {

class DefaultsDomain;

struct HelperLoginItem {
    static constexpr const char* settingKey = "backgroundHelperEnabled";

    // The helper beside the app once installed, or in the build tree's helper folder.
    static std::filesystem::path helperExecutable(const std::filesystem::path& appExecutable);
    // `configHome` empty: the user's. Failures are logged, never shown.
    static void reconcile(const DefaultsDomain& defaults, const std::filesystem::path& helperExecutable,
                          const std::filesystem::path& configHome = {});
};

}  // namespace corvane
