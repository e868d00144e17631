/*
 * Maps a permission state to its label, symbol and colour role, all string literals, so the
 * returned views stay valid for the whole run.
 */
#include "Kit/core/TandrelOnboardingPermission.h"

namespace corvane {

TandrelOnboardingPermissionLook look(TandrelOnboardingPermissionState state) {
    switch (state) {
        case TandrelOnboardingPermissionState::granted: return {"Granted", "checkmark.circle.fill", "success"};
        case TandrelOnboardingPermissionState::notYet: return {"Not yet", "circle.dashed", "warning"};
        case TandrelOnboardingPermissionState::askedOnFirstUse: return {"Asked on first use", "clock", "secondaryText"};
    }
    // Only a value outside the enum gets here.
    return {"Not yet", "circle.dashed", "warning"};
}

}  // namespace corvane
