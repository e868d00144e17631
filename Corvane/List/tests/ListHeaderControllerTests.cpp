/*
 * Reads the list header through a full MessageListController on a test store: the title, the count
 * beside it, the title menu and the snoozed badge, along with the quick filter chips. State is
 * changed through the store, the filters or the header itself, and flush() lets the queued work
 * finish before most reads. Folder counts are the exception: they are set after the flush, right
 * before the subtitle is read.
 */
#include "List/qt/ListHeaderController.h"

#include "List/qt/MessageListController.h"
#include "List/qt/QuickFilterController.h"
#include "List/tests/ListControllerHarness.h"

namespace corvane {
namespace {

using namespace testing;

class ListHeaderControllerTest : public ListControllerHarness {};

TEST_F(ListHeaderControllerTest, TheHeaderNamesTheMailboxAndFilterAndCountsTheChips) {
    auto& store = startWith({work});
    // Messages 3 and 1 are unread, and message 2 is read and flagged. This gives the 3 rows, 2
    // unread and 1 starred expected below.
    store.setMessages({mail(3, "INBOX", work, "a", {}), mail(2, "INBOX", work, "b", {"\\Seen", "\\Flagged"}), mail(1, "INBOX", work, "c", {})});
    MessageListController list;
    list.setStore(&store);
    flush();
    EXPECT_EQ(list.header().title(), "Inbox · Primary");
    list.quickFilters().choose("flagged");
    flush();
    EXPECT_EQ(list.header().title(), "Inbox · Primary · Starred");
    // Without the split inbox the tab's name leaves the title, while the chosen filter stays.
    store.setSplitInbox(false);
    flush();
    EXPECT_EQ(list.header().title(), "Inbox · Starred");
    std::vector<std::string> chips;
    // An empty count leaves the bare title, so only Unread has a number here; the one starred
    // message shows up in the tooltip and spoken name.
    for (const auto& chip : list.quickFilters().chips()) {
        const auto map = chip.toMap();
        chips.push_back((map.value("active").toBool() ? "*" : "") + map.value("title").toString().toStdString() +
                        map.value("count").toString().toStdString());
    }
    EXPECT_EQ(chips, (std::vector<std::string>{"All", "Unread2", "*Starred", "Attachments", "VIPs"}));
    // Tooltips and spoken names carry the real counts of every chip.
    std::vector<std::string> tooltips, spoken;
    for (const auto& chip : list.quickFilters().chips()) {
        tooltips.push_back(chip.toMap().value("tooltip").toString().toStdString());
        spoken.push_back(chip.toMap().value("accessibleName").toString().toStdString());
    }
    EXPECT_EQ(tooltips, (std::vector<std::string>{"Show all messages", "Show only unread (2)", "Show only flagged (1)",
                                                  "Show only attachments (0)", "Show only vips (0)"}));
    // The counts ignore the chosen filter: the model holds just "b" under Starred, yet All still
    // speaks of 3 rows. A count of one takes the singular "row".
    EXPECT_EQ(spoken, (std::vector<std::string>{"All filter, 3 rows", "Unread filter, 2 rows", "Starred filter, 1 row",
                                                "Attachments filter, 0 rows", "VIPs filter, 0 rows"}));
    EXPECT_EQ(column(list.model(), ListRowsModel::subjectRole), (std::vector<std::string>{"b"}));
}

// The count beside the title: the selection's size, else the source's own count.
TEST_F(ListHeaderControllerTest, TheSubtitleCountsTheSelectionThenTheSourcesUnreadOrMessages) {
    auto& store = startWith({work, home});
    // The counts as the server last reported them (a sync of the shown folder reports its own).
    const auto counted = [&](std::int64_t inboxUnread) {
        store.setMailboxes(
            work.id, {folder("INBOX", SpecialUse::inbox, inboxUnread, 5), folder("Lists", std::nullopt, 0, 7),
                      folder("Empty", std::nullopt), folder("Junk", SpecialUse::junk)});
        store.setMailboxes(home.id, {folder("INBOX", SpecialUse::inbox)});
    };
    store.setMessages({mail(2, "INBOX", work, "Plans"), mail(1, "INBOX", work, "Trip")});
    MessageListController list;
    list.setStore(&store);
    flush();
    // Called again after each flush with no flush before the read, because settling may run a sync
    // that replaces these counts.
    counted(3);
    EXPECT_EQ(list.header().subtitle(), QStringLiteral("3 unread")) << "the folder's count, not the rows loaded";
    // A plain click selects the first row and the Shift click extends the range to the second,
    // which makes two.
    list.click(0, 0);
    list.click(1, Qt::ShiftModifier);
    flush();
    counted(3);
    EXPECT_EQ(list.header().subtitle(), QStringLiteral("2 selected"));
    // Narrows the selection to a single message, which brings the folder's unread count back.
    store.changeRequests(
        [&](StoreRequests& requests) { requests.bulkSelection = {store.messages().front().id()}; });
    flush();
    counted(3);
    EXPECT_EQ(list.header().subtitle(), QStringLiteral("3 unread")) << "one selected row is no count";

    // Unread comes first, then the total: Lists has none unread and says "7 messages". A folder
    // with no messages, one the account doesn't list and no selection at all leave the subtitle
    // empty. All Inboxes with nothing unread falls back to the number of accounts.
    const struct {
        std::optional<MailboxRef> selected;
        std::int64_t inboxUnread;
        const char* subtitle;
    } cases[] = {
        {MailboxRef{work.id, "Lists"}, 3, "7 messages"}, {MailboxRef{work.id, "Empty"}, 3, ""},
        {MailboxRef{work.id, "Unlisted"}, 3, ""},        {MailboxRef::allInboxes(), 3, "3 unread"},
        {MailboxRef::allInboxes(), 0, "2 accounts"},     {std::nullopt, 3, ""},
    };
    for (const auto& c : cases) {
        store.setSelectedMailbox(c.selected);
        flush();
        counted(c.inboxUnread);
        EXPECT_EQ(list.header().subtitle(), QString::fromUtf8(c.subtitle)) << (c.selected ? c.selected->path : "none");
    }
    store.setSelectedMailbox(MailStore::unifiedFolderRef(UnifiedFolder::flagged));
    flush();
    // The message is already read, so the 1 counts messages and can't be an unread count.
    store.setMessages({mail(1, "INBOX", work, "Starred", {"\\Seen", "\\Flagged"})});
    EXPECT_EQ(list.header().subtitle(), QStringLiteral("1 messages")) << "always the plural";
}

// The title menu switches between the inboxes under "Show" and between the tabs under "Tab",
// with a mark on the current choice; it is off while searching or when it would be empty.
TEST_F(ListHeaderControllerTest, TheTitleMenuOffersTheInboxesAndTheTabsUnderTheirHeadings) {
    auto& store = startWith({work, home});
    store.setSplitInbox(true);
    MessageListController list;
    list.setStore(&store);
    flush();
    // A lambda, so that each comparison reads the menu afresh after the choices made in between.
    const auto menu = [&] { return markedTitles(list.header().titleMenu()); };
    ASSERT_TRUE(list.header().titleMenuEnabled());
    EXPECT_EQ(menu(),
              (std::vector<std::string>{"# Show", "All Inboxes", "*work@example.test", "home@example.test",
                                        "# Tab", "*Primary", "Updates", "Promotions", "Paper Trail"}));
    // The id tells the two groups apart: "tab:" and a raw value picks a tab, "unified" picks All
    // Inboxes. Each group keeps its own mark, so choosing All Inboxes leaves Updates marked.
    list.header().chooseTitle("tab:updates");
    list.header().chooseTitle("unified");
    flush();
    EXPECT_EQ(menu(),
              (std::vector<std::string>{"# Show", "*All Inboxes", "work@example.test", "home@example.test",
                                        "# Tab", "Primary", "*Updates", "Promotions", "Paper Trail"}));
    store.setSearchText("plans");
    flush();
    EXPECT_FALSE(list.header().titleMenuEnabled());
    EXPECT_TRUE(list.header().titleMenu().isEmpty());
}

// The title names To Reply and smart filters by their own names.
TEST_F(ListHeaderControllerTest, TheTitleNamesToReplyAndSmartFilters) {
    auto& store = startWith({work});
    MessageListController list;
    list.setStore(&store);
    store.setSelectedMailbox(MailStore::toReply());
    flush();
    EXPECT_EQ(list.header().title(), QStringLiteral("To Reply"));
    // A random id belongs to no filter, so there is no name to show and the title falls back to
    // "Filter".
    store.setSelectedMailbox(MailStore::smartMailboxRef(Uuid::random()));
    flush();
    EXPECT_EQ(list.header().title(), QStringLiteral("Filter"));
}

TEST_F(ListHeaderControllerTest, TheSnoozedBadgeListsPendingSnoozesAndAnEntryComesBackAtOnce) {
    auto& store = startWith({work});
    store.setMessages({mail(1, "INBOX", work, "Here")});
    MessageListController list;
    list.setStore(&store);
    flush();
    EXPECT_FALSE(list.header().showsSnoozed());

    // Only the id, subject and wake time vary between entries; the rest is the same for all three.
    auto snoozed = [&](std::string id, std::string subject, Date until) {
        SnoozeEntry entry;
        entry.messageID = std::move(id);
        entry.subject = std::move(subject);
        entry.until = until;
        entry.snoozedAt = clock->now() - std::chrono::hours(1);
        entry.mailbox = "INBOX";
        return entry;
    };
    const auto now = clock->now();
    // The entries are given out of order. The one whose time passed an hour ago is not pending, so
    // three entries count as two, and the one due in 2 hours is listed before the one due in 30.
    store.setSnoozeBook(work.id, SnoozeBook({snoozed("<late@x>", "", now + std::chrono::hours(30)),
                                            snoozed("<soon@x>", "Budget review", now + std::chrono::hours(2)),
                                            snoozed("<gone@x>", "Woke already", now - std::chrono::hours(1))}));
    flush();
    EXPECT_TRUE(list.header().showsSnoozed());
    EXPECT_EQ(list.header().snoozedLabel(), "2 snoozed");
    EXPECT_EQ(list.header().snoozedTooltip(), "2 snoozed messages");
    const auto entries = list.header().snoozedEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("Budget review — "))) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral("(no subject) — "))) << entries[1].toStdString();

    // The index is a position in snoozedEntries(), so 0 is "Budget review". Once it is gone the
    // entry without a subject moves up to 0, and the second call takes that one.
    list.header().unsnooze(0);
    flush();
    ASSERT_EQ(list.header().snoozedEntries().size(), 1);
    EXPECT_TRUE(list.header().snoozedEntries()[0].startsWith(QStringLiteral("(no subject)")));
    // The spoken label keeps the plural even for a single message.
    EXPECT_EQ(list.header().snoozedAccessibleLabel(), "1 snoozed messages");
    list.header().unsnooze(0);
    flush();
    // With the last pending entry brought back, the badge goes away again.
    EXPECT_FALSE(list.header().showsSnoozed());
}

}  // namespace
}  // namespace corvane
