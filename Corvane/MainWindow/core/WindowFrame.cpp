/*
 * Turns the window's frame into saved text and back, and fits it to the screens at hand. decoded()
 * accepts just what encoded() writes, with savedNumber() as the gate for each number. fitted()
 * picks a screen through overlap(), settles the size, then the position, as heldStart() needs the
 * final size.
 */
#include "MainWindow/core/WindowFrame.h"

#include <algorithm>
#include <charconv>

namespace corvane {

namespace {

// The whole text has to be one int: "12px", an empty text or a number too large for an int gives
// nothing.
std::optional<int> savedNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

long long overlap(const WindowFrame::Area& a, const WindowFrame::Area& b) {
    const long long width = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const long long height = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? width * height : 0;
}

// The span [at, at + length) moved into [start, start + room); a span longer than the room starts
// where the room does.
int heldStart(int at, int length, int start, int room) {
    return std::max(start, std::min(at, start + room - length));
}

}  // namespace

WindowFrame WindowFrame::fitted(std::span<const Area> screens, const Area& minimum) const {
    if (screens.empty()) return *this;
    const auto* screen = &screens.front();
    long long best = 0;
    for (const auto& candidate : screens) {
        // Strictly greater, so a tie stays with the earlier screen, and a frame that overlaps none
        // keeps the first.
        if (const auto shared = overlap(area, candidate); shared > best) {
            best = shared;
            screen = &candidate;
        }
    }
    WindowFrame fit = *this;
    fit.area.width = std::max(std::min(area.width, screen->width), minimum.width);
    fit.area.height = std::max(std::min(area.height, screen->height), minimum.height);
    // With a screen from 0 to 1920, an 800 wide frame at 1500 moves to 1120. If the minimum is
    // wider than the screen, the frame starts at the screen's left edge and overhangs on the
    // right.
    fit.area.x = heldStart(area.x, fit.area.width, screen->x, screen->width);
    fit.area.y = heldStart(area.y, fit.area.height, screen->y, screen->height);
    return fit;
}

std::vector<std::string> WindowFrame::encoded() const {
    return {std::to_string(area.x), std::to_string(area.y), std::to_string(area.width), std::to_string(area.height),
            maximized ? "maximized" : "normal"};
}

std::optional<WindowFrame> WindowFrame::decoded(const std::optional<std::vector<std::string>>& saved) {
    if (!saved || saved->size() != 5) return std::nullopt;
    const auto x = savedNumber((*saved)[0]);
    const auto y = savedNumber((*saved)[1]);
    const auto width = savedNumber((*saved)[2]);
    const auto height = savedNumber((*saved)[3]);
    const auto& state = (*saved)[4];
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0 || (state != "maximized" && state != "normal"))
        return std::nullopt;
    return WindowFrame{{*x, *y, *width, *height}, state == "maximized"};
}

}  // namespace corvane
