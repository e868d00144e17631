#pragma once
// The highlighted row of a keyboard palette: the arrow keys move it without wrapping, and typing
// puts it back on the first row.
#include <algorithm>

namespace corvane {

struct PaletteCursor {
    int index = 0;

    // One row down (+1) or up (-1), held to the rows there are (row 0 when there are none).
    void move(int delta, int rowCount) { index = std::min(std::max(rowCount - 1, 0), std::max(index + delta, 0)); }
    bool inside(int rowCount) const { return index >= 0 && index < rowCount; }
    void reset() { index = 0; }
};

}  // namespace corvane
