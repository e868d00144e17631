// The profile editor's draft: creating and editing a profile, its accounts and quiet hours, and
// the quiet hours reaching the notices through the store's hooks once saved.
#include "Kit/qt/ProfileEditorModel.h"

#include <gtest/gtest.h>

#include <functional>

#include <unicode/calendar.h>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/ProfileHooks.h"
#include "MailStore/tests/StoreHarness.h"
#include "Kit/core/AccountAvatar.h"
#include "Organize/AccountBadge.h"

namespace corvane {
namespace {

using namespace testing;

// Gives each test a store signed in to two accounts, an editor connected to it through a
// StoreObject, and the profile hooks installed. The hooks sit behind MailStore::navigationHooks(),
// which outlives the fixture, so the earlier value has to be put back after each test.
class ProfileEditorModelTest : public StoreHarness {
protected:
    ProfileEditorModelTest() { corvane::test::qtApp(); }
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
        object = std::make_unique<StoreObject>(store);
        editor.setStore(object.get());
        // Copied before install(): a copy taken afterwards would make TearDown leave the profile
        // hooks in place for later tests.
        saved = MailStore::navigationHooks();
        ProfileHooks::install();
    }
    void TearDown() override {
        MailStore::navigationHooks() = saved;
        // Detached here, while the StoreObject the editor was given still exists.
        editor.setStore(nullptr);
    }
    // 23:00 on a Wednesday in the calendar's own time zone.
    static Date lateEvening() {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        // Drops the current time the calendar starts with. The set() below goes down to seconds
        // only, so without this the present milliseconds would stay in the result.
        calendar->clear();
        calendar->set(2026, UCAL_DECEMBER, 16, 23, 0, 0);
        const UDate millis = calendar->getTime(status);
        return Date(std::chrono::milliseconds(static_cast<std::int64_t>(millis)));
    }
    const ProfileBook& book() { return store->profileCenter().book(); }
    MailAccount first, second;
    std::unique_ptr<StoreObject> object;
    ProfileEditorModel editor;
    MailStore::NavigationHooks saved;
};

TEST_F(ProfileEditorModelTest, CreatingAProfileSelectsItAndNothingIsKeptOnCancel) {
    editor.edit(QString());
    ASSERT_TRUE(editor.open());
    EXPECT_TRUE(editor.isNew());
    EXPECT_EQ(editor.commitTitle(), "Create Profile");
    EXPECT_FALSE(editor.canCommit());
    // Blanks alone don't count as a name. The same trimming turns "  Night Shift " below into
    // "Night Shift" when it is saved.
    editor.setName("   ");
    EXPECT_FALSE(editor.canCommit());
    editor.cancel();
    EXPECT_FALSE(editor.open());
    EXPECT_TRUE(book().profiles.empty());

    editor.edit(QString());
    editor.setName("  Night Shift ");
    EXPECT_EQ(editor.monogram(), "NS");
    EXPECT_EQ(editor.selectAllTitle(), "Select All");
    editor.setAccount(QString::fromStdString(first.id.string()), true);
    EXPECT_EQ(editor.selectionCount(), "1 selected");
    // With one of the two accounts ticked, the toggle ticks the rest instead of clearing: the
    // count goes from 1 to 2, and only then does the title offer "Select None".
    editor.toggleAllAccounts();
    EXPECT_EQ(editor.selectionCount(), "2 selected");
    EXPECT_EQ(editor.selectAllTitle(), "Select None");
    editor.setAccount(QString::fromStdString(second.id.string()), false);
    editor.commit();
    EXPECT_FALSE(editor.open());
    ASSERT_EQ(book().profiles.size(), 1u);
    EXPECT_EQ(book().profiles[0].name, "Night Shift");
    EXPECT_EQ(book().profiles[0].accountIDs, std::vector<Uuid>{first.id});
    // Commit also selects the new profile, and that selection is what narrows the visible accounts
    // to its single one.
    EXPECT_EQ(book().selectedProfileID, book().profiles[0].id);
    EXPECT_EQ(store->visibleAccountIDs(), std::vector<Uuid>{first.id});
}

// The settings' editor holds its profile itself: the sidebar's editor, which follows the profile
// center, stays closed (its sheet would open in the main window, behind Settings), and what the
// settings' editor saves or drops reaches the book as the sidebar's does.
TEST_F(ProfileEditorModelTest, AnEditorOfItsOwnOpensWithoutTheSidebarsAndSavesToTheBook) {
    ProfileEditorModel settings;
    // Set before the store is, so this editor is already independent of the center when it gets
    // connected.
    settings.setFollowsCenter(false);
    settings.setStore(object.get());
    // Saved straight into the book, past both editors. makeProfile only builds the profile; save
    // is what adds it.
    store->profileCenter().update([&](ProfileBook& b) { b.save(b.makeProfile("Work", {first.id})); });
    const auto workID = QString::fromStdString(book().profiles.at(0).id.string());

    struct Case {
        const char* name;
        std::function<void()> open;
        bool isNew;
        QString name0;
        std::vector<Uuid> accounts;
    };
    // A known id opens that profile and an empty one starts a new draft, while editNew starts a
    // new draft with the given account already ticked. The openers run later, inside the loop, one
    // after the other on the same editor.
    const std::vector<Case> cases{
        {"Accounts… on a row", [&] { settings.edit(workID); }, false, "Work", {first.id}},
        {"New Profile…", [&] { settings.edit(QString()); }, true, "", {}},
        {"New Profile with This Account…", [&] { settings.editNew(QString::fromStdString(second.id.string())); }, true,
         "", {second.id}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_TRUE(settings.open());
        EXPECT_FALSE(store->profileCenter().editing().has_value()) << "the main window's sheet opened too";
        EXPECT_FALSE(editor.open());
        EXPECT_EQ(settings.isNew(), c.isNew);
        EXPECT_EQ(settings.name(), c.name0);
        QStringList ticked;
        // Gathers the ticked ids from the rows and compares them as a whole, so an extra tick
        // fails just as a missing one does. The plain new profile must give an empty list.
        for (const auto& row : settings.accounts())
            if (row.toMap().value("checked").toBool()) ticked << row.toMap().value("id").toString();
        QStringList wanted;
        for (const auto& id : c.accounts) wanted << QString::fromStdString(id.string());
        EXPECT_EQ(ticked, wanted);
        // Closes the draft before the next row opens its own. Two of the three rows are new
        // profiles, so the count of 1 after the loop shows that neither was saved.
        settings.cancel();
        EXPECT_FALSE(settings.open());
    }
    EXPECT_EQ(book().profiles.size(), 1u) << "a cancelled new profile exists nowhere";

    // The sidebar's editor opening meanwhile doesn't open this one.
    editor.edit(workID);
    EXPECT_TRUE(editor.open());
    EXPECT_FALSE(settings.open());
    editor.cancel();

    settings.edit(workID);
    settings.setName(" Office ");
    settings.commit();
    EXPECT_FALSE(settings.open());
    EXPECT_EQ(book().profiles.at(0).name, "Office");
    settings.edit(QString());
    settings.setName("Clients");
    settings.commit();
    ASSERT_EQ(book().profiles.size(), 2u);
    EXPECT_EQ(book().profiles[1].name, "Clients");
    EXPECT_EQ(book().selectedProfileID, book().profiles[1].id) << "a created profile is selected";
    settings.edit(QString::fromStdString(book().profiles[1].id.string()));
    // Acts on the profile being edited, here "Clients", and closes the editor as commit and cancel
    // do. "Office" is the one left.
    settings.deleteProfile();
    EXPECT_FALSE(settings.open());
    EXPECT_EQ(book().profiles.size(), 1u);
    // This editor is local to the test, and TearDown detaches only the fixture's own.
    settings.setStore(nullptr);
}

// Each account row carries what its avatar draws, as the sidebar has the account: the initials of
// its title, its colour and its badge.
TEST_F(ProfileEditorModelTest, EachAccountRowCarriesItsAvatar) {
    // Only the second account gets a badge; the first one covers the row whose badgeEmoji must be
    // empty.
    store->profileCenter().update([&](ProfileBook& book) {
        book.setBadge(AccountBadge(std::nullopt, std::string_view("\U0001F3E0"), std::nullopt), second.id);
    });
    editor.edit(QString());
    // Keyed by account id, so the checks don't depend on the order of the rows.
    std::map<QString, QVariantMap> rows;
    for (const auto& row : editor.accounts()) rows[row.toMap().value("id").toString()] = row.toMap();
    const auto one = rows.at(QString::fromStdString(first.id.string()));
    const auto two = rows.at(QString::fromStdString(second.id.string()));
    EXPECT_EQ(one.value("initials").toString().toStdString(),
              AccountAvatar::initials(store->accountTitle(first)));
    // The comparison above would also hold between two empty strings; this rules that out.
    EXPECT_FALSE(one.value("initials").toString().isEmpty());
    EXPECT_EQ(one.value("badgeEmoji").toString(), QString());
    EXPECT_EQ(two.value("badgeEmoji").toString(), QString::fromUtf8("\U0001F3E0"));
    EXPECT_EQ(two.value("colorIndex").toInt(), store->colorIndex(second.id));
    editor.cancel();
}

TEST_F(ProfileEditorModelTest, QuietHoursEditedInTheEditorHoldBackNotices) {
    MailProfile work = book().makeProfile("Work", {first.id});
    store->profileCenter().update([&](ProfileBook& b) { b.save(work); });
    const Date late = lateEvening();
    auto& hooks = MailStore::navigationHooks();
    // The baseline: without quiet hours a notice at 23:00 gets through, so the refusal at the end
    // comes from the hours saved in between.
    EXPECT_TRUE(hooks.allowsNotifications(*store, first.id, late));

    editor.edit(QString::fromStdString(work.id.string()));
    EXPECT_FALSE(editor.isNew());
    EXPECT_EQ(editor.commitTitle(), "Save");
    editor.setQuietHoursOn(true);  // proposes 18:00 to 09:00
    // Times are minutes after midnight: 18 * 60 = 1080 and 9 * 60 = 540.
    EXPECT_EQ(editor.quietStart(), 1080);
    EXPECT_EQ(editor.quietEnd(), 540);
    // Gives 1350, and the end below gives 420. The end is smaller than the start, so the range
    // runs over midnight, and 23:00, minute 1380, falls in its part before midnight.
    editor.setQuietStart(22 * 60 + 30);
    editor.setQuietEnd(7 * 60);
    // Nothing reaches the book before "Save".
    EXPECT_FALSE(book().profiles[0].quietHours);
    EXPECT_TRUE(hooks.allowsNotifications(*store, first.id, late));
    editor.commit();

    ASSERT_TRUE(book().profiles[0].quietHours);
    EXPECT_EQ(*book().profiles[0].quietHours, QuietHours(1350, 420, false));
    EXPECT_FALSE(book().selectedProfileID);  // saving keeps the selection
    // 23:00 lies in 22:30-07:00: the profile's account is quiet, the other still notifies.
    EXPECT_FALSE(hooks.allowsNotifications(*store, first.id, late));
    EXPECT_TRUE(hooks.allowsNotifications(*store, second.id, late));
}

}  // namespace
}  // namespace corvane
