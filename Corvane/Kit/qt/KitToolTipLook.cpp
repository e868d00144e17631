#include "Kit/qt/KitToolTipLook.h"

#include <QDebug>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

namespace corvane {

void KitToolTipLook::installLater(QQmlEngine& engine) {
    QTimer::singleShot(0, &engine, [engine = QPointer<QQmlEngine>(&engine)] {
        if (!engine) return;
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/corvane/qml/KitToolTipLook.qml")));
        QObject* look = component.create();
        if (!look) {
            qWarning().noquote() << "tooltips keep the style's look:" << component.errorString();
            return;
        }
        look->setParent(engine);
    });
}

}  // namespace corvane
