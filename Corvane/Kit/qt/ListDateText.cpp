/*
 * Chooses the text through a chain of early returns, nearest day first, so a later test can rely
 * on the earlier ones having failed.
 */
#include "Kit/qt/ListDateText.h"

#include <chrono>

#include <unicode/calendar.h>

#include "Support/LocalCalendar.h"
#include "Support/ShortTime.h"
#include "Support/WallCalendar.h"

namespace corvane::ListDateText {

QString text(Date date, const QDateTime& now) {
    const Date current{std::chrono::milliseconds(now.toMSecsSinceEpoch())};
    const auto calendar = localCalendar();
    // Without a calendar no days can be compared, so the form that needs no comparison is used.
    if (!calendar) return QString::fromStdString(numericDate(date));
    WallCalendar wall(*calendar);
    if (wall.isSameDay(date, current)) return QString::fromStdString(shortTime(date));
    // Asked before the weekday test, which yesterday would pass as well.
    if (const auto yesterday = wall.addingDays(current, -1); yesterday && wall.isSameDay(date, *yesterday))
        return QStringLiteral("Yesterday");
    // Whole calendar days between the two moments; a date ahead of now counts as under a week too.
    if (const auto days = wall.wholeDays(date, current); days && *days < 7)
        return QString::fromStdString(localDate(date, "EEEE"));
    // On 3 January, 20 December is 14 days back but in another year, so it falls through to the
    // numeric date.
    if (wall.year(date) == wall.year(current)) return QString::fromStdString(localDate(date, "MMMd"));
    return QString::fromStdString(numericDate(date));
}

QString spokenDay(Date date) { return QString::fromStdString(localDate(date, "yMMMd")); }

QString spoken(Date date) { return QString::fromStdString(localDate(date, "yMMMd") + ' ' + shortTime(date)); }

}  // namespace corvane::ListDateText
