#pragma once
// Where one link really goes: its host, a short destination text and any warning.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Trust/LinkWarning.h"

namespace corvane {

struct LinkInspection {
    // Lower-cased, one trailing dot removed.
    std::string host;
    // The host and the percent-encoded path ("/" alone counts as none), a path over 40
    // characters cut to 40 and "…"; never the query or fragment.
    std::string destination;
    std::optional<LinkWarning> warning;

    // "Opens " and the destination; with a warning, a second line: the warning sign and its
    // message.
    std::string tooltip() const;

    friend bool operator==(const LinkInspection&, const LinkInspection&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::LinkInspection> {
    std::size_t operator()(const corvane::LinkInspection& inspection) const noexcept;
};
