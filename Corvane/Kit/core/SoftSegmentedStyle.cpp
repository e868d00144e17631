/*
 * Computes label and pill outline colours as white on dark or black on light, varying only the
 * alpha.
 */
#include "Kit/core/SoftSegmentedStyle.h"

namespace corvane {

SoftRGBA SoftSegmentedStyle::labelColor(bool selected, bool dark, bool increasedContrast) {
    // Selection outranks contrast, so increased contrast strengthens only the unselected labels,
    // from 0.55 to 0.72.
    double alpha = selected ? 0.88 : increasedContrast ? 0.72 : 0.55;
    return dark ? SoftRGBA::white(alpha) : SoftRGBA::black(alpha);
}

std::optional<SoftRGBA> SoftSegmentedStyle::pillOutline(bool dark, bool increasedContrast) {
    if (!increasedContrast) return std::nullopt;
    return dark ? SoftRGBA::white(0.28) : SoftRGBA::black(0.22);
}

}  // namespace corvane
