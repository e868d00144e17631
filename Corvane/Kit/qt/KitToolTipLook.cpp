#include "Kit/qt/KitToolTipLook.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include "Kit/qt/AfterFirstFrame.h"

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
    QTimer::singleShot(0, &engine, [&engine] {
        afterFirstFrame(windowAboutToPaint(), engine, std::chrono::seconds(1), [&engine] { build(engine); });
    });
}

}  // namespace corvane
