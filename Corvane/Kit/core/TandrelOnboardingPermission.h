#pragma once
// The onboarding's content records: a highlight of the welcome page, and a permission row with its
// state, whose action button shows only while the permission needs action.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct TandrelOnboardingHighlight {
    std::string systemImage;
    std::string text;  // also its identity
    friend bool operator==(const TandrelOnboardingHighlight&, const TandrelOnboardingHighlight&) = default;
};

enum class TandrelOnboardingPermissionState { granted, notYet, askedOnFirstUse };

// What the state's label says, its symbol and the onboarding theme's colour role for both.
struct TandrelOnboardingPermissionLook {
    std::string_view label;
    std::string_view symbol;
    std::string_view colorRole;  // "success", "warning" or "secondaryText"
};
TandrelOnboardingPermissionLook look(TandrelOnboardingPermissionState state);

class TandrelOnboardingModel;

struct TandrelOnboardingPermission {
    std::string id;
    std::string title;
    std::string detail;
    std::string systemImage;
    TandrelOnboardingPermissionState state = TandrelOnboardingPermissionState::notYet;
    std::optional<std::string> actionTitle;
    // Gets the model, so that it can have the states read again.
    std::function<void(TandrelOnboardingModel&)> action;

    // Not yet allowed, with both a caption and an action: only then is there a button.
    bool needsAction() const {
        return state == TandrelOnboardingPermissionState::notYet && actionTitle.has_value() && static_cast<bool>(action);
    }
};

}  // namespace corvane
