#pragma once
// The soft-glass family's vocabulary: corner radii, spacing, control sizes, type sizes, its
// neutral palette and its motion constants. Lengths are points, durations seconds.
#include <cstdint>

#include "Kit/core/SoftRGBA.h"
#include "Kit/core/SoftSpring.h"

namespace corvane::SoftGlass {

namespace Radius {
inline constexpr double xSmall = 8;
inline constexpr double small = 12;
inline constexpr double medium = 14;
inline constexpr double large = 16;
inline constexpr double xLarge = 18;
inline constexpr double bar = 22;
inline constexpr double panel = 28;
// A shape inset by `inset` inside one of radius `outer` keeps the curves parallel, down to `minimum`;
// a result that is not a number gives the minimum.
double concentric(double outer, double inset, double minimum);
}  // namespace Radius

namespace Spacing {
inline constexpr double xxSmall = 2;
inline constexpr double xSmall = 4;
inline constexpr double small = 8;
inline constexpr double medium = 12;
inline constexpr double large = 16;
inline constexpr double xLarge = 20;
inline constexpr double xxLarge = 24;
inline constexpr double xxxLarge = 28;
}  // namespace Spacing

namespace Size {
inline constexpr double glyph = 13;
inline constexpr double controlSmall = 24;
inline constexpr double controlRegular = 28;
inline constexpr double controlLarge = 33;
inline constexpr double segmented = 26;
inline constexpr double hairline = 0.5;
inline constexpr double hairlineContrast = 1.0;
}  // namespace Size

namespace Typography {
inline constexpr double body = 13;
inline constexpr double caption = 11;
inline constexpr double label = 12;
inline constexpr double keycap = 11;
}  // namespace Typography

namespace Palette {
inline constexpr std::uint32_t surfaceLight = 0xF6F6F5;
inline constexpr std::uint32_t surfaceDark = 0x282827;
inline constexpr std::uint32_t cardLight = 0xFFFFFF;
inline constexpr std::uint32_t cardDark = 0x2A2A29;
inline constexpr std::uint32_t inkLight = 0x151515;
inline constexpr std::uint32_t inkDark = 0xECECEA;
inline constexpr std::uint32_t inkHoverLight = 0x262626;
inline constexpr std::uint32_t inkHoverDark = 0xDBDBD9;
inline constexpr std::uint32_t positiveLight = 0x34C759;
inline constexpr std::uint32_t positiveDark = 0x30D158;
// Opaque fill of a glass panel without translucency.
constexpr SoftRGBA surface(bool dark) { return SoftRGBA::hex(dark ? surfaceDark : surfaceLight); }
// Default fill of a card.
constexpr SoftRGBA card(bool dark) { return SoftRGBA::hex(dark ? cardDark : cardLight); }
// The strongest neutral: the primary capsule's fill.
constexpr SoftRGBA ink(bool dark) { return SoftRGBA::hex(dark ? inkDark : inkLight); }
// Green status colour.
constexpr SoftRGBA positive(bool dark) { return SoftRGBA::hex(dark ? positiveDark : positiveLight); }
}  // namespace Palette

namespace Motion {
inline constexpr SoftSpring appear{0.4, 0.86};
inline constexpr SoftSpring selection{0.3, 0.85};
inline constexpr SoftSpring hover{0.35, 0.75};
inline constexpr SoftSpring pop{0.3, 0.7};
inline constexpr double dismissDuration = 0.2;
inline constexpr double pressDuration = 0.12;
inline constexpr double reducedMotionDuration = 0.15;
inline constexpr double staggerStep = 0.06;  // delay added per item when items appear one after another
inline constexpr double enterScale = 0.96;
inline constexpr double dismissScale = 0.97;
inline constexpr double pressScale = 0.97;
inline constexpr double hoverScaleLimit = 1.02;
constexpr double enterStartScale(bool reduceMotion) { return reduceMotion ? 1.0 : enterScale; }
constexpr double pressedScale(bool reduceMotion) { return reduceMotion ? 1.0 : pressScale; }
// A hover lift never shrinks and never grows past the limit.
double hoverScale(double scale, bool reduceMotion);
}  // namespace Motion

}  // namespace corvane::SoftGlass
