#pragma once
// One account's cache size on disk: its bodies and everything else in its folder.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Support/HashCombine.h"

namespace corvane {

struct CacheUsage {
    std::int64_t index = 0;   // files outside bodies/: mailbox list, mailbox files, store database
    std::int64_t bodies = 0;  // files below bodies/

    std::int64_t total() const { return index + bodies; }

    friend bool operator==(const CacheUsage&, const CacheUsage&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::CacheUsage> {
    std::size_t operator()(const corvane::CacheUsage& usage) const noexcept {
        const std::size_t seed = std::hash<std::int64_t>{}(usage.index);
        return corvane::hashCombined(seed, std::hash<std::int64_t>{}(usage.bodies));
    }
};
