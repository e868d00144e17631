/*
 * Decides by running a fixed chain of checks in which the first failing one returns its reason, so
 * the order settles which reason is reported. The three entry points share the lookup of the
 * account's settings and the two helpers for sound and quiet hours. They differ in the other
 * gates: mail faces sender and scope checks, reminders neither, codes their own settings. Nothing
 * is kept between calls.
 */
#include "Triage/NotificationPolicy.h"

#include "Triage/CodeSettings.h"
#include "Triage/NotificationSettings.h"
#include "Triage/NotificationSound.h"

namespace corvane::NotificationPolicy {

namespace {
using Reason = NotificationDecision::Reason;

// Turns the stored name "none" into an absent sound, which still posts but silently; other names
// pass through as they are.
std::optional<std::string> soundOf(const AccountNotificationSettings& account) {
    if (account.sound == NotificationSound::none) return std::nullopt;
    return account.sound;
}

bool isQuiet(const AccountNotificationSettings& account, Date now, const icu::Calendar& calendar) {
    return account.quietHours && account.quietHours->contains(now, calendar);
}
}  // namespace

NotificationDecision decide(const Uuid& accountID, InboxTab tab, ScreenerVerdict verdict, bool isVIP,
                            const NotificationSettings& settings, Date now, const icu::Calendar& calendar) {
    // An account without an entry is judged by the default entry.
    const AccountNotificationSettings account = settings.settings(accountID);
    if (!account.enabled) return NotificationDecision::suppress(Reason::accountOff);
    // Precedes the scope, so VIP status doesn't rescue a sender who is blocked or still being
    // screened.
    if (verdict == ScreenerVerdict::screening || verdict == ScreenerVerdict::blocked)
        return NotificationDecision::suppress(Reason::screened);
    switch (settings.scope) {
        case NotifyScope::all:
            break;
        case NotifyScope::primary:
            // A VIP passes from any tab. Others need the primary tab and a verdict other than
            // promotions, so a promotions verdict is refused even in the primary tab.
            if (!isVIP && !(tab == InboxTab::primary && verdict != ScreenerVerdict::promotions))
                return NotificationDecision::suppress(Reason::scope);
            break;
        case NotifyScope::vips:
            if (!isVIP) return NotificationDecision::suppress(Reason::scope);
            break;
        case NotifyScope::none:
            return NotificationDecision::suppress(Reason::scope);
    }
    if (isQuiet(account, now, calendar)) return NotificationDecision::suppress(Reason::quietHours);
    return NotificationDecision::post(soundOf(account));
}

NotificationDecision reminderDecision(const Uuid& accountID, const NotificationSettings& settings, Date now,
                                      const icu::Calendar& calendar) {
    const AccountNotificationSettings account = settings.settings(accountID);
    if (!account.enabled) return NotificationDecision::suppress(Reason::accountOff);
    if (isQuiet(account, now, calendar)) return NotificationDecision::suppress(Reason::quietHours);
    return NotificationDecision::post(soundOf(account));
}

CodeSurfaceDecision codeDecision(const Uuid& accountID, ScreenerVerdict verdict,
                                 const NotificationSettings& settings, const CodeSettings& codeSettings,
                                 Date now, const icu::Calendar& calendar) {
    using CodeReason = CodeSurfaceDecision::Reason;
    if (codeSettings.surface == CodeSettings::Surface::off)
        return CodeSurfaceDecision::suppress(CodeReason::off);
    if (verdict == ScreenerVerdict::blocked) return CodeSurfaceDecision::suppress(CodeReason::blocked);
    if (verdict == ScreenerVerdict::screening && !codeSettings.fromScreenedSenders)
        return CodeSurfaceDecision::suppress(CodeReason::screened);
    const AccountNotificationSettings account = settings.settings(accountID);
    if (!account.enabled && !codeSettings.forAccountsWithNotificationsOff)
        return CodeSurfaceDecision::suppress(CodeReason::accountOff);
    // Tested before the enabled switch is used again, so an account that is off but allowed to
    // show codes still keeps its quiet hours.
    if (isQuiet(account, now, calendar))
        return codeSettings.duringQuietHours ? CodeSurfaceDecision::show(std::nullopt)
                                             : CodeSurfaceDecision::suppress(CodeReason::quietHours);
    if (account.enabled) return CodeSurfaceDecision::show(soundOf(account));
    // Only an account that is off gets here, let through by forAccountsWithNotificationsOff; its
    // own sound is left out.
    return CodeSurfaceDecision::show(std::nullopt);
}

}  // namespace corvane::NotificationPolicy
