#pragma once
// What an app's kit onboarding says: its name, the welcome page's tagline and highlights, the
// permissions page's introduction and an optional tip. The pictures and accessories are views,
// given to the view itself.
#include <optional>
#include <string>
#include <vector>

#include "Kit/core/TandrelOnboardingPermission.h"

namespace corvane {

struct TandrelOnboardingContent {
    std::string appName;
    std::string tagline;
    std::vector<TandrelOnboardingHighlight> highlights;
    std::string permissionsIntro;
    std::optional<std::string> tip;
};

}  // namespace corvane
