#include "MainWindow/qt/MailboxMenuItems.h"
#include "MainWindow/qt/MessageMenuItems.h"

#include <gtest/gtest.h>

#include <tuple>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/core/ProfileHooks.h"
#include "MailStore/tests/StoreHarness.h"
#include "MainWindow/qt/KeymapStore.h"
#include "MainWindow/qt/MainToolbar.h"
#include "Support/LinuxWording.h"

namespace corvane {
namespace {

using namespace testing;

class MenuItemsTest : public StoreHarness {
protected:
    MenuItemsTest() { corvane::test::qtApp(); }

    MailStore& startWith(const MailAccount& account, std::vector<Mailbox> folders) {
        writeAccounts({account});
        givePassword(account);
        writeCachedMailboxes(account.id, std::move(folders));
        return start();
    }

    // id → {title, shortcut, enabled, checked} of the listed rows that are items.
    static std::map<std::string, QVariantMap> byID(const VariantRowModel& model) {
        std::map<std::string, QVariantMap> rows;
        for (const auto& row : model.rows()) rows[row.value("itemId").toString().toStdString()] = row;
        return rows;
    }
    static std::set<std::string> enabledIDs(const VariantRowModel& model) {
        std::set<std::string> ids;
        for (const auto& row : model.rows())
            if (row.value("enabled").toBool()) ids.insert(row.value("itemId").toString().toStdString());
        return ids;
    }
};

// In conversation view a click on Mark acts on the whole conversation: one unread message in it
// makes the click mark it read, so the menu and the toolbar both say "Mark as Read" even while the
// selected (newest) message is read.
TEST_F(MenuItemsTest, TheMarkTitleSaysWhatAClickDoesInConversationView) {
    const auto account = makeAccount("me@example.test");
    auto& s = startWith(account, {folder("INBOX", SpecialUse::inbox)});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    KeymapStore keymaps(defaults);
    MainToolbar toolbar(object, keymaps, [](const QVariantMap&) {});
    MessageMenuItems menu({.canOpenInWindow = [] { return false; }, .openInWindow = {},
                           .toolbarCommand = [&](const QString& id) { toolbar.trigger(id); }});
    menu.setStore(&object);
    menu.setWindowActive(true);
    s.setConversationView(true);
    s.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    auto newest = message(3, "INBOX", account.id, {"\\Seen"}, "Plans");
    newest.inReplyTo = "<m4@example.test>";
    const auto older = message(4, "INBOX", account.id, {}, "Plans");
    s.setMessages({newest, older});
    settle();
    object.selectMessageRow(0);
    settle();
    ASSERT_EQ(s.selectedMessageID(), std::optional<std::string>(newest.id()));
    // Opening read the conversation; the older message is marked unread again, as from another device.
    s.setFlag("\\Seen", false, {older.id()});
    settle();
    ASSERT_TRUE(s.selectedSummary()->isSeen());

    const auto toolbarRead = [&] { return toolbar.byID().value("read").toMap().value("title").toString(); };
    EXPECT_EQ(menu.title("read"), "Mark as Read");
    EXPECT_EQ(toolbarRead(), "Mark as Read");
    menu.trigger("read");
    settle();
    // The click marked the conversation read; the title now offers the way back.
    EXPECT_TRUE(std::ranges::all_of(s.messages(), [](const MessageSummary& m) { return m.isSeen(); }));
    EXPECT_EQ(menu.title("read"), "Mark as Unread");
    EXPECT_EQ(toolbarRead(), "Mark as Unread");
}

// The Message menu's items and when they can be chosen: the commands on messages wait for a
// main window in front and a selection; the check items, the two virtual mailboxes and Get New
// Mail are always there.
TEST_F(MenuItemsTest, TheMessageMenuListsItsItemsWithTheirStates) {
    const auto account = makeAccount("me@example.test");
    auto& s = startWith(account, {folder("INBOX", SpecialUse::inbox), folder("Junk", SpecialUse::junk)});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    std::vector<QString> toolbarCommands;
    MessageMenuItems menu({.canOpenInWindow = [] { return true; }, .openInWindow = {},
                           .toolbarCommand = [&](const QString& id) { toolbarCommands.push_back(id); }});
    menu.setStore(&object);
    s.setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    s.setMessages({message(3, "INBOX", account.id, {"\\Seen", "\\Flagged"})});
    object.selectMessageRow(0);
    settle();

    // The view check items sit in the View Options submenu, which is there while one of them is.
    auto always = std::set<std::string>{"viewOptions", "conversationView", "bubbles", "inboxTabs", "screener", "outbox",
                                        "getNewMail"};
    // The sender grouping follows the inbox tabs alone.
    if (s.showsInboxTabs()) always.insert("groupBySender");
    EXPECT_EQ(enabledIDs(menu), always) << "another window in front";
    menu.setWindowActive(true);
    const std::set<std::string> single{"commandBar", "openInWindow", "archive", "delete", "move", "copy", "junk",
                                       "snooze", "replyLater", "setAside", "pin", "mute", "star", "read", "next",
                                       "previous", "reading"};
    auto expected = always;
    expected.insert(single.begin(), single.end());
    const auto enabled = enabledIDs(menu);
    for (const auto& id : expected) EXPECT_TRUE(enabled.contains(id)) << id;
    // Nothing is open in the reader yet.
    for (const char* id : {"reply", "replyAll", "forward", "toggleQuoted", "expandAll", "collapseAll"})
        EXPECT_FALSE(enabled.contains(id)) << id;

    auto rows = byID(menu);
    EXPECT_FALSE(rows.contains("label")) << "no Gmail message selected";
    EXPECT_EQ(rows["star"].value("title"), "Unstar");
    EXPECT_EQ(rows["read"].value("title"), "Mark as Unread");
    EXPECT_EQ(rows["junk"].value("title"), "Move to Junk");
    EXPECT_EQ(rows["delete"].value("title"), "Move to Trash");
    EXPECT_EQ(rows["toggleQuoted"].value("title"), "Show / Hide Quoted Text");
    EXPECT_EQ(rows["groupBySender"].value("title"), "Group Primary by Sender");
    EXPECT_EQ(rows["conversationView"].value("shortcut"), QString::fromStdString(LinuxWording::menuKeys("\u2325\u2318T")));
    EXPECT_EQ(rows["getNewMail"].value("shortcut"), "Ctrl+Shift+N");
    EXPECT_EQ(rows["archive"].value("shortcut"), "Ctrl+Alt+A");
    // Each row says where it sits and its place there: the reader commands in Reading, the check
    // items in View Options, the rest at the top.
    const std::vector<std::tuple<std::string, QString, int>> places{
        {"commandBar", "", 0}, {"next", "reading", 0}, {"collapseAll", "reading", 5}, {"bubbles", "viewOptions", 1}};
    for (const auto& [id, submenu, position] : places) {
        EXPECT_EQ(rows[id].value("menu"), submenu) << id;
        EXPECT_EQ(rows[id].value("position"), position) << id;
    }

    // Ticked messages: bulk commands stay, the single-message ones go.
    s.changeRequests([&](StoreRequests& requests) { requests.bulkSelection = {s.messages().front().id()}; });
    settle();
    const auto bulk = enabledIDs(menu);
    for (const char* id : {"archive", "delete", "move", "copy", "junk", "pin", "mute", "star", "read"})
        EXPECT_TRUE(bulk.contains(id)) << id;
    for (const char* id : {"replyLater", "setAside", "openInWindow", "toggleQuoted", "expandAll", "collapseAll"})
        EXPECT_FALSE(bulk.contains(id)) << id;
    s.changeRequests([](StoreRequests& requests) { requests.bulkSelection.clear(); });
    settle();

    // The toolbar's commands run as the toolbar's; the others here.
    menu.trigger("archive");
    EXPECT_EQ(toolbarCommands, std::vector<QString>{"archive"});
    menu.trigger("conversationView");
    EXPECT_EQ(byID(menu)["conversationView"].value("checked").toBool(), s.conversationView());
    menu.trigger("conversationView");
    menu.trigger("outbox");
    EXPECT_EQ(s.selectedMailbox(), MailboxRef::outbox());
    menu.trigger("screener");
    EXPECT_EQ(s.selectedMailbox(), MailboxRef::screener());

    // The Junk mailbox turns the Junk item round.
    s.setSelectedMailbox(MailboxRef{account.id, "Junk"});
    settle();
    EXPECT_EQ(menu.title("junk"), "Not Junk");
}

// The Mailbox menu: the go-to items, disabled where the mailbox doesn't exist, Unread Only, and the
// sidebar's favourites on Ctrl+1 onwards; nothing but the profile switch without a main window.
TEST_F(MenuItemsTest, TheMailboxMenuGoesWhereTheMailboxesAre) {
    const auto account = makeAccount("me@example.test");
    auto& s = startWith(account, {folder("INBOX", SpecialUse::inbox)});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    MailboxMenuItems menu;
    menu.setStore(&object);
    settle();
    EXPECT_TRUE(enabledIDs(menu).empty());
    menu.setWindowActive(true);

    auto rows = byID(menu);
    EXPECT_TRUE(rows["goToInbox"].value("enabled").toBool());
    EXPECT_TRUE(rows["goToToReply"].value("enabled").toBool());
    EXPECT_TRUE(rows["goToFlagged"].value("enabled").toBool()) << "falls back to the inbox's filter";
    EXPECT_FALSE(rows["goToDrafts"].value("enabled").toBool()) << "the account has no Drafts";
    EXPECT_FALSE(rows["goToSnoozed"].value("enabled").toBool());
    EXPECT_EQ(rows["goToToReply"].value("title"), "Go to To Reply");
    EXPECT_FALSE(rows.contains("section.profiles")) << "no profiles";

    std::vector<std::pair<QString, QString>> favorites;
    for (const auto& row : menu.rows())
        if (row.value("itemId").toString().startsWith("favorite."))
            favorites.emplace_back(row.value("title").toString(), row.value("shortcut").toString());
    EXPECT_EQ(favorites, (std::vector<std::pair<QString, QString>>{
                             {"Inbox", "Ctrl+1"}, {"To Reply", "Ctrl+2"}, {"The Screener", "Ctrl+3"}, {"Outbox", "Ctrl+4"}}));
    menu.trigger("favorite.3");
    EXPECT_EQ(s.selectedMailbox(), MailboxRef::screener());
    menu.trigger("goToInbox");
    EXPECT_EQ(s.selectedMailbox(), (MailboxRef{account.id, "INBOX"}));

    menu.trigger("unreadOnly");
    EXPECT_EQ(s.quickFilter(), QuickFilter::unread);
    EXPECT_TRUE(byID(menu)["unreadOnly"].value("checked").toBool());
    menu.trigger("unreadOnly");
    EXPECT_EQ(s.quickFilter(), QuickFilter::all);

    menu.setWindowActive(false);
    menu.trigger("goToToReply");
    EXPECT_EQ(s.selectedMailbox(), (MailboxRef{account.id, "INBOX"})) << "a disabled item does nothing";
}

// With the app's own profile hooks the favourites lead with the profile's unified folders, each
// by the name the sidebar gives it; a saved filter goes by its own name.
TEST_F(MenuItemsTest, TheMailboxMenuNamesTheUnifiedFoldersAndFiltersAsTheSidebarDoes) {
    const auto saved = MailStore::navigationHooks();
    ProfileHooks::install();
    const auto account = makeAccount("me@example.test");
    auto& s = startWith(account, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent),
                                  folder("Archive", SpecialUse::archive), folder("Trash", SpecialUse::trash)});
    StoreObject object(std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, &s));
    MailboxMenuItems menu;
    menu.setStore(&object);
    menu.setWindowActive(true);
    settle();
    const auto targets = MailStore::navigationHooks().sidebarTargets(s);
    std::vector<std::string> titles;
    for (const auto& row : menu.rows()) {
        const auto id = row.value("itemId").toString();
        if (!id.startsWith("favorite.")) continue;
        const auto& ref = targets.at(static_cast<std::size_t>(id.mid(9).toInt() - 1));
        if (MailStore::unifiedFolder(ref)) titles.push_back(row.value("title").toString().toStdString());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Flagged", "Snoozed", "Sent", "Archive", "Trash"}));

    SmartMailbox receipts;
    receipts.id = Uuid::random();
    receipts.name = "Receipts";
    receipts.symbol = "doc.text";
    s.saveSmartMailbox(receipts);
    settle();
    const auto filter = MailStore::smartMailboxRef(receipts.id);
    const auto withFilter = MailStore::navigationHooks().sidebarTargets(s);
    const auto at = std::ranges::find(withFilter, filter);
    ASSERT_NE(at, withFilter.end());
    ASSERT_LT(at - withFilter.begin(), 9);
    EXPECT_EQ(byID(menu)["favorite." + std::to_string(at - withFilter.begin() + 1)].value("title").toString().toStdString(),
              "Receipts");
    menu.setStore(nullptr);
    MailStore::navigationHooks() = saved;
}

}  // namespace
}  // namespace corvane
