#pragma once
// One offered snooze option with the wake-up moment computed for it.
#include <cstddef>
#include <functional>

#include "MessageList/SnoozeOption.h"
#include "Support/Date.h"

namespace corvane {

struct SnoozeChoice {
    SnoozeOption option;
    Date date;

    friend bool operator==(const SnoozeChoice&, const SnoozeChoice&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SnoozeChoice> {
    std::size_t operator()(const corvane::SnoozeChoice& choice) const noexcept;
};
