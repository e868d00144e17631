/*
 * Turns a control's role, scheme and contrast setting into a wash: opacity picks the strength and
 * color applies it to white or black.
 */
#include "Kit/core/SoftFillRole.h"

namespace corvane {

double SoftFill::opacity(SoftFillRole role, bool dark, bool increasedContrast) {
    double base = 0;
    switch (role) {
        case SoftFillRole::track:
            base = dark ? 0.07 : 0.05;
            break;
        // A touch under the dark step: 0.07 read as a smudge on the light greys.
        case SoftFillRole::rest:
            base = dark ? 0.08 : 0.068;
            break;
        case SoftFillRole::hover:
            base = dark ? 0.12 : 0.10;
            break;
        case SoftFillRole::pressed:
            base = dark ? 0.16 : 0.14;
            break;
    }
    // Added after the role is chosen, so the steps between roles stay equal: light rest goes from
    // 0.068 to 0.128.
    return increasedContrast ? base + 0.06 : base;
}

SoftRGBA SoftFill::color(SoftFillRole role, bool dark, bool increasedContrast) {
    double alpha = opacity(role, dark, increasedContrast);
    return dark ? SoftRGBA::white(alpha) : SoftRGBA::black(alpha);
}

}  // namespace corvane
