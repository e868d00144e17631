/*
 * Builds a new ICU calendar per call from ICU's default zone and locale.
 */
#include "Support/LocalCalendar.h"

#include <unicode/locid.h>
#include <unicode/timezone.h>

namespace corvane {

std::unique_ptr<icu::Calendar> localCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    // createInstance adopts the zone, so it must not be deleted here.
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createDefault(), icu::Locale::getDefault(), status));
    // Warnings, such as a locale fallback, are not failures and still give a calendar.
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

}  // namespace corvane
