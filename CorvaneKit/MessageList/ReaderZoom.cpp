/*
 * Maps a reader's zoom factor to its drawing scale and walks the sorted step table for the zoom
 * commands. NaN falls through every comparison in clamp, so scale catches it first.
 */
#include "MessageList/ReaderZoom.h"

#include <algorithm>
#include <cmath>

namespace corvane::ReaderZoom {

double clamp(double zoom) {
    if (zoom < smallest) return smallest;
    if (zoom > largest) return largest;
    return zoom;  // NaN stays NaN: both comparisons are false
}

double scale(double stored) { return std::isnan(stored) ? defaultZoom : clamp(stored); }

double step(std::int64_t direction, double zoom) {
    if (direction == 0) return defaultZoom;
    const double current = clamp(zoom);
    if (direction > 0) {
        // The tolerance keeps a factor just short of a step from landing on it: from 1.0995,
        // zooming in skips 1.1 and gives 1.25.
        for (const double s : steps)
            if (s > current + stepTolerance) return s;
        return largest;
    }
    for (auto s = steps.rbegin(); s != steps.rend(); ++s)
        if (*s < current - stepTolerance) return *s;
    return smallest;
}

bool canStep(std::int64_t direction, double zoom) {
    const double m = std::min(zoom, largest);
    if (direction > 0) return m < 1.999 || zoom <= smallest;
    return m > 0.751 && zoom > smallest;
}

}  // namespace corvane::ReaderZoom
