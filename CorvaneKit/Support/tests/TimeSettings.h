#pragma once
// A person's time settings for one test: the zone (TZ and ICU's default zone), the language
// (LANG, and ICU's default locale, which a process takes from it) and the time format (LC_TIME;
// LC_ALL cleared), all put back when the guard goes. Formats made once per thread are made on
// the first use in a thread: run what reads them on a fresh thread (onFreshThread).
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace corvane::testing {

class TimeSettings {
public:
    TimeSettings(const char* zone, const char* lang, const char* time)
        : savedZone_(icu::TimeZone::createDefault()), savedLocale_(icu::Locale::getDefault()) {
        for (const char* name : {"TZ", "LANG", "LC_TIME", "LC_ALL"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("TZ", zone, 1);
        ::tzset();
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        ::setenv("LANG", lang, 1);
        ::setenv("LC_TIME", time, 1);
        ::unsetenv("LC_ALL");
        std::string language(lang);
        language = language.substr(0, language.find_first_of(".@"));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(language.c_str()), status);
    }
    ~TimeSettings() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
        ::tzset();
        icu::TimeZone::adoptDefault(savedZone_.release());
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale_, status);
    }
    TimeSettings(const TimeSettings&) = delete;
    TimeSettings& operator=(const TimeSettings&) = delete;

private:
    std::unique_ptr<icu::TimeZone> savedZone_;
    icu::Locale savedLocale_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// Runs `work` on a thread of its own and returns what it gives.
template <class Work>
auto onFreshThread(Work work) {
    decltype(work()) result{};
    std::thread([&] { result = work(); }).join();
    return result;
}

}  // namespace corvane::testing
