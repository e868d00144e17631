#pragma once
// A grid of ring swatches, one per account colour, 12 to a row, bound to a colour index.
namespace corvane {

struct AccountColorPicker {
    static constexpr int columns = 12;
    static constexpr double spacing = 8;

    // The selected swatch's ring is thick (0.22 of its diameter), every other one 2.5 pt; a
    // selection outside the swatches selects none.
    static constexpr double ringWidth(long long index, long long selection, double swatchSize) {
        return index == selection ? 0.22 * swatchSize : 2.5;
    }
};

}  // namespace corvane
