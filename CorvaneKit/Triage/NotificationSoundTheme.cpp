/*
 * Translates a notification's sound name into a freedesktop event id by looking it up in a fixed
 * table, after the silent and default cases.
 */
#include "Triage/NotificationSoundTheme.h"

#include <array>
#include <utility>

#include "Triage/NotificationSound.h"

namespace corvane::NotificationSoundTheme {

namespace {

// Each offered name beside the event sound of the freedesktop theme closest to it in character.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> themeEvents{{
    {"Basso", "dialog-error"},
    {"Blow", "message"},
    {"Bottle", "complete"},
    {"Frog", "window-question"},
    {"Funk", "dialog-warning"},
    {"Glass", "bell"},
    {"Hero", "service-login"},
    {"Morse", "message-new-instant"},
    {"Ping", "dialog-information"},
    {"Pop", "device-added"},
    {"Purr", "window-attention"},
    {"Sosumi", "suspend-error"},
    {"Submarine", "alarm-clock-elapsed"},
    {"Tink", "audio-volume-change"},
}};

// Compares the counts only: a sound renamed in one list would still compile, miss the table and
// pass through eventID() unchanged.
static_assert(themeEvents.size() == NotificationSound::systemSounds.size());

}  // namespace

// Matching is exact, case included: "Glass" gives "bell", while "glass" finds no row and comes
// back as it is.
std::optional<std::string> eventID(const std::optional<std::string>& sound) {
    if (!sound || *sound == NotificationSound::none) return std::nullopt;
    if (*sound == NotificationSound::defaultSound) return std::string(defaultEventID);
    for (const auto& [name, event] : themeEvents)
        if (*sound == name) return std::string(event);
    return sound;
}

}  // namespace corvane::NotificationSoundTheme
