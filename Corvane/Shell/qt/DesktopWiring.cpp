/*
 * Connects requests from outside the app to its windows, router and store. Search results and
 * intents end in the router or the main window, and the lock state reaches both: search is told of
 * each change, while the intents ask for it when they need it. The tray icon comes later, through
 * a separate call, and until then the unread count is kept aside for it.
 */
#include "Shell/qt/DesktopWiring.h"

#include <QApplication>
#include <QtGlobal>

#include "Kit/qt/AfterFirstFrame.h"
#include "Kit/qt/AppLockObject.h"
#include "Kit/qt/StoreObject.h"
#include "MailStore/core/MailStore.h"
#include "Platform/DefaultsDomain.h"
#include "Shell/core/SystemRouter.h"
#include "Shell/qt/AppStore.h"
#include "Shell/qt/AppWindows.h"
#include "Shell/qt/CorvaneApp.h"
#include "System/core/DesktopSearchIndex.h"

namespace corvane {

DesktopWiring::DesktopWiring(QApplication& application, SystemRouter& router, AppWindows& windows, AppStore& store,
                             AppLockObject& appLock, const std::shared_ptr<DesktopSearchIndex>& searchIndex,
                             const std::shared_ptr<DefaultsDomain>& defaults)
    // Desktop search answers from the store's search feed (nothing while the app is locked); a
    // picked result opens through the router like any app link, a search carried on in the app
    // shows the main window.
    : search(searchIndex,
             [&application, &router, &windows](std::optional<CorvaneLink> link) {
                 // Queued onto the application's thread, so the router and windows are used there
                 // and only after the search callback has returned. The link is moved into the
                 // closure because it has to outlive that callback.
                 QMetaObject::invokeMethod(
                     &application,
                     [&router, &windows, link = std::move(link)] {
                         if (link)
                             router.submit(*link);
                         else
                             windows.openMain();
                     },
                     Qt::QueuedConnection);
             },
             DesktopSearch::busName, DesktopSearch::objectPath, appLock.isLocked()),
      // Scripts, corvane-ctl and the desktop's actions reach the mail through the app's intents.
      intents({.main = store.object().store().environment().main,
               .isLocked = [&appLock] { return appLock.isLocked(); },
               .openCompose =
                   [&router](const MailtoRequest& request, const std::vector<std::string>& files) {
                       router.compose(request, files);
                   }},
              defaults) {
    router.registerPerformer([&windows](SystemRouter::Request request) { windows.perform(std::move(request)); });
    // The constructor argument above gave search the lock state at the start; this passes on
    // changes only. The slot captures `this`, so the struct has to stay alive while lock changes
    // can arrive.
    QObject::connect(&appLock, &AppLockObject::lockChanged, &application,
                     [this](bool locked) { search.setLocked(locked); });
    if (!intents.publish()) qWarning("Corvane: the intents couldn't be offered on the session bus");
}

void DesktopWiring::addTrayIcon(QApplication& application, AppWindows& windows, CorvaneApp& corvane,
                                std::function<void(int)>& showUnread) {
    // The caller's function keeps a pointer to this struct, so it may be called only while the
    // struct lives. If 3 comes in before the tray exists, only unreadBeforeTray_ takes it, and the
    // tray gets that 3 when it is made.
    showUnread = [this](int unread) {
        unreadBeforeTray_ = unread;
        if (tray) tray->setUnreadCount(unread);
    };
    afterFirstFrame(windows.mainWindow(), application, std::chrono::seconds(2), [this, &windows, &corvane] {
        tray.emplace(windows);
        tray->setUnreadCount(unreadBeforeTray_);
        tray->setShown(corvane.menuBarShown());
        // The tray is the connection's context object, so the connection ends with it and the slot
        // never runs on an empty optional.
        QObject::connect(&corvane, &CorvaneApp::menuBarShownChanged, &*tray,
                         [this, &corvane] { tray->setShown(corvane.menuBarShown()); });
    });
}

}  // namespace corvane
