/*
 * Works out how an address will sign in and what the user is told about it, starting from the
 * provider guess. The cases are tried in order and each returns once settled: no preset,
 * Microsoft, local bridge, then app password for whatever is left. Fields that a path doesn't fill
 * keep their defaults, so an empty list or an absent page means there is nothing to show.
 */
#include "SignIn/SetupGuide.h"

#include "Accounts/PasswordProviderPresets.h"
#include "SignIn/AppPassword.h"
#include "SignIn/ProviderDetector.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

SetupGuide SetupGuide::forEmail(std::string_view typed, bool microsoftSignInAvailable) {
    const std::string_view address = text::trimSpacesAndTabs(typed);
    const ProviderGuess guess = ProviderDetector::guess(address);
    SetupGuide guide;
    if (!guess.preset) {
        guide.providerName = guess.domain.empty() ? std::string("Your provider") : guess.domain;
        guide.path = Path::otherServer;
        guide.steps = {"Corvane looks up your domain's mail servers next.",
                       "Use the password your provider gives mail apps (often called an app password)."};
        guide.pitfalls = {"If your provider uses two-step sign-in, your normal password usually won't work."};
        return guide;
    }
    // Refers into guess, which has to stay alive until the function returns.
    const AccountPreset& preset = *guess.preset;
    guide.presetID = preset.id;
    guide.providerName = preset.name;
    // Both ids have to be caught before the last case, which accepts any preset and would ask for
    // an app password.
    if (preset.id == "outlook" || preset.id == "microsoft365") {
        if (microsoftSignInAvailable) {
            guide.path = Path::microsoftSignIn;
            guide.steps = {"Sign in with Microsoft in the window that opens.",
                           "Corvane never sees your password."};
        } else {
            // The steps stay empty and canContinue() becomes false on this path, so the pitfalls
            // carry the whole explanation.
            guide.path = Path::microsoftUnavailable;
            guide.pitfalls = {
                "Microsoft sign-in isn't set up in this build of Corvane.",
                "Outlook.com, Hotmail and Live accounts no longer accept passwords for mail apps (since "
                "September 2024), so they can't be added with this build."};
        }
        return guide;
    }
    if (PasswordProviderPresets::usesLocalServer(preset)) {
        guide.path = Path::localBridge;
        guide.steps = {"Open Proton Mail Bridge on this computer and copy the mailbox password it shows.",
                       "Corvane asks you to check Bridge's certificate once, then trusts it."};
        guide.appPasswordURL = AppPassword::appPasswordURL(preset, address);
        return guide;
    }
    guide.path = Path::appPassword;
    guide.steps = preset.steps;
    // May be empty, as presets without known warnings still take this path.
    guide.pitfalls = pitfallsForPreset(preset.id);
    guide.appPasswordURL = AppPassword::appPasswordURL(preset, address);
    return guide;
}

std::vector<std::string> SetupGuide::pitfallsForPreset(std::string_view presetID) {
    if (presetID == "gmail") {
        return {
            "App passwords need 2-Step Verification on this Google account.",
            "Make the password while signed in to this address \u2014 check the account shown at the top of "
            "Google's page.",
            "Work or school accounts: an administrator may block app passwords. Advanced Protection and "
            "security-key-only sign-in don't allow them.",
            "Changing your Google password removes old app passwords."};
    }
    // Both ids share one list, because the custom-domain preset also signs in with the iCloud
    // address.
    if (presetID == "icloud" || presetID == "icloud-custom") {
        return {"App-specific passwords need two-factor authentication on your Apple Account.",
                "Sign in with your @icloud.com address, even for a custom domain."};
    }
    if (presetID == "yahoo")
        return {"Your normal Yahoo password won't work; generate an app password in Account Security."};
    if (presetID == "fastmail") return {"Give the app password IMAP and SMTP access (not just one of them)."};
    return {};
}

}  // namespace corvane

std::size_t std::hash<corvane::SetupGuide>::operator()(const corvane::SetupGuide& guide) const noexcept {
    const std::hash<std::string> text;
    std::size_t seed = guide.presetID ? text(*guide.presetID) : 0;
    const auto mix = [&seed](std::size_t h) {
        corvane::hashCombine(seed, h);
    };
    mix(text(guide.providerName));
    mix(static_cast<std::size_t>(guide.path));
    for (const auto& step : guide.steps) mix(text(step));
    // The length marks where the list ends. Without it, steps {a, b} with no pitfalls and steps
    // {a} with pitfall {b} would mix in the same values.
    mix(guide.steps.size());
    for (const auto& pitfall : guide.pitfalls) mix(text(pitfall));
    mix(guide.pitfalls.size());
    // An absent page mixes in a fixed 1. A clash with a real hash does no harm to lookups, as
    // equality still decides.
    mix(guide.appPasswordURL ? text(*guide.appPasswordURL) : 1);
    return seed;
}
