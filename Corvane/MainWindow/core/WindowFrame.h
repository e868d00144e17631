#pragma once
// Where the main window was and how large, and whether it was maximised, kept between launches
// in the settings. The frame is the window's own area, without the window manager's border; a
// maximised window keeps the frame it goes back to. At the next start the frame is brought onto
// the screens there are now: onto the one it overlaps most (else the first), no larger than it
// and no smaller than the window's minimum.
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane {

struct WindowFrame {
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
        friend bool operator==(const Area&, const Area&) = default;
    };

    Area area;
    bool maximized = false;

    // The frame moved and shrunk onto one of `screens` (their areas free of panels, the primary
    // first); `minimum` gives the least width and height. No screens: the frame as it is.
    WindowFrame fitted(std::span<const Area> screens, const Area& minimum) const;
    // The saved form: x, y, width, height and "maximized" or "normal".
    std::vector<std::string> encoded() const;
    // Nothing saved, or not in the saved form, or without a positive size: nothing.
    static std::optional<WindowFrame> decoded(const std::optional<std::vector<std::string>>& saved);

    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

}  // namespace corvane
