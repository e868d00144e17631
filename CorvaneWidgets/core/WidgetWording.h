#pragma once
// The texts that depend on the user's locale and calendar: counts with grouping separators and
// the short wording of a message date.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Support/Date.h"

namespace corvane {

class WidgetWording {
public:
    // The user's locale (such as "en_GB", as the desktop reports it) in the system's time zone.
    static WidgetWording forUser(std::string_view locale);
    // A locale such as "en_GB" and a time-zone id such as "Europe/London".
    WidgetWording(std::string_view locale, std::string_view timeZone);
    ~WidgetWording();
    WidgetWording(WidgetWording&&) noexcept;
    WidgetWording& operator=(WidgetWording&&) noexcept;

    // 1234 as "1,234" (en) or "1.234" (de).
    std::string count(std::int64_t value) const;
    // "<count> unread".
    std::string unread(std::int64_t value) const;

    // A message date against `now` (the entry's date); "Yesterday" alone is judged against
    // `drawingTime`, the clock when the widget is drawn. First rule that applies: the time on
    // the day of `now`; "Yesterday"; the short weekday while fewer than 7 whole days lie between
    // the date and `now` (a later date counts negative days); else day and short month.
    std::string dateText(Date date, Date now, Date drawingTime) const;

private:
    struct Formatters;
    WidgetWording();
    std::unique_ptr<Formatters> formatters_;
};

}  // namespace corvane
