#pragma once
// Reads a short English phrase typed into a time field ("tomorrow 9am", "fri at 3", "in 2 hours",
// "next week", "5th of march", "12/25", "tonight") as one instant, in the caller's calendar and
// time zone. The locale decides only whether a slashed date puts the month first. The clock is
// read through `now` only, so any moment can drive it. A plain value: parsing never changes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <unicode/uversion.h>

#include "Support/Date.h"

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace corvane {

class SnoozeScheduler;
class WallCalendar;

class WhenParser {
public:
    struct Result {
        enum class Kind { valid, past, empty, invalid };
        Kind kind = Kind::invalid;
        Date instant{};  // for valid and past only

        static Result valid(Date at) { return {Kind::valid, at}; }
        static Result past(Date at) { return {Kind::past, at}; }
        static Result empty() { return {Kind::empty, {}}; }
        static Result invalid() { return {Kind::invalid, {}}; }

        // The instant of a valid result; nullopt for the other three.
        std::optional<Date> date() const;

        friend bool operator==(const Result& a, const Result& b) {
            const bool hasInstant = a.kind == Kind::valid || a.kind == Kind::past;
            return a.kind == b.kind && (!hasInstant || a.instant == b.instant);
        }
    };

    struct Time {
        int hour = 0;  // 0 to 23, or 24 for midnight at the end of the day
        int minute = 0;
        // From "morning", "afternoon", "evening" or "night": vague, so a later clock time refines it.
        bool isPeriodWord = false;

        friend bool operator==(const Time&, const Time&) = default;
    };

    enum class Unit { day, month };

    // What one parse has read so far.
    struct State {
        std::optional<Date> day;  // start of the chosen day
        bool dayIsExplicitToday = false;
        std::optional<Time> time;
        bool eveningContext = false;                          // bare hours read as afternoon or evening hours
        std::vector<std::pair<Unit, std::int64_t>> relative;  // a week is stored as 7 days
        double relativeSeconds = 0;
        bool explicitYear = false;
        bool dayFromWeekday = false;
    };

    WhenParser(const icu::Calendar& calendar, const icu::Locale& locale, std::function<Date()> now,
               int defaultHour, int morningHour, int afternoonHour, int eveningHour);
    // The scheduler's calendar and clock; its morning hour as default and morning hour, 14 for the
    // afternoon, its evening hour.
    WhenParser(const SnoozeScheduler& scheduler, const icu::Locale& locale);

    const icu::Calendar& calendar() const { return *calendar_; }
    void setCalendar(const icu::Calendar& calendar);
    const icu::Locale& locale() const { return *locale_; }
    void setLocale(const icu::Locale& locale);

    std::function<Date()> now;
    int defaultHour;
    int morningHour;
    int afternoonHour;
    int eveningHour;

    Result parse(std::string_view text) const;

    // Whether the locale writes the month before the day in slashed dates (decided when the locale
    // is set: asking the locale data costs far more than a parse).
    bool monthFirst() const { return monthFirst_; }

private:
    using Tokens = std::vector<std::string>;

    std::optional<std::size_t> consume(const Tokens& tokens, std::size_t i, State& state,
                                       WallCalendar& work) const;
    Result resolve(const State& state, WallCalendar& work) const;
    Time periodTime(std::string_view word) const;
    std::optional<Date> time(int hour, int minute, Date day, WallCalendar& work) const;
    std::optional<Date> nextWeekday(int weekday, Date today, WallCalendar& work) const;
    // The day of month `month`, day `day` (year `year` when written), checked, rolled to the next
    // year when no year was written and it is over.
    std::optional<Date> monthDay(std::optional<int> year, int month, int day, Date today,
                                 WallCalendar& work) const;

    // The readers of amounts, clock times and numeric dates.
    std::optional<std::size_t> readAmounts(const Tokens& tokens, std::size_t start, State& state) const;
    std::optional<std::pair<Time, std::size_t>> readTime(const Tokens& tokens, std::size_t i,
                                                         bool pmHint) const;
    std::optional<std::pair<Date, bool>> numericDate(std::string_view token, WallCalendar& work) const;

    std::shared_ptr<const icu::Calendar> calendar_;
    std::shared_ptr<const icu::Locale> locale_;
    bool monthFirst_ = false;
};

}  // namespace corvane
