/*
 * Turns an account's sync status into the title, symbol, help text, button and action shown beside
 * it. The first matching branch decides, and the result is built afresh at each call.
 */
#include "Settings/core/AccountStatusAccessory.h"

#include "Support/LinuxWording.h"

namespace corvane {

AccountStatusAccessory AccountStatusAccessory::make(const SidebarAccountStatus& status, bool idle,
                                                    bool signsInWithMicrosoft, Date now, bool passwordLoading) {
    AccountStatusAccessory accessory;
    // Shared by the branches that show a label. The status's own short label wins; the fallback is
    // used only when it has none.
    const auto labelled = [&](std::string fallback, bool alert, std::optional<std::string> button,
                              Action action) {
        accessory.kind = Kind::label;
        accessory.title = status.shortLabel(now).value_or(std::move(fallback));
        accessory.symbol = status.symbolName();
        accessory.alert = alert;
        accessory.help = status.detailText(now);
        accessory.buttonTitle = std::move(button);
        accessory.action = action;
    };
    const auto& value = status.value;
    if (std::holds_alternative<SidebarAccountStatus::Retrying>(value)) {
        labelled("Retrying", false, "Retry Now", Action::retry);
    } else if (status.needsCredentials()) {
        // needsCredentials() may hold only for NeedsPassword and NeedsSignIn: with another status,
        // std::get below would throw.
        const auto* password = std::get_if<SidebarAccountStatus::NeedsPassword>(&value);
        const std::string reason =
            password ? password->reason : std::get<SidebarAccountStatus::NeedsSignIn>(value).reason;
        accessory.kind = Kind::passwordButton;
        accessory.title = signsInWithMicrosoft ? "Sign in again" : "Password needed";
        accessory.symbol = "key.fill";
        accessory.alert = true;
        // While the secret is still loading, the help speaks of the wait and leaves out the
        // reason; a click leads to editing either way.
        if (passwordLoading)
            accessory.help = LinuxWording::localized(signsInWithMicrosoft
                                                         ? "Waiting for Keychain access. Click to sign in instead."
                                                         : "Waiting for Keychain access. Click to enter the password instead.");
        else
            accessory.help =
                reason + (signsInWithMicrosoft ? " Click to sign in again." : " Click to enter the password.");
        accessory.action = Action::edit;
    } else if (status.is<SidebarAccountStatus::Blocked>() || status.is<SidebarAccountStatus::Failing>()) {
        labelled("Problem", true, "Try Again", Action::retry);
    } else if (status.is<SidebarAccountStatus::Ok>() || status.is<SidebarAccountStatus::Syncing>()) {
        // A working account needs nothing done, so button, action and alert keep their defaults;
        // idle only selects the wording.
        accessory.kind = Kind::note;
        accessory.title = idle ? "Push" : "Checks every 5 min";
        accessory.help = idle ? "New mail arrives instantly (IMAP IDLE)."
                              : "This server doesn't push new mail, so Corvane checks every 5 minutes.";
    } else if (status.is<SidebarAccountStatus::Offline>()) {
        labelled("Offline", false, std::nullopt, Action::none);
        // Replaces the title set by labelled(), so a short label from the status is not shown
        // here; the help keeps the status detail.
        accessory.title = "Offline";
    } else {
        // Takes every status not matched above, so a new kind of status would appear as paused
        // until it has its own branch.
        labelled("Paused", false, "Resume", Action::resume);
        accessory.title = "Paused";
    }
    return accessory;
}

}  // namespace corvane
