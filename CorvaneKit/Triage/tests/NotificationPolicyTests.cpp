/*
 * Tabulates the outcomes of three decisions: whether a mail posts, whether a reminder posts and
 * whether a code is shown. Each row fixes the inputs and the expected result; a loop turns the
 * row's account entry into settings and asks NotificationPolicy at a fixed instant on a Berlin
 * calendar, so the outcome depends neither on the clock nor on the machine's time zone. Where
 * several grounds for suppression meet in one row, the expected reason pins which of them wins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "Support/tests/TestCalendar.h"
#include "Triage/CodeSettings.h"
#include "Triage/NotificationPolicy.h"
#include "Triage/NotificationSettings.h"

namespace corvane {
namespace {

using testing::at;
using Reason = NotificationDecision::Reason;
using CodeReason = CodeSurfaceDecision::Reason;

// Both the stored entry and the queries use this id. With two different ids the entries would be
// missed and the rows would test the defaults instead.
const Uuid kAccount = *Uuid::parse("0F3A2C1E-8B7D-4E55-9A10-3C2B1D0E9F11");
// 2026-06-10 is a Wednesday.
constexpr const char* kNoon = "2026-06-10T12:00:00+02:00";
// The offset is Berlin's summer time, so the policy sees the wall clock written here: 23:30,
// minute 1410 of the day.
constexpr const char* kLate = "2026-06-10T23:30:00+02:00";
// Minute 420 of the day, exactly the end of kNightly's quiet hours, which shows that the end
// itself is no longer quiet.
constexpr const char* kSeven = "2026-06-11T07:00:00+02:00";

const std::optional<AccountNotificationSettings> kNoEntry;
const AccountNotificationSettings kOff{.enabled = false};
const AccountNotificationSettings kSilent{.sound = "none"};
// Start and end count minutes from midnight: 1320 is 22:00 and 420 is 07:00. A start later than
// the end makes the span run over midnight.
const AccountNotificationSettings kNightly{.sound = "Glass", .quietHours = QuietHours(1320, 420, false)};
// Names a sound although the account is off, so a code shown without sound proves that the switch
// silenced it and not the sound setting.
const AccountNotificationSettings kOffGlass{.enabled = false, .sound = "Glass"};
// Off and quiet at once at 23:30: mail and reminders report accountOff, while a code that may not
// show during quiet hours reports quietHours.
const AccountNotificationSettings kOffNightly{.enabled = false, .quietHours = QuietHours(1320, 420, false)};

// Without an entry the map stays empty instead of holding a default one, so the kNoEntry rows also
// cover the lookup of an account the settings don't know.
NotificationSettings settingsWith(NotifyScope scope,
                                  const std::optional<AccountNotificationSettings>& entry) {
    NotificationSettings settings(scope, {});
    if (entry) settings.accounts.emplace(kAccount, *entry);
    return settings;
}

NotificationDecision post(std::optional<std::string> sound = "default") {
    return NotificationDecision::post(std::move(sound));
}
NotificationDecision suppress(Reason reason) { return NotificationDecision::suppress(reason); }

// Mail checks both the account switch and the scope ahead of quiet hours. A reminder looks at
// neither scope, tab nor sender: with scope none and kNightly at 23:30 the mail reports scope, but
// the reminder reports quietHours.
TEST(NotificationPolicy, DecideAndReminderDecisions) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    const struct {
        NotifyScope scope;
        std::optional<AccountNotificationSettings> entry;
        // The primary scope wants tab and verdict to agree: for a sender who is no VIP, a
        // promotions verdict in the primary tab fails, and so does an inbox verdict in the updates
        // tab.
        InboxTab tab;
        ScreenerVerdict verdict;
        // A VIP passes the primary and vips scopes even with a promotions verdict, but gets past
        // neither the none scope nor a screening verdict.
        bool vip;
        const char* now;
        NotificationDecision decided;
        NotificationDecision reminder;
    } rows[] = {
        {NotifyScope::all, kNoEntry, InboxTab::primary, ScreenerVerdict::inbox, false, kNoon, post(), post()},
        // The account switch comes before the sender.
        {NotifyScope::all, kOff, InboxTab::primary, ScreenerVerdict::blocked, false, kNoon,
         suppress(Reason::accountOff), suppress(Reason::accountOff)},
        {NotifyScope::all, kNoEntry, InboxTab::primary, ScreenerVerdict::screening, true, kNoon,
         suppress(Reason::screened), post()},
        {NotifyScope::primary, kNoEntry, InboxTab::primary, ScreenerVerdict::promotions, false, kNoon,
         suppress(Reason::scope), post()},
        {NotifyScope::primary, kNoEntry, InboxTab::primary, ScreenerVerdict::promotions, true, kNoon, post(),
         post()},
        {NotifyScope::primary, kNoEntry, InboxTab::updates, ScreenerVerdict::inbox, false, kNoon,
         suppress(Reason::scope), post()},
        {NotifyScope::primary, kNoEntry, InboxTab::primary, ScreenerVerdict::inbox, false, kNoon, post(),
         post()},
        {NotifyScope::vips, kNoEntry, InboxTab::primary, ScreenerVerdict::screening, true, kNoon,
         suppress(Reason::screened), post()},
        {NotifyScope::vips, kNoEntry, InboxTab::primary, ScreenerVerdict::inbox, false, kNoon,
         suppress(Reason::scope), post()},
        {NotifyScope::vips, kNoEntry, InboxTab::promotions, ScreenerVerdict::promotions, true, kNoon, post(),
         post()},
        {NotifyScope::none, kNoEntry, InboxTab::primary, ScreenerVerdict::inbox, true, kNoon,
         suppress(Reason::scope), post()},
        // "none" as a sound posts silently; it is no suppression.
        {NotifyScope::all, kSilent, InboxTab::primary, ScreenerVerdict::inbox, false, kNoon,
         post(std::nullopt), post(std::nullopt)},
        // Quiet hours over midnight: 23:30 is quiet, 07:00 no longer.
        {NotifyScope::all, kNightly, InboxTab::primary, ScreenerVerdict::inbox, false, kLate,
         suppress(Reason::quietHours), suppress(Reason::quietHours)},
        {NotifyScope::all, kNightly, InboxTab::primary, ScreenerVerdict::inbox, false, kSeven, post("Glass"),
         post("Glass")},
        {NotifyScope::none, kNightly, InboxTab::primary, ScreenerVerdict::inbox, true, kLate,
         suppress(Reason::scope), suppress(Reason::quietHours)},
        {NotifyScope::all, kOffNightly, InboxTab::primary, ScreenerVerdict::inbox, false, kLate,
         suppress(Reason::accountOff), suppress(Reason::accountOff)},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        const NotificationSettings settings = settingsWith(row.scope, row.entry);
        EXPECT_EQ(NotificationPolicy::decide(kAccount, row.tab, row.verdict, row.vip, settings, at(row.now),
                                             *berlin),
                  row.decided)
            << "row " << i;
        EXPECT_EQ(NotificationPolicy::reminderDecision(kAccount, settings, at(row.now), *berlin),
                  row.reminder)
            << "row " << i;
    }
    EXPECT_TRUE(post().shouldPost());
    EXPECT_FALSE(suppress(Reason::scope).shouldPost());
    // If these two compared equal, the kSilent row could not tell a silent post from one with the
    // default sound.
    EXPECT_NE(post(std::nullopt), post());
}

// A switched-off surface wins over a blocked sender, and a blocked sender over an account that is
// off. Under default code settings, quiet hours and a switched-off account don't hide a code; they
// only take its sound away.
TEST(NotificationPolicy, CodeDecisions) {
    const auto berlin = testing::calendarIn("Europe/Berlin");
    // Starts from default CodeSettings, which admit codes from screened senders, during quiet
    // hours and for accounts that are off. Each row then changes at most the one field it is
    // about.
    const auto codes = [](std::function<void(CodeSettings&)> change) {
        CodeSettings settings;
        change(settings);
        return settings;
    };
    const auto asIs = [](CodeSettings&) {};
    const auto show = [](std::optional<std::string> sound) {
        return CodeSurfaceDecision::show(std::move(sound));
    };
    const auto suppressed = [](CodeReason reason) { return CodeSurfaceDecision::suppress(reason); };
    const struct {
        std::optional<AccountNotificationSettings> entry;
        ScreenerVerdict verdict;
        CodeSettings codeSettings;
        const char* now;
        CodeSurfaceDecision expected;
    } rows[] = {
        // The verdict comes before the account switch here.
        {kOff, ScreenerVerdict::blocked, codes(asIs), kNoon, suppressed(CodeReason::blocked)},
        {kNoEntry, ScreenerVerdict::blocked, codes([](auto& s) { s.surface = CodeSettings::Surface::off; }),
         kNoon, suppressed(CodeReason::off)},
        {kNoEntry, ScreenerVerdict::inbox, codes([](auto& s) { s.surface = CodeSettings::Surface::off; }),
         kNoon, suppressed(CodeReason::off)},
        {kNoEntry, ScreenerVerdict::screening, codes(asIs), kNoon, show("default")},
        {kNoEntry, ScreenerVerdict::screening, codes([](auto& s) { s.fromScreenedSenders = false; }), kNoon,
         suppressed(CodeReason::screened)},
        {kNightly, ScreenerVerdict::promotions, codes(asIs), kNoon, show("Glass")},
        {kNightly, ScreenerVerdict::inbox, codes(asIs), kLate, show(std::nullopt)},
        {kNightly, ScreenerVerdict::inbox, codes([](auto& s) { s.duringQuietHours = false; }), kLate,
         suppressed(CodeReason::quietHours)},
        {kOffGlass, ScreenerVerdict::inbox, codes(asIs), kNoon, show(std::nullopt)},
        {kOffGlass, ScreenerVerdict::inbox, codes([](auto& s) { s.forAccountsWithNotificationsOff = false; }),
         kNoon, suppressed(CodeReason::accountOff)},
        {kOffNightly, ScreenerVerdict::inbox, codes([](auto& s) { s.duringQuietHours = false; }), kLate,
         suppressed(CodeReason::quietHours)},
        {kSilent, ScreenerVerdict::inbox, codes(asIs), kNoon, show(std::nullopt)},
    };
    // The none scope suppresses even a VIP's mail in the table above, so the rows that expect a
    // shown code would fail if codeDecision looked at the scope.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        // The scope plays no part for codes.
        const NotificationSettings settings = settingsWith(NotifyScope::none, row.entry);
        const auto decision = NotificationPolicy::codeDecision(kAccount, row.verdict, settings,
                                                               row.codeSettings, at(row.now), *berlin);
        EXPECT_EQ(decision, row.expected) << "row " << i;
        // Derived from the expected value, so no row has to state it: shouldShow holds exactly
        // when the decision carries Show, with or without a sound.
        EXPECT_EQ(decision.shouldShow(),
                  std::holds_alternative<CodeSurfaceDecision::Show>(row.expected.value));
    }
}

}  // namespace
}  // namespace corvane
