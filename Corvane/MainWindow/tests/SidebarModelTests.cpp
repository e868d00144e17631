// The sidebar model's account menu: the sign-in items by password state, profile membership,
// moving within the shown accounts and the removal question.
#include "MainWindow/qt/SidebarModel.h"

#include <gtest/gtest.h>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class SidebarModelTest : public StoreHarness {
protected:
    SidebarModelTest() { corvane::test::qtApp(); }
    int accountRow(const SidebarModel& model, const MailAccount& account) {
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row), SidebarModel::kindRole) == "account" &&
                model.data(model.index(row), SidebarModel::titleRole) == QString::fromStdString(store->accountTitle(account)))
                return row;
        return -1;
    }
};

TEST_F(SidebarModelTest, AccountMenuFollowsPasswordProfilesAndPlace) {
    auto first = makeAccount("one@example.test");
    auto second = makeAccount("two@example.test");
    second.auth = AccountAuth::oauth(OAuthProvider::microsoft);
    auto third = makeAccount("three@example.test");
    writeAccounts({first, second, third});
    givePassword(first);
    start();
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);

    auto menu = model.accountMenu(accountRow(model, first));
    EXPECT_EQ(menu.value("signIn").toString(), "");
    EXPECT_FALSE(menu.value("canMoveUp").toBool());
    EXPECT_TRUE(menu.value("canMoveDown").toBool());
    EXPECT_EQ(menu.value("removeQuestion").toString(), "Remove \u201Cone@example.test\u201D from Corvane?");
    EXPECT_EQ(model.accountMenu(accountRow(model, second)).value("signIn").toString(), "Sign In Again\u2026");
    menu = model.accountMenu(accountRow(model, third));
    EXPECT_EQ(menu.value("signIn").toString(), "Enter Password\u2026");
    EXPECT_FALSE(menu.value("canMoveDown").toBool());

    const auto home = store->profileCenter().book().makeProfile("Home", {});
    store->profileCenter().update([&](ProfileBook& book) { book.save(home); });
    const QString homeID = QString::fromStdString(home.id.string());
    model.accountAction(accountRow(model, third), "profile", homeID);
    EXPECT_EQ(store->profileCenter().book().profiles[0].accountIDs, std::vector<Uuid>{third.id});
    const auto profiles = model.accountMenu(accountRow(model, third)).value("profiles").toList();
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_TRUE(profiles[0].toMap().value("checked").toBool());
    model.accountAction(accountRow(model, third), "profile", homeID);
    EXPECT_TRUE(store->profileCenter().book().profiles[0].accountIDs.empty());

    model.accountAction(accountRow(model, third), "up");
    std::vector<std::string> order;
    for (const auto& account : store->orderedAccounts()) order.push_back(account.email);
    EXPECT_EQ(order, (std::vector<std::string>{"one@example.test", "three@example.test", "two@example.test"}));
    model.setStore(nullptr);
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST_F(SidebarModelTest, FoldersArePinnedToTheFavouritesAndUnpinned) {
    auto account = makeAccount("one@example.test");
    writeAccounts({account});
    givePassword(account);
    writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Receipts", std::nullopt),
                                      folder("Archive2", std::nullopt, 0, 0, {"\\Noselect"})});
    start();
    StoreObject object(store);
    SidebarModel model;
    model.setStore(&object);
    auto rowTitled = [&](const QString& title) {
        for (int row = model.rowCount() - 1; row >= 0; --row)
            if (model.data(model.index(row), SidebarModel::titleRole) == title) return row;
        return -1;
    };
    EXPECT_EQ(model.pinTitle(rowTitled("Archive2")), "");  // can't be opened: no item
    ASSERT_EQ(model.pinTitle(rowTitled("Receipts")), "Pin to Sidebar");
    const int before = model.rowCount();
    model.togglePin(rowTitled("Receipts"));
    EXPECT_EQ(model.rowCount(), before + 1);  // listed among the favourites too
    EXPECT_EQ(model.pinTitle(rowTitled("Receipts")), "Unpin from Sidebar");
    model.togglePin(rowTitled("Receipts"));
    EXPECT_EQ(model.rowCount(), before);
    model.setStore(nullptr);
}

}  // namespace
}  // namespace corvane
