#pragma once
// A clickable rounded tile for a profile or an account in a grid: a glyph, an unread count, a
// status glyph and a one-line title; it shows selection and hover.
#include <string>
#include <string_view>

#include "Kit/core/AccountStatusMark.h"
#include "Kit/core/StationeryPalette.h"

namespace corvane {

struct ProfileTile {
    static constexpr double height = 48;
    static constexpr double minimumWidth = 64;
    static constexpr double cornerRadius = 9;

    // The first two characters of a monogram glyph, case unchanged.
    static std::string monogram(std::string_view text);
    // "Clients, 1200 unread, quiet": the title, the full unread count when there is one, the status.
    static std::string accessibilityLabel(std::string_view title, long long count, AccountStatusMark status);
    // The tile's fill: the accent wash when selected (hover ignored), the card while hovered, else the page.
    static constexpr StationeryColor fill(bool selected, bool hovering) {
        if (selected) return StationeryColor::accentWash;
        return hovering ? StationeryColor::card : StationeryColor::page;
    }
    static constexpr StationeryColor border(bool selected) {
        return selected ? StationeryColor::accent : StationeryColor::rule;
    }
    static constexpr double borderWidth(bool selected) { return selected ? 1.5 : 0.75; }
};

}  // namespace corvane
