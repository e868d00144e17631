#pragma once
// A wake-up choice offered when snoozing: the four fixed moments and a date picked by the user.
// Never stored.
#include <cstddef>
#include <functional>
#include <string_view>
#include <variant>

#include "Support/Date.h"

namespace corvane {

struct SnoozeOption {
    struct LaterToday {
        friend bool operator==(const LaterToday&, const LaterToday&) = default;
    };
    struct Tonight {
        friend bool operator==(const Tonight&, const Tonight&) = default;
    };
    struct TomorrowMorning {
        friend bool operator==(const TomorrowMorning&, const TomorrowMorning&) = default;
    };
    struct NextWeek {
        friend bool operator==(const NextWeek&, const NextWeek&) = default;
    };
    struct Custom {
        Date date;
        friend bool operator==(const Custom&, const Custom&) = default;
    };
    using Value = std::variant<LaterToday, Tonight, TomorrowMorning, NextWeek, Custom>;

    Value value;

    static SnoozeOption laterToday() { return {LaterToday{}}; }
    static SnoozeOption tonight() { return {Tonight{}}; }
    static SnoozeOption tomorrowMorning() { return {TomorrowMorning{}}; }
    static SnoozeOption nextWeek() { return {NextWeek{}}; }
    static SnoozeOption custom(Date date) { return {Custom{date}}; }

    // "Later Today", "Tonight", "Tomorrow Morning", "Next Week", "Custom…".
    std::string_view title() const;
    // The symbol image shown beside the title.
    std::string_view symbolName() const;

    friend bool operator==(const SnoozeOption&, const SnoozeOption&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SnoozeOption> {
    std::size_t operator()(const corvane::SnoozeOption& option) const noexcept;
};
