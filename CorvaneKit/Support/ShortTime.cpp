#include "Support/ShortTime.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace corvane {

namespace {

std::unique_ptr<icu::DateFormat> shortTimeFormat(const std::string& localeID, const icu::TimeZone* zone) {
    const icu::Locale locale = localeID.empty() ? icu::Locale::getDefault() : icu::Locale::createFromName(localeID.c_str());
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    if (format && zone) format->setTimeZone(*zone);
    return format;
}

std::string formatted(icu::DateFormat& format, Date date) {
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
        if (value == nullptr || *value == '\0') continue;
        std::string id(value);
        // "de_DE.UTF-8@euro": the language and region are what ICU reads.
        id = id.substr(0, id.find_first_of(".@"));
        if (id == "C" || id == "POSIX") return {};
        return id;
    }
    return {};
}

std::string shortTime(Date date) {
    // Made once per thread: the list formats a time for every row it shows.
    thread_local const std::unique_ptr<icu::DateFormat> format = shortTimeFormat(timeLocaleID(), nullptr);
    return format ? formatted(*format, date) : std::string();
}

std::string shortTime(Date date, std::string_view localeID, std::string_view timeZoneID) {
    const std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneID.data(), static_cast<std::int32_t>(timeZoneID.size())))));
    std::string id(localeID);
    id = id.substr(0, id.find_first_of(".@"));
    const auto format = shortTimeFormat(id, zone.get());
    return format ? formatted(*format, date) : std::string();
}

}  // namespace corvane
