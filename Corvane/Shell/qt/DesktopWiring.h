#pragma once
// The desktop's ways into the app: the router's requests, desktop search, the intents scripts and
// the desktop's actions use, and the tray icon with its unread count.
#include <functional>
#include <memory>
#include <optional>

#include "Shell/qt/IntentsService.h"
#include "Shell/qt/TrayIcon.h"
#include "System/core/DesktopSearch.h"

class QApplication;

namespace corvane {

class AppLockObject;
class AppStore;
class AppWindows;
class CorvaneApp;
class DefaultsDomain;
class DesktopSearchIndex;
class SystemRouter;

struct DesktopWiring {
    DesktopWiring(QApplication& application, SystemRouter& router, AppWindows& windows, AppStore& store,
                  AppLockObject& appLock, const std::shared_ptr<DesktopSearchIndex>& searchIndex,
                  const std::shared_ptr<DefaultsDomain>& defaults);
    DesktopWiring(const DesktopWiring&) = delete;
    DesktopWiring& operator=(const DesktopWiring&) = delete;

    // The tray icon shows nothing in the main window: it is made once the window's first frame is
    // up, so that frame doesn't wait for its menu, its icon and its bus set-up. The unread count
    // that came meanwhile (through `showUnread`) is its first tooltip.
    void addTrayIcon(QApplication& application, AppWindows& windows, CorvaneApp& corvane,
                     std::function<void(int)>& showUnread);

    DesktopSearch search;
    IntentsService intents;
    std::optional<TrayIcon> tray;

private:
    int unreadBeforeTray_ = 0;
};

}  // namespace corvane
