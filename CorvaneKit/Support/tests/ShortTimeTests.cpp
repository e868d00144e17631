#include "Support/ShortTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace
}  // namespace corvane
