#pragma once
// An instant as ICU's calendars take it: whole milliseconds in a double (rounded towards the
// past), and the rest below a millisecond kept aside so that it can be added back exactly.
#include <unicode/utypes.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

#include "Support/Date.h"

namespace corvane {

struct IcuInstant {
    UDate millis = 0;
    std::chrono::nanoseconds rest{0};

    static IcuInstant from(Date date) {
        const auto sinceEpoch = date.time_since_epoch();
        auto whole = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch);
        if (whole > sinceEpoch) whole -= std::chrono::milliseconds(1);
        return {static_cast<UDate>(whole.count()), std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - whole)};
    }

    // A result of ICU's calendar arithmetic (whole milliseconds) as a Date; nullopt outside what
    // Date can hold.
    static std::optional<Date> dateFromWholeMillis(UDate millis) {
        using std::chrono::milliseconds;
        constexpr auto limit = std::chrono::duration_cast<milliseconds>(Date::duration::max()).count() - 1;
        if (!(std::abs(millis) < static_cast<double>(limit))) return std::nullopt;
        return Date(std::chrono::duration_cast<Date::duration>(milliseconds(static_cast<std::int64_t>(std::floor(millis)))));
    }
};

}  // namespace corvane
