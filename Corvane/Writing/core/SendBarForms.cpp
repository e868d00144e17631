#include "Writing/core/SendBarForms.h"

namespace corvane {

SendBarForms SendBarForms::fitting(const Widths& widths) {
    if (widths.chipsFull + widths.toolsFull <= widths.room) return {true, true};
    if (widths.chipsFull + widths.toolsCompact <= widths.room) return {true, false};
    // The chips alone can't keep their text: the tools may still keep their titles.
    if (widths.chipsCompact + widths.toolsFull <= widths.room) return {false, true};
    return {false, false};
}

}  // namespace corvane
