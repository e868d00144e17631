/*
 * Builds a profile's context menu and carries out the entry picked from it. The two functions are
 * tied only by the action strings: items() puts them in the entries and run() compares against
 * them, so a renamed action must change in both. The notification entries depend on the profile's
 * state at the time given.
 */
#include "MainWindow/core/ProfileTileMenu.h"

#include "MailStore/core/ProfileCenter.h"
#include "Organize/MailProfile.h"

namespace corvane {

std::vector<ProfileTileMenu::Item> ProfileTileMenu::items(const MailProfile& profile, Date now,
                                                            const icu::Calendar& calendar) {
    // An Item built from empty braces has an empty action, which marks it as a divider.
    std::vector<Item> list{{"edit", "Edit Profile\u2026"}, {}};
    if (!profile.notificationsEnabled) {
        list.push_back({"notificationsOn", "Turn On Notifications"});
    } else {
        // During quiet hours "Resume" ends only a quiet-until; the hours themselves stay.
        if (profile.isQuiet(now, calendar)) {
            // While the profile is quiet, the two entries that start a quiet spell are replaced by
            // this one.
            list.push_back({"resume", "Resume Notifications"});
        } else {
            list.push_back({"quietHour", "Quiet for 1 Hour"});
            list.push_back({"quietTomorrow", "Quiet Until Tomorrow"});
        }
        list.push_back({"notificationsOff", "Turn Off Notifications"});
    }
    list.push_back({});
    list.push_back({"delete", "Delete Profile", true});
    return list;
}

void ProfileTileMenu::run(ProfileCenter& center, const Uuid& profileID, const std::string& action, Date now,
                           const icu::Calendar& calendar) {
    // An action that matches nothing, such as a divider's empty one, does nothing. Quiet spells
    // are passed as seconds, and no value ends one. The length until tomorrow is counted from the
    // `now` given here, not from the one the menu was built with.
    if (action == "edit") center.edit(profileID);
    else if (action == "notificationsOn") center.setNotificationsEnabled(true, profileID);
    else if (action == "notificationsOff") center.setNotificationsEnabled(false, profileID);
    else if (action == "resume") center.quiet(profileID, std::nullopt);
    else if (action == "quietHour") center.quiet(profileID, 3600.0);
    else if (action == "quietTomorrow")
        center.quiet(profileID, ProfileCenter::secondsUntilTomorrowMorning(now, calendar));
    else if (action == "delete") center.deleteProfile(profileID);
}

}  // namespace corvane
