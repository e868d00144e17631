#pragma once
// The row of quick-action icons shown on a hovered row.
namespace corvane {

struct HoverActionStrip {
    static constexpr double spacing = 4;
    static constexpr double buttonSize = 22;

    enum class IconColor { white, tint, inkSoft };
    // White on a selected row whatever the action's tint; else its tint, else the soft ink.
    static constexpr IconColor iconColor(bool onSelectedRow, bool hasTint) {
        if (onSelectedRow) return IconColor::white;
        return hasTint ? IconColor::tint : IconColor::inkSoft;
    }
};

}  // namespace corvane
