#include "Kit/qt/AccessibleUpdateChain.h"

namespace corvane::AccessibleUpdateChain {

QAccessible::UpdateHandler install(QAccessible::UpdateHandler handler) { return QAccessible::installUpdateHandler(handler); }

void passOn(QAccessible::UpdateHandler next, QAccessibleEvent* event) {
    if (next) return next(event);
    // Qt takes an update its own way only while no handler is installed: the chain is put back after.
    const QAccessible::UpdateHandler first = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(first);
}

}  // namespace corvane::AccessibleUpdateChain
