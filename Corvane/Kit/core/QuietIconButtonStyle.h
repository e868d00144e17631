#pragma once
// A borderless icon button: a faint square on hover, a darker one while pressed, faded when disabled.
namespace corvane {

struct QuietIconButtonStyle {
    static constexpr double cornerRadius = 6;
    static constexpr double iconSize = 13;

    // The opacity of the ink square behind the icon: pressing wins over hovering.
    static constexpr double fillOpacity(bool pressed, bool hovering) {
        if (pressed) return 0.1;
        return hovering ? 0.05 : 0;
    }
    static constexpr double opacity(bool enabled) { return enabled ? 1 : 0.4; }
};

}  // namespace corvane
