#include "Kit/qt/ButtonReturnKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace corvane {

namespace {

// Return or Enter alone (Enter comes with the keypad flag): Ctrl+Return and its like stay the
// window's shortcuts.
bool isPlainReturn(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A button, or a picker that takes no typing (a combo box, which opens its list on Space and
// takes the highlighted entry on it while the list is open).
bool isFocusedButton(QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || !item->hasActiveFocus() || !item->isEnabled() || !item->isVisible()) return false;
    if (item->inherits("QQuickComboBox")) return !item->property("editable").toBool();
    return item->inherits("QQuickAbstractButton");
}

}  // namespace

void ButtonReturnKey::install() {
    auto* app = QCoreApplication::instance();
    if (!app || app->findChild<ButtonReturnKey*>(QString(), Qt::FindDirectChildrenOnly)) return;
    app->installEventFilter(new ButtonReturnKey(app));
}

bool ButtonReturnKey::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Space is the button's own key: a window's Space shortcut (the preview's close) never takes it.
    if (type == QEvent::ShortcutOverride && key.key() == Qt::Key_Space && key.modifiers() == Qt::NoModifier &&
        isFocusedButton(watched)) {
        event->accept();
        return true;
    }
    if (!isPlainReturn(key) || !isFocusedButton(watched)) return false;
    if (type == QEvent::ShortcutOverride) {
        // The button takes the key: no Return shortcut of the window runs.
        event->accept();
        return true;
    }
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(watched, &space);
    event->accept();
    return true;
}

}  // namespace corvane
