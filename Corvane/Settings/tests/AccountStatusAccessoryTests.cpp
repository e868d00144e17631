/*
 * Pins down the exact words and choices an account shows in settings: its status accessory, its
 * context menu, and the title, subtitle and spoken label of its row. The functions under test take
 * their input as arguments and hand back plain values, so no running store, window or real clock
 * is needed. The accessory cases run as one table through AccountStatusAccessory::make and compare
 * whole values, while the other tests compare strings, optionals and index lists directly.
 */
#include "Settings/core/AccountStatusAccessory.h"

#include <gtest/gtest.h>

#include "Settings/core/AccountContextMenu.h"
#include "Settings/core/AccountSettingsRow.h"

namespace corvane {
namespace {

using Status = SidebarAccountStatus;
using Kind = AccountStatusAccessory::Kind;
using Action = AccountStatusAccessory::Action;

// A fixed moment handed in as the current time, so the retry cases are exact offsets from it and
// give the same words on any day.
const Date now = std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + std::chrono::hours{9};

// Each status case gets its words, colour, sentence and the one button that helps.
TEST(AccountStatusAccessory, EachStatusShowsItsWordsAndTheActionThatHelps) {
    // The want values are positional: kind, words, symbol, a flag that is true in the password,
    // sign-in, blocked and failing cases, help sentence, button words, action. In the first case
    // 61 seconds is just over one minute and reads 2 min, so minutes round up. At 30 seconds no
    // number is shown, and the empty reason leaves no stray blank before the help sentence.
    const struct {
        const char* what;
        Status status;
        // Turns the note for Ok from "Checks every 5 min" into "Push". Blocked and Paused also
        // pass true and still show their own label.
        bool idle;
        bool microsoft;
        AccountStatusAccessory want;
    } cases[] = {
        {"retry in 61 s",
         Status::Retrying{now + std::chrono::seconds{61}, "The server hung up."},
         false,
         false,
         {Kind::label, "Retrying in 2 min", "clock.arrow.circlepath", false,
          "The server hung up. Retrying in 2 min.", "Retry Now", Action::retry}},
        {"retry soon",
         Status::Retrying{now + std::chrono::seconds{30}, ""},
         false,
         false,
         {Kind::label, "Retrying shortly", "clock.arrow.circlepath", false, "Retrying shortly.", "Retry Now",
          Action::retry}},
        {"password",
         Status::NeedsPassword{"Wrong password."},
         false,
         false,
         {Kind::passwordButton, "Password needed", "key.fill", true,
          "Wrong password. Click to enter the password.", std::nullopt, Action::edit}},
        // The flavour follows the account's sign-in, not the status case.
        {"password, Microsoft",
         Status::NeedsPassword{"Expired."},
         false,
         true,
         {Kind::passwordButton, "Sign in again", "key.fill", true, "Expired. Click to sign in again.",
          std::nullopt, Action::edit}},
        {"sign-in, password account",
         Status::NeedsSignIn{"Expired."},
         false,
         false,
         {Kind::passwordButton, "Password needed", "key.fill", true, "Expired. Click to enter the password.",
          std::nullopt, Action::edit}},
        {"blocked",
         Status::Blocked{"IMAP is off."},
         true,
         false,
         {Kind::label, "Access blocked", "hand.raised", true, "IMAP is off.", "Try Again", Action::retry}},
        {"failing",
         Status::Failing{"Connection failed", "The server closed the connection."},
         false,
         false,
         {Kind::label, "Connection failed", "exclamationmark.triangle", true,
          "The server closed the connection.", "Try Again", Action::retry}},
        {"ok, idle",
         Status::Ok{},
         true,
         false,
         {Kind::note, "Push", std::nullopt, false, "New mail arrives instantly (IMAP IDLE).", std::nullopt,
          Action::none}},
        {"syncing, idle",
         Status::Syncing{},
         true,
         false,
         {Kind::note, "Push", std::nullopt, false, "New mail arrives instantly (IMAP IDLE).", std::nullopt,
          Action::none}},
        {"ok, polled",
         Status::Ok{},
         false,
         false,
         {Kind::note, "Checks every 5 min", std::nullopt, false,
          "This server doesn't push new mail, so Corvane checks every 5 minutes.", std::nullopt,
          Action::none}},
        {"offline",
         Status::Offline{},
         false,
         false,
         {Kind::label, "Offline", "wifi.slash", false, "The server can't be reached. Corvane keeps trying.",
          std::nullopt, Action::none}},
        {"paused",
         Status::Paused{},
         true,
         false,
         {Kind::label, "Paused", "pause.circle", false, "Sync is paused for this account.", "Resume",
          Action::resume}},
    };
    // Equality covers the whole accessory at once, so the case name is printed to tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(AccountStatusAccessory::make(c.status, c.idle, c.microsoft, now), c.want) << c.what;
}

TEST(AccountStatusAccessory, WhileTheKeyringIsSlowThePasswordButtonOffersTypingItInstead) {
    const Status needs = Status::NeedsPassword{"Wrong password."};
    // Loading replaces the reason: "Wrong password." is gone from the help. The third argument
    // still picks between the password and the sign-in wording.
    EXPECT_EQ(AccountStatusAccessory::make(needs, false, false, now, /*passwordLoading=*/true).help,
              "Waiting for keyring access. Click to enter the password instead.");
    EXPECT_EQ(AccountStatusAccessory::make(needs, false, true, now, /*passwordLoading=*/true).help,
              "Waiting for keyring access. Click to sign in instead.");
}

TEST(AccountContextMenu, PasswordGroupPauseItemAndColourRows) {
    // No state at all and a password still loading give the same title.
    EXPECT_EQ(AccountContextMenu::passwordItemTitle(std::nullopt, false), "Enter Password\u2026");
    EXPECT_EQ(AccountContextMenu::passwordItemTitle(PasswordState::loading(), false), "Enter Password\u2026");
    EXPECT_EQ(AccountContextMenu::passwordItemTitle(PasswordState::needed("Gone."), true),
              "Sign In Again\u2026");
    // An available password yields no menu item, whichever way the account signs in.
    EXPECT_EQ(AccountContextMenu::passwordItemTitle(PasswordState::available(), false), std::nullopt);
    EXPECT_EQ(AccountContextMenu::passwordItemTitle(PasswordState::available(), true), std::nullopt);

    // The resume item has no help text; the pause item carries a sentence on what stops and what
    // still works.
    EXPECT_EQ(AccountContextMenu::pauseItem(true),
              (AccountContextMenu::PauseItem{"Resume Syncing", std::nullopt}));
    EXPECT_EQ(AccountContextMenu::pauseItem(false).title, "Pause Syncing");
    EXPECT_EQ(AccountContextMenu::pauseItem(false).help,
              "No connections or new mail for this account until you resume it. Sending still works.");

    // Colours come as indices in rows of eight: 24 gives 0 to 7, 8 to 15 and 16 to 23. With 10 the
    // last row holds just 8 and 9, neither padded nor dropped.
    const auto rows = AccountContextMenu::colourRows(24);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(rows[2].front(), 16);
    EXPECT_EQ(rows[2].back(), 23);
    EXPECT_EQ(AccountContextMenu::colourRows(10).back(), (std::vector<int>{8, 9}));
}

TEST(AccountSettingsRow, TitleSubtitleAndSpokenLabel) {
    MailAccount account;
    account.email = "ana@example.test";
    account.imap.host = "imap.example.test";
    // While the account has no name, the title falls back to the address.
    EXPECT_EQ(AccountSettingsRow::title(account), "ana@example.test");
    EXPECT_EQ(AccountSettingsRow::subtitle(account, {}), "ana@example.test \u00B7 imap.example.test");
    // Profile names are trimmed and a blank one reads Untitled. With an empty list, as above, no
    // separator trails the host.
    EXPECT_EQ(AccountSettingsRow::subtitle(account, {" Work\n", "  "}),
              "ana@example.test \u00B7 imap.example.test \u00B7 Work, Untitled");
    account.name = "Ana";
    EXPECT_EQ(AccountSettingsRow::title(account), "Ana");
    // The spoken label joins the title, the address and the same sentence the paused accessory
    // uses as its help.
    EXPECT_EQ(AccountSettingsRow::accessibilityLabel(account, Status::Paused{}, now),
              "Ana, ana@example.test, Sync is paused for this account.");
}

}  // namespace
}  // namespace corvane
