#pragma once
// What the welcome window's pages reach in the running app: the store's accounts and profile
// book, the account sheet, the desktop's notice server, the main window and the browser.
#include <functional>
#include <memory>

#include "Kit/qt/OnboardingFlow.h"

class QQuickWindow;

namespace corvane {

class AccountSetupRequest;
class DefaultsDomain;
class MailStore;

struct OnboardingHookup {
    std::shared_ptr<DefaultsDomain> defaults;
    AccountSetupRequest* setup = nullptr;
    // The store once it exists, else null.
    std::function<MailStore*()> store;
    std::function<QQuickWindow*()> mainWindow;
};

OnboardingFlow::Services onboardingServices(const OnboardingHookup& hookup);

// Asks the session bus's notice server for its information: an answer means notices can be shown.
void readNoticeServer(std::function<void(OnboardingFlow::Notifications)> answer);

}  // namespace corvane
