// The sidebar's account status, its texts and retry phrase, account titles, and the accounts that
// need attention, overall and per profile.
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/SidebarAccountStatus.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

using Status = SidebarAccountStatus;

// Checks how an account's status is worded in the sidebar and how the store arrives at it. The
// plain tests build status values by hand and pass the current time in, so their texts depend on
// nothing else. The fixture tests run a store with two accounts, put it into a state through its
// sync state or a refused login, and read the status, title or attention list back. What a step
// sets stays for the following ones unless the test clears it or starts again, so the order of
// steps is part of each check.
TEST(SidebarAccountStatusTexts, SymbolLabelAndDetailOfEachCase) {
    const Date now = VirtualClock::defaultStart();
    struct Case {
        Status status;
        // No value means the sidebar gets no symbol or no label: Ok has neither, and Syncing has a
        // symbol but no label. The detail text exists in each case.
        std::optional<std::string> symbol, label;
        std::string detail;
        bool attention;
    };
    // The time left counts only for Retrying: 600 s gives "10 min". Its detail puts the reason
    // before the phrase, and an empty reason leaves the phrase alone. Attention is true just where
    // the user has to act or a failure is reported; Retrying, Offline and Paused don't ask for it.
    const std::vector<Case> cases{
        {Status::Retrying{now + std::chrono::seconds(600), "Connection lost."}, "clock.arrow.circlepath",
         "Retrying in 10 min", "Connection lost. Retrying in 10 min.", false},
        {Status::Retrying{std::nullopt, ""}, "clock.arrow.circlepath", "Retrying shortly", "Retrying shortly.", false},
        {Status::NeedsPassword{"Refused."}, "key.fill", "Needs password", "Refused. Click to enter the password.", true},
        {Status::NeedsSignIn{""}, "person.crop.circle.badge.exclamationmark", "Sign in again",
         " Click to sign in again.", true},
        {Status::Blocked{"Blocked by admin"}, "hand.raised", "Access blocked", "Blocked by admin", true},
        {Status::Failing{"Connection failed", "The server closed."}, "exclamationmark.triangle", "Connection failed",
         "The server closed.", true},
        {Status::Ok{}, std::nullopt, std::nullopt, "Up to date", false},
        {Status::Syncing{}, "arrow.triangle.2.circlepath", std::nullopt, "Syncing", false},
        {Status::Offline{}, "wifi.slash", "Offline", "The server can't be reached. Corvane keeps trying.", false},
        {Status::Paused{}, "pause.circle", "Paused", "Sync is paused for this account.", false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.detail);
        EXPECT_EQ(test.status.symbolName(), test.symbol);
        EXPECT_EQ(test.status.shortLabel(now), test.label);
        EXPECT_EQ(test.status.detailText(now), test.detail);
        EXPECT_EQ(test.status.needsAttention(), test.attention);
    }
}

// Under 60 s, or with the time already past, no number is shown. From there minutes round up, so
// 61 s reads 2 min. Hours are cut down from those rounded minutes: 3541 s is 60 min and reads 1 h,
// 7140 s is 119 min and still reads 1 h, 7141 s is 120 min and reads 2 h.
TEST(SidebarAccountStatusTexts, RetryPhraseRoundsMinutesUpAndHoursDown) {
    const Date now = VirtualClock::defaultStart();
    const std::vector<std::pair<int, std::string>> cases{
        {-30, "Retrying shortly"},     {30, "Retrying shortly"},     {59, "Retrying shortly"},
        {60, "Retrying in 1 min"},     {61, "Retrying in 2 min"},    {3540, "Retrying in 59 min"},
        {3541, "Retrying in 1 h"},     {7140, "Retrying in 1 h"},    {7141, "Retrying in 2 h"},
    };
    for (const auto& [seconds, phrase] : cases)
        EXPECT_EQ(Status::retryText(now + std::chrono::seconds(seconds), now), phrase) << seconds;
    // A retry without a known time reads like one that is due.
    EXPECT_EQ(Status::retryText(std::nullopt, now), "Retrying shortly");
}

TEST(SidebarAccountStatusTexts, ARetrysTextsChangeNextWhenItsPhraseMovesOn) {
    const Date now = VirtualClock::defaultStart();
    // An absent label becomes an empty text, so that two moments can be compared directly.
    const auto text = [](const Status& status, Date at) { return status.shortLabel(at).value_or(""); };
    // Every time left, in odd steps, across seconds, minutes and hours: just before the moment
    // given, the phrase still reads as now; at it, it reads otherwise.
    for (int seconds = 60; seconds < 3 * 3600; seconds += 7) {
        // The extra 300 ms keeps the time left off whole seconds, so a change moment worked out in
        // whole seconds from now would miss the boundary.
        const Status status = Status::Retrying{now + std::chrono::milliseconds(seconds * 1000 + 300), "Lost."};
        const auto changes = status.textsChangeAt(now);
        // Both asserts guard the lines below: the value is dereferenced there, and a moment that
        // isn't after now would be no next change.
        ASSERT_TRUE(changes) << seconds;
        ASSERT_GT(*changes, now) << seconds;
        // One tick of the clock is the smallest step back, so this check and the next pin the
        // moment exactly. It can be far off: with 7140 s left the phrase is "1 h" until 3540 s are
        // left, an hour later.
        EXPECT_EQ(text(status, *changes - Date::duration(1)), text(status, now)) << seconds;
        EXPECT_NE(text(status, *changes), text(status, now)) << seconds;
    }
    // Below a minute the phrase is already "Retrying shortly" and stays so when the time passes,
    // so there is no next change. The same goes for a retry without a time and for a status whose
    // texts don't depend on time.
    EXPECT_EQ(Status(Status::Retrying{now + std::chrono::seconds(59), ""}).textsChangeAt(now), std::nullopt);
    EXPECT_EQ(Status(Status::Retrying{std::nullopt, ""}).textsChangeAt(now), std::nullopt);
    EXPECT_EQ(Status(Status::Offline{}).textsChangeAt(now), std::nullopt);
}

class MailStoreSidebar : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
    }
    // Reports a failed login through the store's own error handler instead of writing the sync
    // state, so the tests also cover how the server's text is turned into the shown one.
    void refuse(const MailAccount& account, const std::string& text) {
        store->handleSessionError(loginFailure(text), account.id, true);
    }
    // Only builds the profile, with a fresh ID; it has no effect until the caller saves it in the
    // profile book.
    MailProfile profileOf(std::string name, std::vector<Uuid> accounts) {
        MailProfile profile;
        profile.id = Uuid::random();
        profile.name = std::move(name);
        profile.accountIDs = std::move(accounts);
        return profile;
    }
    MailAccount first, second;
};

// The steps establish an order of precedence: pause, refused sign-in, offline, recorded issue, the
// scheduler's retrying or syncing, and Ok when none applies.
TEST_F(MailStoreSidebar, StatusFollowsPauseSignInNetworkAndScheduler) {
    auto& sync = store->syncState();
    const Date at = VirtualClock::defaultStart() + std::chrono::minutes(5);

    EXPECT_EQ(store->sidebarStatus(first), Status::Ok{});

    sync.accountIssues[first.id] = {"Connection failed", "The server closed the connection."};
    EXPECT_EQ(store->sidebarStatus(first), (Status::Failing{"Connection failed", "The server closed the connection."}));
    // The network is down: every account says so, and older issues wait until it is back.
    sync.isOnline = false;
    EXPECT_EQ(store->sidebarStatus(first), Status::Offline{});
    EXPECT_EQ(store->sidebarStatus(second), Status::Offline{});
    EXPECT_EQ(store->sidebarStatus(first).detailText(at), "The server can't be reached. Corvane keeps trying.");
    sync.isOnline = true;
    // A recorded issue outranks the scheduler's status, so it has to go before Retrying and
    // Syncing can show.
    sync.accountIssues.clear();

    sync.accountStatuses[first.id] = AccountStatus::retrying(at, "Timed out.");
    EXPECT_EQ(store->sidebarStatus(first), (Status::Retrying{at, "Timed out."}));
    sync.accountStatuses[first.id] = AccountStatus::syncing();
    EXPECT_EQ(store->sidebarStatus(first), Status::Syncing{});
    // The account is still marked as syncing here; the issue hides that.
    sync.accountIssues[first.id] = {"Sync failed", "Detail."};
    EXPECT_EQ(store->sidebarStatus(first), (Status::Failing{"Sync failed", "Detail."}));

    // Neither the issue nor the syncing mark is cleared first, so the refusal has to win over
    // both.
    refuse(first, "Invalid credentials");
    EXPECT_EQ(store->sidebarStatus(first), Status::NeedsPassword{"Invalid credentials"});
    // Waiting for a password still shows while offline; a pause wins over both.
    sync.isOnline = false;
    EXPECT_EQ(store->sidebarStatus(first), Status::NeedsPassword{"Invalid credentials"});
    sync.pausedAccounts.insert(first.id);
    EXPECT_EQ(store->sidebarStatus(first), Status::Paused{});
}

TEST_F(MailStoreSidebar, SignInKindAndGmailAdviceShapeTheRefusal) {
    // The copies keep the IDs of the store's accounts, so the refusals recorded below are found
    // for them, while the sign-in kind and preset are taken from the account passed in.
    MailAccount oauth = first;
    oauth.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    MailAccount gmail = second;
    gmail.presetID = "gmail";
    refuse(first, "[AUTHENTICATIONFAILED] Application-specific password required");
    refuse(second, "[AUTHENTICATIONFAILED] Application-specific password required");
    EXPECT_TRUE(store->sidebarStatus(oauth).is<Status::NeedsSignIn>());
    EXPECT_EQ(store->sidebarStatus(oauth).shortLabel({}), "Sign in again");
    const auto advised = store->sidebarStatus(gmail).detailText({});
    // Only the start and the end are compared, which leaves the advice in between free to change.
    EXPECT_TRUE(advised.starts_with("Google wants an app password here")) << advised;
    EXPECT_TRUE(advised.ends_with(" Click to enter the password.")) << advised;
    // Without the Gmail preset: what the refusal means, then the server's own words.
    EXPECT_EQ(store->sidebarStatus(second),
              Status::NeedsPassword{"The server didn't accept the username or password. (Application-specific "
                                    "password required)"});
}

TEST_F(MailStoreSidebar, AccountTitlesNeverRepeat) {
    struct Case {
        std::string firstName, secondName, firstTitle, secondTitle;
    };
    // A trimmed name is the title as long as it isn't empty and the other account's differs;
    // otherwise the address stands in, for both accounts when their names are equal.
    const std::vector<Case> cases{
        {"Ann", "Bob", "Ann", "Bob"},
        {"  Ann\t", "Bob", "Ann", "Bob"},
        {"Ann", "Ann ", "one@example.test", "two@example.test"},  // blanks around a name don't count
        {"Ann", "ann", "Ann", "ann"},                             // case does
        {"   ", "", "one@example.test", "two@example.test"},
    };
    for (const auto& test : cases) {
        first.name = test.firstName;
        second.name = test.secondName;
        // A title depends on the other account's name too, so both are written and loaded again
        // for each case.
        writeAccounts({first, second});
        start();
        EXPECT_EQ(store->accountTitle(first), test.firstTitle) << test.firstName << "|" << test.secondName;
        EXPECT_EQ(store->accountTitle(second), test.secondTitle) << test.firstName << "|" << test.secondName;
    }
}

TEST_F(MailStoreSidebar, AttentionListsOnlyAccountsToActOnAndPerProfile) {
    EXPECT_TRUE(store->accountsNeedingAttention().empty());
    // The first account is refused as well, but its pause hides that, so only the second is
    // listed.
    store->syncState().pausedAccounts.insert(first.id);
    refuse(first, "Refused");
    refuse(second, "Refused");
    auto listed = store->accountsNeedingAttention();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].account.id, second.id);
    EXPECT_EQ(listed[0].status, Status::NeedsPassword{"Refused"});

    const auto onlyFirst = profileOf("Home", {first.id});
    const auto onlySecond = profileOf("Work", {second.id});
    store->profileCenter().update([&](ProfileBook& book) {
        book.save(onlyFirst);
        book.save(onlySecond);
    });
    EXPECT_FALSE(store->profileNeedsAttention(onlyFirst.id));
    EXPECT_TRUE(store->profileNeedsAttention(onlySecond.id));
    // Without a profile, the second account's refusal is enough.
    EXPECT_TRUE(store->profileNeedsAttention(std::nullopt));

    // Offline, recorded issues leave the list; a missing password stays.
    const MailAccount third = makeAccount("three@example.test");
    // With a password in place, the third account can be listed only for the issue recorded below.
    givePassword(third);
    writeAccounts({first, second, third});
    start();
    refuse(second, "Refused");
    store->syncState().accountIssues[third.id] = {"Connection failed", "Detail."};
    // The second account counts for its refusal, the third for its issue.
    EXPECT_EQ(store->accountsNeedingAttention().size(), 2u);
    store->syncState().isOnline = false;
    listed = store->accountsNeedingAttention();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].account.id, second.id);
}

}  // namespace
}  // namespace corvane::testing
