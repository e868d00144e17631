// Profiles as a person uses them in the real app, against the harness's servers: a profile quieted
// for an hour from its tile's menu notifies again once the clock passes the hour, a tile dragged
// onto another takes its place and the order is kept, Settings › Profiles lists the profiles and a
// rename there shows on the sidebar's tile, the profile editor shows the accounts' avatars, saves
// on Return and filters accounts once there are more than eight, and the notification rules'
// per-account switches decide which notices post.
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
#include "AtspiTree.h"
#include "Accounts/LocalJSONStore.h"
#include "Organize/AccountBadge.h"
#include "Organize/ProfileBook.h"
#include "Triage/ScreenerBook.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "SidebarFixtures.h"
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

// Collects the texts of the items with this object name, in the order the session lists them. An
// item without a text gives "" and is not skipped, so size and positions match those of
// `itemsNamed`; the tests rely on that when they compare whole lists or read one entry with
// `at(1)`.
std::vector<std::string> profilesTexts(ViewTestSession& session, const std::string& objectName) {
    std::vector<std::string> out;
    for (const auto& item : session.itemsNamed(objectName)) out.push_back(item.text.value_or(""));
    return out;
}

// The first item of that object name whose text equals `text` exactly, or nothing. An item without
// a text matches no string, not even "". A test that dereferences the result directly must first
// have waited until the item shows.
std::optional<ViewItem> profilesItem(ViewTestSession& session, const std::string& objectName, const std::string& text) {
    for (const auto& item : session.itemsNamed(objectName))
        if (item.text == text) return item;
    // Nothing found is an ordinary answer here, since many waits poll this function until the item
    // turns up.
    return std::nullopt;
}

// Puts a list of texts into one line for failure messages. The brackets keep empty texts and outer
// blanks visible: {"All", "", " Work"} reads "[All] [] [ Work] ".
std::string profilesJoined(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) out += "[" + text + "] ";
    return out;
}

// Asks the running app for its windows and gives the index of the first visible one whose title
// passes `matches`, or -1. Each field is read with a default, so a reply without a window list, or
// a window without a title, leads to -1 or to the next window instead of an exception.
int profilesWindowTitled(ViewTestSession& session, const std::function<bool(const std::string&)>& matches) {
    for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
        if (w.value("visible", false) && matches(w.value("title", ""))) return w.value("index", -1);
    return -1;
}

// Matches on the end of the title, so a title with something before "Corvane" is accepted too. The
// window is looked up anew on each call; -1 means that no visible window fits.
int profilesMainWindow(ViewTestSession& session) {
    return profilesWindowTitled(session, [](const std::string& title) { return title.ends_with("Corvane"); });
}

// The app signed in to the harness with the given accounts (the first `signedIn` of them with
// their server passwords in the keyring), past the welcome window, with the profile book and the
// settings given. Not started yet.
struct ProfilesApp {
    // Builds the launch options from `env` and `accounts`, makes the session from them, then
    // writes the app's files into the session's directories. Both lists need at least one entry,
    // because `at(0)` throws otherwise. There may be fewer passwords than accounts, which leaves
    // the later accounts without one, but with more passwords than accounts `accounts.at(i)`
    // throws.
    ProfilesApp(const std::string& name, std::vector<MailAccount> accountList, std::vector<std::string> passwords,
                const ProfileBook& book, const std::string& defaults = R"({"corvane.onboardingShown": true})",
                bool notices = false, const std::function<void(ViewTestSession::Options&)>& adjust = {})
        : env(MailServerEnv::load()), accounts(std::move(accountList)), options([&] {
              // The launch settings have room for one account's password, so the first account
              // goes this way and the others are added to the script below.
              testing::AppDesktop::Launch launch;
              launch.password = {accounts.at(0).id.string(), passwords.at(0)};
              launch.notices = notices;
              auto o = testing::AppDesktop::options(ViewTestSession::Display::xvfb, name, launch);
              // The other accounts' passwords go into the same keyring.
              const std::string stored = "unset ACCOUNT_PASSWORD\n";
              // Shell lines for the further accounts. It stays empty when there is just one
              // password, and the replacement below then leaves the script as it was.
              std::string more;
              // Starts at 1 because account 0 is already in the launch settings. Two passwords
              // give one round, with `MORE_ACCOUNT_1` and `MORE_PASSWORD_1`.
              for (std::size_t i = 1; i < passwords.size(); ++i) {
                  const auto n = std::to_string(i);
                  // The script names the variable and not the password itself. `printf %s` adds no
                  // line break, which would otherwise be stored as part of the password. A failed
                  // store ends the script at once, and the variable is unset after use so that
                  // programs started later in the script do not inherit it.
                  more += "printf %s \"$MORE_PASSWORD_" + n +
                          "\" | secret-tool store --label=Corvane service app.tandrel.corvane account \"$MORE_ACCOUNT_" + n +
                          "\" || exit 1\nunset MORE_PASSWORD_" + n + "\n";
                  // The account is stored under its id, the same key the first account uses, so
                  // the names in the environment must carry the number used in the script line.
                  o.environment.push_back({"MORE_ACCOUNT_" + n, accounts.at(i).id.string()});
                  o.environment.push_back({"MORE_PASSWORD_" + n, passwords.at(i)});
              }
              // A reference, so the edit below changes the options themselves and not a copy of
              // the script.
              auto& script = o.arguments[1];
              // The new lines go right after the line that unsets the first password. `stored`
              // must match the script's text to the letter: if it is not found, `find` gives
              // `npos` and `replace` throws `std::out_of_range`, which stops the test before the
              // app is launched.
              script.replace(script.find(stored), stored.size(), stored + more);
              // OpenSSL takes its CA certificates from the file named here, so connections to the
              // harness's servers can be verified against the harness's own CA.
              o.environment.push_back({"SSL_CERT_FILE", env.caFile()});
              // `moveClock` writes into this directory later, and an `ofstream` does not create
              // missing directories.
              std::filesystem::create_directories(o.outputDirectory);
              // Takes away an offset left by an earlier run with the same output directory. With
              // it in place the app would start with its clock already moved.
              std::filesystem::remove(o.outputDirectory / "clock-ahead");
              // The path must be the one `moveClock` writes to; the two are tied together by the
              // file name alone.
              o.environment.push_back({"CORVANE_TEST_CLOCK_FILE", (o.outputDirectory / "clock-ahead").string()});
              // Runs last, so the caller sees the finished options and may change any of them. An
              // empty function counts as false and is skipped.
              if (adjust) adjust(o);
              return o;
          }()),
          session(options) {
        // The session's directories are known only once the session exists, so the files are
        // written here in the body, before the test calls `start`.
        const auto support = session.dataHome() / "Corvane";
        // EXPECT and not ASSERT, since GoogleTest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(AccountStore(support).save(accounts));
        // Lends the store its executor and is not run here; `save` hands back its result directly.
        asio::io_context io;
        EXPECT_TRUE(LocalJSONStore<ProfileBook>(support / "Profiles.json", io.get_executor()).save(book));
        std::filesystem::create_directories(session.configHome() / "Corvane");
        // The stream is a temporary and closes at the end of this statement, so the settings are
        // completely written before the app can read them.
        std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << defaults;
    }

    // The book as the app last wrote it.
    std::optional<ProfileBook> savedBook() {
        // A new store for each call, so a wait that polls this reads the file again every time.
        // The callers test the result before they look inside, because a poll may come when there
        // is no book to read.
        asio::io_context io;
        return LocalJSONStore<ProfileBook>(session.dataHome() / "Corvane" / "Profiles.json", io.get_executor()).load();
    }
    // Writes the offset in whole seconds, so 3601s becomes the text 3601. Opening the file empties
    // it first: a second call replaces the offset and does not add to it.
    void moveClock(std::chrono::seconds ahead) {
        std::ofstream(options.outputDirectory / "clock-ahead") << ahead.count();
    }

    // The order of these four members matters, as C++ initializes them in the order of
    // declaration: `options` is computed from `env` and `accounts`, and `session` is made from
    // `options`. Moving `options` up would make it read members that are not built yet.
    const MailServerEnv env;
    const std::vector<MailAccount> accounts;
    const ViewTestSession::Options options;
    ViewTestSession session;
};

// The harness's account for that user with its display name replaced. The name is what headings
// and summaries show; an empty one is allowed and makes Settings fall back to the address.
MailAccount profilesAccount(const MailServerEnv& env, const std::string& user, const std::string& name) {
    auto account = testing::serverAccount(env, env.user(user));
    account.name = name;
    return account;
}

// Compares the whole row of tiles, so a missing, additional or misplaced tile counts as not there
// yet. "All" has to be in the expected list although it is no profile of the book.
bool profilesTilesRead(ViewTestSession& session, const std::vector<std::string>& titles) {
    return profilesTexts(session, "profileTileTitle") == titles;
}


// Opens the tile's menu and waits for it; the entries it shows.
std::vector<std::string> profilesTileMenu(ViewTestSession& session, const std::string& title) {
    // The title must match exactly. Without such a tile, or when the right click fails, the result
    // is an empty list, which the caller's comparison then reports.
    const auto tile = profilesItem(session, "profileTileTitle", title);
    if (!tile || !session.rightClick(*tile)) return {};
    // The wait's result is not looked at: if no menu opens, the list read next is empty. A menu
    // still open from before would end the wait at once, so the tests close one menu before they
    // open the next.
    session.waitUntil([&] { return !session.itemsNamed("tileMenuItem").empty(); });
    return profilesTexts(session, "tileMenuItem");
}

TEST(ProfilesSidebar, QuietForAnHourFromTheTileMenuEndsOnceTheClockPassesTheHour) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    // Kept in a variable because its id is needed later to find the profile in the saved book.
    const auto workProfile = testing::savedProfile("Work", {work.id}, 0, "briefcase");
    book.save(workProfile);
    book.save(testing::savedProfile("Home", {home.id}, 2, "house"));
    ProfilesApp app("profiles-quiet", {work, home}, {env.user("rudi").password, env.user("rike").password}, book);
    auto& session = app.session;
    // `start` gives back a text when the launch failed and nothing when it worked, so a true value
    // here is the failure and its text goes into the message.
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // Tiles with these names show that the app has read the book written before the start. This
    // first wait is given sixty seconds in place of the session's default.
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work", "Home"}); }, 60s))
        << profilesJoined(profilesTexts(session, "profileTileTitle")) << session.grab("start") << session.logFile();

    // Used twice, before the quiet hour and after it, so the second comparison proves that the
    // menu is back exactly as it was.
    const std::vector<std::string> notQuiet{"Edit Profile\u2026", "Quiet for 1 Hour", "Quiet Until Tomorrow",
                                            "Turn Off Notifications", "Delete Profile"};
    EXPECT_EQ(profilesTileMenu(session, "Work"), notQuiet);
    // Taken while the menu is still open; the click below needs it open as well.
    testing::grabLightAndDark(session, profilesMainWindow(session), "ProfileTileMenu", app.options.outputDirectory);
    // `value()` throws when the entry is missing, which GoogleTest reports as a failure of this
    // test.
    ASSERT_TRUE(session.click(profilesItem(session, "tileMenuItem", "Quiet for 1 Hour").value()));
    // Waits for the change on disk and not just for the menu to close, so the quiet time is
    // certain to be set before the menu is opened again. The three conditions run in this order
    // because each one needs the one before it: a book, the profile in it, then its `quietUntil`.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && saved->profile(workProfile.id) && saved->profile(workProfile.id)->quietUntil;
    })) << session.logFile();

    // Quiet now: the menu offers to resume.
    EXPECT_EQ(profilesTileMenu(session, "Work"),
              (std::vector<std::string>{"Edit Profile\u2026", "Resume Notifications", "Turn Off Notifications",
                                        "Delete Profile"}));
    // Five entries have become four: one entry to resume stands in for the two that quiet the
    // profile.
    testing::grabLightAndDark(session, profilesMainWindow(session), "ProfileTileMenuQuiet", app.options.outputDirectory);
    // Escape closes the menu without choosing an entry, so the profile stays quiet until the clock
    // moves.
    ASSERT_TRUE(session.key("Escape", profilesMainWindow(session)));
    // Without this wait the next right click could find the old menu's entries and compare those.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("tileMenuItem").empty(); }));

    // An hour and a little later the quiet time is over, in the book on disk and in the menu.
    app.moveClock(3601s);
    // One second more than the 3600 of the hour. Nothing is clicked in between, so `quietUntil`
    // can only go from the file because the app itself noticed that the time had passed.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && saved->profile(workProfile.id) && !saved->profile(workProfile.id)->quietUntil;
    })) << session.logFile();
    EXPECT_EQ(profilesTileMenu(session, "Work"), notQuiet);
    ASSERT_TRUE(session.key("Escape", profilesMainWindow(session)));
}

// A screen reader finds each tile as one button named as it shows (its title, with no unread
// mail), the chosen one chosen; a profile's tile offers "Edit Profile" beside its press, which
// opens the profile's editor.
TEST(ProfilesSidebar, AScreenReaderFindsTheTilesAndEditProfileOpensTheEditor) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    book.save(testing::savedProfile("Work", {work.id}, 0, "briefcase"));
    // The accessibility setup is passed as `adjust` because it has to be part of the options
    // before the session is made from them.
    ProfilesApp app("profiles-atspi", {work, home}, {env.user("rudi").password, env.user("rike").password}, book,
                    R"({"corvane.onboardingShown": true})", false, testing::AtspiTree::launchBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work"}); }, 60s))
        << session.logFile();
    // Gives nothing when the accessibility bus cannot be reached, and every later step of this
    // test needs the tree.
    const auto tree = testing::AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";

    std::vector<testing::AtspiTree::Row> tiles;
    // The assignment inside the condition is meant: each poll stores the rows it found, and the
    // last ones are used below. Exactly one is asked for, so a tile that showed up as two buttons,
    // say one for its symbol and one for its title, would fail here.
    ASSERT_TRUE(session.waitUntil([&] { return (tiles = tree->buttonsNamed("Work")).size() == 1; }))
        << tree->walked();
    EXPECT_EQ(tiles.front().actions, (std::vector<std::string>{"Press", "Edit Profile"}));
    // Read once without a wait, since the tree already holds the Work tile by now. "All" is no
    // profile, so its button has the press and no editor to offer.
    const auto all = tree->buttonsNamed("All");
    ASSERT_EQ(all.size(), 1u) << tree->walked();
    EXPECT_EQ(all.front().actions, std::vector<std::string>{"Press"});
    // The chosen tile says so; the others can be chosen.
    for (const auto& element : tree->showing()) {
        // The walk meets every element on screen; only the two tiles' buttons are of interest
        // here.
        if (element.role != "push button" || (element.name != "All" && element.name != "Work")) continue;
        EXPECT_TRUE(element.has(testing::AtspiTree::kSelectable)) << element.name;
        // Compares two truths, so both directions are checked: the All tile must be selected, and
        // the Work tile must not be.
        EXPECT_EQ(element.has(testing::AtspiTree::kSelected), element.name == "All") << element.name;
    }

    // Goes through the accessibility action and not through the mouse, the way a screen reader
    // would trigger it.
    ASSERT_TRUE(tree->doAction(tiles.front(), "Edit Profile"));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("profileName").empty(); }))
        << session.grab("no-editor") << session.logFile();
    // The name in the field shows that the editor opened for the tile that was acted on.
    EXPECT_EQ(profilesTexts(session, "profileName"), std::vector<std::string>{"Work"});
}

// The editor's account rows show each account's avatar, its badge's emoji included, and Return
// saves the sheet as Save does: the tile takes the new name.
TEST(ProfilesSidebar, TheProfileEditorShowsTheAccountsAvatarsAndReturnSaves) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    book.save(testing::savedProfile("Work", {work.id}, 0, "briefcase"));
    // Only the emoji of the badge is set. It belongs to the home account, which is not in the Work
    // profile, so seeing it in the editor also shows that accounts outside the profile are listed.
    book.setBadge(AccountBadge(std::nullopt, std::string_view("\U0001F3E0"), std::nullopt), home.id);
    ProfilesApp app("profiles-editor-return", {work, home}, {env.user("rudi").password, env.user("rike").password},
                    book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work"}); }, 60s))
        << session.logFile();
    ASSERT_FALSE(profilesTileMenu(session, "Work").empty());
    ASSERT_TRUE(session.click(profilesItem(session, "tileMenuItem", "Edit Profile\u2026")));
    // Two avatars although the profile holds one account: the editor lists both accounts of the
    // app.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("profileAccountAvatar").size() == 2; }))
        << session.grab("editor-avatars") << session.logFile();
    // Gathered over all avatars and their inner texts, so the test does not depend on the order of
    // the rows.
    bool emojiShown = false;
    for (const auto& avatar : session.itemsNamed("profileAccountAvatar"))
        for (const auto& text : session.textsInside(avatar)) emojiShown = emojiShown || text == "\U0001F3E0";
    EXPECT_TRUE(emojiShown) << "the home account's badge";
    testing::grabLightAndDark(session, profilesMainWindow(session), "ProfileEditorAvatars", app.options.outputDirectory);

    ASSERT_TRUE(session.click(session.itemsNamed("profileName").at(0)));
    // Selects the old name so that the typing replaces "Work" and does not add to it.
    ASSERT_TRUE(session.key("Ctrl+A"));
    ASSERT_TRUE(session.type("Office"));
    // Return must not be sent before the field has the whole new name, or the sheet could save
    // part of it.
    ASSERT_TRUE(session.waitUntil([&] { return profilesTexts(session, "profileName") == std::vector<std::string>{"Office"}; }))
        << profilesJoined(profilesTexts(session, "profileName"));
    ASSERT_TRUE(session.key("Return"));
    // The name field exists only while the sheet is open, so its absence stands for the closed
    // sheet.
    EXPECT_TRUE(session.waitUntil([&] { return session.itemsNamed("profileName").empty(); })) << "the sheet closes";
    EXPECT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Office"}); }))
        << profilesJoined(profilesTexts(session, "profileTileTitle"));
}

TEST(ProfilesSidebar, ATileDraggedOntoAnotherTakesItsPlaceAndTheOrderIsKept) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    book.save(testing::savedProfile("Work", {work.id}, 0, "briefcase"));
    book.save(testing::savedProfile("Home", {home.id}, 2, "house"));
    // Holds both accounts, which the other two profiles hold already: an account may be in several
    // profiles.
    book.save(testing::savedProfile("Clubs", {work.id, home.id}, 5));
    ProfilesApp app("profiles-drag", {work, home}, {env.user("rudi").password, env.user("rike").password}, book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work", "Home", "Clubs"}); }, 60s))
        << profilesJoined(profilesTexts(session, "profileTileTitle")) << session.grab("start") << session.logFile();

    // Clubs dragged onto Work: it stands first, Work and Home after it.
    ASSERT_TRUE(session.press(*profilesItem(session, "profileTileTitle", "Clubs")));
    // Both targets are looked up after the press. Home lies between Clubs and Work in the row, so
    // the pointer passes over it on its way and the drag sees more than one move.
    const auto via = profilesItem(session, "profileTileTitle", "Home");
    const auto onto = profilesItem(session, "profileTileTitle", "Work");
    ASSERT_TRUE(via && onto);
    ASSERT_TRUE(session.hover(&*via));
    ASSERT_TRUE(session.hover(&*onto));
    // The drop counts for the tile hovered last. Clubs takes Work's place and the others move up
    // by one: Work, Home, Clubs becomes Clubs, Work, Home.
    ASSERT_TRUE(session.release());
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Clubs", "Work", "Home"}); }))
        << profilesJoined(profilesTexts(session, "profileTileTitle"));
    // The tiles can change before the book is written, so the file has a wait of its own. The size
    // is checked first because the indices below need three profiles; "All" is not among them.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        if (!saved || saved->profiles.size() != 3) return false;
        return saved->profiles[0].name == "Clubs" && saved->profiles[1].name == "Work" && saved->profiles[2].name == "Home";
    })) << session.logFile();
    testing::grabLightAndDark(session, profilesMainWindow(session), "ProfileTilesDragged", app.options.outputDirectory);

    // A tile dropped back where it was changes nothing.
    ASSERT_TRUE(session.press(*profilesItem(session, "profileTileTitle", "Home")));
    ASSERT_TRUE(session.hover(nullptr));
    ASSERT_TRUE(session.release());
    // Read without a wait: the expected order is the one that stood before the press, so there is
    // no change to wait for.
    EXPECT_TRUE(profilesTilesRead(session, {"All", "Clubs", "Work", "Home"}));
}

// Opens Settings from the main window's menu key and then the pane of that sidebar row; the
// settings window's index.
int profilesOpenSettings(ViewTestSession& session, const std::string& pane, const std::string& firstRow) {
    // `pane` completes the object name of the sidebar row, so "profiles" looks for
    // "paneRow_profiles". `firstRow` must be an object name that appears once that pane is shown.
    // The results of the key and the click are not checked, as the wait after each one catches a
    // failure and gives -1.
    session.key("Ctrl+,", profilesMainWindow(session));
    if (!session.waitUntil([&] { return !session.itemsNamed("paneRow_" + pane).empty(); })) return -1;
    session.click(session.itemsNamed("paneRow_" + pane).at(0));
    if (!session.waitUntil([&] { return !session.itemsNamed(firstRow).empty(); })) {
        // The pane's row is there but its content is not, so a picture of that window is kept to
        // show what came up instead.
        session.grab("settings-" + pane, session.itemsNamed("paneRow_" + pane).at(0).window);
        return -1;
    }
    // The index is taken from an item inside the pane, so the settings window need not be
    // recognised by its title.
    return session.itemsNamed(firstRow).at(0).window;
}

TEST(ProfilesSidebar, SettingsProfilesListsTheProfilesAndARenameThereShowsOnTheTile) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    // Left without a name on purpose, to have the summaries show the address in its place.
    const auto home = profilesAccount(env, "rike", "");
    ProfileBook book;
    const auto workProfile = testing::savedProfile("Work", {work.id, home.id}, 0, "briefcase");
    book.save(workProfile);
    auto homeProfile = testing::savedProfile("Home", {home.id}, 2);
    // Gives the Home profile the addition "not in All" in its summary, while Work, which keeps the
    // default, has none.
    homeProfile.includeInAll = false;
    book.save(homeProfile);
    ProfilesApp app("profiles-settings", {work, home}, {env.user("rudi").password, env.user("rike").password}, book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work", "Home"}); }, 60s))
        << session.logFile();

    const int settings = profilesOpenSettings(session, "profiles", "profileNameField");
    ASSERT_GE(settings, 0) << session.logFile();
    // `profilesOpenSettings` returns as soon as one row is there, so the second row is waited for
    // before the lists are compared.
    ASSERT_TRUE(session.waitUntil([&] { return profilesTexts(session, "profileNameField").size() == 2; }));
    EXPECT_EQ(profilesTexts(session, "profileNameField"), (std::vector<std::string>{"Work", "Home"}));
    // Names, or the address of a nameless account; a profile kept out of All says so.
    EXPECT_EQ(profilesTexts(session, "profileSummary"),
              (std::vector<std::string>{"Rudi Work, " + home.email, home.email + " \u00B7 not in All"}));
    // The shortcut follows the position in the list: the first profile has Alt+1, the second
    // Alt+2.
    EXPECT_EQ(profilesTexts(session, "profileShortcut"), (std::vector<std::string>{"Alt+1", "Alt+2"}));
    EXPECT_EQ(profilesTexts(session, "profileNotificationCaption"), (std::vector<std::string>{"On", "On"}));
    testing::grabLightAndDark(session, settings, "SettingsProfiles", app.options.outputDirectory);

    // Renamed in place: Return saves it, trimmed, and the sidebar's tile follows.
    ASSERT_TRUE(session.click(session.itemsNamed("profileNameField").at(0)));
    // Two windows are open now, so the keys name the settings window they are meant for.
    ASSERT_TRUE(session.key("Ctrl+A", settings));
    ASSERT_TRUE(session.type(" Office ", settings));
    ASSERT_TRUE(session.key("Return", settings));
    // The blanks typed around the name must be gone here, because the tiles are compared exactly
    // and " Office " would not match.
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Office", "Home"}); }))
        << profilesJoined(profilesTexts(session, "profileTileTitle"));
    // The profile is found by its id, which the rename leaves alone.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && saved->profile(workProfile.id) && saved->profile(workProfile.id)->name == "Office";
    }));

    // A profile's notifications open under its row; quieting it for an hour shows until when.
    ASSERT_TRUE(session.click(profilesItem(session, "profileNotificationName", "Home").value()));
    // Every step waits for the next control before clicking it: "Quiet For…" appears once the row
    // is unfolded, "1 Hour" once that is clicked, and "Resume" once the profile is quiet.
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Quiet For\u2026").empty(); }));
    ASSERT_TRUE(session.click(session.itemsShowing("Quiet For\u2026").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("1 Hour").empty(); }));
    ASSERT_TRUE(session.click(session.itemsShowing("1 Hour").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsShowing("Resume").empty(); }));
    // Entry 1 is Home, the profile that was quieted. Only the beginning is compared, because the
    // time after it depends on when the test runs.
    EXPECT_TRUE(profilesTexts(session, "profileNotificationCaption").at(1).starts_with("Quiet until "))
        << profilesJoined(profilesTexts(session, "profileNotificationCaption"));
    testing::grabLightAndDark(session, settings, "SettingsProfilesNotifications", app.options.outputDirectory);
}

// "Accounts…" on a profile's row and "New Profile…" open the profile editor over the settings
// window, where the person is, not behind it in the main window; what it saves reaches the tiles.
TEST(ProfilesSidebar, SettingsProfilesOpensTheEditorInFrontOfSettings) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    const auto workProfile = testing::savedProfile("Work", {work.id}, 0, "briefcase");
    book.save(workProfile);
    ProfilesApp app("profiles-settings-editor", {work, home}, {env.user("rudi").password, env.user("rike").password},
                    book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Work"}); }, 60s)) << session.logFile();
    // The pane's rows are named "profileNameField" and the sheet's field "profileName"; the checks
    // below tell pane and sheet apart by these two names.
    const int settings = profilesOpenSettings(session, "profiles", "profileNameField");
    ASSERT_GE(settings, 0) << session.logFile();
    // The sheet's name field, in whichever window shows it.
    const auto nameField = [&] { return session.itemsNamed("profileName"); };

    // Escape closes the sheet, and only the sheet.
    ASSERT_TRUE(session.click(session.itemsNamed("profileAccountsButton").at(0)));
    // Counts the field over all windows, so one means that a single editor is open, wherever it
    // is.
    ASSERT_TRUE(session.waitUntil([&] { return nameField().size() == 1; })) << session.grab("no-editor", settings);
    // Sent to the settings window, which could take Escape for itself and close; the check two
    // lines on rules that out.
    ASSERT_TRUE(session.key("Escape", settings));
    ASSERT_TRUE(session.waitUntil([&] { return nameField().empty(); }));
    EXPECT_FALSE(session.itemsNamed("profileNameField").empty()) << "Escape closed Settings with the sheet";

    ASSERT_TRUE(session.click(session.itemsNamed("profileAccountsButton").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return nameField().size() == 1; })) << session.grab("no-editor", settings);
    // The item carries the index of the window that shows it, which is how the test sees where the
    // sheet was opened.
    EXPECT_EQ(nameField().at(0).window, settings) << "the editor opened in the main window, behind Settings";
    EXPECT_EQ(nameField().at(0).text, "Work");
    testing::grabLightAndDark(session, settings, "SettingsProfileEditor", app.options.outputDirectory);
    ASSERT_TRUE(session.click(nameField().at(0)));
    ASSERT_TRUE(session.key("Ctrl+A", settings));
    ASSERT_TRUE(session.type("Office", settings));
    ASSERT_TRUE(session.key("Return", settings));
    EXPECT_TRUE(session.waitUntil([&] { return nameField().empty(); })) << "the sheet closes";
    // The edit was made in the settings window, and the tile is in the main window: this shows
    // that the change travels from one to the other.
    EXPECT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Office"}); }))
        << profilesJoined(profilesTexts(session, "profileTileTitle"));

    ASSERT_TRUE(session.click(session.itemsNamed("newProfileButton").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return nameField().size() == 1; })) << session.grab("no-new-editor", settings);
    EXPECT_EQ(nameField().at(0).window, settings);
    // Empty, so the sheet has not taken over the name of the profile edited before it.
    EXPECT_EQ(nameField().at(0).text, "");
    // A new profile's name takes the keys as the sheet opens.
    ASSERT_TRUE(session.type("Clients", settings));
    // No click into the field comes before the typing. Had the field not had the focus, the tile
    // awaited below would not be called "Clients". This sheet is saved with its button, where the
    // one before was saved with Return.
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("profileCommit").empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("profileCommit").at(0)));
    EXPECT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Office", "Clients"}); }))
        << profilesJoined(profilesTexts(session, "profileTileTitle"));
    // Two rows against three tiles, since the pane lists the profiles and not "All".
    EXPECT_TRUE(session.waitUntil([&] { return profilesTexts(session, "profileNameField").size() == 2; }));

    // Settings › Accounts: an account's "New Profile with This Account…" opens it there too, with
    // that account ticked.
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_accounts").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return profilesItem(session, "accountRowTitle", "Rike Home").has_value(); }));
    ASSERT_TRUE(session.rightClick(profilesItem(session, "accountRowTitle", "Rike Home")));
    // Looks for a menu entry by its text, in the settings window only. The type is checked because
    // the same words can stand elsewhere in the window, as "Profiles" does for a pane.
    const auto menuItem = [&](const std::string& text) -> std::optional<ViewItem> {
        for (const auto& item : session.itemsShowing(text))
            if (item.window == settings && item.type.find("MenuItem") != std::string::npos) return item;
        return std::nullopt;
    };
    // The wanted entry is one level down, so "Profiles" is opened first and the entry is waited
    // for after that.
    ASSERT_TRUE(session.waitUntil([&] { return menuItem("Profiles").has_value(); })) << session.grab("no-row-menu", settings);
    ASSERT_TRUE(session.click(menuItem("Profiles")));
    ASSERT_TRUE(session.waitUntil([&] { return menuItem("New Profile with This Account\u2026").has_value(); }))
        << session.grab("no-profiles-menu", settings);
    ASSERT_TRUE(session.click(menuItem("New Profile with This Account\u2026")));
    ASSERT_TRUE(session.waitUntil([&] { return nameField().size() == 1; })) << session.grab("no-account-editor", settings);
    EXPECT_EQ(nameField().at(0).window, settings);
    // The sheet's own count proves that the account came along, as nothing was ticked by hand.
    EXPECT_FALSE(session.itemsShowing("1 selected").empty()) << "the new profile holds the account";
    // Left without saving, so the book still has its two profiles.
    ASSERT_TRUE(session.key("Escape", settings));
    ASSERT_TRUE(session.waitUntil([&] { return nameField().empty(); }));
    ASSERT_TRUE(session.click(session.itemsNamed("paneRow_profiles").at(0)));
    // The next step needs the button on a profile's row, which is in this pane and not in
    // Accounts.
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("profileAccountsButton").empty(); }));

    // Opened while the app is dark, as a person who keeps it dark sees it.
    ASSERT_TRUE(session.request({{"cmd", "appearance"}, {"window", settings}, {"theme", "Corvane.Kit/Theme"}, {"mode", "dark"}})
                    .value("ok", false));
    // The sheet is opened after the switch to dark, so the picture shows one that started dark and
    // not one that changed while open.
    ASSERT_TRUE(session.click(session.itemsNamed("profileAccountsButton").at(0)));
    ASSERT_TRUE(session.waitUntil([&] { return nameField().size() == 1; }));
    EXPECT_FALSE(session.grab("SettingsProfileEditor-opened-dark", settings).empty());
}

TEST(ProfilesSidebar, TheProfileEditorFiltersAccountsOnceThereAreMoreThanEight) {
    const auto env = MailServerEnv::load();
    // One account here and eight from the loop make nine, the smallest number above eight.
    std::vector<MailAccount> accounts{profilesAccount(env, "ruth", "Ruth Main")};
    // Eight more accounts of the same mailbox, named apart.
    for (const char* name : {"Anna", "Bert", "Cleo", "Dirk", "Enno", "Fenja", "Gero", "Hilke"})
        accounts.push_back(profilesAccount(env, "ruth", std::string(name) + " Club"));
    ProfileBook book;
    // `accounts[1]` is "Anna Club", the first one added by the loop.
    book.save(testing::savedProfile("Clubs", {accounts[1].id}, 4));
    // One password for nine accounts: only the first gets an entry in the keyring. The other eight
    // are there to be listed in the editor and need no sign-in for that.
    ProfilesApp app("profiles-filter", accounts, {env.user("ruth").password}, book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "Clubs"}); }, 60s))
        << session.logFile();
    const auto entries = profilesTileMenu(session, "Clubs");
    // The entries themselves are compared in another test; here it is enough that the menu opened.
    ASSERT_FALSE(entries.empty());
    ASSERT_TRUE(session.click(profilesItem(session, "tileMenuItem", "Edit Profile\u2026").value()));
    // Nine accounts: the filter shows above them (the sheet scrolls to the later ones).
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("profileAccountFilter").size() == 1; }))
        << profilesJoined(profilesTexts(session, "profileAccount"));
    // Each row reads the account's name over its address.
    EXPECT_EQ(profilesTexts(session, "profileAccount").at(0), "Ruth Main");
    EXPECT_EQ(profilesTexts(session, "profileAccountEmail").at(0), env.user("ruth").address);

    // A filter with blanks around it and other capitals keeps the accounts whose name has it.
    ASSERT_TRUE(session.click(session.itemsNamed("profileAccountFilter").at(0)));
    // Reduced to "cleo" for the search, which of the nine names only "Cleo Club" contains.
    ASSERT_TRUE(session.type("  cLEo "));
    ASSERT_TRUE(session.waitUntil([&] { return profilesTexts(session, "profileAccount").size() == 1; }))
        << profilesJoined(profilesTexts(session, "profileAccount"));
    EXPECT_EQ(profilesTexts(session, "profileAccount").at(0), "Cleo Club");
    testing::grabLightAndDark(session, profilesMainWindow(session), "ProfileEditorFiltered", app.options.outputDirectory);

    // Added to what is in the field, which now holds "  cLEo x". The blank before the x has become
    // an inner one and counts, so the search is for "cleo x" and "Cleo Club" no longer matches.
    ASSERT_TRUE(session.type("x"));
    ASSERT_TRUE(session.waitUntil([&] { return profilesTexts(session, "profileAccount").empty(); }));
    // The message quotes the filter as typed, with its two leading blanks and its capitals, and
    // not the form used for the search.
    EXPECT_EQ(profilesTexts(session, "profileAccountsNoMatch"),
              std::vector<std::string>{"No accounts match \u201C  cLEo x\u201D."});
    testing::grabLightAndDark(session, profilesMainWindow(session), "ProfileEditorNoMatch", app.options.outputDirectory);
}

TEST(ProfilesSidebar, AnAccountSwitchedOffInTheNotificationRulesPostsNoNotices) {
    const auto env = MailServerEnv::load();
    const auto loud = profilesAccount(env, "rudi", "Rudi");
    const auto quiet = profilesAccount(env, "ruth", "Ruth");
    // Both inboxes are emptied before the app starts, so it finds no mail from other tests in
    // them.
    testing::ImapFolder{env, "rudi", "INBOX"}.clear();
    testing::ImapFolder{env, "ruth", "INBOX"}.clear();
    ProfilesApp app("profiles-notices", {loud, quiet}, {env.user("rudi").password, env.user("ruth").password},
                    ProfileBook(), R"({"corvane.onboardingShown": true})", /*notices=*/true);
    auto& session = app.session;
    {
        // Screening off: new senders land in the inbox (screened mail never notifies).
        asio::io_context io;
        // Written before the start, like the files of `ProfilesApp`, whose constructor has already
        // saved into the same directory.
        ASSERT_TRUE(LocalJSONStore<ScreenerBook>(session.dataHome() / "Corvane" / "Screener.json", io.get_executor())
                        .save(ScreenerBook()));
    }
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // With an empty book there is no profile to show, and a "New Profile" tile stands beside
    // "All".
    ASSERT_TRUE(session.waitUntil([&] { return profilesTilesRead(session, {"All", "New Profile"}); }, 60s))
        << session.logFile();

    const int settings = profilesOpenSettings(session, "notifications", "accountNotificationEmail");
    ASSERT_GE(settings, 0) << session.logFile();
    EXPECT_EQ(profilesTexts(session, "accountNotificationEmail"),
              (std::vector<std::string>{env.user("rudi").address, env.user("ruth").address}));
    EXPECT_EQ(profilesTexts(session, "accountNotificationCaption"), (std::vector<std::string>{"On", "On"}));
    // A click on the address unfolds that account's settings. Only one account is unfolded, so
    // exactly one switch is expected next.
    ASSERT_TRUE(session.click(profilesItem(session, "accountNotificationEmail", env.user("ruth").address).value()));
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("accountNotificationsSwitch").size() == 1; }));
    // The switch sits at the row's far end.
    auto toggle = session.itemsNamed("accountNotificationsSwitch").at(0);
    // Moves the click from the middle of the row to 20 pixels inside its right edge. A row 600
    // wide with its centre at 400 ends at 700, and 400 + 300 - 20 gives 680. `toggle` is a copy,
    // so the item itself is not changed.
    toggle.screenCenterX += static_cast<int>(toggle.width / 2) - 20;
    ASSERT_TRUE(session.click(toggle));
    // No mail is sent until the caption reads "Off", so the rule is in place before the first
    // message can arrive. The other account must still read "On".
    ASSERT_TRUE(session.waitUntil([&] {
        return profilesTexts(session, "accountNotificationCaption") == std::vector<std::string>{"On", "Off"};
    }));
    testing::grabLightAndDark(session, settings, "SettingsNotifications", app.options.outputDirectory);

    const testing::AppDesktop desktop(session);
    // Counts the notices posted about a subject. A line has to contain both the `Notify` call and
    // the subject, so calls of other methods are left out.
    const auto noticesAbout = [&](const std::string& subject) {
        std::size_t count = 0;
        for (const auto& line : desktop.noticeLines())
            if (line.find("\"method\":\"Notify\"") != std::string::npos && line.find(subject) != std::string::npos)
                ++count;
        return count;
    };
    // Eight characters of a random id make the subjects new in each run, so mail or notices of an
    // earlier run cannot be counted.
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string silent = "Choir rehearsal " + tag, heard = "Server outage " + tag;
    // The switched-off account's mail comes first and shows in the list without a notice.
    testing::sendThroughPostfix(env, "ruth", session.home(), silent, "Thursday at eight.");
    // The row in the list proves that the app has received this message. Without that proof, a
    // missing notice could just mean that the mail had not arrived.
    ASSERT_TRUE(session.waitUntil([&] { return profilesItem(session, "rowSubject", silent).has_value(); }, 90s))
        << session.grab("no-row", profilesMainWindow(session)) << session.logFile();
    // Sent only after the silent message is in the list. Once the notice for this later one is
    // out, the earlier one has had more time to post its own.
    testing::sendThroughPostfix(env, "rudi", session.home(), heard, "The mail server is down.");
    ASSERT_TRUE(session.waitUntil([&] { return noticesAbout(heard) > 0; }, 90s)) << session.logFile();
    // Zero means something only because of the order above: notices are shown to work, and the
    // silent mail is known to have arrived.
    EXPECT_EQ(noticesAbout(silent), 0u);
}

TEST(ProfilesSidebar, AccountGroupsReorderByDragAndTheHeadersFoldThemAll) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    ProfileBook book;
    // Only the third part of the badge, its short label, is set.
    book.setBadge(AccountBadge(std::nullopt, std::nullopt, "WRK"), work.id);
    // Favorites is folded from the start, so its state could not show whether the Ctrl-click at
    // the end worked; that check asks about the other two sections.
    book.expansion.setSection("favorites", false);
    ProfilesApp app("profiles-accounts", {work, home}, {env.user("rudi").password, env.user("rike").password}, book);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // The headings first follow the order in which the accounts were saved, which the drag below
    // turns round.
    ASSERT_TRUE(session.waitUntil([&] {
        return profilesTexts(session, "accountHeading") == std::vector<std::string>{"Rudi Work", "Rike Home"};
    }, 60s)) << profilesJoined(profilesTexts(session, "accountHeading")) << session.logFile();
    // The badge's short label stands beside the account's title.
    EXPECT_EQ(profilesTexts(session, "accountBadgeLabel"), std::vector<std::string>{"WRK"});
    // A person drags once the groups hold their folders: until then the rows still move.
    ASSERT_TRUE(session.waitUntil([&] { return session.itemsNamed("sidebarPlaceholder").empty(); }))
        << session.grab("folders") << session.logFile();

    // Rike's group dragged onto Rudi's header comes first, in the saved order too.
    ASSERT_TRUE(session.press(*profilesItem(session, "accountHeading", "Rike Home")));
    // Looked up after the folders are in, when the rows have stopped moving, so the position is
    // still right during the drag.
    const auto onto = profilesItem(session, "accountHeading", "Rudi Work");
    ASSERT_TRUE(onto);
    auto above = *onto;
    // Six pixels further down the screen than the header's centre. Going from there to the header
    // is a real movement of the pointer, even when a try is repeated.
    above.screenCenterY += 6;
    // The drag takes over once the pointer has moved far enough; on a slow machine the moves are
    // repeated until the drop mark shows where the group will go.
    bool marked = false;
    // At most five tries of three seconds each. The button stays pressed throughout, and each try
    // ends on the header, so that is where the release will drop the group.
    for (int tries = 0; tries < 5 && !marked; ++tries) {
        ASSERT_TRUE(session.hover(&above));
        ASSERT_TRUE(session.hover(&*onto));
        marked = session.waitUntil([&] { return !session.itemsNamed("favoriteDropMark").empty(); },
                                   std::chrono::seconds(3));
    }
    // EXPECT and not ASSERT, so that the test goes on to release the button even when no mark was
    // seen.
    EXPECT_TRUE(marked) << "the drop mark never showed" << session.grab("no-drop-mark");
    ASSERT_TRUE(session.release());
    ASSERT_TRUE(session.waitUntil([&] {
        return profilesTexts(session, "accountHeading") == std::vector<std::string>{"Rike Home", "Rudi Work"};
    })) << profilesJoined(profilesTexts(session, "accountHeading"));
    // The book keeps the order of the accounts as a list of ids, which must now have Rike's first.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && saved->accountOrder == std::vector<Uuid>{home.id, work.id};
    }));
    testing::grabLightAndDark(session, profilesMainWindow(session), "SidebarAccountsDragged", app.options.outputDirectory);

    // The Accounts header's options fold every account. On a loaded two-core machine the first
    // click after the drag is at times not seen at all (nothing folds, no menu): it is given again.
    bool menuShown = false;
    // At most three clicks, with up to five seconds each for the menu to appear. The loop ends
    // with the first click that brings it up.
    for (int tries = 0; tries < 3 && !menuShown; ++tries) {
        ASSERT_TRUE(session.click(session.itemsNamed("accountOptionsButton").at(0)));
        menuShown = session.waitUntil(
            [&] { return profilesItem(session, "accountOptionsItem", "Collapse All Accounts").has_value(); },
            std::chrono::seconds(5));
    }
    // Here the test does stop, since the entries compared and clicked below are in this menu.
    ASSERT_TRUE(menuShown) << session.grab("no-options-menu");
    EXPECT_EQ(profilesTexts(session, "accountOptionsItem"),
              (std::vector<std::string>{"Add Account\u2026", "New Profile\u2026", "Expand All Accounts",
                                        "Collapse All Accounts"}));
    testing::grabLightAndDark(session, profilesMainWindow(session), "SidebarAccountOptions", app.options.outputDirectory);
    ASSERT_TRUE(session.click(profilesItem(session, "accountOptionsItem", "Collapse All Accounts").value()));
    // Asks the saved book about both accounts: one that stayed open would keep the wait going
    // until it fails.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && !saved->expansion.isAccountExpanded(work.id, 2, std::nullopt) &&
               !saved->expansion.isAccountExpanded(home.id, 2, std::nullopt);
    }));

    // Ctrl-click on a section header folds all three sections.
    ASSERT_TRUE(session.key("Escape", profilesMainWindow(session)));
    // The header is looked up only after the accounts are folded and Escape has been sent.
    const auto inboxes = profilesItem(session, "sectionHeaderTitle", "Inboxes");
    ASSERT_TRUE(inboxes);
    const testing::AppDesktop desktop(session);
    // The key is held down on the desktop around an ordinary click, which makes it a Ctrl-click
    // for the app. It has to be let go afterwards, or all later input would come with Ctrl.
    ASSERT_TRUE(desktop.onSession("xdotool keydown ctrl"));
    ASSERT_TRUE(session.click(*inboxes));
    ASSERT_TRUE(desktop.onSession("xdotool keyup ctrl"));
    // The click was on Inboxes alone; that Accounts is folded as well shows that it worked on more
    // than its own section.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && !saved->expansion.isSectionExpanded("inboxes") && !saved->expansion.isSectionExpanded("accounts");
    })) << session.logFile();
}

// An account's header row: a message row dropped on it goes to the account's Inbox, a Ctrl-click
// folds or unfolds every account, and a screen reader meets it with Collapse and Edit Account.
TEST(ProfilesSidebar, AnAccountHeaderTakesDroppedMailForItsInboxAndFoldsEveryAccount) {
    const auto env = MailServerEnv::load();
    const auto work = profilesAccount(env, "rudi", "Rudi Work");
    const auto home = profilesAccount(env, "rike", "Rike Home");
    // These two talk to the mail server directly, so the test can prepare and check the folders
    // independently of the app.
    testing::ImapFolder inbox{env, "rudi", "INBOX"}, later{env, "rudi", "Later"};
    // The answer is not checked: an IMAP server refuses to create a folder that exists, which is
    // fine here because the folder is emptied next.
    later.curl("", "CREATE Later");
    later.clear();
    const std::string subject = "Back to the inbox " + Uuid::random().string().substr(0, 6);
    // The random part keeps runs that share the temporary directory from writing the same file.
    const auto letter = std::filesystem::temp_directory_path() / ("header-drop-" + Uuid::random().string() + ".eml");
    // Binary mode keeps the \r\n line ends as written, and the empty line separates the headers
    // from the text. The temporary stream is closed at the end of the statement, so the file is
    // complete when `append` reads it.
    std::ofstream(letter, std::ios::binary) << "From: Alice <" << env.user("alice").address << ">\r\nTo: "
                                            << env.user("rudi").address << "\r\nSubject: " << subject << "\r\nMessage-ID: <"
                                            << Uuid::random().string() << "@example.test>\r\n\r\nFor later.\r\n";
    // An empty answer means success. The message is on the server before the app starts, and the
    // file can be removed as soon as it is uploaded.
    ASSERT_EQ(later.append(letter), "");
    std::filesystem::remove(letter);
    ProfileBook book;
    book.expansion.setSection("favorites", false);
    ProfilesApp app("profiles-account-header", {work, home}, {env.user("rudi").password, env.user("rike").password},
                    book, R"({"corvane.onboardingShown": true})", false, testing::AtspiTree::launchBeside);
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // Gives the last sidebar row called "Later", as each match replaces the one before, or nothing
    // when no such row shows. The test uses the empty result too, to see that the accounts are
    // folded.
    const auto laterRow = [&] {
        std::optional<ViewItem> last;
        for (const auto& item : session.itemsNamed("mailboxTitle"))
            if (item.text == "Later") last = item;
        return last;
    };
    ASSERT_TRUE(session.waitUntil([&] { return laterRow().has_value(); }, 60s)) << session.logFile();
    ASSERT_TRUE(session.click(laterRow()));
    ASSERT_TRUE(session.waitUntil([&] { return profilesItem(session, "rowSubject", subject).has_value(); }, 60s))
        << session.logFile();

    // The row dragged onto Rudi's header lands in Rudi's Inbox.
    ASSERT_TRUE(session.press(*profilesItem(session, "rowSubject", subject)));
    const auto header = profilesItem(session, "accountHeading", "Rudi Work");
    ASSERT_TRUE(header);
    auto above = *header;
    // Forty pixels further down than the header's centre. The pointer stops there first and then
    // moves onto the header, so the drag is under way before it reaches its target.
    above.screenCenterY += 40;
    ASSERT_TRUE(session.hover(&above));
    ASSERT_TRUE(session.hover(&*header));
    ASSERT_TRUE(session.release());
    // Asks the server and not the window, so the move must really have been carried out there.
    ASSERT_TRUE(session.waitUntil([&] { return inbox.uidsWithSubject(subject).size() == 1; }, 60s)) << session.logFile();
    // Together with the line above this shows a move: one copy in the Inbox and none left behind
    // in Later.
    EXPECT_TRUE(later.uidsWithSubject(subject).empty());

    // Ctrl-click on a header folds every account, and again unfolds them.
    const testing::AppDesktop desktop(session);
    // True only when the header was found and all three steps worked; each step runs only if the
    // one before it succeeded.
    const auto ctrlClick = [&](const std::string& title) {
        const auto onto = profilesItem(session, "accountHeading", title);
        return onto && desktop.onSession("xdotool keydown ctrl") && session.click(*onto) &&
               desktop.onSession("xdotool keyup ctrl");
    };
    // Asks whether both accounts are in the given state. With one folded and one open the answer
    // is false for `true` and for `false` alike, so a click that changed a single account does not
    // pass.
    const auto expanded = [&](bool open) {
        const auto saved = app.savedBook();
        return saved && saved->expansion.isAccountExpanded(work.id, 2, std::nullopt) == open &&
               saved->expansion.isAccountExpanded(home.id, 2, std::nullopt) == open;
    };
    ASSERT_TRUE(ctrlClick("Rike Home"));
    ASSERT_TRUE(session.waitUntil([&] { return expanded(false); })) << session.logFile();
    // The fold must show in the sidebar as well as in the file: Later is a folder of Rudi's
    // account, while the click was on Rike's header.
    EXPECT_TRUE(session.waitUntil([&] { return !laterRow().has_value(); }));
    // Clicked on the other header this time, so unfolding all accounts is not tied to the header
    // that folded them.
    ASSERT_TRUE(ctrlClick("Rudi Work"));
    ASSERT_TRUE(session.waitUntil([&] { return expanded(true); })) << session.logFile();

    // A screen reader: the header with its commands; Collapse folds just that account.
    const auto tree = testing::AtspiTree::of(session);
    ASSERT_TRUE(tree) << "no accessibility bus";
    std::vector<testing::AtspiTree::Row> headers;
    // The list is emptied at the start of each poll. Otherwise rows from an earlier try would add
    // up, and the count could go past one and never come back.
    ASSERT_TRUE(session.waitUntil([&] {
        headers.clear();
        // The account's own Inbox row under Inboxes is a list item too.
        for (auto& row : tree->listItems("Rudi Work"))
            if (row.name.starts_with("Rudi Work") && !row.name.starts_with("Rudi Work Inbox")) headers.push_back(std::move(row));
        return headers.size() == 1;
    })) << tree->walked();
    // "Collapse" is offered because the account is open again after the second Ctrl-click.
    EXPECT_EQ(headers.front().actions, (std::vector<std::string>{"Press", "Collapse", "Edit Account"}));
    ASSERT_TRUE(tree->doAction(headers.front(), "Collapse"));
    // Rudi's account is folded and Rike's still open, which sets this command apart from the
    // Ctrl-click that changes both.
    ASSERT_TRUE(session.waitUntil([&] {
        const auto saved = app.savedBook();
        return saved && !saved->expansion.isAccountExpanded(work.id, 2, std::nullopt) &&
               saved->expansion.isAccountExpanded(home.id, 2, std::nullopt);
    })) << session.logFile();
}

}  // namespace
}  // namespace corvane
