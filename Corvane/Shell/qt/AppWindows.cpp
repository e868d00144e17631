/*
 * Builds the app's QML windows when they are asked for, brings them forward and takes them down at
 * the end. Requests from outside come in through `perform`, which turns each into a main window
 * opening plus a signal, or into a compose window. Single windows such as settings sit in a member
 * and are reused while that is set; compose and message windows sit in lists and delete themselves
 * once hidden. Nearly every window is made in `create` and shown through `bringForward`, which
 * accepts the null a failed build leaves. `closeAll` must run while the engine is still alive.
 */
#include "Shell/qt/AppWindows.h"

#include "Shell/qt/AccessibleItemRemoval.h"

#include <algorithm>

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "Kit/qt/MessageRouteMap.h"
#include "Kit/qt/ReplyDraft.h"
#include "MainWindow/qt/MainWindowFrame.h"
#include "MainWindow/qt/TrayPanel.h"
#include "Reading/qt/AttachmentPreviewModel.h"
#include "Reading/qt/ReaderShareContext.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

#include "Platform/Logger.h"

namespace corvane {

namespace {

QStringList qStrings(const std::vector<std::string>& values) {
    QStringList list;
    for (const auto& value : values) list << QString::fromStdString(value);
    return list;
}

// The request's own files go in last, so they replace whatever the link's fields held under that
// key.
QVariantMap draftFields(const SystemRouter::Compose& compose) {
    QVariantMap fields = ReplyDraft::linkFields(compose.fields);
    fields.insert(QStringLiteral("files"), qStrings(compose.files));
    return fields;
}

}  // namespace

AppWindows::AppWindows(QQmlEngine& engine, bool nativeMenuBar, std::function<QObject*()> store, QObject* parent)
    : QObject(parent), engine_(engine), nativeMenuBar_(nativeMenuBar), store_(std::move(store)) {
    // The attachment preview's window is made the first time a preview opens, and comes forward
    // each time one does.
    auto& preview = AttachmentPreviewModel::shared();
    connect(&preview, &AttachmentPreviewModel::changed, this, [this, &preview] {
        // `changed` also fires while a preview stays open. Only the step from not shown to shown
        // counts, so the window isn't moved or raised again under the user. The flag is updated
        // before the early return, or the next opening would be missed.
        const bool opening = preview.shown() && !previewShown_;
        previewShown_ = preview.shown();
        if (!opening) return;
        if (!preview_) preview_ = create(QStringLiteral("AttachmentPreviewWindow.qml"), {});
        placeOver(preview_, openedFrom());
        bringForward(preview_);
    });
}

AppWindows::~AppWindows() { closeAll(); }

void AppWindows::closeAll() {
    // The windows go before the engine and the objects their bindings read.
    for (const auto& window : compose_) AccessibleItemRemoval::deleteWindow(window);
    for (const auto& window : messages_) AccessibleItemRemoval::deleteWindow(window);
    compose_.clear();
    messages_.clear();
    for (QQuickWindow* window : {about_.data(), preview_.data(), restoredDrafts_.data(), trayPanel_.data(), settings_.data()})
        AccessibleItemRemoval::deleteWindow(window);
    // The frame the main window had as the app quits is the one it comes back with.
    if (mainFrame_) mainFrame_->save();
    // The frame keeper was built on the main window, so it goes before that window does.
    mainFrame_.reset();
    AccessibleItemRemoval::deleteWindow(main_);
}

// Returns null after logging when the QML fails to load or its root isn't a window; a root of
// another type is deleted here. The QML engine never collects the window: it lives until C++ code
// deletes it.
QQuickWindow* AppWindows::create(const QString& file, const QVariantMap& properties) {
    QQmlComponent component(&engine_, QUrl(QStringLiteral("qrc:/corvane/qml/") + file));
    auto* object = component.createWithInitialProperties(properties);
    auto* window = qobject_cast<QQuickWindow*>(object);
    if (!window) {
        Logger("app").error("couldn't build the window " + file.toStdString() + ": " +
                            component.errorString().toStdString());
        delete object;
        return nullptr;
    }
    // Windows other than the main one go when closed.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    return window;
}

void AppWindows::bringForward(QQuickWindow* window, bool maximized) {
    if (!window) return;
    // A window's GL context shares the web engine's context from its start, so that is in place first.
    ReaderShareContext::install();
    // show() would be showNormal() here: a maximised or full-screen window brought forward keeps
    // its state, and only a minimised one is restored.
    if (maximized)
        window->showMaximized();
    else if (!window->isVisible())
        window->setVisible(true);
    else if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->raise();
    window->requestActivate();
}

// The window a preview should open over: the focused one, unless that is the preview itself. The
// fallback may be null when there is no main window, and `placeOver` then leaves the position
// alone.
QWindow* AppWindows::openedFrom() const {
    QWindow* focused = QGuiApplication::focusWindow();
    if (focused && focused != preview_ && focused->isVisible()) return focused;
    return main_;
}

void AppWindows::placeOver(QWindow* window, const QWindow* over) {
    if (!window || !over || !over->isVisible()) return;
    QRect frame(QPoint(), window->size());
    frame.moveCenter(over->geometry().center());
    // Wholly on the screen of the window it opens over, as far as it fits.
    if (const QScreen* screen = over->screen()) {
        // `right()` is the last pixel inside the area, hence the + 1: with an area from 0 to 1919
        // and a frame 800 wide, the left edge goes no further than 1120. A frame 2000 wide gives
        // -80, which the outer `max` lifts to 0, so an oversized window keeps its top left corner
        // in view.
        const QRect area = screen->availableGeometry();
        frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
        frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
    }
    window->setPosition(frame.topLeft());
}

// The card isn't kept here, so `closeAll` doesn't reach it: the caller must delete it, and must
// expect null.
QQuickWindow* AppWindows::makeCodeCard() { return create(QStringLiteral("CodeCardWindow.qml"), {}); }

void AppWindows::openTrayPanel(const QRect& iconArea) {
    if (!trayPanel_) trayPanel_ = create(QStringLiteral("TrayPanelWindow.qml"), {});
    if (!trayPanel_) return;
    const auto pointer = QCursor::pos();
    // Without a valid icon area the pointer picks the screen. A point that lies on no screen falls
    // back to the primary one.
    auto* screen = QGuiApplication::screenAt(iconArea.isValid() ? iconArea.center() : pointer);
    if (!screen) screen = QGuiApplication::primaryScreen();
    // The height is raised to at least 1, so the position is never worked out from an empty size.
    const QSize size(TrayPanel::kWidth, std::max(trayPanel_->height(), 1));
    trayPanel_->setPosition(TrayPanel::position(iconArea, pointer, size, screen->availableGeometry()));
    bringForward(trayPanel_);
}

// Builds the main window without showing it, and does nothing to one already there. The set-up
// hook runs before the saved frame is restored. The preloaded component is dropped only after the
// build, which can use the types it loaded.
void AppWindows::buildMain() {
    if (!main_) {
        main_ = create(QStringLiteral("MainWindow.qml"), {{"store", QVariant::fromValue(store_())}});
        if (main_ && mainSetUp_) mainSetUp_(*main_);
        if (main_ && frameDefaults_) {
            mainFrame_ = std::make_unique<MainWindowFrame>(*main_, frameDefaults_);
            mainFrame_->restore();
        }
    }
    mainTypes_.reset();
}

// Loads the main window's QML ahead of time without creating the window. A second call, or one
// after the window exists, does nothing.
void AppWindows::preloadMain() {
    if (main_ || mainTypes_) return;
    mainTypes_ = std::make_unique<QQmlComponent>(
        &engine_, QUrl(QStringLiteral("qrc:/corvane/qml/MainWindow.qml")), QQmlComponent::Asynchronous);
}

void AppWindows::openMain() {
    buildMain();
    // Left maximised at the last quit, it opens maximised the first time.
    const bool maximized = !mainShown_ && mainFrame_ && mainFrame_->startsMaximized();
    // Stays false when the build failed, so the next successful opening still counts as the first.
    mainShown_ = mainShown_ || !main_.isNull();
    bringForward(main_, maximized);
}

void AppWindows::openCompose(const QVariantMap& draft) {
    if (!composeModels_) return;
    openComposeWindow(composeModels_(draft));
}

// Takes over the model: it is deleted if the window can't be built, and otherwise becomes the
// window's child and goes with it.
void AppWindows::openComposeWindow(QObject* model) {
    if (!model) return;
    auto* window = create(QStringLiteral("ComposeWindow.qml"), {{"compose", QVariant::fromValue(model)}});
    if (!window) {
        delete model;
        return;
    }
    model->setParent(window);
    connect(window, &QQuickWindow::visibleChanged, window, [this, window, model] {
        if (window->isVisible()) return;
        // The window went away: the last save, then the window and its model go.
        QMetaObject::invokeMethod(model, "closed");
        // Deleted later because this runs inside the window's own signal. The list entry isn't
        // removed, so loops over the list check for null.
        window->deleteLater();
        Q_EMIT composeClosed();
    });
    compose_.append(window);
    bringForward(window);
}

// The reopener is handed over only when the window is built; a window already there keeps the one
// it has.
void AppWindows::openRestoredDrafts(QObject* reopener) {
    if (!restoredDrafts_) restoredDrafts_ = create(QStringLiteral("RestoredDraftsWindow.qml"), {{"reopener", QVariant::fromValue(reopener)}});
    bringForward(restoredDrafts_);
}

void AppWindows::openMessage(const QVariantMap& route) {
    // One window per message: a second request brings the first forward.
    const auto wanted = MessageRouteMap::parse(route);
    for (const auto& existing : messages_) {
        if (!existing) continue;
        const auto shown = existing->property("route").toMap();
        // Routes are compared in parsed form, so two maps that differ but parse to the same
        // message share a window. A route that doesn't parse is matched map against map.
        if (wanted ? MessageRouteMap::parse(shown) == wanted : shown == route) return bringForward(existing);
    }
    auto* window = create(QStringLiteral("MessageWindow.qml"), {{"route", route}, {"store", QVariant::fromValue(store_())}});
    if (!window) return;
    connect(window, &QQuickWindow::visibleChanged, window, [window] {
        if (!window->isVisible()) window->deleteLater();
    });
    messages_.append(window);
    bringForward(window);
}

void AppWindows::openSettings() {
    if (!settings_) settings_ = create(QStringLiteral("SettingsWindow.qml"), {{"store", QVariant::fromValue(store_())}});
    bringForward(settings_);
}

void AppWindows::openAbout() {
    if (!about_) about_ = create(QStringLiteral("AboutWindow.qml"), {});
    bringForward(about_);
}

// Only passes the wish on; no window is closed here.
void AppWindows::quit() { Q_EMIT quitRequested(); }

QList<QQuickWindow*> AppWindows::composeWindows() const {
    QList<QQuickWindow*> windows;
    for (const auto& window : compose_) {
        if (window && window->isVisible()) windows << window;
    }
    return windows;
}

// Sends each visible window's model the same `closed` call that hiding sends, but leaves the
// window open. Hiding it afterwards sends the call again, so a model must accept it more than
// once.
void AppWindows::saveComposeWindows() {
    for (auto* window : composeWindows())
        if (auto* model = window->property("compose").value<QObject*>()) QMetaObject::invokeMethod(model, "closed");
}

// The window is opened before the signal goes out, so receivers find it built. For a compose
// request, a link composer takes precedence if one is set; the plain compose window is the
// fallback. The request is taken by value so that it can be moved on.
void AppWindows::perform(SystemRouter::Request request) {
    std::visit(
        [this](auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, SystemRouter::ShowInbox>) {
                openMain();
                Q_EMIT inboxRequested();
            } else if constexpr (std::is_same_v<R, SystemRouter::RevealMessage>) {
                openMain();
                Q_EMIT revealRequested(QString::fromStdString(r.accountID.string()), QString::fromStdString(r.mailbox),
                                     r.uid);
            } else if (linkComposer_) {
                linkComposer_(std::move(r));
            } else {
                openCompose(draftFields(r));
            }
        },
        request);
}

}  // namespace corvane
