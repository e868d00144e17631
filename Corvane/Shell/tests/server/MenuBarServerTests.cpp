// The window's Message and Mailbox menus in the running app, against the harness's servers: the
// items a person finds there, drawn from the app's one list of menu commands, and what choosing
// them does.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

using viewtest::ViewItem;
using viewtest::ViewTestSession;

const char* kMenuUser = "moritz";

struct MenuApp : SignedInApp {
    explicit MenuApp(const std::string& name) : SignedInApp(kMenuUser, name, R"({"corvane.onboardingShown": true})") {}

    std::optional<ViewItem> entry(const std::string& text) { return itemWithText(session, text); }
    bool shown(const std::string& text) { return entry(text).has_value(); }
    bool screenerShown() { return !session.itemsNamed("screenerView").empty(); }
    bool openMenu(const std::string& title, const std::string& first) {
        return session.click(entry(title)) && session.waitUntil([&] { return shown(first); });
    }
    bool closeMenu(int window, const std::string& first) {
        return session.key("Escape", window) && session.waitUntil([&] { return !shown(first); });
    }
};

TEST(MenuBar, TheMessageAndMailboxMenusOfferTheirItemsAndActOnChoice) {
    MenuApp app("menu-bar");
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 6);
    const std::string subject = "Menu check " + tag;
    ImapFolder{app.env, kMenuUser, "INBOX"}.clear();
    sendThroughPostfix(app.env, kMenuUser, session.home(), subject, "About the menus.");
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(session.waitUntil([&] { return itemWithText(session, subject).has_value(); })) << session.logFile();
    const int main = mainWindowIndex(session);
    ASSERT_GE(main, 0);

    // Every item the Message menu holds is there, in the window's own menu bar.
    ASSERT_TRUE(app.openMenu("M&essage", "Command Bar\u2026")) << session.logFile();
    for (const char* item : {"Copy to Folder\u2026", "Set Aside", "Mute", "Group by Conversation",
                             "Conversations as Chat Bubbles", "Inbox Tabs", "The Screener", "Show / Hide Quoted Text"})
        EXPECT_TRUE(app.shown(item)) << item;
    EXPECT_FALSE(session.grab("message-menu", main).empty());
    EXPECT_TRUE(app.closeMenu(main, "Command Bar\u2026"));
    // The Screener's key shows it in the middle column.
    ASSERT_TRUE(session.key("Ctrl+Alt+1", main));
    EXPECT_TRUE(session.waitUntil([&] { return app.screenerShown(); })) << "the Screener is not shown";

    // Ctrl+1 is the first favourite, the inbox, without opening a menu.
    ASSERT_TRUE(session.key("Ctrl+1", main));
    EXPECT_TRUE(session.waitUntil([&] { return !app.screenerShown() && app.shown(subject); }))
        << "Ctrl+1 did not reach the first favourite";

    ASSERT_TRUE(app.openMenu("&Mailbox", "Go to Inbox")) << session.logFile();
    for (const char* item : {"Go to To Reply", "Go to Drafts", "Go to Flagged", "Go to Snoozed", "Unread Only",
                             "Favourites"})
        EXPECT_TRUE(app.shown(item)) << item;
    EXPECT_FALSE(session.grab("mailbox-menu", main).empty());
    EXPECT_TRUE(app.closeMenu(main, "Go to Inbox"));
}

}  // namespace
}  // namespace corvane::testing
