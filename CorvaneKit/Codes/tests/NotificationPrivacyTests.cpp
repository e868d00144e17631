#include <gtest/gtest.h>

#include "Codes/AppLockSettings.h"
#include "Codes/NotificationPrivacy.h"

namespace corvane {
namespace {

TEST(NotificationPrivacy, HidesSenderAndTextWhenPrivateOrLocked) {
    const NotificationPrivacy::Content composed{"Ada Lovelace", "Engine notes", "The figures for Tuesday"};
    const auto settings = [](bool enabled, bool privateNotifications) {
        AppLockSettings s;
        s.isEnabled = enabled;
        s.privateNotifications = privateNotifications;
        return s;
    };
    const struct {
        AppLockSettings settings;
        bool isLocked;
        std::int64_t count;
        NotificationPrivacy::Content expected;
    } cases[] = {
        {settings(false, false), false, 1, composed},
        {settings(false, true), false, 1, {"Corvane", "", "New message"}},
        {settings(true, false), true, 2, {"Corvane", "", "2 new messages"}},
        {settings(true, false), false, 3, composed},
        // The locked flag counts only with the lock switched on.
        {settings(false, false), true, 3, composed},
        {settings(true, true), true, 0, {"Corvane", "", "New message"}},
        {settings(false, true), false, -4, {"Corvane", "", "New message"}},
        {settings(false, true), false, 12, {"Corvane", "", "12 new messages"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NotificationPrivacy::content(composed, c.settings, c.isLocked, c.count), c.expected)
            << c.settings.isEnabled << c.settings.privateNotifications << c.isLocked << " " << c.count;
        EXPECT_EQ(NotificationPrivacy::showsContents(c.settings, c.isLocked), c.expected == composed);
    }
}

}  // namespace
}  // namespace corvane
