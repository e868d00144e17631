#pragma once
// One link whose URL the privacy shield changed: tracking parameters removed, a redirect
// unwrapped, or both.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

struct CleanedLink {
    // Names of the removed tracking query parameters as written, in URL order; empty when only a
    // redirect was unwrapped.
    std::vector<std::string> removedParameters;
    // Registrable domain of the outermost redirector unwrapped, if any.
    std::optional<std::string> unwrappedRedirect;
    // Registrable domain of the final URL's host (empty when it has none).
    std::string host;

    friend bool operator==(const CleanedLink&, const CleanedLink&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::CleanedLink> {
    std::size_t operator()(const corvane::CleanedLink& value) const noexcept;
};
