#include "Settings/qt/AccountsPaneModel.h"

#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class AccountsPaneModelTest : public StoreHarness {
protected:
    MailAccount work = makeAccount("work@example.test");
    MailAccount home = makeAccount("home@example.test");
    MailAccount club = makeAccount("club@example.test");

    static std::vector<std::string> shownAddresses(const AccountsPaneModel& pane) {
        std::vector<std::string> out;
        for (const auto& row : pane.rows())
            out.push_back(row.toMap().value("email").toString().toStdString());
        return out;
    }
};

// A drop in the full list moves the account in the saved order, which the sidebar and every
// profile follow; with a search or a filter chip the rows stay put.
TEST_F(AccountsPaneModelTest, DroppingARowReordersOnlyTheFullList) {
    auto& store = startSignedIn({work, home, club});
    store.profileCenter().update([&](ProfileBook& book) {
        MailProfile both = book.makeProfile("Both", {work.id, club.id});
        book.save(both);
    });
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    AccountsPaneModel pane;
    pane.attach(&object);
    ASSERT_EQ(shownAddresses(pane),
              (std::vector<std::string>{"work@example.test", "home@example.test", "club@example.test"}));
    ASSERT_TRUE(pane.canReorder());

    const struct {
        int from;
        int to;
        std::vector<std::string> order;
    } drops[] = {
        {0, 2, {"home@example.test", "club@example.test", "work@example.test"}},  // down past the last
        {2, 0, {"work@example.test", "home@example.test", "club@example.test"}},  // back to the top
        {1, 1, {"work@example.test", "home@example.test", "club@example.test"}},  // dropped on itself
        {0, 7, {"work@example.test", "home@example.test", "club@example.test"}},  // outside the list
        {2, 1, {"work@example.test", "club@example.test", "home@example.test"}},
    };
    for (const auto& drop : drops) {
        pane.move(drop.from, drop.to);
        EXPECT_EQ(shownAddresses(pane), drop.order) << drop.from << " to " << drop.to;
    }
    std::vector<std::string> sidebarOrder;
    for (const auto& account : store.orderedAccounts()) sidebarOrder.push_back(account.email);
    EXPECT_EQ(sidebarOrder, drops[4].order);
    // The profile lists its accounts in the new order.
    EXPECT_EQ(store.profileCenter().book().profiles.at(0).accountIDs, (std::vector<Uuid>{work.id, club.id}));
    pane.move(1, 0);  // club above work
    EXPECT_EQ(store.profileCenter().book().profiles.at(0).accountIDs, (std::vector<Uuid>{club.id, work.id}));

    const auto before = shownAddresses(pane);
    pane.setQuery(QStringLiteral(" example "));
    EXPECT_FALSE(pane.canReorder());
    pane.move(0, 2);
    pane.setQuery(QString());
    EXPECT_EQ(shownAddresses(pane), before);
    pane.setFilter(static_cast<int>(AccountsFilter::paused));
    EXPECT_FALSE(pane.canReorder());
    pane.move(0, 2);
    pane.setFilter(static_cast<int>(AccountsFilter::all));
    EXPECT_TRUE(pane.canReorder());
    EXPECT_EQ(shownAddresses(pane), before);
}

// A failing account counts as needing attention (not only a missing password), a profile's name
// finds its accounts, and each row carries its accessory and menu as the account's state says.
TEST_F(AccountsPaneModelTest, RowsFollowStatusProfilesAndPasswordState) {
    auto& store = startSignedIn({work, home, club});
    MailProfile family = store.profileCenter().book().makeProfile("Family", {home.id});
    store.profileCenter().update([&](ProfileBook& book) { book.save(family); });
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    AccountsPaneModel pane;
    pane.attach(&object);

    store.syncState().accountIssues[club.id] = {"Connection failed", "The server closed the connection."};
    pane.setQuery(QStringLiteral("FAMILY "));
    EXPECT_EQ(shownAddresses(pane), (std::vector<std::string>{"home@example.test"}));
    pane.setQuery(QString());
    const auto chips = pane.chips();
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[1].toMap().value("title").toString(), QStringLiteral("Needs Attention (1)"));
    pane.setFilter(static_cast<int>(AccountsFilter::attention));
    EXPECT_EQ(shownAddresses(pane), (std::vector<std::string>{"club@example.test"}));
    const auto failing = pane.rows().at(0).toMap();
    EXPECT_EQ(failing.value("accessoryTitle").toString(), QStringLiteral("Connection failed"));
    EXPECT_EQ(failing.value("accessoryButton").toString(), QStringLiteral("Try Again"));
    EXPECT_EQ(failing.value("statusMark").toString(), QStringLiteral("needsAttention"));
    EXPECT_EQ(failing.value("passwordItem").toString(), QString());  // its password is at hand
    pane.setFilter(static_cast<int>(AccountsFilter::all));

    const auto homeRow = pane.rows().at(1).toMap();
    EXPECT_EQ(homeRow.value("subtitle").toString(),
              QStringLiteral("home@example.test \u00B7 %1 \u00B7 Family")
                  .arg(QString::fromStdString(home.imap.host)));
    EXPECT_EQ(homeRow.value("accessoryTitle").toString(), QStringLiteral("Checks every 5 min"));
    const auto profiles = homeRow.value("profiles").toList();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_TRUE(profiles[0].toMap().value("member").toBool());

    // The Profiles toggle adds the account once and takes it out again.
    const auto workID = QString::fromStdString(work.id.string());
    const auto familyID = QString::fromStdString(family.id.string());
    pane.setProfile(workID, familyID, true);
    pane.setProfile(workID, familyID, true);
    EXPECT_EQ(store.profileCenter().book().profiles.at(0).accountIDs, (std::vector<Uuid>{home.id, work.id}));
    pane.setProfile(workID, familyID, false);
    EXPECT_EQ(store.profileCenter().book().profiles.at(0).accountIDs, (std::vector<Uuid>{home.id}));

    // Paused: the accessory's Resume resumes; the password button opens the form instead.
    pane.pause(workID);
    auto workRow = pane.rows().at(0).toMap();
    EXPECT_EQ(workRow.value("accessoryButton").toString(), QStringLiteral("Resume"));
    EXPECT_EQ(workRow.value("pauseTitle").toString(), QStringLiteral("Resume Syncing"));
    EXPECT_FALSE(pane.runAccessory(workID));
    EXPECT_FALSE(store.syncState().pausedAccounts.contains(work.id));
    store.handleSessionError(loginFailure("Wrong password."), work.id, true);
    workRow = pane.rows().at(0).toMap();
    EXPECT_EQ(workRow.value("accessoryTitle").toString(), QStringLiteral("Password needed"));
    EXPECT_EQ(workRow.value("passwordItem").toString(), QStringLiteral("Enter Password\u2026"));
    EXPECT_TRUE(pane.runAccessory(workID));
}

// The search lighting the attention chips chooses Needs Attention only while an account needs it;
// when the last one recovers, the pane falls back to All.
TEST_F(AccountsPaneModelTest, TheSearchChoosesNeedsAttentionAndRecoveryReturnsToAll) {
    auto& store = startSignedIn({work, home});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &store));
    AccountsPaneModel pane;
    pane.attach(&object);
    pane.reset();
    pane.highlightChanged(QStringLiteral("accountsAttention"));
    EXPECT_EQ(pane.filter(), static_cast<int>(AccountsFilter::all));  // nothing needs attention

    store.reportSyncFailure(StoreSession::Error{TransportError{MailError::timeout()}}, home.id);
    pane.highlightChanged(QStringLiteral("pauseSync"));
    EXPECT_EQ(pane.filter(), static_cast<int>(AccountsFilter::all));
    pane.highlightChanged(QStringLiteral("accountsAttention"));
    EXPECT_EQ(pane.filter(), static_cast<int>(AccountsFilter::attention));

    store.clearAccountIssue(home.id);
    EXPECT_EQ(pane.filter(), static_cast<int>(AccountsFilter::all));
}

}  // namespace
}  // namespace corvane
