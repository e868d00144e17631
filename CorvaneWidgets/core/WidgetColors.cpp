#include "core/WidgetColors.h"

#include "MessageList/AccountPalette.h"

namespace corvane::WidgetColors {
namespace {

constexpr std::uint32_t opaque = 0xFF000000;

// The desktop's label colours: black or white, full strength for the primary text and half for
// the muted one; a separator is a tenth, drawn at 0.6.
constexpr std::uint32_t withAlpha(std::uint32_t rgb, double alpha) {
    return (static_cast<std::uint32_t>(alpha * 255.0 + 0.5) << 24) | (rgb & 0xFFFFFF);
}
constexpr std::uint32_t ink(InkAppearance appearance) { return appearance.isDark() ? 0xFFFFFF : 0x000000; }

bool increased(InkAppearance appearance) {
    return appearance == InkAppearance::lightContrast || appearance == InkAppearance::darkContrast;
}

}  // namespace

std::uint32_t accountColor(std::int64_t colorIndex, InkAppearance appearance) {
    return opaque | AccountPalette::ink(colorIndex).color(appearance);
}

std::uint32_t paperColor(InkAppearance appearance) { return opaque | AccountPalette::background(appearance); }

std::uint32_t primaryText(InkAppearance appearance) { return withAlpha(ink(appearance), 0.85); }

std::uint32_t secondaryText(InkAppearance appearance) { return withAlpha(ink(appearance), 0.5); }

std::uint32_t softText(InkAppearance appearance) {
    return increased(appearance) ? primaryText(appearance) : secondaryText(appearance);
}

std::uint32_t divider(InkAppearance appearance) { return withAlpha(ink(appearance), 0.1 * 0.6); }

InkAppearance appearanceForWindow(std::uint32_t windowColor, bool increasedContrast) {
    const int r = static_cast<int>((windowColor >> 16) & 0xFF);
    const int g = static_cast<int>((windowColor >> 8) & 0xFF);
    const int b = static_cast<int>(windowColor & 0xFF);
    // Rec. 601 luma: how light the colour looks, not the mean of its channels.
    const bool dark = 299 * r + 587 * g + 114 * b < 128 * 1000;
    if (dark) return increasedContrast ? InkAppearance::darkContrast : InkAppearance::dark;
    return increasedContrast ? InkAppearance::lightContrast : InkAppearance::light;
}

}  // namespace corvane::WidgetColors
