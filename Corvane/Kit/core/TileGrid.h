#pragma once
// The grid that lays tiles out in as many columns as fit, each at least the minimum tile width
// and at most 120 points wide, 8 points apart.
namespace corvane {

struct TileGrid {
    static constexpr double spacing = 8;
    static constexpr double maximumColumnWidth = 120;

    // How many columns fit into `width`; always at least one.
    static constexpr int columns(double width, double minimumTileWidth) {
        double step = (minimumTileWidth > 0 ? minimumTileWidth : 1) + spacing;
        int count = int((width + spacing) / step);
        return count > 1 ? count : 1;
    }
    // Each column's width: the width shared out among the columns, capped at 120.
    static constexpr double columnWidth(double width, double minimumTileWidth) {
        int count = columns(width, minimumTileWidth);
        double shared = (width - spacing * (count - 1)) / count;
        return shared < maximumColumnWidth ? shared : maximumColumnWidth;
    }
};

}  // namespace corvane
