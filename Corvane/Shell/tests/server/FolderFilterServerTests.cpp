// The Accounts section's folder filter in the real app against the harness's Dovecot, as a person
// uses it: an account of more than 40 folders shows the field; typed text (blanks around it,
// other capitals, a name in non-ASCII letters) lists the matching folders under the account's
// heading, nothing matching says so, and Escape brings the account's group back. Grabs in light
// and dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ImapFolder.h"
#include "SidebarFixtures.h"
#include "SignedInApp.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

std::vector<std::string> folderFilterTexts(viewtest::ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

bool folderFilterShows(viewtest::ViewTestSession& session, const std::string& title) {
    const auto titles = folderFilterTexts(session, "mailboxTitle");
    return std::ranges::find(titles, title) != titles.end();
}

TEST(FolderFilter, ManyFoldersShowTheFilterAndItListsTheMatchingFoldersOfTheAccount) {
    const std::string user = "sofie";
    SignedInApp app(user, "folder-filter", R"({"corvane.onboardingShown": true})");
    // The five special folders and the Inbox, and 35 more: 41 in all. "&AMQ-rger" is "Ärger" in
    // IMAP's modified UTF-7.
    const ImapFolder server{app.env, user, ""};
    std::vector<std::string> names{"Receipts", "Projects", "Projects/Recovery", "&AMQ-rger"};
    for (int i = 1; i <= 31; ++i) names.push_back((i < 10 ? "Box 0" : "Box ") + std::to_string(i));
    for (const auto& name : names) server.curl("", "CREATE \"" + name + "\"");
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("folderFilterField").size() == 1; },
                                  std::chrono::seconds(90)))
        << session.grab("no-field") << session.logFile();
    const auto heading = folderFilterTexts(session, "accountHeading");
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_TRUE(session.itemsShowing("Filter folders").size() == 1);

    // Blanks around, other capitals: the folders whose name holds "rec", under the account.
    ASSERT_TRUE(session.click(session.itemsNamed("folderFilterField").at(0)));
    ASSERT_TRUE(session.type("  rEc "));
    ASSERT_TRUE(session.waitUntil([&] { return folderFilterTexts(session, "folderMatchAccount") == heading; }))
        << session.grab("no-heading");
    EXPECT_TRUE(folderFilterShows(session, "Receipts"));
    EXPECT_TRUE(folderFilterShows(session, "Recovery"));
    EXPECT_FALSE(folderFilterShows(session, "Box 01"));
    EXPECT_FALSE(folderFilterShows(session, "Projects"));
    EXPECT_TRUE(folderFilterTexts(session, "accountHeading").empty());
    grabLightAndDark(session, 0, "SidebarFolderFilter", app.options.outputDirectory);

    // A name in non-ASCII letters is found by its decoded name, in any case.
    ASSERT_TRUE(session.key("Ctrl+A"));
    ASSERT_TRUE(session.type("\u00E4RG"));
    ASSERT_TRUE(session.waitUntil([&] { return folderFilterShows(session, "\u00C4rger"); })) << session.grab("no-aerger");
    EXPECT_FALSE(folderFilterShows(session, "Receipts"));

    // Nothing matching: one line quoting the query.
    ASSERT_TRUE(session.key("Ctrl+A"));
    ASSERT_TRUE(session.type("zzz"));
    ASSERT_TRUE(session.waitUntil([&] {
        return folderFilterTexts(session, "sidebarPlaceholder") ==
               std::vector<std::string>{"No folders match \u201Czzz\u201D."};
    })) << session.grab("no-line");
    EXPECT_TRUE(folderFilterTexts(session, "folderMatchAccount").empty());
    grabLightAndDark(session, 0, "SidebarFolderFilterNoMatch", app.options.outputDirectory);

    // Escape empties the field: the account's group is back with its folders.
    ASSERT_TRUE(session.key("Escape"));
    ASSERT_TRUE(session.waitUntil([&] { return folderFilterTexts(session, "accountHeading") == heading; }))
        << session.grab("no-group");
    EXPECT_TRUE(session.itemsNamed("sidebarPlaceholder").empty());
    EXPECT_TRUE(session.itemsNamed("folderMatchAccount").empty());
    EXPECT_EQ(session.itemsNamed("folderFilterField").size(), 1u);
}

}  // namespace
}  // namespace corvane::testing
