#pragma once
// The moon badge of the list header: how many messages are snoozed, and the title of each entry of
// its menu (subject and wake time). Choosing an entry brings the message back at once.
#include <cstddef>
#include <string>
#include <string_view>

#include "Support/Date.h"

namespace corvane {

class SnoozedMenu {
public:
    static constexpr std::string_view heading = "Snoozed – choose one to bring it back now";
    // "3 snoozed".
    static std::string label(std::size_t count);
    // "1 snoozed message", "3 snoozed messages".
    static std::string tooltip(std::size_t count);
    // Always plural: "1 snoozed messages".
    static std::string accessibleLabel(std::size_t count);
    // "Budget review — Thu 9:00 AM"; "(no subject)" for an empty subject.
    static std::string itemTitle(std::string_view subject, Date until, Date now);
};

}  // namespace corvane
