/*
 * Turns a point in time into local time through epoch milliseconds, then joins the locale's long
 * date and the app's short time with a space.
 */
#include "Reading/qt/ReaderDateText.h"

#include <chrono>

#include <QDateTime>
#include <QLocale>

#include "Support/ShortTime.h"

namespace corvane {

QString readerFullDate(Date date) {
    const auto when = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
    const QLocale locale;
    return locale.toString(when.date(), QLocale::LongFormat) + QLatin1Char(' ') + QString::fromStdString(shortTime(date));
}

}  // namespace corvane
