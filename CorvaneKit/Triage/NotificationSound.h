#pragma once
// The sound names a notification may carry. Any other text is passed on as a sound name.
#include <array>
#include <string_view>

namespace corvane::NotificationSound {

// The desktop's default notification sound.
inline constexpr std::string_view defaultSound = "default";
// No sound: the notification is still shown, silently.
inline constexpr std::string_view none = "none";
// The names offered besides those two, in the order shown.
inline constexpr std::array<std::string_view, 14> systemSounds{"Basso", "Blow",   "Bottle",    "Frog", "Funk",
                                                               "Glass", "Hero",   "Morse",     "Ping", "Pop",
                                                               "Purr",  "Sosumi", "Submarine", "Tink"};

}  // namespace corvane::NotificationSound
