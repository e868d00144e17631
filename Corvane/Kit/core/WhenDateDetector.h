#pragma once
// What the picker falls back on for typed text its own parser cannot read: the locale's own
// date and time patterns (ICU's date formats, read leniently), so "12 March 2027 15:30" or
// "3/12/27, 3:30 PM" is understood as the person's desktop writes dates. A reading counts only
// when it covers the whole text, or all of it but one character. A date without a time takes the
// default hour; a time without a date is today's.
#include <optional>
#include <string_view>

#include "Support/Date.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

struct WhenDateDetector {
    // `text` is trimmed of white space and line breaks first; fewer than 3 characters left read
    // as nothing.
    static std::optional<Date> detect(std::string_view text, const icu::Calendar& calendar,
                                      const icu::Locale& locale, Date now, int defaultHour);
};

}  // namespace corvane
