#pragma once
// The short date at the end of a list row: the time for today, "Yesterday", the weekday within
// the week, day and month within the year, else the numeric date; in the user's locale and zone,
// in the one form every shown date takes (Support/ShortTime.h).
#include <QDateTime>
#include <QString>

#include "Support/Date.h"

namespace corvane::ListDateText {

QString text(Date date, const QDateTime& now);
// The date and time a screen reader speaks ("Dec 15, 2026 9:41 AM" in the United States).
QString spoken(Date date);
// The day alone, abbreviated ("Dec 15, 2026").
QString spokenDay(Date date);

}  // namespace corvane::ListDateText
