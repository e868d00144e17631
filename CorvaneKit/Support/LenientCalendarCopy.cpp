/*
 * Clones an ICU calendar and sets how the clone resolves irregular wall times.
 */
#include "Support/LenientCalendarCopy.h"

namespace corvane {

std::unique_ptr<icu::Calendar> lenientCalendarCopy(const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> copy(calendar.clone());
    if (copy) {
        // ICU honours the skipped-time option below only on a lenient calendar.
        copy->setLenient(true);
        copy->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
        copy->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    }
    return copy;
}

}  // namespace corvane
