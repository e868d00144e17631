/*
 * Filters the key presses of one window and turns some into pager actions. eventFilter passes each
 * press to handle, which rules out cases one by one and calls the callback only if none applies.
 * The page state is a copy set by update, so the owner calls update after each page change, or the
 * first and last page checks use the old page.
 */
#include "Kit/qt/TandrelOnboardingKeyMonitor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace corvane {

namespace {

// inherits compares class names up the whole chain, so a control derived from a listed class
// matches, and Qt's private headers aren't needed.
bool inheritsAny(const QObject* object, std::initializer_list<const char*> classes) {
    for (const char* name : classes)
        if (object->inherits(name)) return true;
    return false;
}

}  // namespace

TandrelOnboardingKeyMonitor::TandrelOnboardingKeyMonitor(QQuickWindow* window, Perform perform, QObject* parent)
    : QObject(parent), window_(window), perform_(std::move(perform)) {
    if (window_) window_->installEventFilter(this);
}

TandrelOnboardingKeyMonitor::~TandrelOnboardingKeyMonitor() {
    // The window may be destroyed before the monitor; the QPointer is null by then.
    if (window_) window_->removeEventFilter(this);
}

void TandrelOnboardingKeyMonitor::update(int page, int pageCount, bool isEnabled, bool escapeDismisses) {
    pager_ = TandrelOnboardingPager(pageCount, page);
    isEnabled_ = isEnabled;
    escapeDismisses_ = escapeDismisses;
}

bool TandrelOnboardingKeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    // True stops the event here; false lets it go on to the window's own handling.
    if (watched == window_ && event->type() == QEvent::KeyPress) return handle(static_cast<QKeyEvent&>(*event));
    return QObject::eventFilter(watched, event);
}

bool TandrelOnboardingKeyMonitor::handle(QKeyEvent& event) {
    using Action = TandrelOnboardingPager::Action;
    if (!isEnabled_ || !window_) return false;
    if (QGuiApplication::focusWindow() != window_ || QGuiApplication::modalWindow()) return false;
    // The keypad modifier isn't in the mask, so arrows on the numeric keypad still turn pages.
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    Action action = Action::none;
    switch (event.key()) {
        case Qt::Key_Escape: action = escapeDismisses_ ? Action::dismiss : Action::none; break;
        case Qt::Key_Left: action = Action::back; break;
        case Qt::Key_Right: action = Action::next; break;
        default: return false;
    }
    if (action == Action::none) return false;
    // The focused item, or the control it sits in (a list's focus may rest on its content).
    for (const QQuickItem* focus = window_->activeFocusItem(); focus; focus = focus->parentItem()) {
        if (inheritsAny(focus, {"QQuickTextInput", "QQuickTextEdit"})) return false;
        // Escape goes past these controls, so a focused list doesn't block dismissing.
        if (action != Action::dismiss &&
            inheritsAny(focus, {"QQuickItemView", "QQuickTableView", "QQuickSlider", "QQuickSpinBox", "QQuickComboBox",
                                "QQuickTabBar", "QQuickRangeSlider", "QQuickDial"}))
            return false;
    }
    // An arrow with no page to go to stays unhandled, free for other handlers.
    if ((action == Action::back && pager_.isFirst()) || (action == Action::next && pager_.isLast())) return false;
    if (!perform_) return false;
    perform_(action);
    return true;
}

}  // namespace corvane
