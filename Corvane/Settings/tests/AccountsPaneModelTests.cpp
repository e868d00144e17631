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

}  // namespace
}  // namespace corvane
