/*
 * Builds pending QML objects one slice per timer event. Starting, or a change in the incubating
 * count, arms a zero-interval timer; its turn disarms it, incubates for one slice and arms it
 * again while objects remain.
 */
#include "Shell/qt/DeferredIncubator.h"

#include <QTimerEvent>

#include "Kit/qt/AfterFirstFrame.h"

namespace corvane {

DeferredIncubator::DeferredIncubator(std::chrono::milliseconds slice, QObject* parent)
    : QObject(parent), slice_(slice) {}

void DeferredIncubator::startAfterFirstFrame(QQuickWindow* window, std::chrono::milliseconds latest) {
    if (started_) return;
    afterFirstFrame(window, *this, latest, [this] { start(); });
}

void DeferredIncubator::start() {
    if (started_) return;
    started_ = true;
    schedule();
}

void DeferredIncubator::incubatingObjectCountChanged(int) { schedule(); }

void DeferredIncubator::schedule() {
    if (!started_ || timer_ || incubatingObjectCount() == 0) return;
    timer_ = startTimer(0);
}

void DeferredIncubator::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_) return QObject::timerEvent(event);
    killTimer(timer_);
    // Cleared before incubating, so a count change during the slice can arm the next turn.
    timer_ = 0;
    incubateFor(static_cast<int>(slice_.count()));
    schedule();
}

}  // namespace corvane
