#include "Kit/qt/KitToolTipLook.h"

#include <chrono>

#include <QDebug>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

namespace corvane {

namespace {

void build(QQmlEngine& engine) {
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/corvane/qml/KitToolTipLook.qml")));
    QObject* look = component.create();
    if (!look) {
        qWarning().noquote() << "tooltips keep the style's look:" << component.errorString();
        return;
    }
    look->setParent(&engine);
}

// A window shown before the event loop ran and not yet painted: its first frame comes first.
QQuickWindow* windowAboutToPaint() {
    for (auto* window : QGuiApplication::topLevelWindows())
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) return quick;
    return nullptr;
}

}  // namespace

void KitToolTipLook::installLater(QQmlEngine& engine) {
    // Building the shared tooltip (a popup of the style's) takes some 20 ms: in the event loop's
    // first turn it would hold up the first frame of the window being shown, so it waits for that
    // frame, or for a while at most should the window not paint.
    constexpr std::chrono::milliseconds kLatest{1000};
    auto* pending = new QObject(&engine);
    const auto install = [pending] {
        auto* owner = qobject_cast<QQmlEngine*>(pending->parent());
        if (!owner) return;
        pending->setParent(nullptr);
        pending->deleteLater();
        build(*owner);
    };
    QTimer::singleShot(0, pending, [pending, install] {
        auto* window = windowAboutToPaint();
        if (!window) return install();
        QObject::connect(window, &QQuickWindow::frameSwapped, pending, install, Qt::QueuedConnection);
        QTimer::singleShot(kLatest, pending, install);
    });
}

}  // namespace corvane
