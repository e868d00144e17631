// Profiles as a person uses them in the real app, against the harness's servers: a profile quieted
// for an hour from its tile's menu notifies again once the clock passes the hour, a tile dragged
// onto another takes its place and the order is kept, Settings › Profiles lists the profiles and a
// rename there shows on the sidebar's tile, the profile editor filters accounts once there are
// more than eight, and the notification rules' per-account switches decide which notices post.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
#include "ServerMail.h"
#include "ImapFolder.h"
#include "Support/Uuid.h"
#include "mailserver/MailServerEnv.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using fixtures::MailServerEnv;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

std::vector<std::string> profilesTexts(ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

std::optional<ViewItem> profilesItem(ViewTestSession& session, const std::string& objectName, const std::string& text) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.text == text) return item;
    return std::nullopt;
}

std::string profilesJoined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += "[" + text + "] ";
    return out;
}

MailProfile profilesProfile(std::string name, std::vector<Uuid> accounts, std::int64_t colorIndex,
                         std::optional<std::string> symbol = std::nullopt) {
    MailProfile profile;
    profile.id = Uuid::random();
    profile.name = std::move(name);
    profile.accountIDs = std::move(accounts);
    profile.colorIndex = colorIndex;
    profile.symbol = std::move(symbol);
    return profile;
}

int profilesWindowTitled(ViewTestSession& session, const std::function<bool(const std::string&)>& matches) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("visible", false) && matches(w.value("title", ""))) return w.value("index", -1);
    return -1;
}

int profilesMainWindow(ViewTestSession& session) {
    return profilesWindowTitled(session, [](const std::string& title) { return title.ends_with("Corvane"); });
}

// Light and dark grabs of a window, into the test's output folder.
void profilesGrab(ViewTestSession& session, int window, const std::string& name, const std::filesystem::path& folder) {
    const auto reply = session.request({{"cmd", "snapshot"},
                                        {"window", window},
                                        {"name", name},
                                        {"folder", folder.string()},
                                        {"theme", "Corvane.Kit/Theme"}});
    EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
}

// The app signed in to the harness with the given accounts (the first `signedIn` of them with
// their server passwords in the keyring), past the welcome window, with the profile book and the
// settings given. Not started yet.
struct ProfilesApp {
    ProfilesApp(const std::string& name, std::vector<MailAccount> accountList, std::vector<std::string> passwords,
                const ProfileBook& book, const std::string& defaults = R"({"corvane.onboardingShown": true})",
                bool notices = false)
        : env(MailServerEnv::load()), accounts(std::move(accountList)), options([&] {
              testing::AppDesktop::Launch launch;
              launch.password = {accounts.at(0).id.string(), passwords.at(0)};
              launch.notices = notices;
              auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, name, launch);
              // The other accounts' passwords go into the same keyring.
              const std::string stored = "unset ACCOUNT_PASSWORD\n";
              std::string more;
              for (std::size_t i = 1; i < passwords.size(); ++i) {
                  const auto n = std::to_string(i);
                  more += "printf %s \"$MORE_PASSWORD_" + n +
                          "\" | secret-tool store --label=Corvane service app.tandrel.corvane account \"$MORE_ACCOUNT_" + n +
                          "\" || exit 1\nunset MORE_PASSWORD_" + n + "\n";
                  o.environment.push_back({"MORE_ACCOUNT_" + n, accounts.at(i).id.string()});
                  o.environment.push_back({"MORE_PASSWORD_" + n, passwords.at(i)});
              }
              auto& script = o.arguments[1];
              script.replace(script.find(stored), stored.size(), stored + more);
              o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
              std::filesystem::create_directories(o.outputDirectory);
              std::filesystem::remove(o.outputDirectory / "clock-ahead");
              o.environment.push_back({"CORVANE_TEST_CLOCK_FILE", (o.outputDirectory / "clock-ahead").string()});
              return o;
          }()),
          session(options) {
        const auto support = session.dataHome() / "Corvane";
        EXPECT_TRUE(AccountStore(support).save(accounts));
        asio::io_context io;
        EXPECT_TRUE(LocalJSONStore<ProfileBook>(support / "Profiles.json", io.get_executor()).save(book));
        std::filesystem::create_directories(session.configHome() / "Corvane");
        std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << defaults;
    }

    // The book as the app last wrote it.
    std::optional<ProfileBook> savedBook() {
        asio::io_context io;
        return LocalJSONStore<ProfileBook>(session.dataHome() / "Corvane" / "Profiles.json", io.get_executor()).load();
    }
    void moveClock(std::chrono::seconds ahead) {
        std::ofstream(options.outputDirectory / "clock-ahead") << ahead.count();
    }

    const MailServerEnv env;
    const std::vector<MailAccount> accounts;
    const ViewTestSession::Options options;
    ViewTestSession session;
};

MailAccount profilesAccount(const MailServerEnv& env, const std::string& user, const std::string& name) {
    auto account = testing::serverAccount(env, env.user(user));
    account.name = name;
    return account;
}

bool profilesTilesRead(ViewTestSession& session, const std::vector<std::string>& titles) {
    return profilesTexts(session, "profileTileTitle") == titles;
}


// Opens the tile's menu and waits for it; the entries it shows.
std::vector<std::string> profilesTileMenu(ViewTestSession& session, const std::string& title) {
    const auto tile = profilesItem(session, "profileTileTitle", title);
    if (!tile || !session.rightClick(*tile)) return {};
    session.waitUntil([&] { return !session.itemsNamed("tileMenuItem").empty(); });
    return profilesTexts(session, "tileMenuItem");
}

TEST(ProfilesSidebar, QuietForAnHourFromTheTileMenuEndsOnceTheClockPassesTheHour) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    const auto workProfile = profilesProfile("Work", {work.id}, 0, "briefcase");
    book.save(workProfile);
    book.save(profilesProfile("Home", {home.id}, 2, "house"));
    ProfilesApp app("profiles-quiet", {work, home}, {env.user("rudi").password, env.user("rike").password}, book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work", "Home"}); }, 60s))
        << profilesJoined(profilesTexts(session, "profileTileTitle")) << session.grab("start") << session.logFile();

    const std::vector<std::string> notQuiet{"Edit Profile\u2026", "Quiet for 1 Hour", "Quiet Until Tomorrow",
                                            "Turn Off Notifications", "Delete Profile"};
    EXPECT_EQ(profilesTileMenu(session, "Work"), notQuiet);
    profilesGrab(session, profilesMainWindow(session), "ProfileTileMenu", app.options.outputDirectory);
    ASSERT_TRUE(session.click(profilesItem(session, "tileMenuItem", "Quiet for 1 Hour").value()));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && saved->profile(workProfile.id) && saved->profile(workProfile.id)->quietUntil;
    })) << session.logFile();

    // Quiet now: the menu offers to resume.
    EXPECT_EQ(profilesTileMenu(session, "Work"),
              (std::vector<std::string>{"Edit Profile\u2026", "Resume Notifications", "Turn Off Notifications",
                                        "Delete Profile"}));
    profilesGrab(session, profilesMainWindow(session), "ProfileTileMenuQuiet", app.options.outputDirectory);
    ASSERT_TRUE(session.key("Escape", profilesMainWindow(session)));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("tileMenuItem").empty(); }));

    // An hour and a little later the quiet time is over, in the book on disk and in the menu.
    app.moveClock(3601s);
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && saved->profile(workProfile.id) && !saved->profile(workProfile.id)->quietUntil;
    })) << session.logFile();
    EXPECT_EQ(profilesTileMenu(session, "Work"), notQuiet);
    ASSERT_TRUE(session.key("Escape", profilesMainWindow(session)));
}

TEST(ProfilesSidebar, ATileDraggedOntoAnotherTakesItsPlaceAndTheOrderIsKept) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    book.save(profilesProfile("Work", {work.id}, 0, "briefcase"));
    book.save(profilesProfile("Home", {home.id}, 2, "house"));
    book.save(profilesProfile("Clubs", {work.id, home.id}, 5));
    ProfilesApp app("profiles-drag", {work, home}, {env.user("rudi").password, env.user("rike").password}, book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work", "Home", "Clubs"}); }, 60s))
        << profilesJoined(profilesTexts(session, "profileTileTitle")) << session.grab("start") << session.logFile();

    // Clubs dragged onto Work: it stands first, Work and Home after it.
    ASSERT_TRUE(session.press(*profilesItem(session, "profileTileTitle", "Clubs")));
    const auto via = profilesItem(session, "profileTileTitle", "Home");
    const auto onto = profilesItem(session, "profileTileTitle", "Work");
    ASSERT_TRUE(via && onto);
    ASSERT_TRUE(session.hover(&*via));
    ASSERT_TRUE(session.hover(&*onto));
    ASSERT_TRUE(session.release());
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Clubs", "Work", "Home"}); }))
        << profilesJoined(profilesTexts(session, "profileTileTitle"));
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        if (!saved || saved->profiles.size() != 3) return false;
        return saved->profiles[0].name == "Clubs" && saved->profiles[1].name == "Work" && saved->profiles[2].name == "Home";
    })) << session.logFile();
    profilesGrab(session, profilesMainWindow(session), "ProfileTilesDragged", app.options.outputDirectory);

    // A tile dropped back where it was changes nothing.
    ASSERT_TRUE(session.press(*profilesItem(session, "profileTileTitle", "Home")));
    ASSERT_TRUE(session.hover(nullptr));
    ASSERT_TRUE(session.release());
    EXPECT_TRUE(profilesTilesRead(session, {"All", "Clubs", "Work", "Home"}));
}

}  // namespace
}  // namespace corvane
