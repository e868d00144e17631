#pragma once
// The reader's zoom factor (1.0 is actual size): its steps, limits and the zoom commands.
#include <array>
#include <cstdint>

namespace corvane::ReaderZoom {

inline constexpr std::array<double, 8> steps{0.75, 0.85, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0};
inline constexpr double defaultZoom = 1.0;
inline constexpr double smallest = 0.75;
inline constexpr double largest = 2.0;
// A factor this close to a step counts as on it.
inline constexpr double stepTolerance = 0.001;

double clamp(double zoom);
// The factor a reader draws at for a stored one: clamped to the range, actual size for a value
// that is no number.
double scale(double stored);
// Direction 0 gives actual size; otherwise the next step in that direction from the clamped
// factor, stopping at the limits.
double step(std::int64_t direction, double zoom);
// Whether zooming in (direction above 0) or out would change anything.
bool canStep(std::int64_t direction, double zoom);

}  // namespace corvane::ReaderZoom
