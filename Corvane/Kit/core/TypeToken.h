#pragma once
// A text look the app's views apply at a scale factor (the list's text size, for one): size,
// weight, digit style, optional line height and tracking, at scale 1. Several tokens hold equal
// values on purpose, so one can change without the other.
#include <optional>
#include <string_view>

#include "Kit/core/TandrelType.h"
#include "Kit/core/TandrelTypeStyle.h"

namespace corvane {

struct TypeToken {
    double size = 13;
    TandrelFontWeight weight = TandrelFontWeight::regular;
    bool monospacedDigits = false;
    std::optional<double> lineHeight;  // absent: the font's natural spacing
    double tracking = 0;

    // Copies a kit style's size, weight, tabular digits, line height and tracking (not its design).
    static TypeToken fromStyle(TandrelType::Style style);

    // The extra space between lines at `scale`: scale x (lineHeight - 1.2 x size), never
    // negative; 0 without a line height.
    double lineSpacing(double scale) const;

    // Any requested size snapped onto the scale: the nearest style's size (heavy weights take the
    // heavier style), except that the reading style's 14 points becomes 13.
    static double stationerySize(double size, TandrelFontWeight weight);

    // The token of this name ("rowSubject", "count" ...), as the views name them; none for
    // another name.
    static const TypeToken* named(std::string_view name);

    static const TypeToken title, sheetTitle, emptyTitle, composeSubject, body, rowSubject, rowSubjectUnread,
        headline, rowSubjectPlain, itemLabel, reading, callout, emptyMessage, pillLabel, count, note, chipText,
        metaDigits, tileCount, tileTitle, pillText, statusLabel, sectionLabel, caption, countSmall;

    friend bool operator==(const TypeToken&, const TypeToken&) = default;
};

}  // namespace corvane
