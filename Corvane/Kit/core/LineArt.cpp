/*
 * Builds the envelope and tray outlines as SVG path strings. Both take an inset box from
 * artInset(), place their points as offsets or fractions of it, and append commands that each end
 * in a space, so the last space is removed before returning. Each path is a closed body followed
 * by an open line.
 */
#include "Kit/core/LineArt.h"

#include <cstdio>

namespace corvane {

namespace {

struct ArtBox {
    double minX, minY, width, height;
    double maxX() const { return minX + width; }
    double maxY() const { return minY + height; }
};

// The rectangle inset by 1 point left and right and by `vertical` × its height top and bottom.
ArtBox artInset(double width, double height, double vertical) {
    // For 56 × 50 and 0.12 this gives x from 1 to 55 and y from 6 to 44.
    return {1, vertical * height, width - 2, height - 2 * vertical * height};
}

// One coordinate, three decimals: finer than any screen, short enough to read.
std::string svgCoordinate(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

std::string svgPoint(char command, double x, double y) {
    return std::string(1, command) + " " + svgCoordinate(x) + " " + svgCoordinate(y) + " ";
}

}  // namespace

std::string LineArt::envelopePath(double width, double height) {
    auto r = artInset(width, height, 0.12);
    constexpr double c = 3;  // corner size
    std::string path = svgPoint('M', r.minX + c, r.minY) + svgPoint('L', r.maxX() - c, r.minY);
    // A quarter circle, clockwise on screen. The radius 3 is written into the text and has to
    // match `c`, or the arcs no longer fit the corners.
    auto arc = [&](double x, double y) { return "A 3 3 0 0 1 " + svgCoordinate(x) + " " + svgCoordinate(y) + " "; };
    path += arc(r.maxX(), r.minY + c) + svgPoint('L', r.maxX(), r.maxY() - c) + arc(r.maxX() - c, r.maxY());
    path += svgPoint('L', r.minX + c, r.maxY()) + arc(r.minX, r.maxY() - c) + svgPoint('L', r.minX, r.minY + c);
    path += arc(r.minX + c, r.minY) + "Z ";
    // The flap runs from the top left down to the middle and up again: in a 56 × 50 rectangle its
    // tip is at 28, 26.9.
    path += svgPoint('M', r.minX + 2, r.minY + 2) + svgPoint('L', r.minX + r.width / 2, r.minY + 0.55 * r.height) +
            svgPoint('L', r.maxX() - 2, r.minY + 2);
    path.pop_back();
    return path;
}

std::string LineArt::trayPath(double width, double height) {
    auto r = artInset(width, height, 0.2);
    // `y` is the rim's height, shared by the body's shoulders and the dip so that the two lines
    // meet. For 52 × 50 it is 23.5, and the dip's floor lies at 28.9 between x = 19 and x = 33.
    double w = r.width, h = r.height, y = r.minY + 0.45 * h;
    std::string path = svgPoint('M', r.minX + 0.12 * w, r.minY) + svgPoint('L', r.maxX() - 0.12 * w, r.minY) +
                       svgPoint('L', r.maxX(), y) + svgPoint('L', r.maxX(), r.maxY()) + svgPoint('L', r.minX, r.maxY()) +
                       svgPoint('L', r.minX, y) + "Z ";
    path += svgPoint('M', r.minX, y) + svgPoint('L', r.minX + 0.3 * w, y) + svgPoint('L', r.minX + 0.36 * w, y + 0.18 * h) +
            svgPoint('L', r.maxX() - 0.36 * w, y + 0.18 * h) + svgPoint('L', r.maxX() - 0.3 * w, y) + svgPoint('L', r.maxX(), y);
    path.pop_back();
    return path;
}

}  // namespace corvane
