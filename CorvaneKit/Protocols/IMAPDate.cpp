/*
 * Reads fixed-layout date text in one left-to-right pass and falls back to the general mail date
 * parser when a piece does not fit. A Cursor holds the text and a position; readCanonical takes
 * weekday, day, month, year, time, zone and trailing comment in that order, then computes UTC
 * seconds. A refusal there is not the final answer: parse then hands the whole text to
 * MailDate::parse.
 */
#include "Protocols/IMAPDate.h"

#include <chrono>
#include <cstdint>

#include "MIME/MailDate.h"

namespace corvane::IMAPDate {

namespace {

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool atEnd() const { return i_ == text_.size(); }
    bool take(char c) {
        if (i_ < text_.size() && text_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // Exactly n decimal digits.
    std::optional<int> digits(std::size_t n) {
        // The position moves only after all n characters have proved to be digits, so a failed
        // call leaves it where it was.
        if (text_.size() - i_ < n) return std::nullopt;
        int value = 0;
        for (std::size_t k = 0; k < n; ++k) {
            const char c = text_[i_ + k];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        i_ += n;
        return value;
    }
    // One or two digits.
    std::optional<int> shortNumber() {
        // For "7 Jul" the two-digit read fails on the space without moving, and the second try
        // yields 7.
        if (auto two = digits(2)) return two;
        return digits(1);
    }
    std::string_view next(std::size_t n) const { return text_.substr(i_, n); }
    void skip(std::size_t n) { i_ += n; }
    std::string_view rest() const { return text_.substr(i_); }

private:
    std::string_view text_;
    std::size_t i_ = 0;
};

// The canonical forms only; nothing for anything else (which the general reader then takes).
std::optional<Date> readCanonical(std::string_view text) {
    Cursor in(text);
    for (const std::string_view weekday : MailDate::weekdayNames) {
        if (in.next(3) == weekday && in.next(5).substr(3) == ", ") {
            in.skip(5);
            break;
        }
    }
    in.take(' ');  // INTERNALDATE pads a one-digit day with a space
    const auto day = in.shortNumber();
    if (!day || *day < 1 || *day > 31) return std::nullopt;
    // The separator found before the month must also follow it: "17-Jul 1996" is refused here.
    char separator = ' ';
    if (in.take('-')) {
        separator = '-';
    } else if (!in.take(' ')) {
        return std::nullopt;
    }
    const int month = MailDate::monthNumber(in.next(3));
    if (month == 0) return std::nullopt;
    in.skip(3);
    const auto year = in.take(separator) ? in.digits(4) : std::nullopt;
    if (!year || *year < 1900 || *year > 2199) return std::nullopt;
    if (!in.take(' ')) return std::nullopt;
    // A missing colon or digit leaves an empty optional, so one test below covers the whole time.
    const auto hour = in.digits(2);
    const auto minute = in.take(':') ? in.digits(2) : std::nullopt;
    const auto second = in.take(':') ? in.digits(2) : std::nullopt;
    if (!hour || !minute || !second || !in.take(' ')) return std::nullopt;
    const bool west = in.take('-');
    if (!west && !in.take('+')) return std::nullopt;
    const auto zoneDigits = in.digits(4);
    const auto offset = zoneDigits ? MailDate::numericZoneOffset(west, *zoneDigits) : std::nullopt;
    if (!offset) return std::nullopt;
    // An optional trailing comment such as "(PDT)".
    if (!in.atEnd()) {
        const std::string_view rest = in.rest();
        if (rest.size() < 3 || rest[0] != ' ' || rest[1] != '(' || rest.back() != ')') return std::nullopt;
        if (rest.substr(2, rest.size() - 3).find_first_of("()") != std::string_view::npos)
            return std::nullopt;
    }

    using namespace std::chrono;
    // Counting from the first of the month lets a day past its end roll over: 31 Feb 1996 becomes
    // 2 March.
    const sys_days date{std::chrono::year{*year} / std::chrono::month{static_cast<unsigned>(month)} / 1};
    // Subtracting the zone offset gives UTC: 02:44:25 -0700 is 09:44:25.
    const std::int64_t seconds = static_cast<std::int64_t>(date.time_since_epoch().count()) * 86400 +
                                 static_cast<std::int64_t>(*day - 1) * 86400 + *hour * 3600 + *minute * 60 +
                                 *second - *offset;
    return Date(duration_cast<Date::duration>(std::chrono::seconds(seconds)));
}

}  // namespace

std::optional<Date> parse(std::string_view text) {
    if (auto date = readCanonical(text)) return date;
    return MailDate::parse(text);
}

}  // namespace corvane::IMAPDate
