#pragma once
// Mixing several hashes into one for the value types' std::hash specialisations.
#include <cstddef>

namespace corvane {

// The golden-ratio mix: order matters, so equal fields in other places hash apart.
constexpr std::size_t hashCombined(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

constexpr void hashCombine(std::size_t& seed, std::size_t value) { seed = hashCombined(seed, value); }

}  // namespace corvane
