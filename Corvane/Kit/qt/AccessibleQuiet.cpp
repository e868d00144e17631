/*
 * A single process-wide update handler stamps the time of the latest accessibility update, moves
 * excepted, and passes each update on down the chain. Every AccessibleQuiet reads that shared
 * stamp: start() sets a single-shot timer for the soonest moment, and check() then asks QuietWait
 * what is left. It either sleeps for that long or emits quiet().
 */
#include "Kit/qt/AccessibleQuiet.h"

#include <optional>

#include <QAccessible>
#include <QQmlEngine>

#include "Kit/qt/AccessibleUpdateChain.h"

namespace corvane {

namespace {

std::optional<QuietWait::Clock::time_point> lastAccessibleUpdate;
QAccessible::UpdateHandler afterQuietWatch = nullptr;

void quietWatchUpdate(QAccessibleEvent* event) {
    if (event->type() != QAccessible::LocationChanged) lastAccessibleUpdate = QuietWait::Clock::now();
    AccessibleUpdateChain::passOn(afterQuietWatch, event);
}

void watchAccessibleUpdates() {
    // Installed once however many objects are made: a second install would make this handler its
    // own successor, and passOn() would call it without end.
    static const bool installed = [] {
        afterQuietWatch = AccessibleUpdateChain::install(quietWatchUpdate);
        return true;
    }();
    (void)installed;
}

}  // namespace

AccessibleQuiet::AccessibleQuiet(QObject* parent) : QObject(parent) {
    watchAccessibleUpdates();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AccessibleQuiet::check);
}

void AccessibleQuiet::setSoonest(int ms) {
    wait_.soonest = std::chrono::milliseconds(ms);
    Q_EMIT timingChanged();
}

void AccessibleQuiet::setQuietFor(int ms) {
    wait_.quietFor = std::chrono::milliseconds(ms);
    Q_EMIT timingChanged();
}

void AccessibleQuiet::setLatest(int ms) {
    wait_.latest = std::chrono::milliseconds(ms);
    Q_EMIT timingChanged();
}

void AccessibleQuiet::start() {
    begun_ = QuietWait::Clock::now();
    timer_.start(wait_.soonest);
}

void AccessibleQuiet::stop() { timer_.stop(); }

void AccessibleQuiet::check() {
    const auto left = wait_.left(begun_, lastAccessibleUpdate, QuietWait::Clock::now());
    // Updates may have come while the timer slept, so the rest is worked out anew at each wake.
    if (left.count() > 0) return timer_.start(left);
    Q_EMIT quiet();
}

void AccessibleQuiet::registerType() { qmlRegisterType<AccessibleQuiet>("Corvane.Kit", 1, 0, "AccessibleQuiet"); }

}  // namespace corvane
