#include "qt/QtMainContext.h"

#include <QMetaObject>
#include <QObject>

namespace corvane {

static_assert(asio::execution::is_executor<QtMainContext::executor_type>::value);

QtMainContext::QtMainContext(QObject* receiver) : receiver_(receiver) {}

QtMainContext::~QtMainContext() {
    // Services (the timer thread above all) stop before the receiver may go.
    shutdown();
    destroy();
}

void QtMainContext::post(std::unique_ptr<QtMainWork> work) {
    // The queued functor owns the work; the Qt loop drops it unrun if the receiver goes first.
    QMetaObject::invokeMethod(
        receiver_, [work = std::shared_ptr<QtMainWork>(std::move(work))] { work->run(); }, Qt::QueuedConnection);
}

}  // namespace corvane
