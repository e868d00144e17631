#pragma once
// The small drawings of empty panes: an envelope or an in-tray outline, or a symbol drawn thin.
#include <string>
#include <string_view>

namespace corvane {

struct LineArt {
    enum class Kind { symbol, envelope, tray, magnifier };

    static constexpr double heightRatio = 0.78;
    static constexpr double symbolRatio = 0.62;
    static constexpr double strokeWidth = 1.25;

    static constexpr double height(double size) { return heightRatio * size; }
    // The symbol a symbol-kind art draws: its own name, or the magnifying glass.
    static std::string_view symbolName(Kind kind, std::string_view name) {
        return kind == Kind::magnifier ? std::string_view("magnifyingglass") : name;
    }

    // The outlines for a `width` × `height` rectangle at the origin, y growing downwards, as SVG
    // path data: the envelope's rounded body and its open flap; the tray's closed body and its
    // rim with the dip.
    static std::string envelopePath(double width, double height);
    static std::string trayPath(double width, double height);
};

}  // namespace corvane
