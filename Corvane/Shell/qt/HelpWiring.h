#pragma once
// The app's identity as the Help menu, the About view and the updater show it.
#include <memory>

#include "Kit/qt/TandrelAboutView.h"
#include "Kit/qt/TandrelHelpMenuItems.h"
#include "Kit/qt/TandrelUpdater.h"

class QQmlEngine;

namespace corvane {

class AppWindows;
class DefaultsDomain;

struct HelpWiring {
    HelpWiring(QQmlEngine& engine, const std::shared_ptr<DefaultsDomain>& defaults, AppWindows& windows);
    HelpWiring(const HelpWiring&) = delete;
    HelpWiring& operator=(const HelpWiring&) = delete;

    TandrelHelpMenuItems helpMenu;
    TandrelAboutView aboutView;
    TandrelUpdater updater;
};

}  // namespace corvane
