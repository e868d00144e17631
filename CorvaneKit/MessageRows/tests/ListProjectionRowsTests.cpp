// The rows stage: scope and tabs, quick filters, sections, the pinned fold, sender groups and
// every count.
#include <gtest/gtest.h>

#include "MessageRows/ListProjection.h"
#include "MessageRows/tests/ListTestSupport.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

using listtest::at;
using listtest::firstUIDs;
using listtest::Mail;
using listtest::message;
using listtest::shared;

// A small inbox, newest first:
//   1 ann, primary, unread            4 vip, primary, seen
//   2 bob, updates, flagged           5 dan, paperTrail, unread, attachment
//   3 cat, promotions, pinned         6 eve, custom "Work", seen
ListBase sampleBase(const Uuid& work) {
    // Three parallel vectors: entry i of tabs and of targets belongs to threads[i], so adding a
    // conversation means extending each of them at the same place. The expected values in the
    // tests below refer to conversations by UID, which here is the index plus one.
    ListBase base;
    base.threads = {
        shared({message({.uid = 1, .from = "ann@x.test", .minute = 60, .flags = {}})}),
        shared({message({.uid = 2, .from = "bob@x.test", .minute = 50, .flags = {"\\Seen", "\\FLAGGED"}})}),
        shared({message({.uid = 3, .from = "cat@x.test", .minute = 40})}),
        shared({message({.uid = 4, .from = "VIP@x.test", .minute = 30})}),
        shared({message({.uid = 5, .from = "dan@x.test", .minute = 20, .flags = {}, .attachments = true})}),
        shared({message({.uid = 6, .from = "eve@x.test", .minute = 10})}),
    };
    // Conversation 6 is primary in this vector but custom(work) in targets. The tests expect it
    // under the custom tab and not under primary, which counts 2 conversations (1 and 4) and not
    // 3, so targets decides where both are filled.
    base.tabs = {InboxTab::primary, InboxTab::updates, InboxTab::promotions,
                 InboxTab::primary, InboxTab::paperTrail, InboxTab::primary};
    base.targets = {TabTarget::builtIn(InboxTab::primary), TabTarget::builtIn(InboxTab::updates),
                    TabTarget::builtIn(InboxTab::promotions), TabTarget::builtIn(InboxTab::primary),
                    TabTarget::builtIn(InboxTab::paperTrail), TabTarget::custom(work)};
    return base;
}

// Describes one VIP and one pinned conversation but leaves pinsApply and vipsFirst at their
// defaults; a test that wants a pinned or VIP section has to switch it on itself.
ListRowsOptions sampleOptions() {
    ListRowsOptions options;
    options.vips = VIPList({"vip@x.test"});
    // The pin is made from a separately built copy of message 3. It still matches the conversation
    // in the base because message() derives the same message ID from the same UID; pins go by
    // message identity, not by object.
    options.pins.pin(MessageThread{{message({.uid = 3, .from = "cat@x.test", .minute = 40})}}, std::nullopt, at(0));
    return options;
}

// Flattens the rows to one number each, in display order, so a whole list can be compared at once.
// A sender group becomes 0, which no test message uses as its UID; a conversation becomes the UID
// of its first message.
std::vector<std::uint32_t> rowUIDs(const ListRows& rows) {
    std::vector<std::uint32_t> uids;
    // isGroup() has to be asked first: threadValue() is dereferenced, which is only meant for a
    // row holding a conversation.
    for (const ListRow& row : rows.rows)
        uids.push_back(row.isGroup() ? 0 : row.threadValue()->messages.front().uid);
    return uids;
}

// Every quick filter on the whole inbox (no tabs), then on the primary tab.
TEST(ListProjectionRows, QuickFiltersAndTabsTable) {
    // The same identifier has to reach both the base and options.customTab. With two random ones
    // the custom tab would select nothing, and the {6} case would fail.
    const Uuid work = Uuid::random();
    const ListBase base = sampleBase(work);
    struct Case {
        bool showsTabs;
        InboxTab tab;
        bool custom;
        QuickFilter filter;
        std::vector<std::uint32_t> shown;
    };
    // Unread gives 1 and 5 because those two are built with empty flags. Flagged gives 2 although
    // its flag is spelled "\FLAGGED", so flags compare without case. With tabs, primary shows 1
    // and 4 but not 6, and the VIP filter on updates is empty because conversation 4 lives in
    // primary.
    const std::vector<Case> cases = {
        {false, InboxTab::primary, false, QuickFilter::all, {1, 2, 3, 4, 5, 6}},
        {false, InboxTab::primary, false, QuickFilter::unread, {1, 5}},
        {false, InboxTab::primary, false, QuickFilter::flagged, {2}},
        {false, InboxTab::primary, false, QuickFilter::attachments, {5}},
        {false, InboxTab::primary, false, QuickFilter::vips, {4}},
        {true, InboxTab::primary, false, QuickFilter::all, {1, 4}},
        {true, InboxTab::primary, false, QuickFilter::unread, {1}},
        {true, InboxTab::updates, false, QuickFilter::all, {2}},
        {true, InboxTab::promotions, false, QuickFilter::all, {3}},
        {true, InboxTab::paperTrail, false, QuickFilter::attachments, {5}},
        {true, InboxTab::primary, true, QuickFilter::all, {6}},  // the custom tab wins over `tab`
        {true, InboxTab::updates, false, QuickFilter::vips, {}},
    };
    for (const Case& c : cases) {
        // Starts from plain options and not from sampleOptions(): no pins and no vipsFirst, so
        // nothing can leave the main rows for another section.
        ListRowsOptions options;
        options.vips = VIPList({"vip@x.test"});
        options.showsTabs = c.showsTabs;
        options.tab = c.tab;
        if (c.custom) options.customTab = work;
        options.quickFilter = c.filter;
        const ListRows rows = ListProjection::rows(base, options);
        // The cases share a single loop, so the label is what tells which combination failed.
        const std::string label = std::string(c.tab.rawValue()) + "/" + std::string(c.filter.rawValue()) +
                                  (c.custom ? "/custom" : "") + (c.showsTabs ? "/tabs" : "");
        // With no sections and no groups the rows, the visible list and the full list must hold
        // the same conversations in the same order. They part ways once something is folded or
        // grouped, as later tests show.
        EXPECT_EQ(rowUIDs(rows), c.shown) << label;
        EXPECT_EQ(firstUIDs(rows.visible), c.shown) << label;
        EXPECT_EQ(firstUIDs(rows.all), c.shown) << label;
        // The VIP list is set in every case, even with the VIP filter chosen, yet the VIP section
        // stays empty: the filter narrows the rows, while the section depends on vipsFirst.
        EXPECT_TRUE(rows.vips.empty() && rows.pinned.empty()) << label;
    }
}

// Target and tab counts cover every conversation whatever the options; filter counts the
// selected tab's conversations before the filter.
TEST(ListProjectionRows, CountsTable) {
    const Uuid work = Uuid::random();
    const ListBase base = sampleBase(work);
    using Counts = std::map<QuickFilter, std::int64_t>;
    // Holds only the expected filter counts, since those change with the selected tab. The tab and
    // target counts are checked against one fixed expectation inside the loop.
    struct Case {
        bool showsTabs;
        InboxTab tab;
        QuickFilter filter;
        Counts filters;
    };
    // In the second case the unread filter is active, yet "all" still counts 2 (conversations 1
    // and 4), unread 1 (conversation 1) and vips 1 (conversation 4). Filters without a match
    // appear with 0, and since whole maps are compared, a missing zero entry would fail.
    const std::vector<Case> cases = {
        {false, InboxTab::primary, QuickFilter::all,
         {{QuickFilter::all, 6}, {QuickFilter::unread, 2}, {QuickFilter::flagged, 1},
          {QuickFilter::attachments, 1}, {QuickFilter::vips, 1}}},
        {true, InboxTab::primary, QuickFilter::unread,
         {{QuickFilter::all, 2}, {QuickFilter::unread, 1}, {QuickFilter::flagged, 0},
          {QuickFilter::attachments, 0}, {QuickFilter::vips, 1}}},
        {true, InboxTab::promotions, QuickFilter::flagged,
         {{QuickFilter::all, 1}, {QuickFilter::unread, 0}, {QuickFilter::flagged, 0},
          {QuickFilter::attachments, 0}, {QuickFilter::vips, 0}}},
    };
    for (const Case& c : cases) {
        ListRowsOptions options = sampleOptions();
        // Pins apply here so that conversation 3 moves to the pinned section. It must still be
        // counted: promotions expects "all" to be 1 although its one conversation is pinned.
        options.pinsApply = true;
        options.showsTabs = c.showsTabs;
        options.tab = c.tab;
        options.quickFilter = c.filter;
        const ListRows rows = ListProjection::rows(base, options);
        EXPECT_EQ(rows.filterCounts, c.filters) << c.tab.rawValue();
        // Each count is {conversations, unread ones}. Primary is {2, 1} from conversations 1 and
        // 4, of which 1 is unread. The four entries add up to 5 of the 6 conversations; the sixth
        // belongs to the custom tab and shows up in targetCounts alone.
        const std::map<InboxTab, ListRows::Count> tabs{{InboxTab::primary, {2, 1}},
                                                       {InboxTab::updates, {1, 0}},
                                                       {InboxTab::promotions, {1, 0}},
                                                       {InboxTab::paperTrail, {1, 1}}};
        EXPECT_EQ(rows.tabCounts, tabs);
        // The four built-in tabs plus the custom one that conversation 6 belongs to.
        EXPECT_EQ(rows.targetCounts.size(), 5u);
        EXPECT_EQ(rows.targetCounts.at(TabTarget::custom(work)), (ListRows::Count{1, 0}));
        EXPECT_EQ(rows.targetCounts.at(TabTarget::builtIn(InboxTab::primary)), (ListRows::Count{2, 1}));
    }
}

// With an empty base the counts must still hold an entry per built-in tab, so that at() on a
// built-in tab finds a zero and does not throw.
TEST(ListProjectionRows, NoThreadsStillCountTheBuiltInTabs) {
    ListRowsOptions options;
    options.customTab = Uuid::random();
    ListRows rows = ListProjection::rows(ListBase::empty(), options);
    EXPECT_EQ(rows.targetCounts.size(), 4u);  // a custom tab without conversations has no entry
    EXPECT_EQ(rows.tabCounts.size(), 4u);
    for (const auto& [tab, count] : rows.tabCounts) EXPECT_EQ(count, (ListRows::Count{0, 0}));
    EXPECT_EQ(rows.filterCounts.at(QuickFilter::all), 0);
    EXPECT_TRUE(rows.pinnedOpen);
    // pinnedOpen follows the fold option even when there is nothing pinned; it does not depend on
    // the section having content.
    options.pinnedFolded = true;
    EXPECT_FALSE(ListProjection::rows(ListBase::empty(), options).pinnedOpen);
    EXPECT_TRUE(ListRows::empty().pinnedOpen && ListRows::empty().rows.empty());
}

// A pinned conversation of another tab: in the pinned section when pins apply; otherwise only
// when kept, then among the rows (or in the VIP section when its sender is a VIP).
TEST(ListProjectionRows, PinnedAndKeptConversationsOfOtherTabs) {
    const Uuid work = Uuid::random();
    ListBase base = sampleBase(work);
    // Options name a kept conversation by a message's id(), not by its UID or its position in the
    // base.
    const std::string pinnedKey = base.threads[2]->messages.front().id();
    struct Case {
        const char* name;
        bool pinsApply;
        bool kept;
        bool vipsFirst;
        std::vector<std::uint32_t> pinned, vips, rows;
    };
    // The selected tab is updates, which holds conversation 2 alone, while the pinned conversation
    // 3 is in promotions. Kept without pins it joins the rows as {2, 3}, its place by date (minute
    // 40 after 50). In the last case the VIP section stays empty because VIP conversation 4 is in
    // primary and is neither pinned nor kept.
    const std::vector<Case> cases = {
        {"pins apply", true, false, false, {3}, {}, {2}},
        {"pins off", false, false, false, {}, {}, {2}},
        {"pins off, kept", false, true, false, {}, {}, {2, 3}},
        {"pins apply, vips first", true, false, true, {3}, {}, {2}},
    };
    for (const Case& c : cases) {
        ListRowsOptions options = sampleOptions();
        options.showsTabs = true;
        options.tab = InboxTab::updates;
        options.pinsApply = c.pinsApply;
        options.vipsFirst = c.vipsFirst;
        if (c.kept) options.keeping = {pinnedKey};
        const ListRows rows = ListProjection::rows(base, options);
        EXPECT_EQ(firstUIDs(rows.pinned), c.pinned) << c.name;
        EXPECT_EQ(firstUIDs(rows.vips), c.vips) << c.name;
        EXPECT_EQ(rowUIDs(rows), c.rows) << c.name;
        // The promotions count stays at one seen conversation whether conversation 3 is shown as
        // pinned, among the rows or not at all.
        EXPECT_EQ(rows.tabCounts.at(InboxTab::promotions), (ListRows::Count{1, 0})) << c.name;
        EXPECT_EQ(rows.filterCounts.at(QuickFilter::all), 1) << c.name;  // kept ones are not counted
    }

    // A kept VIP conversation of another tab goes to the VIP section when VIPs come first.
    ListRowsOptions options = sampleOptions();
    options.showsTabs = true;
    options.tab = InboxTab::updates;
    options.vipsFirst = true;
    // Conversation 4 is in primary and not in the selected updates tab, so keeping it is the one
    // reason it can appear here.
    options.keeping = {base.threads[3]->messages.front().id()};
    const ListRows rows = ListProjection::rows(base, options);
    EXPECT_EQ(firstUIDs(rows.vips), (std::vector<std::uint32_t>{4}));
    // The VIP section is listed before the rows, so 4 (minute 30) precedes the newer 2 (minute
    // 50). Pinned conversation 3 is absent, as it is neither in this tab nor kept.
    EXPECT_EQ(firstUIDs(rows.visible), (std::vector<std::uint32_t>{4, 2}));
}

// Covers the precedence between the two sections in three steps: pinned wins over VIP, VIP takes
// over once pins no longer apply, and no section is made from an empty VIP list.
TEST(ListProjectionRows, VipSectionYieldsToPinsAndNeedsVIPs) {
    const ListBase base = sampleBase(Uuid::random());
    ListRowsOptions options = sampleOptions();
    options.vipsFirst = true;
    options.pinsApply = true;
    // The VIP's conversation is pinned too: it is shown pinned.
    options.pins.pin(*base.threads[3], std::nullopt, at(0));
    ListRows rows = ListProjection::rows(base, options);
    // Conversation 4 qualifies for both sections but must be listed once, so the VIP section below
    // is expected to be empty.
    EXPECT_EQ(firstUIDs(rows.pinned), (std::vector<std::uint32_t>{3, 4}));
    EXPECT_TRUE(rows.vips.empty());
    options.pinsApply = false;
    rows = ListProjection::rows(base, options);
    // The pins are still stored in the options, but with pinsApply off they have no effect: 4
    // moves to the VIP section and 3 returns to its place by date between 2 and 5.
    EXPECT_EQ(firstUIDs(rows.vips), (std::vector<std::uint32_t>{4}));
    EXPECT_EQ(firstUIDs(rows.visible), (std::vector<std::uint32_t>{4, 1, 2, 3, 5, 6}));
    EXPECT_EQ(firstUIDs(rows.all), (std::vector<std::uint32_t>{4, 1, 2, 3, 5, 6}));
    // vipsFirst remains true, so the empty section is due to the empty VIP list alone.
    options.vips = VIPList();
    rows = ListProjection::rows(base, options);
    EXPECT_TRUE(rows.vips.empty());
}

TEST(ListProjectionRows, UnreadFilterKeepsAConversationOnlyWhileKept) {
    const ListBase base = sampleBase(Uuid::random());
    ListRowsOptions options;
    options.quickFilter = QuickFilter::unread;
    // Conversation 2 carries the seen flag, as if it had been opened while the unread filter was
    // on. Keeping it prevents the row from vanishing under the reader.
    const std::string justRead = base.threads[1]->messages.front().id();
    EXPECT_EQ(rowUIDs(ListProjection::rows(base, options)), (std::vector<std::uint32_t>{1, 5}));
    options.keeping = {justRead};
    // The kept conversation returns at its own place by date, between 1 and 5, and is not appended
    // at the end.
    EXPECT_EQ(rowUIDs(ListProjection::rows(base, options)), (std::vector<std::uint32_t>{1, 2, 5}));
}

TEST(ListProjectionRows, FoldedPinnedSectionOpensForTheKeptMessage) {
    const ListBase base = sampleBase(Uuid::random());
    ListRowsOptions options = sampleOptions();
    options.pinsApply = true;
    options.pinnedFolded = true;
    ListRows rows = ListProjection::rows(base, options);
    // Folding hides the section's conversations from visible, but pinned still lists them and all
    // still begins with them. Code that needs what is on screen reads visible; code that must
    // reach hidden conversations reads all.
    EXPECT_FALSE(rows.pinnedOpen);
    EXPECT_EQ(firstUIDs(rows.pinned), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(firstUIDs(rows.visible), (std::vector<std::uint32_t>{1, 2, 4, 5, 6}));
    EXPECT_EQ(firstUIDs(rows.all), (std::vector<std::uint32_t>{3, 1, 2, 4, 5, 6}));
    // pinnedFolded is still true. The kept message overrides the fold, since otherwise the
    // conversation being kept would be hidden.
    options.keeping = {base.threads[2]->messages.front().id()};
    rows = ListProjection::rows(base, options);
    EXPECT_TRUE(rows.pinnedOpen);
    EXPECT_EQ(firstUIDs(rows.visible), (std::vector<std::uint32_t>{3, 1, 2, 4, 5, 6}));
}

// Ann twice (named, then in capitals inside brackets), Bob once, two without a sender.
ListBase groupingBase() {
    // Leaves targets and digest unset, so the rows have to be made from the threads and tabs
    // alone.
    ListBase base;
    base.threads = {
        shared({message({.uid = 1, .from = "ann@x.test", .name = "Ann", .minute = 60})}),
        shared({message({.uid = 2, .from = "", .minute = 55})}),
        shared({message({.uid = 3, .from = "bob@x.test", .minute = 50})}),
        // The older message is Bob's, the newest Ann's: the newest decides.
        shared({message({.uid = 4, .from = "bob@x.test", .minute = 1}),
                message({.uid = 5, .from = "<ANN@X.TEST>", .minute = 45, .flags = {}})}),
        shared({message({.uid = 6, .from = "", .minute = 40})}),
    };
    // tabs must have one entry per thread; taking the length from threads keeps the two in step
    // when a conversation is added above.
    base.tabs.assign(base.threads.size(), InboxTab::primary);
    return base;
}

// Conversations from Ann fold into one row at the place of her newest one. Bob, with a single
// conversation, stays a plain row, and the two without a sender are not grouped with each other,
// which leaves 4 rows out of 5 conversations.
TEST(ListProjectionRows, GroupsBySenderOfTheNewestMessage) {
    const ListBase base = groupingBase();
    ListRowsOptions options;
    options.groupBySender = true;
    ListRows rows = ListProjection::rows(base, options);
    ASSERT_EQ(rows.rows.size(), 4u);
    // Points into rows.rows, so it is valid only until rows is assigned again further down; the
    // checks that use it have to come before that.
    const SenderGroup* group = rows.rows[0].groupValue();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->sender, "ann@x.test");
    EXPECT_EQ(group->name, "Ann");
    EXPECT_FALSE(group->expanded);
    // Threads hold their messages oldest first, and firstUIDs() reads the first, so the
    // conversation whose newest message is 5 is reported as 4.
    EXPECT_EQ(firstUIDs(group->threads), (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(rows.rows[0].id(), SenderGroup::idFor("ann@x.test"));
    EXPECT_EQ(rowUIDs(rows), (std::vector<std::uint32_t>{0, 2, 3, 6}));
    // visible leaves out the threads of a folded group, while all keeps them at their places by
    // date: 4 comes after 3 there, not next to 1.
    EXPECT_EQ(firstUIDs(rows.visible), (std::vector<std::uint32_t>{2, 3, 6}));
    EXPECT_EQ(firstUIDs(rows.all), (std::vector<std::uint32_t>{1, 2, 3, 4, 6}));
    EXPECT_EQ(rows.group(SenderGroup::idFor("ann@x.test")), group);
    // Looks up the second message of a conversation inside a folded group: any message of the
    // thread finds it, visible or not, and the result is the same shared pointer the base holds.
    EXPECT_EQ(rows.threadContaining(base.threads[3]->messages.back().id()), base.threads[3]);
    EXPECT_EQ(rows.unreadCount(), 0u);  // the unread message is in the folded group

    options.expandedGroups = {SenderGroup::idFor("ann@x.test")};
    rows = ListProjection::rows(base, options);
    EXPECT_TRUE(rows.rows[0].groupValue()->expanded);
    // Once open, the group's conversations stand together where the group row is, so 4 now comes
    // before 2 and 3 although it is older than both.
    EXPECT_EQ(firstUIDs(rows.visible), (std::vector<std::uint32_t>{1, 4, 2, 3, 6}));
    EXPECT_EQ(rows.unreadCount(), 1u);

    // A kept message opens its group too.
    options.expandedGroups.clear();
    // This is the older message of the conversation, the one from Bob. Ann's group opens all the
    // same, because keeping goes by membership in the thread and not by the newest message.
    options.keeping = {base.threads[3]->messages.front().id()};
    EXPECT_TRUE(ListProjection::rows(base, options).rows[0].groupValue()->expanded);
}

TEST(ListProjectionRows, GroupNameFallsBackToTheAddress) {
    ListBase base;
    // The first conversation has no display name and the older one has "Zed". The group takes its
    // name from the first, so it shows that address and does not borrow the older name.
    base.threads = {shared({message({.uid = 1, .from = "Zed@X.test", .minute = 2})}),
                    shared({message({.uid = 2, .from = "zed@x.test", .name = "Zed", .minute = 1})})};
    base.tabs.assign(2, InboxTab::primary);
    ListRowsOptions options;
    options.groupBySender = true;
    const ListRows rows = ListProjection::rows(base, options);
    ASSERT_EQ(rows.rows.size(), 1u);
    // The fallback keeps the capitals as they came in the message, unlike the group's sender,
    // which is in lower case.
    EXPECT_EQ(rows.rows[0].groupValue()->name, "Zed@X.test");
}

// Copies a filled set of options, changes a single field and expects the copy to differ. A field
// left out of the comparison would let results for other options pass as equal.
TEST(ListProjectionRows, OptionsCompareAndHashEveryField) {
    ListRowsOptions a = sampleOptions();
    ListRowsOptions b = a;
    EXPECT_EQ(a, b);
    // Equal options must hash equally, or a hashed container would not find an entry that is
    // there.
    EXPECT_EQ(std::hash<ListRowsOptions>{}(a), std::hash<ListRowsOptions>{}(b));
    b.expandedGroups.insert(SenderGroup::idFor("x@y.test"));
    EXPECT_NE(a, b);
    // Undoes the previous change first, so that the next difference comes from customTab alone.
    b = a;
    b.customTab = Uuid::random();
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<ListRowsOptions>{}(a), std::hash<ListRowsOptions>{}(b));
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Turns a result into lines of text so that two results can be compared with one EXPECT_EQ and a
// failure prints readable differences. It covers the sections, the row ids with their open state,
// the filter and tab counts and the pinned fold; a field added to ListRows is compared only once
// it is added here.
std::vector<std::string> describe(const ListRows& rows) {
    std::vector<std::string> out;
    const auto list = [&](const char* name, const std::vector<SharedThread>& threads) {
        std::string line = name;
        for (const auto& thread : threads) line += " " + std::to_string(thread->messages.front().uid);
        out.push_back(line);
    };
    list("vips", rows.vips);
    list("pinned", rows.pinned);
    list("visible", rows.visible);
    list("all", rows.all);
    // A row's id alone would not tell a folded group from an open one, hence the suffix.
    // groupValue() is reached only after isGroup() has held.
    for (const ListRow& row : rows.rows) out.push_back("row " + row.id() + (row.isGroup() && row.groupValue()->expanded ? " open" : ""));
    for (const auto& [filter, n] : rows.filterCounts) out.push_back(std::string(filter.rawValue()) + " " + std::to_string(n));
    for (const auto& [tab, n] : rows.tabCounts)
        out.push_back(std::string(tab.rawValue()) + " " + std::to_string(n.rows) + "/" + std::to_string(n.unread));
    out.push_back(rows.pinnedOpen ? "open" : "folded");
    return out;
}

// The base stage's digest and the messages themselves give the same rows, also for identifiers
// that need the full key rule (blanks, capitals beyond ASCII) and for a second VIP sender.
TEST(ListProjectionRows, DigestAndMessagesAgree) {
    ListBaseInput input;
    input.inboxView = true;
    input.conversations = true;
    std::vector<MessageSummary> messages = {
        message({.uid = 1, .from = "ann@x.test", .minute = 9, .messageID = " <ÄBC@x.test> "}),
        message({.uid = 2, .from = "bob@x.test", .minute = 8, .flags = {}, .messageID = "<Mixed@X.test>"}),
        message({.uid = 3, .from = "ann@x.test", .name = "Ann", .minute = 7, .attachments = true}),
        message({.uid = 4, .from = "", .minute = 6, .flags = {"\\Flagged"}}),
        message({.uid = 5, .from = "bob@x.test", .minute = 5}),
        message({.uid = 6, .from = "not an address", .minute = 4}),
    };
    // The Mail builder gives a message one sender at most, so the second sender is added by hand.
    // Message 5 is then a VIP message although its first sender is Bob.
    messages[4].from.push_back(MailAddress(std::nullopt, "VIP@x.test"));
    input.messages = std::move(messages);
    const ListBase withDigest = ListProjection::base(input);
    // Without a digest here both sides of the comparison below would take the same path and agree
    // without proving anything.
    ASSERT_NE(withDigest.digest, nullptr);
    // A copy that differs in the digest alone, so any difference in the rows comes from where the
    // facts about the messages were read.
    ListBase without = withDigest;
    without.digest = nullptr;

    ListRowsOptions options;
    options.vips = VIPList({"vip@x.test"});
    options.pins.pin(MessageThread{{input.messages[0]}}, std::nullopt, at(0));
    options.pins.pin(MessageThread{{input.messages[1]}}, std::nullopt, at(0));
    ASSERT_TRUE(options.pins.entries.contains("<äbc@x.test>"));
    for (const bool pins : {false, true})
        for (const bool group : {false, true})
            for (const QuickFilter filter : QuickFilter::allCases()) {
                // vipsFirst follows group and pinnedFolded follows pins, which varies four options
                // with two loops. Message 3 is kept throughout, so filters that would drop it
                // still have to deal with it.
                options.pinsApply = pins;
                options.groupBySender = group;
                options.vipsFirst = group;
                options.quickFilter = filter;
                options.pinnedFolded = pins;
                options.keeping = {input.messages[2].id()};
                EXPECT_EQ(describe(ListProjection::rows(withDigest, options)), describe(ListProjection::rows(without, options)))
                    << pins << group << filter.rawValue();
            }
    // Fresh options drop the filter, grouping and fold left by the loop. Agreement alone could
    // mean that both sides miss the pin, so this checks that the digest path really finds message
    // 1.
    options = ListRowsOptions();
    options.pinsApply = true;
    options.pins.pin(MessageThread{{input.messages[0]}}, std::nullopt, at(0));
    EXPECT_EQ(firstUIDs(ListProjection::rows(withDigest, options).pinned), (std::vector<std::uint32_t>{1}));

    // Threads replaced after the base stage: the stale digest is not used.
    ListBase changed = withDigest;
    // The copied digest still describes the six messages of the old base. Used for this single
    // unread thread it would give wrong flags and counts, whereas {1, 1} below can only come from
    // message 9 itself.
    changed.threads = {shared({message({.uid = 9, .flags = {}})})};
    changed.tabs = {InboxTab::primary};
    const ListRows rows = ListProjection::rows(changed, ListRowsOptions());
    EXPECT_EQ(firstUIDs(rows.visible), (std::vector<std::uint32_t>{9}));
    EXPECT_EQ(rows.tabCounts.at(InboxTab::primary), (ListRows::Count{1, 1}));
}

}  // namespace
}  // namespace corvane
