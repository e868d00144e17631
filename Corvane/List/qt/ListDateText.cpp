#include "List/qt/ListDateText.h"

#include <QLocale>

#include "Support/ShortTime.h"

namespace corvane::ListDateText {

namespace {

QDateTime local(Date date) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
}

}  // namespace

QString text(Date date, const QDateTime& now) {
    const auto when = local(date);
    const auto today = now.toLocalTime();
    const QLocale locale;
    if (when.date() == today.date()) return QString::fromStdString(shortTime(date));
    if (when.date() == today.date().addDays(-1)) return QStringLiteral("Yesterday");
    // Whole days between the two moments; a date ahead of now counts as under a week too.
    const auto days = when.secsTo(today) / 86400;
    if (days < 7) return locale.dayName(when.date().dayOfWeek(), QLocale::LongFormat);
    if (when.date().year() == today.date().year()) {
        // Day and abbreviated month in the locale's order: the short date without its year part.
        QString format = locale.dateFormat(QLocale::ShortFormat);
        const bool monthFirst = format.indexOf(u'M') < format.indexOf(u'd');
        return locale.toString(when.date(), monthFirst ? QStringLiteral("MMM d") : QStringLiteral("d MMM"));
    }
    return locale.toString(when.date(), QLocale::ShortFormat);
}

QString spokenDay(Date date) { return QLocale().toString(local(date).date(), QStringLiteral("d MMM yyyy")); }

QString spoken(Date date) {
    // The local time worked out once for both parts: each row shown reads it.
    const auto when = local(date);
    const QLocale locale;
    return locale.toString(when.date(), QStringLiteral("d MMM yyyy")) + u' ' + QString::fromStdString(shortTime(date));
}

}  // namespace corvane::ListDateText
