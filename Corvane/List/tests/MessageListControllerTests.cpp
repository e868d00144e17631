#include "List/qt/MessageListController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "Kit/tests/QtTestApp.h"
#include "List/qt/ListRowsModel.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/tests/StoreHarness.h"

// Texts print as text when a check fails.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace corvane {
namespace {

using namespace testing;

class MessageListControllerTest : public StoreHarness {
protected:
    MailAccount work = makeAccount("work@example.test");
    MailAccount home = makeAccount("home@example.test");

    void SetUp() override { test::qtApp(); }

    // The store with `accounts` signed in, each with an inbox, a Trash and a Junk mailbox, and
    // the first account's inbox selected.
    MailStore& startWith(const std::vector<MailAccount>& accounts) {
        writeAccounts(accounts);
        for (const auto& account : accounts) {
            givePassword(account);
            writeCachedMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Trash", SpecialUse::trash),
                                              folder("Junk", SpecialUse::junk), folder("Archive", SpecialUse::archive)});
        }
        auto& store = start();
        store.setSelectedMailbox(MailboxRef{accounts.front().id, "INBOX"});
        settle();
        return store;
    }
    void flush() {
        settle();
        QCoreApplication::processEvents();
    }
    static std::vector<std::string> column(const ListRowsModel& model, int role) {
        std::vector<std::string> out;
        for (int i = 0; i < model.rowCount(); ++i) out.push_back(model.data(model.index(i), role).toString().toStdString());
        return out;
    }
    static std::vector<std::string> titles(const QVariantList& menu) {
        std::vector<std::string> out;
        for (const auto& entry : menu) out.push_back(entry.toMap().value("title").toString().toStdString());
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& text) {
        return std::ranges::find(list, text) != list.end();
    }
    MessageSummary mail(std::uint32_t uid, const std::string& mailbox, const MailAccount& account, std::string subject,
                        std::vector<std::string> flags = {"\\Seen"}) {
        auto summary = message(uid, mailbox, account.id, std::move(flags), std::move(subject));
        summary.messageID = "<" + account.email + "-" + mailbox + "-" + std::to_string(uid) + "@example.test>";
        return summary;
    }
};

TEST_F(MessageListControllerTest, NewMailIsOneInsertAndARemovalOneRemoveWithoutAReset) {
    auto& store = startWith({work});
    std::vector<MessageSummary> inbox;
    for (std::uint32_t uid = 1; uid <= 500; ++uid) inbox.push_back(mail(uid, "INBOX", work, "Subject " + std::to_string(uid)));
    store.setMessages(inbox);
    MessageListController list;
    list.setStore(&store);
    flush();
    auto& model = list.model();
    ASSERT_EQ(model.rowCount(), 500);
    EXPECT_EQ(column(model, ListRowsModel::subjectRole).front(), "Subject 1");  // newest first

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    auto arrived = mail(9000, "INBOX", work, "Just arrived", {});
    arrived.date = VirtualClock::defaultStart();
    inbox.insert(inbox.begin(), arrived);
    store.setMessages(inbox);
    flush();
    // A large list is recomputed in the background first; the rows follow when it is ready.
    for (int i = 0; i < 5 && model.rowCount() == 500; ++i) flush();
    ASSERT_EQ(model.rowCount(), 501);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(model.data(model.index(0), ListRowsModel::subjectRole).toString(), "Just arrived");
    EXPECT_TRUE(model.data(model.index(0), ListRowsModel::unreadRole).toBool());

    inbox.erase(inbox.begin() + 10);
    store.setMessages(inbox);
    for (int i = 0; i < 5 && model.rowCount() == 501; ++i) flush();
    ASSERT_EQ(model.rowCount(), 500);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 10);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(model.resets(), 0u);
}

TEST_F(MessageListControllerTest, ClicksSelectOneRowControlTogglesAndShiftSelectsTheRange) {
    auto& store = startWith({work});
    store.setMessages({mail(5, "INBOX", work, "e"), mail(4, "INBOX", work, "d"), mail(3, "INBOX", work, "c"),
                       mail(2, "INBOX", work, "b"), mail(1, "INBOX", work, "a")});
    MessageListController list;
    list.setStore(&store);
    flush();
    auto& model = list.model();
    auto id = [&](int row) { return model.data(model.index(row), ListRowsModel::rowIDRole).toString().toStdString(); };

    list.click(1, 0);
    flush();
    EXPECT_EQ(store.selectedMessageID(), id(1));
    EXPECT_TRUE(model.data(model.index(1), ListRowsModel::selectedRole).toBool());
    list.click(3, Qt::ShiftModifier);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(1), id(2), id(3)}));
    EXPECT_EQ(list.bulkCount(), 3);
    EXPECT_EQ(list.bulkTitle(), "3 conversations selected");
    EXPECT_EQ(list.bulkMessages(), "");
    list.click(2, Qt::ControlModifier);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(1), id(3)}));
    list.click(4, Qt::ControlModifier);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(1), id(3), id(4)}));
    EXPECT_EQ(column(model, ListRowsModel::selectedRole), (std::vector<std::string>{"false", "true", "false", "true", "true"}));
    list.click(0, 0);
    flush();
    EXPECT_TRUE(store.bulkSelection().empty());
    EXPECT_EQ(store.selectedMessageID(), id(0));
    list.step(1, true);
    flush();
    EXPECT_EQ(store.bulkSelection(), (std::set<std::string>{id(0), id(1)}));
}

TEST_F(MessageListControllerTest, TheTrashItemIsNamedAfterTheRightClickedConversation) {
    auto& store = startWith({work});
    // A list holding one message of the inbox and one of Trash (as a search or a unified folder).
    store.setMessages({mail(2, "INBOX", work, "Keep"), mail(1, "Trash", work, "Binned")});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    ASSERT_EQ(column(model, ListRowsModel::subjectRole), (std::vector<std::string>{"Binned", "Keep"}));
    list.click(0, 0);  // the message in Trash is the selection
    flush();
    ASSERT_TRUE(store.selectionIsInTrash());
    const auto inboxMenu = titles(list.menu(1));
    EXPECT_TRUE(has(inboxMenu, "Move to Trash"));
    EXPECT_FALSE(has(inboxMenu, "Delete Permanently…"));
    EXPECT_TRUE(has(titles(list.menu(0)), "Delete Permanently…"));
    // Choosing it acts on the right-clicked conversation: it becomes the selection first.
    list.trigger(1, "trash");
    flush();
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"Binned"}));
}

TEST_F(MessageListControllerTest, JunkAndNotJunkFollowEachMessagesOwnMailbox) {
    auto& store = startWith({work, home});
    store.setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::junk));
    settle();
    store.setMessages({mail(3, "Junk", work, "Spam one"), mail(2, "Junk", home, "Spam two"), mail(1, "INBOX", home, "Fine")});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    ASSERT_EQ(column(model, ListRowsModel::subjectRole), (std::vector<std::string>{"Fine", "Spam two", "Spam one"}));
    struct Case {
        std::vector<int> rows;
        const char* offered;
        const char* notOffered;
    };
    const std::vector<Case> cases{
        {{2}, "Not Junk", "Move to Junk"},
        {{1}, "Not Junk", "Move to Junk"},
        {{0}, "Move to Junk", "Not Junk"},
        {{1, 2}, "Not Junk", "Move to Junk"},
        {{0, 1}, "Move to Junk", "Not Junk"},
    };
    for (const auto& c : cases) {
        list.click(c.rows.front(), 0);
        for (std::size_t i = 1; i < c.rows.size(); ++i) list.click(c.rows[i], Qt::ControlModifier);
        flush();
        const auto menu = titles(list.menu(c.rows.front()));
        EXPECT_TRUE(has(menu, c.offered)) << c.rows.size() << " rows from " << c.rows.front();
        EXPECT_FALSE(has(menu, c.notOffered)) << c.rows.size() << " rows from " << c.rows.front();
    }
}

TEST_F(MessageListControllerTest, AFilterHidingEveryLoadedRowStillLoadsOlderPagesBeforeSayingNone) {
    prepareSession = [](FakeSession& session) {
        OlderMessagesResult page{1, {}, false};  // the UIDVALIDITY the fake sync reported
        auto older = message(1, "INBOX", std::nullopt, {}, "Old and unread");
        older.date = VirtualClock::defaultStart() - std::chrono::hours(100);
        page.messages.push_back(older);
        session.olderAnswers["INBOX"] = page;
    };
    auto& store = startWith({work});
    store.setMessages({mail(3, "INBOX", work, "Read"), mail(2, "INBOX", work, "Also read")});
    MessageListController list;
    list.setStore(&store);
    flush();
    ASSERT_TRUE(store.canLoadOlder());
    store.setQuickFilter(QuickFilter::unread);
    QCoreApplication::processEvents();
    // The filter leaves nothing, but older mail remains: the list pages back instead of "none".
    EXPECT_EQ(list.emptyTitle(), "Loading older messages…");
    EXPECT_TRUE(list.loading());
    EXPECT_TRUE(store.isLoadingOlder());
    for (int i = 0; i < 5 && list.model().rowCount() == 0; ++i) flush();
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"Old and unread"}));
    EXPECT_EQ(list.emptyTitle(), "");

    // Once nothing older remains, an empty filter says so.
    store.setQuickFilter(QuickFilter::flagged);
    flush();
    for (int i = 0; i < 10 && list.loading(); ++i) flush();
    EXPECT_FALSE(store.canLoadOlder());
    EXPECT_EQ(list.emptyTitle(), "No Flagged Messages");
    EXPECT_TRUE(list.emptyShowsAll());
}

TEST_F(MessageListControllerTest, TheHeaderNamesTheMailboxAndFilterAndCountsTheChips) {
    auto& store = startWith({work});
    store.setMessages({mail(3, "INBOX", work, "a", {}), mail(2, "INBOX", work, "b", {"\\Seen", "\\Flagged"}), mail(1, "INBOX", work, "c", {})});
    MessageListController list;
    list.setStore(&store);
    flush();
    EXPECT_EQ(list.title(), "Inbox · Primary");
    list.setQuickFilter("flagged");
    flush();
    EXPECT_EQ(list.title(), "Inbox · Primary · Starred");
    store.setSplitInbox(false);
    flush();
    EXPECT_EQ(list.title(), "Inbox · Starred");
    std::vector<std::string> chips;
    for (const auto& chip : list.filters()) {
        const auto map = chip.toMap();
        chips.push_back((map.value("active").toBool() ? "*" : "") + map.value("title").toString().toStdString() +
                        map.value("count").toString().toStdString());
    }
    EXPECT_EQ(chips, (std::vector<std::string>{"All", "Unread2", "*Starred", "Attachments", "VIPs"}));
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"b"}));
}

TEST_F(MessageListControllerTest, PinMuteAndSenderGroupsShapeTheLines) {
    auto& store = startWith({work});
    auto fromAnn = [&](std::uint32_t uid, std::string subject) {
        auto summary = mail(uid, "INBOX", work, std::move(subject));
        summary.from = {MailAddress(std::string_view("Ann"), "ann@example.test")};
        return summary;
    };
    store.setMessages({mail(4, "INBOX", work, "Alone"), fromAnn(3, "One"), fromAnn(2, "Two"), mail(1, "INBOX", work, "Last")});
    MessageListController list;
    list.setStore(&store);
    flush();
    const auto& model = list.model();
    auto lines = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < model.rowCount(); ++i) {
            const auto index = model.index(i);
            const auto kind = model.data(index, ListRowsModel::kindRole).toString().toStdString();
            auto text = kind == "thread" ? model.data(index, ListRowsModel::subjectRole).toString().toStdString()
                                         : kind + " " + model.data(index, ListRowsModel::titleRole).toString().toStdString();
            if (model.data(index, ListRowsModel::indentedRole).toBool()) text = ">" + text;
            if (model.data(index, ListRowsModel::mutedRole).toBool()) text += " (muted)";
            out.push_back(text);
        }
        return out;
    };
    ASSERT_EQ(lines(), (std::vector<std::string>{"Last", "Two", "One", "Alone"}));

    list.trigger(3, "pin");
    flush();
    EXPECT_EQ(lines(), (std::vector<std::string>{"pinnedHeader Pinned", "Alone", "Last", "Two", "One"}));
    list.togglePinnedFold();
    flush();
    EXPECT_EQ(lines(), (std::vector<std::string>{"pinnedHeader Pinned", "Last", "Two", "One"}));
    list.togglePinnedFold();
    flush();

    // Muting from an inbox also takes the conversation out of it, with the mute's toast.
    list.trigger(2, "mute");
    flush();
    EXPECT_EQ(lines(), (std::vector<std::string>{"pinnedHeader Pinned", "Alone", "Two", "One"}));
    EXPECT_TRUE(list.toastText().startsWith("Muted")) << list.toastText().toStdString();

    // (A group holding the selected conversation stays open; with nothing selected it folds.)
    store.updateSelection({});
    list.setGroupBySender(true);
    flush();
    const auto grouped = lines();
    const auto group = std::ranges::find_if(grouped, [](const std::string& line) { return line.starts_with("group "); });
    ASSERT_NE(group, grouped.end());
    const int groupRow = static_cast<int>(group - grouped.begin());
    const auto title = [&] { return list.menu(groupRow).front().toMap().value("title").toString().toStdString(); };
    const bool wasOpen = grouped[static_cast<std::size_t>(groupRow) + 1].starts_with(">");
    EXPECT_EQ(title(), wasOpen ? "Collapse" : "Expand");
    list.toggleGroup(groupRow);
    flush();
    const auto toggled = lines();
    // Open, the group's two conversations follow it indented; closed, it is one line.
    EXPECT_EQ(toggled.size(), wasOpen ? grouped.size() - 2 : grouped.size() + 2);
    EXPECT_EQ(title(), wasOpen ? "Expand" : "Collapse");
}

TEST_F(MessageListControllerTest, ATabThatRulesUseIsDeletedOnlyAfterTheQuestionAndTakesTheirActions) {
    auto& store = startWith({work});
    auto& organizer = store.organizer();
    const CustomTab receipts(Uuid::random(), "Receipts", "doc", {});
    const CustomTab travel(Uuid::random(), "Travel", "paperplane", {});
    organizer.layout.customTabs = {receipts, travel};
    MailRule rule;
    rule.name = "Shop mail";
    rule.actions = {RuleAction::moveToTab(TabTarget::custom(receipts.id)), RuleAction::markRead()};
    organizer.rules.rules = {rule};
    MessageListController list;
    list.setStore(&store);
    flush();

    EXPECT_EQ(list.deleteTabQuestion(QString::fromStdString(travel.id.string())), "");
    EXPECT_EQ(list.deleteTabQuestion(QString::fromStdString(receipts.id.string())),
              "“Receipts” is used by 1 rule. Deleting the tab also removes those “Move to Tab” actions.");
    list.deleteTab(QString::fromStdString(receipts.id.string()));
    flush();
    ASSERT_EQ(organizer.layout.customTabs.size(), 1u);
    EXPECT_EQ(organizer.layout.customTabs[0].name, "Travel");
    ASSERT_EQ(organizer.rules.rules.size(), 1u);
    EXPECT_EQ(organizer.rules.rules[0].actions, std::vector<RuleAction>{RuleAction::markRead()});
}

}  // namespace
}  // namespace corvane
