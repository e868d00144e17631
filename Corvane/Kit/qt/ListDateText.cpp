#include "Kit/qt/ListDateText.h"

#include "Support/ShortTime.h"

namespace corvane::ListDateText {

namespace {

QDateTime listLocalTime(Date date) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

}  // namespace

QString text(Date date, const QDateTime& now) {
    const auto when = listLocalTime(date);
    const auto today = now.toLocalTime();
    if (when.date() == today.date()) return QString::fromStdString(shortTime(date));
    if (when.date() == today.date().addDays(-1)) return QStringLiteral("Yesterday");
    // Whole days between the two moments; a date ahead of now counts as under a week too.
    const auto days = when.secsTo(today) / 86400;
    if (days < 7) return QString::fromStdString(localDate(date, "EEEE"));
    if (when.date().year() == today.date().year()) return QString::fromStdString(localDate(date, "MMMd"));
    return QString::fromStdString(numericDate(date));
}

QString spokenDay(Date date) { return QString::fromStdString(localDate(date, "yMMMd")); }

QString spoken(Date date) { return QString::fromStdString(localDate(date, "yMMMd") + ' ' + shortTime(date)); }

}  // namespace corvane::ListDateText
