// View › Profile: All Accounts and each profile as check items on Alt+0 to Alt+9 in the book's
// order, New Profile… and Edit “name”… while a profile is selected; choosing the ticked item keeps
// the selection.
#include "MainWindow/qt/ProfileMenuItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/core/ProfileHooks.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

class ProfileMenuItemsTest : public StoreHarness {
protected:
    ProfileMenuItemsTest() { corvane::test::qtApp(); }
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});
        object = std::make_unique<StoreObject>(store);
        saved = MailStore::navigationHooks();
        ProfileHooks::install();
        menu.setStore(object.get());
    }
    void TearDown() override {
        menu.setStore(nullptr);
        MailStore::navigationHooks() = saved;
    }
    // Each row as "title|keys|checked" ("-" for a separator), in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const auto& row : menu.rows()) {
            if (row.value("kind") == "separator") {
                out.push_back("-");
                continue;
            }
            out.push_back((row.value("title").toString() + "|" + row.value("shortcut").toString() + "|" +
                           (row.value("checked").toBool() ? "x" : ""))
                              .toStdString());
        }
        return out;
    }
    const ProfileBook& book() { return store->profileCenter().book(); }
    MailAccount account;
    std::unique_ptr<StoreObject> object;
    ProfileMenuItems menu;
    MailStore::NavigationHooks saved;
};

TEST_F(ProfileMenuItemsTest, TicksTheSelectionKeysTheFirstNineAndEditsTheSelectedProfile) {
    EXPECT_EQ(shown(), (std::vector<std::string>{"All Accounts|Alt+0|x", "-", "New Profile\u2026||"}));

    store->profileCenter().update([id = account.id](ProfileBook& book) {
        for (int n = 1; n <= 10; ++n) book.profiles.push_back(book.makeProfile(n == 2 ? "  \n" : "P" + std::to_string(n), {id}));
    });
    settle();
    auto rows = shown();
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[1], "P1|Alt+1|");
    EXPECT_EQ(rows[2], "Untitled|Alt+2|") << "a blank name reads Untitled";
    EXPECT_EQ(rows[9], "P9|Alt+9|");
    EXPECT_EQ(rows[10], "P10||") << "the tenth profile has no key";

    // A name's "&" shows as typed: the row doubles it, as both menu bars read one as a key's mark.
    store->profileCenter().update([](ProfileBook& book) { book.profiles[0].name = "Work & Play"; });
    settle();
    EXPECT_EQ(shown()[1], "Work && Play|Alt+1|");
    EXPECT_EQ(menu.title("profile.1"), "Work & Play");

    menu.trigger("profile.3");
    settle();
    ASSERT_TRUE(book().selectedProfile());
    EXPECT_EQ(book().selectedProfile()->name, "P3");
    rows = shown();
    EXPECT_EQ(rows[0], "All Accounts|Alt+0|");
    EXPECT_EQ(rows[3], "P3|Alt+3|x");
    EXPECT_EQ(rows.back(), "Edit \u201CP3\u201D\u2026||");
    // The ticked item chosen again keeps the selection.
    menu.trigger("profile.3");
    settle();
    ASSERT_TRUE(book().selectedProfile());
    EXPECT_EQ(book().selectedProfile()->name, "P3");

    menu.trigger("editProfile");
    ASSERT_TRUE(store->profileCenter().editing());
    EXPECT_EQ(store->profileCenter().editing()->name, "P3");
    store->profileCenter().finishEditing();

    // Moving a profile moves its key.
    store->profileCenter().update([](ProfileBook& book) { std::swap(book.profiles[0], book.profiles[2]); });
    settle();
    EXPECT_EQ(shown()[1], "P3|Alt+1|x");

    menu.trigger("allProfiles");
    settle();
    EXPECT_FALSE(book().selectedProfile());
    EXPECT_EQ(shown()[0], "All Accounts|Alt+0|x");
    EXPECT_EQ(shown().back(), "New Profile\u2026||") << "no profile to edit";
    menu.trigger("newProfile");
    ASSERT_TRUE(store->profileCenter().editing());
    EXPECT_TRUE(store->profileCenter().editing()->name.empty());
}

}  // namespace
}  // namespace corvane
