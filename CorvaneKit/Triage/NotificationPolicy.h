#pragma once
// Whether new mail, a reminder or a found one-time code is announced, and with which sound. Pure
// functions over the stored notification settings and the facts the caller supplies; a
// suppression simply means nothing is posted.
#include <unicode/uversion.h>

#include "Organize/InboxTab.h"
#include "Support/Date.h"
#include "Support/Uuid.h"
#include "Triage/CodeSurfaceDecision.h"
#include "Triage/NotificationDecision.h"
#include "Triage/ScreenerVerdict.h"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace corvane {

struct NotificationSettings;
struct CodeSettings;

namespace NotificationPolicy {

// One newly arrived message. First match wins: account off, then a screened or blocked sender,
// then the scope, then the account's quiet hours (hours and weekend of `calendar`), else post
// with the account's sound ("none" posts silently).
NotificationDecision decide(const Uuid& accountID, InboxTab tab, ScreenerVerdict verdict, bool isVIP,
                            const NotificationSettings& settings, Date now, const icu::Calendar& calendar);

// Snooze returns and follow-up reminders (and new mail whose tab, verdict and VIP status are not
// known): only the account switch and quiet hours count.
NotificationDecision reminderDecision(const Uuid& accountID, const NotificationSettings& settings, Date now,
                                      const icu::Calendar& calendar);

// Surfacing a found one-time code; the scope plays no part. During quiet hours a code may show
// silently, and for an account whose notifications are off it shows silently when allowed.
CodeSurfaceDecision codeDecision(const Uuid& accountID, ScreenerVerdict verdict,
                                 const NotificationSettings& settings, const CodeSettings& codeSettings,
                                 Date now, const icu::Calendar& calendar);

}  // namespace NotificationPolicy
}  // namespace corvane
