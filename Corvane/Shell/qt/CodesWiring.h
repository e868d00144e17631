#pragma once
// One-time codes: the floating code card, where the code centre shows its cards, and the codes'
// settings. The card hides whenever the app or the screen locks.
#include <memory>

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
    CodesWiring(const CodesWiring&) = delete;
    CodesWiring& operator=(const CodesWiring&) = delete;

    CodeSettingsSection codeSettings;
    CodeCardPanel codeCard;
};

}  // namespace corvane
