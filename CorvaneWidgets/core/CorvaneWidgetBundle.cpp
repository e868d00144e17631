/*
 * Holds the widget catalogue as constant data and hands out views of it, so looking up a
 * definition copies nothing.
 */
#include "core/CorvaneWidgetBundle.h"

#include <algorithm>

namespace corvane {
namespace {

// These arrays outlive the definitions because each definition keeps only a span over its sizes.
constexpr std::array unreadFamilies{WidgetFamily::small};
constexpr std::array inboxFamilies{WidgetFamily::medium, WidgetFamily::large};
constexpr std::array accountsFamilies{WidgetFamily::small, WidgetFamily::medium};

// The order must follow WidgetKind, since definition() uses the enum value as index: inbox is 1,
// the second entry.
constexpr std::array<WidgetDefinition, 3> definitions{{
    {WidgetKind::unread, "app.tandrel.corvane.unread", "Unread", "Unread mail in every Inbox.", unreadFamilies},
    {WidgetKind::inbox, "app.tandrel.corvane.inbox", "Inbox", "Your newest unread Primary conversations.",
     inboxFamilies},
    {WidgetKind::accounts, "app.tandrel.corvane.accounts", "Accounts", "Unread mail in each account, in its colour.",
     accountsFamilies},
}};

}  // namespace

bool WidgetDefinition::supports(WidgetFamily family) const {
    return std::ranges::find(families, family) != families.end();
}

namespace CorvaneWidgetBundle {

std::span<const WidgetDefinition> widgets() { return definitions; }

const WidgetDefinition& definition(WidgetKind widget) {
    // There is no range check, so the value must be one of the declared kinds.
    return definitions[static_cast<std::size_t>(widget)];
}

}  // namespace CorvaneWidgetBundle

}  // namespace corvane
