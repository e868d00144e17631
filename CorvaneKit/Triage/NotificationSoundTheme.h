#pragma once
// The named notification sounds as the desktop plays them: each offered name stands for one event
// sound of the freedesktop sound theme, which notices carry as their "sound-name" and previews
// play through the desktop's event-sound library.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::NotificationSoundTheme {

// The theme's event id for "default": the arrival of a message (the theme has no sound of its own
// for e-mail).
inline constexpr std::string_view defaultEventID = "message-new-instant";
// The theme's event id for an offered name or "default"; other names pass on unchanged; none
// (silent) stays none.
std::optional<std::string> eventID(const std::optional<std::string>& sound);

}  // namespace corvane::NotificationSoundTheme
