#pragma once
// The three widgets the program offers, in the order it shows them: their kinds, names,
// descriptions and the sizes each can take.
#include <array>
#include <span>
#include <string_view>

#include "core/WidgetFamily.h"

namespace corvane {

enum class WidgetKind : std::uint8_t { unread, inbox, accounts };

struct WidgetDefinition {
    WidgetKind widget;
    std::string_view kind;
    std::string_view displayName;
    std::string_view description;
    std::span<const WidgetFamily> families;

    bool supports(WidgetFamily family) const;
};

namespace CorvaneWidgetBundle {

// Unread, Inbox, Accounts.
std::span<const WidgetDefinition> widgets();
const WidgetDefinition& definition(WidgetKind widget);

}  // namespace CorvaneWidgetBundle

}  // namespace corvane
