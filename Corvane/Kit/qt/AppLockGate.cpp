#include "Kit/qt/AppLockGate.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "Kit/qt/AppLockObject.h"
#include "Platform/Logger.h"

namespace corvane {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::DragEnter:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

bool isActivity(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel;
}

}  // namespace

AppLockGate::AppLockGate(AppLockObject& lock, QObject* parent) : QObject(parent), lock_(lock) {
    qApp->installEventFilter(this);
    connect(&lock_, &AppLockObject::lockChanged, this, &AppLockGate::lockChanged);
    if (lock_.isLocked()) lockChanged(true);
}

AppLockGate::~AppLockGate() {
    if (qApp) qApp->removeEventFilter(this);
}

bool AppLockGate::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Show && lock_.isLocked()) {
        // Covered before its first frame, so a window opened while locked never shows mail.
        if (auto* window = qobject_cast<QQuickWindow*>(watched)) cover(window);
        return false;
    }
    if (!isInput(type)) return false;
    if (!lock_.isLocked()) {
        // Counted once, where the window receives it.
        if (isActivity(type) && watched->isWindowType()) lock_.recordActivity();
        return false;
    }
    if (type == QEvent::Shortcut) return true;  // menu keys and window shortcuts do nothing
    if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
        const bool keyEvent = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
        if (keyEvent) {
            if (insideLockScreen(window->activeFocusItem())) return false;
            // A sheet that opened under the lock took the focus: the password field takes it back,
            // and the key goes there.
            if (auto* screen = screens_.value(window).data())
                if (auto* field = screen->findChild<QQuickItem*>(QStringLiteral("unlockPassword"))) field->forceActiveFocus();
            return !insideLockScreen(window->activeFocusItem());
        }
        return !screens_.value(window);  // the lock screen lies over the whole window
    }
    if (qobject_cast<QQuickItem*>(watched)) return !insideLockScreen(watched);
    // The tray's menu stays usable (open, new message, quit): what it opens is covered, and no
    // item of it touches mail.
    return false;
}

bool AppLockGate::insideLockScreen(QObject* object) const {
    auto* item = qobject_cast<QQuickItem*>(object);
    for (; item; item = item->parentItem()) {
        if (item->objectName() == QStringLiteral("appLockScreen")) return true;
    }
    return false;
}

void AppLockGate::lockChanged(bool locked) {
    if (!locked) {
        for (const auto& screen : std::as_const(screens_)) delete screen.data();
        screens_.clear();
        return;
    }
    for (auto* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && quick->isVisible()) cover(quick);
    }
}

void AppLockGate::cover(QQuickWindow* window) {
    if (screens_.value(window)) return;
    auto* engine = qmlEngine(window);
    if (!engine) engine = qmlEngine(window->contentItem());
    if (!engine) return;  // not a window of ours: it gets no input while locked
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/corvane/qml/AppLockScreen.qml")));
    auto* object = component.createWithInitialProperties({{QStringLiteral("lock"), QVariant::fromValue(&lock_)}});
    auto* screen = qobject_cast<QQuickItem*>(object);
    if (!screen) {
        Logger("app").error("couldn't build the lock screen: " + component.errorString().toStdString());
        delete object;
        return;
    }
    // Above everything the window holds, its popups included.
    screen->setParentItem(window->contentItem());
    screen->setZ(1e7);
    screens_.insert(window, screen);
    connect(window, &QObject::destroyed, this, [this, window] { screens_.remove(window); });
    if (auto* field = screen->findChild<QQuickItem*>(QStringLiteral("unlockPassword"))) field->forceActiveFocus();
}

}  // namespace corvane
