#include "Kit/qt/QtMainContext.h"

#include <deque>
#include <mutex>

#include <QMetaObject>
#include <QObject>

namespace corvane {

static_assert(asio::execution::is_executor<QtMainContext::executor_type>::value);

struct QtMainContext::Queue {
    explicit Queue(QObject* receiver) : receiver(receiver) {}

    // Runs the oldest item, unless the context has been closed since it was queued.
    void runOne() {
        std::unique_ptr<QtMainWork> next;
        {
            std::lock_guard lock(mutex);
            if (!open || work.empty()) return;
            next = std::move(work.front());
            work.pop_front();
        }
        next->run();
    }

    QObject* const receiver;
    std::mutex mutex;
    bool open = true;
    std::deque<std::unique_ptr<QtMainWork>> work;
};

QtMainContext::QtMainContext(QObject* receiver) : queue_(std::make_shared<Queue>(receiver)) {}

QtMainContext::~QtMainContext() {
    close();
    destroy();
}

void QtMainContext::close() {
    // The services first (the timer thread above all): the handlers they destroy may still post.
    shutdown();
    std::deque<std::unique_ptr<QtMainWork>> dropped;
    {
        std::lock_guard lock(queue_->mutex);
        queue_->open = false;
        dropped.swap(queue_->work);
    }
    // Outside the lock: what these post while they go is destroyed in post().
    dropped.clear();
}

void QtMainContext::post(const std::shared_ptr<Queue>& queue, std::unique_ptr<QtMainWork> work) {
    {
        std::lock_guard lock(queue->mutex);
        if (queue->open) {
            queue->work.push_back(std::move(work));
            // One Qt event per item, so input and painting come between two items. The event holds
            // the queue, never the work: a dropped event leaves the work to close().
            QMetaObject::invokeMethod(
                queue->receiver, [queue] { queue->runOne(); }, Qt::QueuedConnection);
            return;
        }
    }
    work.reset();
}

}  // namespace corvane
