#include <gtest/gtest.h>

#include "Kit/core/PrivateNoticeCenter.h"

namespace corvane {
namespace {

NotificationRequest newMailNotice() {
    NotificationRequest request;
    request.identifier = "n1";
    request.title = "Anna Berg";
    request.subtitle = "Dinner on Friday";
    request.body = "Shall we say eight?";
    request.link = "corvane://message/1";
    request.actions = {{"ARCHIVE", "Archive"}, {"REPLY", "Reply"}};
    return request;
}

TEST(PrivateNoticeCenter, HidesSenderSubjectPreviewAndActionsWhenPrivateOrLocked) {
    struct Case {
        const char* name;
        bool enabled;
        bool locked;
        bool privateNotifications;
        bool hidden;
    };
    const Case cases[] = {
        {"lock off", false, false, false, false},
        {"lock on, open", true, false, false, false},
        {"lock on, closed", true, true, false, true},
        {"private notifications", false, false, true, true},
        {"locked flag without the lock", false, true, false, false},
    };
    for (const auto& c : cases) {
        PrivateNoticeCenter::LockState state;
        state.settings.isEnabled = c.enabled;
        state.settings.privateNotifications = c.privateNotifications;
        state.isLocked = c.locked;
        const auto shown = PrivateNoticeCenter::shown(newMailNotice(), state);
        if (!c.hidden) {
            EXPECT_EQ(shown, newMailNotice()) << c.name;
            continue;
        }
        EXPECT_EQ(shown.title, "Corvane") << c.name;
        EXPECT_EQ(shown.subtitle, "") << c.name;
        EXPECT_EQ(shown.body, "New message") << c.name;
        EXPECT_TRUE(shown.actions.empty()) << c.name;
        EXPECT_EQ(shown.link, newMailNotice().link) << c.name;  // a click still opens the app
    }
}

}  // namespace
}  // namespace corvane
