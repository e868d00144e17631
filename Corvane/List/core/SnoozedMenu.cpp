/*
 * Builds the badge's texts from a count, with label as their shared stem, and each menu entry's
 * title from a subject and a wake time worded relative to now.
 */
#include "List/core/SnoozedMenu.h"

#include "MailStore/core/SnoozeTimeText.h"

namespace corvane {

std::string SnoozedMenu::label(std::size_t count) { return std::to_string(count) + " snoozed"; }

std::string SnoozedMenu::tooltip(std::size_t count) {
    return label(count) + (count == 1 ? " message" : " messages");
}

std::string SnoozedMenu::accessibleLabel(std::size_t count) { return label(count) + " messages"; }

std::string SnoozedMenu::itemTitle(std::string_view subject, Date until, Date now) {
    return (subject.empty() ? std::string("(no subject)") : std::string(subject)) + " — " + snoozeTimeText(until, now);
}

}  // namespace corvane
