#pragma once
// A link whose visible text names another site than the one it opens.
#include <cstddef>
#include <functional>
#include <string>

namespace corvane {

struct LinkMismatch {
    // Registrable domain of the host named in the link's text.
    std::string shownDomain;
    // Registrable domain of the host the link opens (after cleaning).
    std::string actualDomain;

    friend bool operator==(const LinkMismatch&, const LinkMismatch&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LinkMismatch> {
    std::size_t operator()(const corvane::LinkMismatch& value) const noexcept;
};
