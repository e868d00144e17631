#pragma once
// The store and what starts and ends with it: the router app links go through, the store with its
// badge and notices, the app delegate's launch and quit hooks, and the security housekeeping.
#include <filesystem>
#include <functional>
#include <memory>

#include <QThreadPool>

#include "Shell/core/SystemRouter.h"
#include "Shell/qt/AppStore.h"
#include "Shell/qt/CorvaneAppDelegate.h"
#include "Shell/qt/SecurityHousekeeping.h"

class QApplication;

namespace corvane {

class DefaultsDomain;
class DesktopSearchIndex;
class OwnerLock;

struct StoreWiring {
    StoreWiring(QApplication& application, const std::shared_ptr<DefaultsDomain>& defaults,
                std::shared_ptr<OwnerLock> ownerLock, const std::filesystem::path& executable,
                std::function<bool()> noticesServed);
    StoreWiring(const StoreWiring&) = delete;
    StoreWiring& operator=(const StoreWiring&) = delete;

    // Reads the links handed in, one call after the other, beside the window's thread.
    QThreadPool linkReader;
    SystemRouter router;
    // Where the badge's unread count goes: nowhere until the tray icon takes it.
    std::function<void(int)> showUnread = [](int) {};
    std::shared_ptr<DesktopSearchIndex> searchIndex;
    AppStore store;
    // The windows are made later; until then there is no compose window to save.
    std::function<void()> saveComposeWindows;
    // Last: the cache made owner-only once the store exists, and the hourly attachment sweep.
    SecurityHousekeeping housekeeping;
    CorvaneAppDelegate delegate;

private:
    CorvaneAppDelegate::Hooks launchAndQuitHooks(const std::shared_ptr<DefaultsDomain>& defaults,
                                                 const std::filesystem::path& executable);
};

}  // namespace corvane
