/*
 * Checks, for a given room, which of two groups in a bar, the chips and the tools, keep their full
 * form. Each row lists the room and the widths, then whether the chips and the tools stay full.
 */
#include <gtest/gtest.h>

#include "Writing/core/SendBarForms.h"

namespace corvane {
namespace {

TEST(SendBarForms, EachGroupKeepsItsFullFormWhileItFitsAndTheToolsCollapseFirst) {
    struct Case {
        const char* name;
        SendBarForms::Widths widths;
        SendBarForms expected;
    };
    // Chips 180 full, 60 compact; tools 90 full, 24 compact.
    const auto widths = [](double room) { return SendBarForms::Widths{room, 180, 60, 90, 24}; };
    // The limits are sums: 180 + 90 = 270 for both full, 180 + 24 = 204 for full chips, 60 + 90 =
    // 150 for full tools. Below 204 the chips give way, which makes room for the full tools again.
    const Case cases[] = {
        {"both fit exactly", widths(270), {true, true}},
        {"one point short: the tools collapse", widths(269), {true, false}},
        {"chips full beside the compact tools", widths(204), {true, false}},
        {"the chips' text doesn't fit even so", widths(203), {false, true}},
        {"compact chips beside the full tools", widths(150), {false, true}},
        {"nothing fits: both compact", widths(149), {false, false}},
        {"no room at all", widths(0), {false, false}},
        // Without chips (no send time, no reminder) the tools have the room to themselves.
        {"no chips", SendBarForms::Widths{90, 0, 0, 90, 24}, {true, true}},
        {"no chips, narrow", SendBarForms::Widths{89, 0, 0, 90, 24}, {true, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(SendBarForms::fitting(c.widths), c.expected) << c.name;
}

}  // namespace
}  // namespace corvane
