#include "Shell/qt/AccessibleItemRemoval.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>

namespace corvane {

AccessibleItemRemoval::AccessibleItemRemoval(QObject* application) : QObject(application) {
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

AccessibleItemRemoval::~AccessibleItemRemoval() { QAccessible::removeActivationObserver(this); }

void AccessibleItemRemoval::accessibilityActiveChanged(bool active) {
    // Watched only while something reads the tree: the filter sees every event of the app.
    if (active == installed_) return;
    installed_ = active;
    if (active) QCoreApplication::instance()->installEventFilter(this);
    else QCoreApplication::instance()->removeEventFilter(this);
}

bool AccessibleItemRemoval::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DeferredDelete)
        if (auto* item = qobject_cast<QQuickItem*>(watched); item && item->parentItem()) item->setParentItem(nullptr);
    return false;
}

}  // namespace corvane
