/*
 * Formats dates and times with ICU, in the environment's locale or in one the caller passes. The
 * overloads that take only a date, or a date and a skeleton, keep their formatter per thread,
 * while the others build one for each call. Encodings and modifiers are cut from locale names
 * before ICU sees them. When no formatter can be made, the result is an empty string instead of an
 * error.
 */
#include "Support/ShortTime.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include <map>
#include <string>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace corvane {

namespace {

icu::Locale formatLocale(const std::string& localeID) {
    return localeID.empty() ? icu::Locale::getDefault() : icu::Locale::createFromName(localeID.c_str());
}

std::unique_ptr<icu::DateFormat> shortTimeFormat(const std::string& localeID, const icu::TimeZone* zone) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, formatLocale(localeID)));
    // The formatter copies the zone, so the caller's may go away afterwards. With a null zone it
    // keeps ICU's default zone as it was when the formatter was made.
    if (format && zone) format->setTimeZone(*zone);
    return format;
}

std::unique_ptr<icu::DateFormat> numericDateFormat(const std::string& localeID, const icu::TimeZone* zone) {
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, formatLocale(localeID)));
    if (format && zone) format->setTimeZone(*zone);
    return format;
}

// A skeleton names the wanted fields, not their order: the generator turns it into the locale's
// own pattern, which the formatter then uses. A failure at any step gives null, which callers turn
// into an empty string.
std::unique_ptr<icu::DateFormat> skeletonFormat(const std::string& localeID, std::string_view skeleton, const icu::TimeZone* zone) {
    const icu::Locale locale = formatLocale(localeID);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return nullptr;
    const auto pattern = generator->getBestPattern(
        icu::UnicodeString::fromUTF8(icu::StringPiece(skeleton.data(), static_cast<std::int32_t>(skeleton.size()))), status);
    if (U_FAILURE(status)) return nullptr;
    auto format = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status)) return nullptr;
    if (zone) format->setTimeZone(*zone);
    return format;
}

// An ID that ICU does not know gives its unknown zone, which behaves like GMT, so a misspelt name
// shifts the time shown and raises no error.
std::unique_ptr<icu::TimeZone> zoneNamed(std::string_view timeZoneID) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneID.data(), static_cast<std::int32_t>(timeZoneID.size())))));
}

std::string plainLocaleID(std::string_view localeID) {
    std::string id(localeID);
    // Without a "." or "@" the search gives npos and the whole ID stays. An empty ID stays empty
    // and so selects ICU's default locale.
    return id.substr(0, id.find_first_of(".@"));
}

std::string formatted(icu::DateFormat& format, Date date) {
    // UDate counts milliseconds since 1970 as a double, so anything finer is dropped here.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    icu::UnicodeString text;
    format.format(static_cast<UDate>(millis), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string timeLocaleID() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        // A variable set to an empty text counts as unset, and the next one is tried.
        if (value == nullptr || *value == '\0') continue;
        std::string id(value);
        // "de_DE.UTF-8@euro": the language and region are what ICU reads.
        id = id.substr(0, id.find_first_of(".@"));
        // Tested after the cut, so "C.UTF-8" counts as "C" too. The first variable with a value
        // decides: with LC_ALL=C and LANG=de_DE.UTF-8 the result is empty, and LANG is not read.
        if (id == "C" || id == "POSIX") return {};
        return id;
    }
    return {};
}

icu::Locale timeLocale() { return formatLocale(timeLocaleID()); }

std::string shortTime(Date date) {
    // Made once per thread: the list formats a time for every row it shows.
    thread_local const std::unique_ptr<icu::DateFormat> format = shortTimeFormat(timeLocaleID(), nullptr);
    return format ? formatted(*format, date) : std::string();
}

std::string shortTime(Date date, std::string_view localeID, std::string_view timeZoneID) {
    const auto zone = zoneNamed(timeZoneID);
    const auto format = shortTimeFormat(plainLocaleID(localeID), zone.get());
    return format ? formatted(*format, date) : std::string();
}

std::string localDate(Date date, std::string_view skeleton) {
    // Made once per thread and skeleton: the list formats a date for every row it shows.
    thread_local std::map<std::string, std::unique_ptr<icu::DateFormat>, std::less<>> formats;
    // The transparent std::less<> lets the view be looked up without building a string; one is
    // made only for a new skeleton.
    auto found = formats.find(skeleton);
    if (found == formats.end())
        found = formats.emplace(std::string(skeleton), skeletonFormat(timeLocaleID(), skeleton, nullptr)).first;
    // A formatter that could not be made is kept as null, so that skeleton gives an empty string
    // for the rest of the thread without another attempt.
    return found->second ? formatted(*found->second, date) : std::string();
}

std::string localDate(Date date, std::string_view skeleton, std::string_view localeID, std::string_view timeZoneID) {
    const auto zone = zoneNamed(timeZoneID);
    const auto format = skeletonFormat(plainLocaleID(localeID), skeleton, zone.get());
    return format ? formatted(*format, date) : std::string();
}

std::string shortTime(Date date, std::string_view localeID, const icu::TimeZone& zone) {
    const auto format = shortTimeFormat(plainLocaleID(localeID), &zone);
    return format ? formatted(*format, date) : std::string();
}

std::string localDate(Date date, std::string_view skeleton, std::string_view localeID, const icu::TimeZone& zone) {
    const auto format = skeletonFormat(plainLocaleID(localeID), skeleton, &zone);
    return format ? formatted(*format, date) : std::string();
}

std::string numericDate(Date date) {
    // Kept per thread because formatting changes the formatter's inner state. It holds the locale
    // and zone of its first use, so later changes to the environment do not reach it.
    thread_local const std::unique_ptr<icu::DateFormat> format = numericDateFormat(timeLocaleID(), nullptr);
    return format ? formatted(*format, date) : std::string();
}

std::string numericDate(Date date, std::string_view localeID, std::string_view timeZoneID) {
    const auto zone = zoneNamed(timeZoneID);
    const auto format = numericDateFormat(plainLocaleID(localeID), zone.get());
    return format ? formatted(*format, date) : std::string();
}

}  // namespace corvane
