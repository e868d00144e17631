#pragma once
// One account colour: its name and its colour in each appearance, as 0xRRGGBB (the top byte is
// never read).
#include <cstdint>
#include <string_view>

#include "MessageList/InkAppearance.h"

namespace corvane {

struct AccountInk {
    std::string_view name;  // shown and spoken to the user
    std::uint32_t light = 0;
    std::uint32_t dark = 0;
    std::uint32_t lightContrast = 0;
    std::uint32_t darkContrast = 0;

    // The colour of the field named like the appearance.
    constexpr std::uint32_t color(InkAppearance appearance) const {
        switch (appearance) {
            case InkAppearance::light: return light;
            case InkAppearance::dark: return dark;
            case InkAppearance::lightContrast: return lightContrast;
            case InkAppearance::darkContrast: return darkContrast;
        }
        return light;
    }

    friend constexpr bool operator==(const AccountInk&, const AccountInk&) = default;
};

}  // namespace corvane
