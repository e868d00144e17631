#pragma once
// Attachment files are written off the main thread, so a large one never stops a window: the
// work runs on the worker (the thread pool; tests run it in place) and what it hands back runs on
// the main thread, only while the object that asked still exists.
#include <functional>

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace corvane::AttachmentFileWork {

inline std::function<void(std::function<void()>)>& worker() {
    static std::function<void(std::function<void()>)> pool = [](std::function<void()> work) {
        QThreadPool::globalInstance()->start(std::move(work));
    };
    return pool;
}

template <class Object>
void run(Object* object, std::function<std::function<void(Object&)>()> work) {
    worker()([self = QPointer<Object>(object), work = std::move(work)] {
        auto done = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done = std::move(done)] {
                if (self) done(*self);
            },
            Qt::QueuedConnection);
    });
}

}  // namespace corvane::AttachmentFileWork
