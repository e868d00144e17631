#include "Support/ShortTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unicode/locid.h>

#include "Support/tests/TimeSettings.h"

namespace corvane {
namespace {

// ICU puts a narrow no-break space (U+202F) before the day period; either space reads the same.
std::string plainSpaces(std::string text) {
    for (std::size_t at; (at = text.find("\u202F")) != std::string::npos;) text.replace(at, 3, " ");
    return text;
}

TEST(ShortTime, TheLocalesOwnHourCycleInTheLocalZone) {
    const Date afternoon = *iso8601::parse("2026-06-10T12:05:00Z");
    struct Case {
        const char* locale;
        const char* zone;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US", "America/New_York", "8:05 AM"},
        {"en_US.UTF-8", "Europe/Berlin", "2:05 PM"},
        {"en_GB.UTF-8", "Europe/Berlin", "14:05"},
        {"de_DE.UTF-8@euro", "Europe/Berlin", "14:05"},
        {"en_GB", "UTC", "12:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainSpaces(shortTime(afternoon, c.locale, c.zone)), c.expected) << c.locale << " " << c.zone;
}

// Dates take the locale's own order and words, as the times take its hour cycle: the list, the
// reader, the tray and the send-later captions agree.
TEST(ShortTime, DatesInTheLocalesOwnForm) {
    const Date evening = *iso8601::parse("2026-06-12T22:30:00Z");
    struct Case {
        const char* locale;
        const char* zone;
        const char* skeleton;
        const char* expected;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "UTC", "MMMd", "Jun 12"},
        {"en_GB.UTF-8", "UTC", "MMMd", "12 Jun"},
        {"en_GB", "Europe/Berlin", "MMMd", "13 Jun"},
        {"de_DE", "UTC", "MMMd", "12. Juni"},
        {"en_US", "UTC", "EEE", "Fri"},
        {"en_US", "UTC", "yMMMd", "Jun 12, 2026"},
        {"en_GB", "UTC", "yMMMd", "12 Jun 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(localDate(evening, c.skeleton, c.locale, c.zone), c.expected) << c.locale << " " << c.skeleton;
    EXPECT_EQ(numericDate(evening, "en_US", "UTC"), "6/12/26");
    EXPECT_EQ(numericDate(evening, "en_GB", "UTC"), "12/06/2026");
}

TEST(ShortTime, TheTimeLocaleComesFromTheEnvironmentInItsOrder) {
    struct Case {
        const char* all;
        const char* time;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"", "en_GB.UTF-8", "en_US.UTF-8", "en_GB"},
        {"de_DE.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", "de_DE"},
        {"", "", "fr_FR@euro", "fr_FR"},
        {"", "C", "en_US.UTF-8", ""},
        {"POSIX", "", "", ""},
    };
    // The run's own settings come back after.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"})
        saved.emplace_back(name, std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
    for (const auto& c : cases) {
        ::setenv("LC_ALL", c.all, 1);
        ::setenv("LC_TIME", c.time, 1);
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(timeLocaleID(), c.expected) << c.all << "|" << c.time << "|" << c.lang;
    }
    for (const auto& [name, value] : saved) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
}

// The time format is LC_TIME's even where the language (and so ICU's default locale) is another.
TEST(ShortTime, TheTimeFormatsLocaleIsTheTimeLocaleNotTheLanguage) {
    {
        const testing::TimeSettings apart("UTC", "en_US.UTF-8", "en_GB.UTF-8");
        EXPECT_STREQ(timeLocale().getName(), "en_GB");
    }
    const testing::TimeSettings plain("UTC", "en_US.UTF-8", "C");
    EXPECT_STREQ(timeLocale().getName(), "en_US");
}

}  // namespace
}  // namespace corvane
