// The offered sound names as the desktop's sound theme knows them.
#include <gtest/gtest.h>

#include <filesystem>

#include "Triage/NotificationSound.h"
#include "Triage/NotificationSoundTheme.h"

namespace corvane {
namespace {

// Looks at the real file system, so it passes only where the sound theme is installed in this
// folder.
TEST(NotificationSoundThemeTest, EveryOfferedNameIsAThemeSound) {
    // The theme's files as Debian's sound-theme-freedesktop installs them.
    const std::filesystem::path theme = "/usr/share/sounds/freedesktop/stereo";
    for (const auto name : NotificationSound::systemSounds) {
        const auto event = NotificationSoundTheme::eventID(std::string(name));
        ASSERT_TRUE(event) << name;
        // Names without a mapping come back unchanged, so an equal result would mean that an
        // offered sound has no mapping of its own.
        EXPECT_NE(*event, name);
        EXPECT_TRUE(std::filesystem::exists(theme / (*event + ".oga"))) << name << " -> " << *event;
    }
    EXPECT_TRUE(std::filesystem::exists(theme / (std::string(NotificationSoundTheme::defaultEventID) + ".oga")));
}

// No sound, whether as nullopt or as the stored name for none, gives no event. A name that is
// already an event id, such as "phone-incoming-call", comes back as it is.
TEST(NotificationSoundThemeTest, SilenceAndOtherNamesPassAsTheyAre) {
    EXPECT_EQ(NotificationSoundTheme::eventID(std::nullopt), std::nullopt);
    EXPECT_EQ(NotificationSoundTheme::eventID(std::string(NotificationSound::none)), std::nullopt);
    EXPECT_EQ(NotificationSoundTheme::eventID(std::string(NotificationSound::defaultSound)), "message-new-instant");
    EXPECT_EQ(NotificationSoundTheme::eventID(std::string("phone-incoming-call")), "phone-incoming-call");
}

}  // namespace
}  // namespace corvane
