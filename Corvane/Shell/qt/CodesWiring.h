#pragma once
// One-time codes: the link to the notch app, the floating code card, where the code centre shows
// its cards, and the codes' settings. The card hides whenever the app or the screen locks.
#include <memory>

#include "MailStore/core/NotchBridge.h"
#include "Settings/qt/CodeSettingsSection.h"
#include "Shell/qt/CodeCardPanel.h"

class QQmlEngine;

namespace corvane {

class AppLockObject;
class AppStore;
class AppWindows;
class DefaultsDomain;

struct CodesWiring {
    CodesWiring(QQmlEngine& engine, const std::shared_ptr<DefaultsDomain>& defaults, AppStore& store, AppWindows& windows,
                AppLockObject& appLock);
    // The code centre stops using the card and the bridge, which go with this.
    ~CodesWiring();
    CodesWiring(const CodesWiring&) = delete;
    CodesWiring& operator=(const CodesWiring&) = delete;

    NotchBridge notch;
    CodeSettingsSection codeSettings;
    CodeCardPanel codeCard;

private:
    AppStore& store_;
};

}  // namespace corvane
