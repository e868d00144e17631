#include "Kit/qt/KitToolTipLook.h"

#include <QDebug>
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

}  // namespace

void KitToolTipLook::installLater(QQmlEngine& engine) {
    // Building the shared tooltip (a popup of the style's) takes some 20 ms: in the event loop's
    // first turn it would hold up the first frame of the window being shown, so it waits for that
    // frame (a window shown before the event loop ran is about to paint it), or for a while at most
    // should the window not paint.
    QTimer::singleShot(0, &engine, [&engine] {
        afterFirstFrame(windowAboutToPaint(), engine, std::chrono::seconds(1), [&engine] { build(engine); });
    });
}

}  // namespace corvane
