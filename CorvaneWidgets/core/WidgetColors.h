#pragma once
// The colours the widgets draw with, as 0xAARRGGBB, for each appearance: the account colours
// (the app's own palette, so a widget dot matches the account's colour in the app), the paper
// behind the content and the text styles.
#include <cstdint>

#include "MessageList/InkAppearance.h"

namespace corvane::WidgetColors {

// Slot i is taken as ((i mod 24) + 24) mod 24, so 24 is slot 0 and -1 slot 23. Opaque.
std::uint32_t accountColor(std::int64_t colorIndex, InkAppearance appearance);
// #1E1E1E in the dark appearances, white in the light ones.
std::uint32_t paperColor(InkAppearance appearance);
// The primary text on the paper.
std::uint32_t primaryText(InkAppearance appearance);
// The secondary text style, whatever the contrast.
std::uint32_t secondaryText(InkAppearance appearance);
// Muted text: the secondary style, or the primary one when the user asks for more contrast.
std::uint32_t softText(InkAppearance appearance);
// The line between inbox rows.
std::uint32_t divider(InkAppearance appearance);

// The appearance for a desktop whose window background is `windowColor` (0xRRGGBB): dark when
// that colour is darker than mid-grey.
InkAppearance appearanceForWindow(std::uint32_t windowColor, bool increasedContrast);

}  // namespace corvane::WidgetColors
