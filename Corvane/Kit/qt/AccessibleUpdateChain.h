#pragma once
// Qt hands the application's accessibility updates to one handler, put in place of the one before:
// each handler of the app is put in front of the one installed before it and passes the updates it
// keeps on to that one, the last of them to Qt's own path, the platform's bridge, so that every
// handler sees them, in whatever order they were installed.
#include <QAccessible>

namespace corvane::AccessibleUpdateChain {

// Installs `handler`; what it passes updates on to (null: Qt's own path).
QAccessible::UpdateHandler install(QAccessible::UpdateHandler handler);
// Passes `event` on to `next`, or to Qt's own path where it is null.
void passOn(QAccessible::UpdateHandler next, QAccessibleEvent* event);

}  // namespace corvane::AccessibleUpdateChain
