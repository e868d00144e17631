#pragma once
// The kit's type scale: sixteen named styles, from a 32-point display style to 10-point footnotes.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "Kit/core/TandrelTypeStyle.h"

namespace corvane {

struct TandrelType {
    enum class Style {
        display, largeTitle, title, title2, title3, headline, body, reading, callout, subheadline,
        sectionLabel, footnote, caption, mono, monoSmall, numeral
    };

    static constexpr double minimumSize = 10;

    static std::span<const Style> allStyles();
    // The case name, e.g. "largeTitle".
    static std::string_view rawValue(Style style);
    // Exactly a case name, case-sensitive.
    static std::optional<Style> styleFromRaw(std::string_view raw);
    // The style's row of the scale.
    static const TandrelTypeStyle& spec(Style style);
    // The style nearest to a point size; `emphasized` picks the heavier of two close styles below
    // 14.75 points. A size that is not a number gives display.
    static Style nearest(double size, bool emphasized);
};

}  // namespace corvane
