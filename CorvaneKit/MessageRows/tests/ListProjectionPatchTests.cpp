// Patching the rows stage's result: conversations dropped from the base, and a change of the kept
// messages, give exactly what the rows stage gives from scratch, or decline.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "MessageRows/ListDigest.h"
#include "MessageRows/ListProjection.h"
#include "MessageRows/tests/ListTestSupport.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

using listtest::at;
using listtest::Mail;
using listtest::message;
using listtest::shared;

// Newest first: 1 ann unread, 2 bob flagged (updates), 3 cat pinned (promotions), 4 vip,
// 5 dan unread with an attachment (paper trail), 6 eve (custom tab), 7 and 8 ann again,
// 9 bob again (updates).
ListBase patchBase(const Uuid& work) {
    // threads, tabs and targets are parallel lists: index i in each is the same conversation, and
    // for the first messages uid = i + 1. The drops in the tests below are these indices, not
    // uids.
    ListBase base;
    base.threads = {
        shared({message({.uid = 1, .from = "ann@x.test", .minute = 90, .flags = {}})}),
        shared({message({.uid = 2, .from = "bob@x.test", .minute = 80, .flags = {"\\Seen", "\\Flagged"}})}),
        shared({message({.uid = 3, .from = "cat@x.test", .minute = 70})}),
        shared({message({.uid = 4, .from = "vip@x.test", .minute = 60})}),
        shared({message({.uid = 5, .from = "dan@x.test", .minute = 50, .flags = {}, .attachments = true})}),
        shared({message({.uid = 6, .from = "eve@x.test", .minute = 40})}),
        shared({message({.uid = 7, .from = "ann@x.test", .minute = 30}), message({.uid = 10, .from = "ann@x.test", .minute = 31, .flags = {}})}),
        shared({message({.uid = 8, .from = "ann@x.test", .minute = 20})}),
        shared({message({.uid = 9, .from = "bob@x.test", .minute = 10})}),
    };
    base.tabs = {InboxTab::primary, InboxTab::updates, InboxTab::promotions, InboxTab::primary, InboxTab::paperTrail,
                 InboxTab::primary, InboxTab::primary, InboxTab::primary, InboxTab::updates};
    // Targets repeat the built-in tabs except for index 5, eve's conversation, which goes to the
    // custom tab although its built-in tab is primary.
    for (const InboxTab tab : base.tabs) base.targets.push_back(TabTarget::builtIn(tab));
    base.targets[5] = TabTarget::custom(work);
    // Made last, from the finished list of threads, because its entries follow their order.
    base.digest = std::make_shared<const ListDigest>(ListDigest::of(base.threads));
    return base;
}

// Builds the smaller base the slow way: the conversations not dropped keep their order, tab and
// target. The digest is made anew, as the old one still counts the dropped conversations and their
// positions.
ListBase without(const ListBase& before, const std::vector<std::size_t>& dropped) {
    ListBase after;
    for (std::size_t i = 0; i < before.threads.size(); ++i) {
        if (std::find(dropped.begin(), dropped.end(), i) != dropped.end()) continue;
        after.threads.push_back(before.threads[i]);
        after.tabs.push_back(before.tabs[i]);
        after.targets.push_back(before.targets[i]);
    }
    after.digest = std::make_shared<const ListDigest>(ListDigest::of(after.threads));
    return after;
}

// The key of the message with this uid. It also stands for patchBase's messages, which have other
// senders and dates, so it holds only while id() doesn't depend on those.
std::string keyOf(std::uint32_t uid) { return message({.uid = uid}).id(); }

// Compares the sections, the rows and all the counts, so a patch that gets the visible rows right
// but leaves a stale count fails too.
void expectSame(const ListRows& a, const ListRows& b, const std::string& label) {
    EXPECT_EQ(a.vips, b.vips) << label;
    EXPECT_EQ(a.pinned, b.pinned) << label;
    EXPECT_EQ(a.pinnedOpen, b.pinnedOpen) << label;
    EXPECT_TRUE(a.rows == b.rows) << label;
    EXPECT_EQ(a.visible, b.visible) << label;
    EXPECT_EQ(a.all, b.all) << label;
    EXPECT_EQ(a.filterCounts, b.filterCounts) << label;
    EXPECT_EQ(a.tabCounts, b.tabCounts) << label;
    EXPECT_TRUE(a.targetCounts == b.targetCounts) << label;
}

// Options over pins, VIPs, tabs, filters, folds and groups.
std::vector<std::pair<std::string, ListRowsOptions>> optionCases(const Uuid& work) {
    // The common ground of all cases: message 4's sender is a VIP and conversation 3 is pinned.
    ListRowsOptions plain;
    plain.vips = VIPList({"vip@x.test"});
    plain.pinsApply = true;
    plain.pins.pin(MessageThread{{message({.uid = 3, .from = "cat@x.test", .minute = 70})}}, std::nullopt, at(0));
    std::vector<std::pair<std::string, ListRowsOptions>> cases = {{"plain", plain}};
    // Starts from a fresh copy of `plain` for each case, so a case differs from it only by its own
    // change and the order of the calls doesn't matter.
    auto add = [&](std::string name, auto change) {
        ListRowsOptions options = plain;
        change(options);
        cases.emplace_back(std::move(name), std::move(options));
    };
    add("vips first", [](ListRowsOptions& o) { o.vipsFirst = true; });
    add("primary tab", [](ListRowsOptions& o) { o.showsTabs = true; });
    add("updates tab keeping another tab's", [](ListRowsOptions& o) {
        o.showsTabs = true;
        o.tab = InboxTab::updates;
        // Message 5 is in the paper trail; keeping it makes it show in the updates tab, where it
        // doesn't belong.
        o.keeping = {keyOf(5)};
    });
    add("custom tab", [&](ListRowsOptions& o) {
        o.showsTabs = true;
        o.customTab = work;
    });
    add("unread", [](ListRowsOptions& o) { o.quickFilter = QuickFilter::unread; });
    add("pinned folded", [](ListRowsOptions& o) { o.pinnedFolded = true; });
    add("pinned folded, kept", [](ListRowsOptions& o) {
        o.pinnedFolded = true;
        // Keeping the pinned message holds its section open although it is folded, which is the
        // state that dropping it would end.
        o.keeping = {keyOf(3)};
    });
    add("grouped", [](ListRowsOptions& o) { o.groupBySender = true; });
    return cases;
}

TEST(ListProjectionPatch, DroppedConversationsGiveTheRowsOfTheSmallerBaseTable) {
    const Uuid work = Uuid::random();
    const ListBase before = patchBase(work);
    // Indices into the base: {0, 8} drops messages 1 and 9, the two ends, and {2, 3, 5} the
    // pinned, the VIP and the custom tab's conversation together. Nine drops under nine option
    // sets give 81 combinations.
    const std::vector<std::vector<std::size_t>> drops = {{0}, {1}, {2}, {3}, {4}, {5}, {0, 8}, {2, 3, 5}, {7}};
    for (const auto& [name, options] : optionCases(work))
        for (const auto& dropped : drops) {
            std::string label = name + " without";
            for (const std::size_t i : dropped) label += " " + std::to_string(i);
            ListRows patched = ListProjection::rows(before, options);
            // withoutThreads changes its argument in place, so a copy is needed to show that
            // declining left it alone.
            const ListRows untouched = patched;
            // Takes the base from before the drop, because the indices and the rows being patched
            // both refer to that one.
            const auto placed = ListProjection::withoutThreads(patched, before, dropped, options);
            const ListRows expected = ListProjection::rows(without(before, dropped), options);
            // Declined only where a sender group shrinks (ann's and bob's hold several) or the
            // folded pinned section would close.
            const bool shrinksGroup = options.groupBySender && !options.showsTabs &&
                                      std::any_of(dropped.begin(), dropped.end(), [](std::size_t i) {
                                          // 0, 6 and 7 are ann's conversations, 1 and 8 bob's. The
                                          // other senders have one each, so their row goes as a
                                          // whole and no group has to be worked out again.
                                          return i == 0 || i == 1 || i == 6 || i == 7 || i == 8;
                                      });
            // Index 2 is the pinned conversation, the kept one that holds the folded section open.
            const bool closesPins = name == "pinned folded, kept" &&
                                    std::find(dropped.begin(), dropped.end(), 2u) != dropped.end();
            if (shrinksGroup || closesPins) {
                // Declining must be clean: no result and not one field changed, so a caller can
                // still use the old rows until the rows stage has run.
                EXPECT_FALSE(placed) << label;
                expectSame(patched, untouched, label);
                continue;
            }
            ASSERT_TRUE(placed) << label;
            // Counts the dropped conversations, including those the tab or the filter wasn't
            // showing.
            EXPECT_EQ(*placed, dropped.size()) << label;
            expectSame(patched, expected, label);
        }
}

// `from` and `to` differ only in which keys are kept. rekept doesn't change the rows; a result
// means that the rows for `from` are already right for `to`, and nullopt that they have to be
// built again.
TEST(ListProjectionPatch, ANewSelectionKeepsTheRowsUnlessAKeptConversationMovesTable) {
    const Uuid work = Uuid::random();
    const ListBase base = patchBase(work);
    ListRowsOptions plain;
    plain.pinsApply = true;
    plain.pins.pin(MessageThread{{message({.uid = 3, .from = "cat@x.test", .minute = 70})}}, std::nullopt, at(0));
    struct Case {
        std::string name;
        std::function<void(ListRowsOptions&)> change;
        std::set<std::string> from, to;
        bool keeps;
    };
    // The cases that decline are those where a kept key changes what is shown. Under the unread
    // filter, message 4 is read and shows only while kept, so moving on to 1 must remove it.
    // Message 8 is in ann's group, and 3 would open the folded pins. Message 10 is a reply inside
    // conversation 7, and 5 is dan's only conversation, so selecting them moves nothing.
    const std::vector<Case> cases = {
        {"one row to another", [](ListRowsOptions&) {}, {keyOf(1)}, {keyOf(4)}, true},
        {"a reply of a conversation", [](ListRowsOptions&) {}, {keyOf(1)}, {keyOf(10)}, true},
        {"nothing kept any more", [](ListRowsOptions&) {}, {keyOf(1)}, {}, true},
        {"a key of no message", [](ListRowsOptions&) {}, {}, {"nothing"}, true},
        {"another tab's row", [](ListRowsOptions& o) { o.showsTabs = true; }, {keyOf(1)}, {keyOf(2)}, false},
        {"off the unread filter", [](ListRowsOptions& o) { o.quickFilter = QuickFilter::unread; }, {keyOf(4)}, {keyOf(1)}, false},
        {"into a sender group", [](ListRowsOptions& o) { o.groupBySender = true; }, {keyOf(4)}, {keyOf(8)}, false},
        {"a single row while grouped", [](ListRowsOptions& o) { o.groupBySender = true; }, {keyOf(4)}, {keyOf(5)}, true},
        {"into the folded pins", [](ListRowsOptions& o) { o.pinnedFolded = true; }, {keyOf(4)}, {keyOf(3)}, false},
    };
    for (const auto& c : cases) {
        ListRowsOptions from = plain;
        // The change is made before `to` is copied, so both sides share it and keeping is the only
        // difference.
        c.change(from);
        from.keeping = c.from;
        ListRowsOptions to = from;
        to.keeping = c.to;
        const ListRows rows = ListProjection::rows(base, from);
        const auto placed = ListProjection::rekept(rows, base, from, to);
        EXPECT_EQ(placed.has_value(), c.keeps) << c.name;
        if (placed) {
            // The result stays at 4 or less out of nine conversations, so the work follows the
            // keys that changed and not the length of the list.
            EXPECT_LE(*placed, 4u) << c.name;
            expectSame(rows, ListProjection::rows(base, to), c.name);
        }
    }
    // Any other option changed: the rows stage runs.
    ListRowsOptions other = plain;
    // Both sides keep nothing here, so the filter alone must be enough to decline.
    other.quickFilter = QuickFilter::flagged;
    EXPECT_FALSE(ListProjection::rekept(ListProjection::rows(base, plain), base, plain, other));
}

}  // namespace
}  // namespace corvane
