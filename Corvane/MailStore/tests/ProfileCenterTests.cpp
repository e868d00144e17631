// The profile book on disk: read once at start, changes made before that applied over what was
// read, every later change saved, and a file that can't be read reported instead of lost.
#include <fstream>

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include "Accounts/LocalJSONStore.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/ProfileHooks.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane::testing {
namespace {

// Puts two accounts with passwords on disk but makes no store, so a test can prepare the profile
// file first and then decide when the store starts.
class ProfileCenterFile : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        writeAccounts({first, second});
        givePassword(first);
        givePassword(second);
    }
    std::filesystem::path file() { return support() / "Profiles.json"; }
    void writeBook(const ProfileBook& book) {
        ASSERT_TRUE(LocalJSONStore<ProfileBook>(file(), context.get_executor()).save(book));
    }
    std::optional<ProfileBook> bookOnDisk() {
        // Lets a pending save finish first. The book is then read through a new file store, so the
        // result shows what is on disk and not what the running store holds in memory.
        settle();
        return LocalJSONStore<ProfileBook>(file(), context.get_executor()).load();
    }
    MailProfile profileOf(std::string name, std::vector<Uuid> accounts) {
        MailProfile profile;
        // A new ID on every call, so a test has to keep the returned profile to refer to it later.
        profile.id = Uuid::random();
        profile.name = std::move(name);
        profile.accountIDs = std::move(accounts);
        return profile;
    }
    MailAccount first, second;
};

TEST_F(ProfileCenterFile, ChangesBeforeTheFileIsReadApplyOverTheSavedBook) {
    // The saved book has a profile and a selection, while the early changes touch the section
    // state and the account order. All four show up afterwards only if the changes were applied to
    // the book that was read; starting from an empty book would lose "Work".
    ProfileBook saved;
    const auto work = profileOf("Work", {second.id});
    saved.save(work);
    saved.selectedProfileID = work.id;
    writeBook(saved);

    // The store is made, but its start-up tasks have not run: the file is not read yet.
    store = MailStore::create(environment());
    ASSERT_FALSE(store->profileCenter().isLoaded());
    store->profileCenter().update([](ProfileBook& book) { book.expansion.setSection("favorites", false); });
    // A change made through the store from values that are gone by the time the file is read
    // (the sidebar's row, its list of shown accounts): it must still apply (ASan saw it read freed
    // memory, and the move was lost).
    [&] {
        std::vector<Uuid> shown{first.id, second.id};
        // Moving `second` by -1 in {first, second} gives {second, first}, the order expected
        // below.
        store->moveAccount(Uuid(second.id), -1, shown);
        // Overwriting the list before it goes away means that a queued change still referring to
        // it would not find the real IDs.
        shown.assign(2, Uuid());
    }();
    settle();

    const ProfileBook& book = store->profileCenter().book();
    ASSERT_TRUE(store->profileCenter().isLoaded());
    ASSERT_EQ(book.profiles.size(), 1u);
    EXPECT_EQ(book.profiles[0].name, "Work");
    EXPECT_EQ(book.selectedProfileID, work.id);
    EXPECT_FALSE(book.expansion.isSectionExpanded("favorites"));
    EXPECT_EQ(book.accountOrder, (std::vector<Uuid>{second.id, first.id}));
    // The saved profile opens with the window: only its account is shown.
    EXPECT_EQ(store->visibleAccountIDs(), std::vector<Uuid>{second.id});

    // The early changes must reach the file too, without a further change to trigger the save.
    const auto onDisk = bookOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->profiles.size(), 1u);
    EXPECT_FALSE(onDisk->expansion.isSectionExpanded("favorites"));
}

TEST_F(ProfileCenterFile, EveryLaterChangeIsSaved) {
    start();
    const auto home = profileOf("Home", {first.id});
    store->profileCenter().update([&](ProfileBook& book) { book.save(home); });
    const auto onDisk = bookOnDisk();
    ASSERT_TRUE(onDisk);
    ASSERT_EQ(onDisk->profiles.size(), 1u);
    EXPECT_EQ(onDisk->profiles[0].name, "Home");
}

TEST_F(ProfileCenterFile, AnUnreadableFileIsReportedAndKept) {
    std::filesystem::create_directories(support());
    // The stream is a temporary that closes at the end of this statement, so the broken text is on
    // disk before the store starts.
    std::ofstream(file()) << "{\"schemaVersion\": 1, \"profiles\": [";  // cut short
    start();
    const std::string notice = store->errorMessage().value_or("");
    EXPECT_NE(notice.find("Corvane couldn't fully read your profiles."), std::string::npos) << notice;
    // Loaded means the reading is over, not that it succeeded. Otherwise the changes that follow
    // would go on waiting for a book that never comes.
    EXPECT_TRUE(store->profileCenter().isLoaded());
    // Profiles made from here on are kept and saved.
    store->profileCenter().update([&](ProfileBook& book) { book.save(profileOf("Home", {first.id})); });
    const auto onDisk = bookOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->profiles.size(), 1u);
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

class ProfileHooksTest : public ProfileCenterFile {
protected:
    void SetUp() override {
        // This override replaces the base version, which writes the accounts and has to be called
        // by hand.
        ProfileCenterFile::SetUp();
        // The hooks are shared by the whole process. What was there is copied before `install`
        // changes it and put back in `TearDown`, or later tests would run with the profile hooks.
        saved = MailStore::navigationHooks();
        ProfileHooks::install();
    }
    void TearDown() override { MailStore::navigationHooks() = saved; }
    MailStore::NavigationHooks saved;
};

TEST_F(ProfileHooksTest, QuietHoursOfAProfileHoldBackItsAccountsNotices) {
    start();
    auto& hooks = MailStore::navigationHooks();
    const Date now = clock->now();
    auto quiet = profileOf("Work", {first.id});
    // Quiet all day but the minute before now, in whatever time zone the test runs.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    // ICU takes the time as milliseconds since the epoch in a double.
    calendar->setTime(std::chrono::duration<double, std::milli>(now.time_since_epoch()).count(), status);
    const int minute = calendar->get(UCAL_HOUR_OF_DAY, status) * 60 + calendar->get(UCAL_MINUTE, status);
    // At 14:30 the minute is 14 * 60 + 30 = 870, and the quiet hours run from 870 past midnight to
    // 869. An end before the start means the span wraps round.
    quiet.quietHours = QuietHours(minute, minute - 1, false);
    store->profileCenter().update([&](ProfileBook& book) { book.save(quiet); });
    EXPECT_FALSE(hooks.allowsNotifications(*store, first.id, now));
    // The second account belongs to no profile, so the quiet hours of "Work" must not reach it.
    EXPECT_TRUE(hooks.allowsNotifications(*store, second.id, now));

    // The menus list and switch the profiles through the same hooks.
    ASSERT_EQ(hooks.profiles(*store).size(), 1u);
    hooks.selectProfile(*store, hooks.profiles(*store)[0]);
    EXPECT_EQ(store->profileCenter().book().selectedProfileID, quiet.id);
    EXPECT_EQ(hooks.selectedProfile(*store)->name, "Work");
    // No profile is a valid choice and clears the selection.
    hooks.selectProfile(*store, std::nullopt);
    EXPECT_FALSE(hooks.selectedProfile(*store));
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

using ProfileCenterTimer = ProfileCenterFile;

TEST_F(ProfileCenterTimer, AQuietHourEndsWhenItsTimeHasPassedAndTheBookIsSaved) {
    start();
    ProfileCenter& center = store->profileCenter();
    const auto work = profileOf("Work", {first.id});
    center.save(work, false);
    center.quiet(work.id, 3600.0);
    ASSERT_TRUE(center.book().profile(work.id)->quietUntil);
    EXPECT_EQ(*center.book().profile(work.id)->quietUntil, clock->now() + std::chrono::hours(1));

    advance(std::chrono::minutes(59));
    EXPECT_TRUE(center.book().profile(work.id)->quietUntil) << "still quiet before the hour is up";
    // Together with the 59 minutes this is 60 minutes and one second, just past the end. The end
    // comes from the advancing clock alone, as nothing else touches the profile in between.
    advance(std::chrono::minutes(1) + std::chrono::seconds(1));
    EXPECT_FALSE(center.book().profile(work.id)->quietUntil);
    // Ending the quiet time is itself a change to the book, so it has to reach the file without a
    // call from outside.
    const auto onDisk = bookOnDisk();
    ASSERT_TRUE(onDisk);
    EXPECT_FALSE(onDisk->profiles.at(0).quietUntil);
}

TEST_F(ProfileCenterTimer, NamedChangesEditTheBookByProfileID) {
    start();
    ProfileCenter& center = store->profileCenter();
    const auto a = profileOf("A", {first.id}), b = profileOf("B", {second.id}), c = profileOf("C", {});
    center.saveProfiles({a, b, c});
    EXPECT_FALSE(center.book().selectedProfileID) << "saving existing ones selects nothing";
    const auto order = [&] {
        std::string names;
        for (const auto& profile : center.book().profiles) names += profile.name;
        return names;
    };
    struct Move {
        Uuid id;
        std::int64_t by;
        const char* after;
    };
    // Each move starts from the order the last one left. A cannot go above the top of ABC; moving
    // down gives BAC, then BCA, and there it stays at the end. C goes up from the middle to give
    // CBA, and an unknown ID changes nothing.
    for (const Move& move : {Move{a.id, -1, "ABC"}, Move{a.id, 1, "BAC"}, Move{a.id, 1, "BCA"}, Move{a.id, 1, "BCA"},
                             Move{c.id, -1, "CBA"}, Move{Uuid::random(), 1, "CBA"}}) {
        center.moveProfile(move.id, move.by);
        EXPECT_EQ(order(), move.after);
    }
    // This overload takes the ID of the target instead of a distance. In CBA, A takes C's first
    // place and the others shift down, giving ACB.
    center.moveProfile(a.id, c.id);
    EXPECT_EQ(order(), "ACB") << "a tile dropped onto another takes its place";

    // Names are trimmed, and one with nothing left after that is ignored, so a profile can't end
    // up nameless.
    center.rename(a.id, "  \n ");
    EXPECT_EQ(center.book().profile(a.id)->name, "A");
    center.rename(a.id, " Clients \n");
    EXPECT_EQ(center.book().profile(a.id)->name, "Clients");

    center.quiet(b.id, 600.0);
    center.setNotificationsEnabled(false, b.id);
    EXPECT_TRUE(center.book().profile(b.id)->quietUntil) << "turning off keeps the quiet time";
    center.setNotificationsEnabled(true, b.id);
    EXPECT_FALSE(center.book().profile(b.id)->quietUntil) << "turning on ends it";

    center.select(b.id);
    // B has to be selected first: were the selection left alone, it would name a profile that no
    // longer exists.
    center.deleteProfile(b.id);
    EXPECT_FALSE(center.book().selectedProfileID) << "deleting the selected profile selects All";
    const auto fresh = profileOf("New", {});
    // Unlike `saveProfiles` above, which added three profiles and left the selection empty, saving
    // a single new one selects it.
    center.save(fresh, false);
    EXPECT_EQ(center.book().selectedProfileID, fresh.id) << "a new profile is selected";
}

TEST(ProfileCenterMorning, QuietUntilTomorrowEndsAtEightTheNextDay) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone, so nothing here deletes it. Naming the zone
    // keeps the results the same on a machine set to another one.
    const std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(icu::TimeZone::createTimeZone("Europe/Berlin"), status));
    ASSERT_TRUE(U_SUCCESS(status));
    struct Case {
        const char* now;
        double seconds;
    };
    // The target is eight o'clock on the next calendar day, however close today's is. From
    // 23:59:30 that is 30 seconds to midnight plus 8 hours; from 00:00:10 it is 23:59:50 plus 8
    // hours, or 31:59:50. At 07:59:30 today's eight o'clock is half a minute away, yet the answer
    // is 24 hours and 30 seconds.
    for (const Case& c : {Case{"2026-06-10T23:59:30+02:00", 8 * 3600 + 30}, Case{"2026-06-10T00:00:10+02:00", 31 * 3600 + 59 * 60 + 50},
                          Case{"2026-06-11T07:59:30+02:00", 24 * 3600 + 30}}) {
        EXPECT_DOUBLE_EQ(ProfileCenter::secondsUntilTomorrowMorning(*iso8601::parse(c.now), *calendar), c.seconds) << c.now;
    }
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

TEST_F(ProfileHooksTest, GoingToSnoozedOpensTheUnifiedSnoozedFolderAndNumbersFollowTheSidebar) {
    start();
    auto& hooks = MailStore::navigationHooks();
    // Asking for the target only names the folder; the selection changes with `goTo` below.
    EXPECT_EQ(hooks.target(*store, GoToDestination::snoozed), MailStore::unifiedFolderRef(UnifiedFolder::snoozed));
    ASSERT_TRUE(store->goTo(GoToDestination::snoozed));
    EXPECT_EQ(store->selectedMailbox(), MailStore::unifiedFolderRef(UnifiedFolder::snoozed));

    // Two accounts: the unified inbox first, then what the sidebar lists; To Reply comes last.
    const auto targets = hooks.sidebarTargets(*store);
    ASSERT_GE(targets.size(), 2u);
    EXPECT_EQ(targets.front(), MailboxRef::allInboxes());
    EXPECT_EQ(targets.back(), MailStore::toReply());
    // Favorites are numbered from one, so the size of the list picks its last entry: with five
    // targets, 5 selects the fifth.
    ASSERT_TRUE(store->selectFavorite(static_cast<int>(targets.size())));
    EXPECT_EQ(store->selectedMailbox(), MailStore::toReply());
}

}  // namespace
}  // namespace corvane::testing
