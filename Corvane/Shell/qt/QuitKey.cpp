#include "Shell/qt/QuitKey.h"

#include <utility>

#include <QKeyEvent>

namespace corvane {

QuitKey::QuitKey(std::function<void()> quit, QObject* parent) : QObject(parent), quit_(std::move(quit)) {}

bool QuitKey::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() != Qt::Key_Q || (key.modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    // The override reaches the focused item: claimed, no window's own Ctrl+Q runs. The press comes
    // to the window first, and then to the item it goes on to.
    if (type == QEvent::KeyPress && watched->isWindowType() && !key.isAutoRepeat()) quit_();
    event->accept();
    return true;
}

}  // namespace corvane
