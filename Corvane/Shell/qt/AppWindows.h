#pragma once
// The app's windows as QML sees them: the main window, compose windows (one per draft), message
// windows (one per message), the settings window and the About window (one each), and the
// welcome window. It also performs what links ask for, since that means opening windows.
#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QVariantMap>

#include "Shell/core/SystemRouter.h"

class QQmlComponent;
class QQmlEngine;

namespace corvane {
class DefaultsDomain;
class MainWindowFrame;
}  // namespace corvane


namespace corvane {

class AppWindows : public QObject {
    Q_OBJECT
    // True where the desktop shows the app's menus in its own menu bar.
    Q_PROPERTY(bool nativeMenuBar READ nativeMenuBar CONSTANT)
public:
    // `store` gives the store's object, building the store the first time a window asks.
    AppWindows(QQmlEngine& engine, bool nativeMenuBar, std::function<QObject*()> store, QObject* parent = nullptr);
    ~AppWindows() override;
    // Deletes every window; run() calls it as the event loop ends, while the objects the windows'
    // bindings read still live (they are made after this object and would go first).
    void closeAll();

    bool nativeMenuBar() const { return nativeMenuBar_; }

    // Shows the main window, building it when there is none, and brings it forward.
    Q_INVOKABLE void openMain();
    // Builds the main window without showing it yet; a later openMain() shows it.
    void buildMain();
    // The app's setup of the main window as it is built (its keys, what its menus follow): the
    // view only lays itself out and binds, so another view of it sets nothing up.
    void setMainSetUp(std::function<void(QQuickWindow&)> setUp) { mainSetUp_ = std::move(setUp); }
    // The main window comes back where and as large as it was (kept in `defaults`); given before
    // the main window is built.
    void keepMainFrame(std::shared_ptr<DefaultsDomain> defaults) { frameDefaults_ = std::move(defaults); }
    // Starts loading the main window's types in the engine's loader thread, while the caller goes
    // on with its own start-up; building the window then takes them as loaded, or waits for the
    // rest.
    void preloadMain();
    // A compose window for `draft` (to, cc, bcc, subject, body, files); empty: a new message. The
    // window also gets the files as one text, "attachments".
    Q_INVOKABLE void openCompose(const QVariantMap& draft = {});
    // A compose window over `model` (a ComposeWindowModel), which the window then owns.
    void openComposeWindow(QObject* model);
    // Makes the model of a compose window for the fields above (set by the shell once the store is
    // there; without it the fields are shown in a window that can't send).
    // The drafts restored after a crash that got no window of their own (`reopener` lists them).
    void openRestoredDrafts(QObject* reopener);
    void setComposeModels(std::function<QObject*(const QVariantMap&)> make) { composeModels_ = std::move(make); }
    // What opens the compose window of a request handed in from outside; without it the request
    // goes through the compose models' fields.
    void setLinkComposer(std::function<void(SystemRouter::Compose)> compose) {
        linkComposer_ = std::move(compose);
    }
    // A message window for (accountID, mailbox, uid).
    Q_INVOKABLE void openMessage(const QVariantMap& route);
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openAbout();
    // The tray's panel, beside the icon's area when the tray gives one, else at the pointer.
    void openTrayPanel(const QRect& iconArea);
    QQuickWindow* trayPanel() const { return trayPanel_; }
    // Asks the app to quit (the quit waits for the store).
    Q_INVOKABLE void quit();

    // Performs a routed request (the main window registers this with the router).
    void perform(SystemRouter::Request request);

    QQuickWindow* mainWindow() const { return main_; }
    QList<QQuickWindow*> composeWindows() const;
    // Each open compose window's model takes its leave (its last save) while the app quits.
    void saveComposeWindows();
    // The floating code card's window, hidden; its panel shows and places it.
    QQuickWindow* makeCodeCard();

Q_SIGNALS:
    void quitRequested();
    // A message link to reveal in the main window.
    void revealRequested(const QString& accountID, const QString& mailbox, quint32 uid);
    void inboxRequested();
    // A compose window has gone (sent, closed or discarded).
    void composeClosed();

private:
    QQuickWindow* create(const QString& file, const QVariantMap& properties);
    static void bringForward(QQuickWindow* window, bool maximized = false);
    // A window opening for another one goes centred over it (the focused window, else the main one).
    QWindow* openedFrom() const;
    static void placeOver(QWindow* window, const QWindow* over);

    QQmlEngine& engine_;
    bool nativeMenuBar_;
    std::function<QObject*()> store_;
    std::unique_ptr<QQmlComponent> mainTypes_;
    QPointer<QQuickWindow> main_;
    std::function<void(QQuickWindow&)> mainSetUp_;
    std::shared_ptr<DefaultsDomain> frameDefaults_;
    std::unique_ptr<MainWindowFrame> mainFrame_;
    bool mainShown_ = false;
    QPointer<QQuickWindow> settings_;
    QPointer<QQuickWindow> about_;
    QPointer<QQuickWindow> preview_;
    bool previewShown_ = false;
    QPointer<QQuickWindow> trayPanel_;
    QPointer<QQuickWindow> restoredDrafts_;
    QList<QPointer<QQuickWindow>> compose_;
    std::function<QObject*(const QVariantMap&)> composeModels_;
    std::function<void(SystemRouter::Compose)> linkComposer_;
    QList<QPointer<QQuickWindow>> messages_;
};

}  // namespace corvane
