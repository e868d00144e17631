#pragma once
// The soft-glass segmented control: which segment is selected, what a click does, and the
// colours of its labels and of the raised pill behind the selected one.
#include <cstddef>
#include <optional>

#include "Kit/core/SoftElevation.h"
#include "Kit/core/SoftRGBA.h"

namespace corvane {

struct SoftSegmentedStyle {
    // Padding around the segments, the gap between them and a segment's height.
    static constexpr double inset = 3;
    static constexpr double gap = 2;
    static constexpr double segmentHeight = 26;
    static constexpr double labelPadding = 12;

    // The selected option's index, or none when the selection is not one of the options (then no
    // pill shows). Equal options share the first one's place.
    template <typename Options, typename Value>
    static std::optional<std::size_t> selectedIndex(const Options& options, const Value& selection) {
        std::size_t i = 0;
        for (const auto& option : options) {
            if (option == selection) return i;
            ++i;
        }
        return std::nullopt;
    }
    // Clicking a segment writes the selection only when it was not already selected.
    static bool writesSelection(bool wasSelected) { return !wasSelected; }

    static SoftRGBA labelColor(bool selected, bool dark, bool increasedContrast);
    static SoftRGBA pillFill(bool dark) { return SoftRGBA::white(dark ? 0.16 : 1.0); }
    static SoftShadowLayer pillShadow(bool dark) { return {dark ? 0.25 : 0.08, 1.5, 0.5}; }
    static std::optional<SoftRGBA> pillOutline(bool dark, bool increasedContrast);
};

}  // namespace corvane
