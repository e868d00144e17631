#pragma once
// The neutral wash behind a soft control in each of its states: black on light, white on dark.
#include <array>

#include "Kit/core/SoftRGBA.h"

namespace corvane {

enum class SoftFillRole { track, rest, hover, pressed };

struct SoftFill {
    static constexpr std::array<SoftFillRole, 4> allCases{SoftFillRole::track, SoftFillRole::rest,
                                                          SoftFillRole::hover, SoftFillRole::pressed};
    // Increased contrast adds 0.06 to every role.
    static double opacity(SoftFillRole role, bool dark, bool increasedContrast);
    static SoftRGBA color(SoftFillRole role, bool dark, bool increasedContrast);
};

}  // namespace corvane
