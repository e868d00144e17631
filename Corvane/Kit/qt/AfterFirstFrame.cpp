#include "Kit/qt/AfterFirstFrame.h"

#include <memory>
#include <utility>

#include <QGuiApplication>
#include <QObject>
#include <QQuickWindow>
#include <QTimer>

namespace corvane {

void afterFirstFrame(QQuickWindow* window, QObject& context, std::chrono::milliseconds latest,
                     std::function<void()> work) {
    if (!window) return work();
    // Whichever comes first runs the work; the frame is swapped on the render thread, so the work
    // comes back to this one.
    auto* pending = new QObject(&context);
    auto once = std::make_shared<std::function<void()>>(std::move(work));
    const auto run = [pending, once] {
        if (!*once) return;
        const auto job = std::exchange(*once, {});
        pending->deleteLater();
        job();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, pending, run, Qt::QueuedConnection);
    QTimer::singleShot(latest, pending, run);
}

QQuickWindow* windowAboutToPaint() {
    for (auto* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) return quick;
    return nullptr;
}

}  // namespace corvane
