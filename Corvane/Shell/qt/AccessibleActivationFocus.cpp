/*
 * Follows the application's focus window and queues a second focus event for the item that holds
 * the keys there.
 */
#include "Shell/qt/AccessibleActivationFocus.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace corvane {

AccessibleActivationFocus::AccessibleActivationFocus(QObject* application) : QObject(application) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &AccessibleActivationFocus::windowActivated);
}

void AccessibleActivationFocus::windowActivated(QWindow* window) {
    // The window is null when none of the application's windows has focus.
    if (!window || !QAccessible::isActive()) return;
    // The window's activation is told as its focus-in event ends, after this signal's turn.
    QMetaObject::invokeMethod(
        this,
        [window = QPointer<QWindow>(window)] {
            auto* quick = qobject_cast<QQuickWindow*>(window.data());
            // By the time the queued call runs, the window may be destroyed, which clears the
            // QPointer, or another may have become active; neither gets an event.
            if (!quick || quick != QGuiApplication::focusWindow()) return;
            QQuickItem* focused = quick->activeFocusItem();
            if (!focused || !focused->hasActiveFocus()) return;
            QAccessibleEvent event(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        },
        Qt::QueuedConnection);
}

}  // namespace corvane
