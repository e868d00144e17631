#pragma once
// A send-later choice: the four fixed moments the compose window offers, and a time the user
// picked. Never stored.
#include <cstddef>
#include <functional>
#include <string_view>
#include <variant>

#include "Support/Date.h"

namespace corvane {

struct SendLaterOption {
    struct InOneHour {
        friend bool operator==(const InOneHour&, const InOneHour&) = default;
    };
    struct TomorrowMorning {
        friend bool operator==(const TomorrowMorning&, const TomorrowMorning&) = default;
    };
    struct TomorrowAfternoon {
        friend bool operator==(const TomorrowAfternoon&, const TomorrowAfternoon&) = default;
    };
    struct MondayMorning {
        friend bool operator==(const MondayMorning&, const MondayMorning&) = default;
    };
    struct Custom {
        Date date;
        friend bool operator==(const Custom&, const Custom&) = default;
    };
    using Value = std::variant<InOneHour, TomorrowMorning, TomorrowAfternoon, MondayMorning, Custom>;

    Value value;

    static SendLaterOption inOneHour() { return {InOneHour{}}; }
    static SendLaterOption tomorrowMorning() { return {TomorrowMorning{}}; }
    static SendLaterOption tomorrowAfternoon() { return {TomorrowAfternoon{}}; }
    static SendLaterOption mondayMorning() { return {MondayMorning{}}; }
    static SendLaterOption custom(Date date) { return {Custom{date}}; }

    // "In 1 Hour", "Tomorrow Morning", "Tomorrow Afternoon", "Monday Morning", "Pick a Time…".
    std::string_view title() const;

    friend bool operator==(const SendLaterOption&, const SendLaterOption&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::SendLaterOption> {
    std::size_t operator()(const corvane::SendLaterOption& option) const noexcept;
};
