/*
 * Checks that reconcile() brings the helper's login item in line with the setting without
 * overriding a user who switched it off. Each case prepares an entry in its own temporary config
 * folder, reconciles once and reads the status back.
 */
#include "Shell/core/HelperLoginItem.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/DefaultsDomain.h"
#include "Platform/LoginItem.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

TEST(HelperLoginItem, FollowsTheSettingAndKeepsTheUsersOwnSwitch) {
    enum class Before { none, registered, switchedOff };
    struct Case {
        bool enabled;
        Before before;
        LoginItem::Status after;
    };
    const Case cases[] = {
        {true, Before::none, LoginItem::Status::enabled},
        {true, Before::registered, LoginItem::Status::enabled},
        {true, Before::switchedOff, LoginItem::Status::disabledByUser},
        {false, Before::registered, LoginItem::Status::notRegistered},
        {false, Before::none, LoginItem::Status::notRegistered},
    };
    for (const auto& c : cases) {
        const auto root = std::filesystem::temp_directory_path() / ("helper-login-" + Uuid::random().string());
        const auto helper = root / "bin" / "Corvane_Helper";
        DefaultsDomain defaults(root / "Defaults.json");
        ASSERT_TRUE(defaults.set(HelperLoginItem::settingKey, c.enabled));
        LoginItem item(helper, root / "config");
        if (c.before != Before::none) {
            ASSERT_TRUE(item.registerItem());
        }
        // A desktop entry with Hidden=true is treated as switched off by the user. The line is
        // appended to the file registerItem() wrote, so registering has to come first.
        if (c.before == Before::switchedOff) std::ofstream(item.entryPath(), std::ios::app) << "Hidden=true\n";

        HelperLoginItem::reconcile(defaults, helper, root / "config");
        // The item was made before reconcile() and isn't passed to it, so status() has to reflect
        // a change made through the config folder.
        EXPECT_EQ(item.status(), c.after) << c.enabled << " " << int(c.before);
        std::filesystem::remove_all(root);
    }
}

}  // namespace
}  // namespace corvane
