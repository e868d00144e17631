#pragma once
// The context menu of a profile tile: edit the profile, switch its notifications on or off, quiet
// it for a while or end the quiet, and delete it. Built anew each time it opens, from the book's
// current version of the profile; every entry is one change through the profile center.
#include <string>
#include <vector>

#include <unicode/uversion.h>

#include "Support/Date.h"
#include "Support/Uuid.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

class ProfileCenter;
struct MailProfile;

struct ProfileTileMenu {
    struct Item {
        std::string action;  // empty: a divider
        std::string title;
        bool destructive = false;
    };

    // "edit", "notificationsOn", "resume", "quietHour", "quietTomorrow", "notificationsOff",
    // "delete", with dividers between the groups.
    static std::vector<Item> items(const MailProfile& profile, Date now, const icu::Calendar& calendar);
    // Runs one entry's action on the profile with that id ("edit" opens the profile editor).
    static void run(ProfileCenter& center, const Uuid& profileID, const std::string& action, Date now,
                    const icu::Calendar& calendar);
};

}  // namespace corvane
