#pragma once
// The names the app and the background helper must agree on.
#include <string_view>

namespace corvane::HelperIdentity {

// The helper's identifier; the app registers and unregisters its autostart entry under it.
inline constexpr std::string_view helperBundleID = "app.tandrel.corvane.helper";
// The app's settings domain; the helper opens the app's settings under this name.
inline constexpr std::string_view appSuiteName = "app.tandrel.corvane";
// Boolean setting in the app's domain; the helper quits when it reads false.
inline constexpr std::string_view enabledKey = "backgroundHelperEnabled";
// Declared for a change of the helper setting; nothing posts or observes it.
inline constexpr std::string_view didChangeNotification = "app.tandrel.corvane.helper.didChange";

}  // namespace corvane::HelperIdentity
