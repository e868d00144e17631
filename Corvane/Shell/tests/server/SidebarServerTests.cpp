// The sidebar of the real app against the harness's Dovecot, as a person sees it: two accounts,
// one signed in and one with a wrong password, and three saved profiles. The refused account
// shows its sign-in guidance; the profile tiles switch the accounts and the unified inbox. A
// filter made from the Favorites header's menu shows among the favourites, moves by dragging, and
// goes when its row's menu deletes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <asio/io_context.hpp>
#include <nlohmann/json.hpp>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "Accounts/LocalJSONStore.h"
#include "Organize/ProfileBook.h"
#include "ServerAccount.h"
#include "SidebarFixtures.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using viewtest::ViewTestSession;
using fixtures::MailServerEnv;

std::vector<std::string> sidebarTexts(ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

// What the sidebar shows, for failure messages.
std::string sidebarDump(ViewTestSession& session) {
    std::string out;
    for (const char* name : {"profileTileTitle", "attentionText", "mailboxTitle", "accountHeading", "accountStatus",
                             "sidebarPlaceholder"}) {
        out += std::string(name) + ":";
        for (const auto& text : sidebarTexts(session, name)) out += " [" + text + "]";
        out += "\n";
    }
    return out;
}

bool sidebarShows(ViewTestSession& session, const std::string& objectName, const std::string& text) {
    const auto all = sidebarTexts(session, objectName);
    return std::find(all.begin(), all.end(), text) != all.end();
}

using testing::savedProfile;

// The main window's index among the app's windows, -1 when none shows.
int mainWindowIndex(ViewTestSession& session) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("visible", false) && w.value("title", "").ends_with("Corvane")) return w.value("index", -1);
    return -1;
}

// Light and dark grabs of the main window, into the test's output folder.
void grabBothAppearances(ViewTestSession& session, const std::string& name, const std::filesystem::path& folder) {
    testing::grabLightAndDark(session, mainWindowIndex(session), name, folder);
}

TEST(SidebarServer, ProfilesSwitchTheSidebarAndAWrongPasswordShowsItsGuidance) {
    const auto env = MailServerEnv::load();
    // The signed-in account's mailbox is this test's own; the refused one never signs in.
    const auto& kira = env.user("kira");
    const auto& bob = env.user("bob");
    auto work = testing::serverAccount(env, kira);
    work.name = "Kira Work";
    auto home = testing::serverAccount(env, bob);
    home.name = "Bob Home";

    testing::AppDesktop::Launch launch;
    launch.password = {work.id.string(), kira.password};
    auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, "sidebar", launch);
    // The second account's password in the keyring is not the server's.
    const std::string stored = "unset ACCOUNT_PASSWORD\n";
    auto& script = o.arguments[1];
    script.replace(script.find(stored), stored.size(),
                   stored + "printf %s wrong-password | secret-tool store --label=Corvane service app.tandrel.corvane "
                            "account \"$SECOND_ACCOUNT_ID\" || exit 1\n");
    o.environment.push_back({"SECOND_ACCOUNT_ID", home.id.string()});
    o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(o);
    const auto support = session.dataHome() / "Corvane";
    ASSERT_TRUE(AccountStore(support).save({work, home}));
    ProfileBook book;
    const auto workProfile = savedProfile("Work", {work.id}, 0, "bell");
    book.save(workProfile);
    book.save(savedProfile("Home", {home.id}, 5));
    book.save(savedProfile("Everything", {work.id, home.id}, 3));
    // Folded favourites leave room for both accounts' groups in the window.
    book.expansion.setSection("favorites", false);
    asio::io_context io;
    ASSERT_TRUE(LocalJSONStore<ProfileBook>(support / "Profiles.json", io.get_executor()).save(book));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";

    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;

    // The tiles: All and the three saved profiles.
    ASSERT_TRUE(session.waitUntil([&] {
        return sidebarTexts(session, "profileTileTitle") == std::vector<std::string>{"All", "Work", "Home", "Everything"};
    })) << session.logFile();
    // The refused account needs its password: its heading says so and the attention row lists it.
    ASSERT_TRUE(session.waitUntil([&] {
        return sidebarShows(session, "accountStatus", "Needs password") &&
               sidebarShows(session, "attentionText", "1 account needs attention") &&
               sidebarShows(session, "mailboxTitle", "Sent");
    }, std::chrono::seconds(60))) << sidebarDump(session) << session.logFile();
    EXPECT_TRUE(sidebarShows(session, "sidebarPlaceholder", "Sign in to see folders"));
    EXPECT_TRUE(sidebarShows(session, "mailboxTitle", "All Inboxes"));
    EXPECT_TRUE(sidebarShows(session, "accountHeading", "Kira Work"));
    EXPECT_TRUE(sidebarShows(session, "accountHeading", "Bob Home"));
    grabBothAppearances(session, "Sidebar", o.outputDirectory);

    // Choosing the Work tile shows only its account and names the unified inbox after it.
    for (const auto& tile : session.itemsNamed("profileTileTitle")) {
        if (tile.text == "Work") {
            ASSERT_TRUE(session.click(tile));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] {
        return sidebarShows(session, "mailboxTitle", "Work Inboxes") && !sidebarShows(session, "accountHeading", "Bob Home");
    })) << sidebarDump(session) << session.logFile();
    EXPECT_TRUE(sidebarShows(session, "accountHeading", "Kira Work"));
    // The attention row still names every account that needs the person.
    EXPECT_TRUE(sidebarShows(session, "attentionText", "1 account needs attention"));
    grabBothAppearances(session, "SidebarWork", o.outputDirectory);

    // Back to All: both accounts again.
    for (const auto& tile : session.itemsNamed("profileTileTitle")) {
        if (tile.text == "All") {
            ASSERT_TRUE(session.click(tile));
        }
    }
    ASSERT_TRUE(session.waitUntil([&] {
        return sidebarShows(session, "mailboxTitle", "All Inboxes") && sidebarShows(session, "accountHeading", "Bob Home");
    })) << session.logFile();
}

std::optional<viewtest::ViewItem> itemTitled(ViewTestSession& session, const std::string& objectName,
                                             const std::string& text) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.text == text) return item;
    return std::nullopt;
}

nlohmann::json storedFilters(ViewTestSession& session) {
    std::ifstream file(session.dataHome() / "Corvane" / "Organizer.json");
    const auto layout = nlohmann::json::parse(file, nullptr, false);
    return layout.is_object() ? layout.value("smartMailboxes", nlohmann::json::array())
                              : nlohmann::json::array();
}

TEST(SidebarServer, AFilterMadeFromTheFavoritesMenuMovesByDragAndGoesFromItsRowMenu) {
    testing::SignedInApp app("kira", "sidebar-favorites", R"({"corvane.onboardingShown": true})");
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return sidebarShows(session, "mailboxTitle", "Flagged"); },
                                  std::chrono::seconds(60)))
        << sidebarDump(session) << session.logFile();

    const auto options = session.itemsNamed("favoritesOptionsButton");
    ASSERT_EQ(options.size(), 1u);
    ASSERT_TRUE(session.click(options[0]));
    ASSERT_TRUE(session.waitUntil([&] {
        return itemTitled(session, "favoritesMenuItem", "New Filter\u2026").has_value();
    })) << session.logFile();
    // Below the action, the switches of the folders this account has, then To Reply.
    const auto entries = sidebarTexts(session, "favoritesMenuItem");
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ(entries.front(), "New Filter\u2026");
    EXPECT_EQ(entries[1], "Flagged");
    EXPECT_EQ(entries.back(), "To Reply");
    grabBothAppearances(session, "SidebarFavoritesMenu", app.options.outputDirectory);
    ASSERT_TRUE(session.click(itemTitled(session, "favoritesMenuItem", "New Filter\u2026")));

    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("smartMailboxName").empty(); }))
        << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("smartMailboxName").at(0)));
    ASSERT_TRUE(session.type("Harness mail"));
    ASSERT_TRUE(session.click(session.itemsNamed("conditionValueField").at(0)));
    ASSERT_TRUE(session.type("example.test"));
    ASSERT_TRUE(session.waitUntil(
        [&] { return sidebarTexts(session, "conditionValueField").at(0) == "example.test"; }));
    grabBothAppearances(session, "SidebarFavoritesEditor", app.options.outputDirectory);
    ASSERT_TRUE(session.click(session.itemsNamed("organizerSave").at(0)));
    ASSERT_TRUE(session.waitUntil([&] {
        return session.itemsNamed("smartMailboxName").empty() &&
               sidebarShows(session, "mailboxTitle", "Harness mail");
    })) << sidebarDump(session)
        << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return storedFilters(session).size() == 1; }));
    const auto saved = storedFilters(session)[0];
    EXPECT_EQ(saved["name"], "Harness mail");
    EXPECT_EQ(saved["conditions"]["conditions"][0]["field"], "senderDomain");
    EXPECT_EQ(saved["conditions"]["conditions"][0]["value"], "example.test");
    grabBothAppearances(session, "SidebarFavoritesFilter", app.options.outputDirectory);

    // Dragged onto To Reply, the filter takes its place.
    const auto before = [&](const std::string& first, const std::string& second) {
        const auto titles = sidebarTexts(session, "mailboxTitle");
        const auto a = std::ranges::find(titles, first), b = std::ranges::find(titles, second);
        return a != titles.end() && b != titles.end() && a < b;
    };
    ASSERT_TRUE(before("To Reply", "Harness mail"));
    ASSERT_TRUE(session.press(*itemTitled(session, "mailboxTitle", "Harness mail")));
    const auto trash = itemTitled(session, "mailboxTitle", "Trash");
    const auto toReply = itemTitled(session, "mailboxTitle", "To Reply");
    ASSERT_TRUE(trash && toReply);
    ASSERT_TRUE(session.hover(&*trash));
    ASSERT_TRUE(session.hover(&*toReply));
    ASSERT_TRUE(session.release());
    ASSERT_TRUE(session.waitUntil([&] { return before("Harness mail", "To Reply"); }))
        << sidebarDump(session);

    ASSERT_TRUE(session.rightClick(itemTitled(session, "mailboxTitle", "Harness mail")));
    ASSERT_TRUE(session.waitUntil([&] {
        return itemTitled(session, "favoriteRowMenuItem", "Delete Filter").has_value();
    })) << session.logFile();
    EXPECT_EQ(sidebarTexts(session, "favoriteRowMenuItem"),
              (std::vector<std::string>{"Edit Filter\u2026", "Delete Filter"}));
    grabBothAppearances(session, "SidebarFavoritesRowMenu", app.options.outputDirectory);
    ASSERT_TRUE(session.click(itemTitled(session, "favoriteRowMenuItem", "Delete Filter")));
    ASSERT_TRUE(session.waitUntil([&] {
        return !sidebarShows(session, "mailboxTitle", "Harness mail") && storedFilters(session).empty();
    })) << sidebarDump(session)
        << session.logFile();
}

}  // namespace
}  // namespace corvane
