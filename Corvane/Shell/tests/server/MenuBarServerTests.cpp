// The window's menus in the running app, against the harness's servers: the Message and Mailbox
// menus drawn from the app's one list of menu commands, what their items can do as the selection
// changes and what choosing them does, View › Profile and its keys, the sidebar's control,
// Edit › Undo after an archive and after typing in a field, and the keys and menus after a capture
// of the window.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QSize>
#include <QString>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "Accounts/LocalJSONStore.h"
#include "ImapFolder.h"
#include "Organize/ProfileBook.h"
#include "ServerAccount.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

struct MenuApp : SignedInApp {
    MenuApp(const char* user, const std::string& name) : SignedInApp(user, name, R"({"corvane.onboardingShown": true})") {}

    std::optional<ViewItem> entry(const std::string& text) { return itemWithText(session, text); }
    bool shown(const std::string& text) { return entry(text).has_value(); }
    // An entry of an open menu (its title, not a list row or a sidebar label of the same text).
    std::optional<ViewItem> menuEntry(const std::string& text) {
        for (const auto& found : session.itemsShowing(text))
            if (found.type.find("IconLabel") != std::string::npos) return found;
        return std::nullopt;
    }
    std::string entryColor(const std::string& text) {
        const auto found = menuEntry(text);
        return found ? found->color.value_or("?") : "absent";
    }
    bool openMenu(const std::string& title, const std::string& first) {
        return session.click(entry(title)) && session.waitUntil([&] { return menuEntry(first).has_value(); });
    }
    // Escape closes an open submenu first, then the menu.
    bool closeMenus(int window, const std::string& first) {
        for (int presses = 0; presses < 3 && menuEntry(first); ++presses) {
            if (!session.key("Escape", window)) return false;
            session.waitUntil([&] { return !menuEntry(first).has_value(); }, std::chrono::seconds(2));
        }
        return !menuEntry(first).has_value();
    }
    bool choose(const std::string& menu, const std::string& first, const std::string& item) {
        return openMenu(menu, first) && session.click(menuEntry(item)) &&
               session.waitUntil([&] { return !menuEntry(first).has_value(); });
    }
    bool rowShown(const std::string& subject) {
        for (const auto& row : session.itemsNamed("rowSubject"))
            if (row.text == subject) return true;
        return false;
    }
    bool openRow(const std::string& subject) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            std::optional<ViewItem> row;
            for (const auto& found : session.itemsNamed("rowSubject"))
                if (found.text == subject) row = found;
            if (session.click(row) &&
                session.waitUntil([&] { return shows(session, "readerSubject", subject); }, std::chrono::seconds(10)))
                return true;
        }
        return false;
    }
    std::string star() {
        const auto button = session.itemsNamed("headerStar");
        return button.empty() ? "" : button.front().text.value_or("");
    }
    bool screenerShown() { return !session.itemsNamed("screenerView").empty(); }
    bool sidebarShown() { return !session.itemsNamed("sidebar").empty(); }
};

MailProfile workProfile(const Uuid& account) {
    MailProfile profile;
    profile.id = Uuid::random();
    profile.name = "Work";
    profile.accountIDs = {account};
    return profile;
}

// The Message and Mailbox menus fit the window below its bar, their items can be chosen as the
// selection allows, and each choice acts: Star, Unread Only, The Screener, a favourite; View ›
// Profile picks a profile by its Alt key; the toolbar's control hides and shows the sidebar.
TEST(MenuBar, TheMessageAndMailboxMenusFollowTheSelectionAndActOnChoice) {
    MenuApp app("moritz", "menu-bar");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string subject = "Menu check " + tag;
    ImapFolder{app.env, "moritz", "INBOX"}.clear();
    sendThroughPostfix(app.env, "moritz", session.home(), subject, "About the menus.\n\nOn Monday, Ann wrote:\n> Which menus?");
    ProfileBook book;
    book.save(workProfile(app.account.id));
    asio::io_context io;
    ASSERT_TRUE(LocalJSONStore<ProfileBook>(session.dataHome() / "Corvane" / "Profiles.json", io.get_executor()).save(book));
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return app.rowShown(subject); })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    const auto windows = session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array());
    const double windowHeight = windows.at(main).value("height", 0.0);

    // Nothing selected: the commands on mail are dim, the rest can be chosen; the whole menu lies
    // below the bar and inside the window.
    ASSERT_TRUE(app.openMenu("M&essage", "Command Bar\u2026")) << session.logFile();
    const std::string lit = app.entryColor("Get New Mail");
    for (const char* item : {"Command Bar\u2026", "The Screener", "Outbox", "Reading", "View Options"})
        EXPECT_EQ(app.entryColor(item), lit) << item;
    for (const char* item : {"Archive", "Move to Trash", "Copy to Folder\u2026", "Move to Junk", "Snooze\u2026", "Set Aside",
                             "Mute", "Star", "Mark as Unread", "Reply", "Open in New Window"})
        EXPECT_NE(app.entryColor(item), lit) << item;
    EXPECT_FALSE(app.shown("Label\u2026")) << "no Gmail message is selected";
    const auto title = app.entry("M&essage");
    const auto first = app.menuEntry("Command Bar\u2026");
    const auto last = app.menuEntry("Get New Mail");
    ASSERT_TRUE(title && first && last);
    EXPECT_GE(first->y, title->y + title->height) << "the menu covers the bar";
    EXPECT_LE(last->y + last->height, windowHeight) << "the menu runs out of the window";
    // The view check items wait in their submenu.
    ASSERT_TRUE(session.click(app.menuEntry("View Options")));
    ASSERT_TRUE(session.waitUntil([&] { return app.menuEntry("Group by Conversation").has_value(); }));
    for (const char* item : {"Conversations as Chat Bubbles", "Inbox Tabs"}) EXPECT_EQ(app.entryColor(item), lit) << item;
    snapshotLightAndDark(session, main, "MessageMenuViewOptions", app.options.outputDirectory);
    ASSERT_TRUE(app.closeMenus(main, "Command Bar\u2026"));

    // A selected message: its commands come alive, and Star stars it.
    ASSERT_TRUE(app.openRow(subject)) << session.logFile();
    ASSERT_TRUE(app.openMenu("M&essage", "Command Bar\u2026"));
    EXPECT_TRUE(session.waitUntil([&] { return app.entryColor("Reply") == lit; })) << "Reply stays dim with the message open";
    for (const char* item : {"Archive", "Move to Trash", "Move to Folder\u2026", "Set Aside", "Pin", "Mute", "Star"})
        EXPECT_EQ(app.entryColor(item), lit) << item;
    ASSERT_TRUE(session.click(app.menuEntry("Reading")));
    ASSERT_TRUE(session.waitUntil([&] { return app.menuEntry("Expand All Messages").has_value(); }));
    // The reader's own commands decide: the message quotes, and is no conversation to expand.
    EXPECT_TRUE(session.waitUntil([&] { return app.entryColor("Show / Hide Quoted Text") == lit; }, 20s));
    for (const char* item : {"Expand All Messages", "Collapse All Messages"}) EXPECT_NE(app.entryColor(item), lit) << item;
    ASSERT_TRUE(app.closeMenus(main, "Command Bar\u2026"));
    ASSERT_TRUE(app.choose("M&essage", "Command Bar\u2026", "Star"));
    EXPECT_TRUE(session.waitUntil([&] { return app.star() == "Unstar"; })) << "Star did not star the message";
    ASSERT_TRUE(app.openMenu("M&essage", "Command Bar\u2026"));
    EXPECT_TRUE(app.menuEntry("Unstar").has_value());
    ASSERT_TRUE(app.closeMenus(main, "Command Bar\u2026"));
    // Alt is this desktop's Option: Alt+S is the star key, as S is.
    ASSERT_TRUE(app.openRow(subject));
    ASSERT_TRUE(session.key("Alt+s", main));
    EXPECT_TRUE(session.waitUntil([&] { return app.star() == "Star"; })) << "Alt+S did not act as the star key";

    // The Mailbox menu: the go-to items where their mailboxes are, Unread Only, the favourites.
    ASSERT_TRUE(app.openMenu("&Mailbox", "Go to Inbox")) << session.logFile();
    for (const char* item : {"Go to To Reply", "Go to Drafts", "Go to Flagged", "Unread Only", "Inbox", "Profiles"})
        EXPECT_EQ(app.entryColor(item), lit) << item;
    EXPECT_FALSE(session.grab("mailbox-menu", main).empty());
    ASSERT_TRUE(app.closeMenus(main, "Go to Inbox"));
    // The Screener from the Message menu, the inbox from its favourite, and both by their keys.
    ASSERT_TRUE(app.choose("M&essage", "Command Bar\u2026", "The Screener"));
    EXPECT_TRUE(session.waitUntil([&] { return app.screenerShown(); })) << "the Screener is not shown";
    ASSERT_TRUE(app.choose("&Mailbox", "Go to Inbox", "Inbox"));
    EXPECT_TRUE(session.waitUntil([&] { return !app.screenerShown() && app.rowShown(subject); }));
    ASSERT_TRUE(session.key("Ctrl+Alt+1", main));
    EXPECT_TRUE(session.waitUntil([&] { return app.screenerShown(); })) << "Ctrl+Alt+1 did not show the Screener";
    ASSERT_TRUE(session.key("Ctrl+1", main));
    EXPECT_TRUE(session.waitUntil([&] { return !app.screenerShown() && app.rowShown(subject); }))
        << "Ctrl+1 did not reach the first favourite";

    // Nothing is selected now and the opened message is read: Unread Only leaves it out, and
    // chosen again brings it back.
    ASSERT_TRUE(app.choose("&Mailbox", "Go to Inbox", "Unread Only"));
    EXPECT_TRUE(session.waitUntil([&] { return !app.rowShown(subject); })) << "Unread Only kept the read message";
    ASSERT_TRUE(app.choose("&Mailbox", "Go to Inbox", "Unread Only"));
    EXPECT_TRUE(session.waitUntil([&] { return app.rowShown(subject); }));


    // View › Profile: Alt+1 picks the first profile, which the submenu then ticks and offers to edit.
    ASSERT_TRUE(session.key("Alt+1", main));
    ASSERT_TRUE(app.openMenu("&View", "Bigger Text"));
    ASSERT_TRUE(session.click(app.menuEntry("Profile")));
    EXPECT_TRUE(session.waitUntil([&] { return app.menuEntry("Edit \u201CWork\u201D\u2026").has_value(); }))
        << "Alt+1 did not select the Work profile";
    EXPECT_TRUE(app.menuEntry("All Accounts").has_value());
    EXPECT_TRUE(app.menuEntry("New Profile\u2026").has_value());
    EXPECT_TRUE(app.shown("Alt+1"));
    snapshotLightAndDark(session, main, "ViewProfileMenu", app.options.outputDirectory);
    ASSERT_TRUE(app.closeMenus(main, "Bigger Text"));
    ASSERT_TRUE(session.key("Alt+0", main));
    ASSERT_TRUE(app.openMenu("&View", "Bigger Text"));
    ASSERT_TRUE(session.click(app.menuEntry("Profile")));
    ASSERT_TRUE(session.waitUntil([&] { return app.menuEntry("All Accounts").has_value(); }));
    EXPECT_FALSE(app.menuEntry("Edit \u201CWork\u201D\u2026").has_value()) << "Alt+0 did not go back to all accounts";
    ASSERT_TRUE(app.closeMenus(main, "Bigger Text"));

    // The toolbar's control hides the sidebar and brings it back.
    ASSERT_TRUE(session.click(session.itemsNamed("sidebarButton").front()));
    EXPECT_TRUE(session.waitUntil([&] { return !app.sidebarShown(); })) << "the sidebar stayed";
    snapshotLightAndDark(session, main, "SidebarHidden", app.options.outputDirectory);
    ASSERT_TRUE(session.click(session.itemsNamed("sidebarButton").front()));
    EXPECT_TRUE(session.waitUntil([&] { return app.sidebarShown(); }));
    snapshotLightAndDark(session, main, "SidebarShown", app.options.outputDirectory);
}

// Edit › Undo takes back the last archive, by Ctrl+Z as by the menu; in a focused text field the
// typing is taken back first, and the archive once the field has let go of the keys.
TEST(MenuBar, UndoTakesBackAnArchiveAfterAFieldsOwnTyping) {
    MenuApp app("merle", "menu-undo");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string archived = "Undo me " + tag;
    const std::string other = "Stay put " + tag;
    ImapFolder{app.env, "merle", "INBOX"}.clear();
    for (const auto& subject : {archived, other})
        sendThroughPostfix(app.env, "merle", session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return app.rowShown(archived) && app.rowShown(other); })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);

    ASSERT_TRUE(app.openRow(archived)) << session.logFile();
    ASSERT_TRUE(app.choose("M&essage", "Command Bar\u2026", "Archive"));
    ASSERT_TRUE(session.waitUntil([&] { return !app.rowShown(archived); }));
    ASSERT_TRUE(session.key("Ctrl+Z", main));
    EXPECT_TRUE(session.waitUntil([&] { return app.rowShown(archived); })) << "Ctrl+Z did not undo the archive";

    ASSERT_TRUE(app.openRow(archived));
    ASSERT_TRUE(app.choose("M&essage", "Command Bar\u2026", "Archive"));
    ASSERT_TRUE(session.waitUntil([&] { return !app.rowShown(archived); }));
    const auto field = session.itemsNamed("searchField");
    ASSERT_FALSE(field.empty());
    ASSERT_TRUE(session.click(field.front()));
    ASSERT_TRUE(session.type("zq", main));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "searchField", "zq"); }));
    // The menu's Undo names the typing and takes it back; the archive stays.
    ASSERT_TRUE(app.openMenu("E&dit", "Undo Typing")) << "the field's typing comes first";
    EXPECT_FALSE(session.grab("edit-undo-typing", main).empty());
    ASSERT_TRUE(session.click(app.menuEntry("Undo Typing")));
    EXPECT_TRUE(session.waitUntil([&] { return shows(session, "searchField", ""); })) << "the typing stayed";
    EXPECT_TRUE(session.waitUntil([&] { return app.rowShown(other); }));
    EXPECT_FALSE(app.rowShown(archived));
    // With the keys back in the list, the item names the archive, and Ctrl+Z takes it back.
    ASSERT_TRUE(app.openRow(other));
    ASSERT_TRUE(app.openMenu("E&dit", "Undo Archive")) << "the Undo item doesn't name the archive";
    ASSERT_TRUE(session.key("Escape", main));
    ASSERT_TRUE(session.key("Ctrl+Z", main));
    EXPECT_TRUE(session.waitUntil([&] { return app.rowShown(archived); })) << "Ctrl+Z did not undo the archive";
}

// A capture of the main window draws a second view of it, at the size and title asked for, and
// sets nothing up: the shown window keeps its frame, its title and its focus, a single key moves
// through its list, the Message menu acts on its selection and Ctrl+O gives the message its window.
TEST(MenuBar, TheMainWindowsKeysAndMenusStillActAfterItsCapture) {
    MenuApp app("moritz", "menu-after-capture");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::vector<std::string> subjects{"Captured first " + tag, "Captured second " + tag};
    ImapFolder{app.env, "moritz", "INBOX"}.clear();
    for (const auto& subject : subjects)
        sendThroughPostfix(app.env, "moritz", session.home(), subject, "About " + subject + ".");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return app.rowShown(subjects[0]) && app.rowShown(subjects[1]); }))
        << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);
    auto rows = session.itemsNamed("rowSubject");
    std::sort(rows.begin(), rows.end(), [](const ViewItem& a, const ViewItem& b) { return a.y < b.y; });
    ASSERT_EQ(rows.size(), 2u);
    const std::string top = rows[0].text.value_or(""), below = rows[1].text.value_or("");
    ASSERT_TRUE(app.openRow(top)) << session.logFile();
    const auto before = session.request({{"cmd", "windows"}})["windows"].at(main);
    const auto focusBefore = session.focused(main);

    const auto folder = app.options.outputDirectory / "capture";
    const auto shots = session.request({{"cmd", "snapshot"},
                                        {"window", main},
                                        {"name", "MainCaptured"},
                                        {"folder", folder.string()},
                                        {"theme", "Corvane.Kit/Theme"},
                                        {"width", 1000},
                                        {"height", 640},
                                        {"title", "Main capture"}});
    ASSERT_TRUE(shots.value("ok", false)) << shots.dump();
    ASSERT_EQ(shots.value("files", nlohmann::json::array()).size(), 2u) << shots.dump();
    for (const auto& file : shots["files"])
        EXPECT_EQ(QImage(QString::fromStdString(file.get<std::string>())).size(), QSize(1000, 640)) << file;
    const auto after = session.request({{"cmd", "windows"}})["windows"];
    ASSERT_GT(after.size(), static_cast<std::size_t>(main));
    for (const char* key : {"title", "x", "y", "width", "height"})
        EXPECT_EQ(after[main][key], before[key]) << key;
    EXPECT_EQ(session.focused(main).item, focusBefore.item);

    ASSERT_TRUE(session.type("j", main));
    EXPECT_TRUE(session.waitUntil([&] { return shows(session, "readerSubject", below); }))
        << "J did not move down the list";
    ASSERT_TRUE(app.choose("M&essage", "Command Bar\u2026", "Star"));
    EXPECT_TRUE(session.waitUntil([&] { return app.star() == "Unstar"; }))
        << "Message \u203A Star did not star the message";
    ASSERT_TRUE(session.key("Ctrl+O", main));
    EXPECT_TRUE(session.waitUntil([&] { return shows(session, "messageSubject", below); }))
        << "Ctrl+O opened no message window";
}

// The shortcut sheet's Change Keys… opens Settings at the shortcut preset, and the sheet stays.
TEST(MenuBar, ChangeKeysOpensTheShortcutSettingsAtThePreset) {
    MenuApp app("merle", "menu-change-keys");
    auto& session = app.session;
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return mainWindowIndex(session) >= 0; })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_TRUE(session.key("Ctrl+/", main));
    ASSERT_TRUE(session.waitUntil([&] { return !session.itemsNamed("changeKeysButton").empty(); })) << session.logFile();
    ASSERT_TRUE(session.click(session.itemsNamed("changeKeysButton").front()));
    EXPECT_TRUE(session.waitUntil([&] { return !session.itemsNamed("shortcutPreset").empty(); }))
        << "Settings did not open at the shortcut preset";
    EXPECT_FALSE(session.itemsNamed("shortcutSheet").empty()) << "the sheet closed";
}

// The tray panel lists the unread mail, each sender in the kit's avatar ringed in the account's ink.
TEST(MenuBar, TheTrayPanelDrawsEachUnreadSenderInTheKitsAvatar) {
    const auto env = fixtures::MailServerEnv::load();
    const auto& user = env.user("merle");
    const auto account = serverAccount(env, user);
    AppDesktop::Launch launch;
    launch.password = {account.id.string(), user.password};
    launch.tray = true;
    auto options = AppDesktop::options(ViewTestSession::Display::xvfb, "menu-tray", launch);
    options.environment.push_back({"SSL_CERT_FILE", env.caFile()});
    ViewTestSession session(options);
    ASSERT_TRUE(AccountStore(session.dataHome() / "Corvane").save({account}));
    std::filesystem::create_directories(session.configHome() / "Corvane");
    std::ofstream(session.configHome() / "Corvane" / "Defaults.json") << R"({"corvane.onboardingShown": true})";
    const std::string subject = "Tray note " + Uuid::random().string().substr(0, 6);
    ImapFolder{env, "merle", "INBOX"}.clear();
    sendThroughPostfix(env, "merle", session.home(), subject, "For the tray.");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(session);
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "rowSubject", subject); })) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] {
        const auto items = desktop.tray("Items");
        return items && items->find("/StatusNotifierItem") != std::string::npos;
    })) << "the app put no icon in the tray: " << session.logFile();
    ASSERT_TRUE(desktop.tray("Activate"));
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "trayRowSubject", subject); })) << "the panel lists no unread row";
    const auto avatars = session.itemsNamed("trayRowAvatar");
    ASSERT_EQ(avatars.size(), 1u);
    snapshotLightAndDark(session, avatars.front().window, "TrayPanel", options.outputDirectory);
}

}  // namespace
}  // namespace corvane::testing
