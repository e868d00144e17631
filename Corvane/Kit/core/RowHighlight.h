#pragma once
// The selected or hovered background of a list row.
namespace corvane {

struct RowHighlight {
    enum class Fill { clear, selectedRow, selection, hover };
    // A selection hides the hover; an emphasized one takes the desktop's selection colour.
    static constexpr Fill fill(bool selected, bool hovering, bool emphasized) {
        if (selected) return emphasized ? Fill::selectedRow : Fill::selection;
        return hovering ? Fill::hover : Fill::clear;
    }
    // The ink's opacity under a hovered row.
    static constexpr double hoverOpacity = 0.05;
};

}  // namespace corvane
