// An older page joins the cached list base instead of the whole list being threaded and
// classified again: whatever the page holds, the base is the one a full recompute gives, and
// the page is merged only where that is sure. A read or a star likewise patches the base.
#include <random>

#include "MailStore/tests/StoreHarness.h"
#include "MessageList/UnifiedInbox.h"
#include "MessageRows/ListDigest.h"
#include "MessageRows/ListProjection.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// A conversation of a base as the list shows it: its messages, built-in tab and tab target.
std::vector<std::string> described(const ListBase& base) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < base.threads.size(); ++i) {
        std::string line;
        for (const MessageSummary& message : base.threads[i]->messages) line += std::to_string(message.uid) + " ";
        line += std::string(base.tabs[i].rawValue());
        if (!base.targets.empty())
            line += base.targets[i].customID() ? " custom" : " " + std::string(base.targets[i].builtInTab()->rawValue());
        out.push_back(std::move(line));
    }
    return out;
}

// The rows of the primary tab and every tab's count, read from the base's digest where it has one.
std::vector<std::string> shown(const ListBase& base) {
    ListRowsOptions options;
    options.showsTabs = true;
    const ListRows rows = ListProjection::rows(base, options);
    std::vector<std::string> out;
    for (const SharedThread& thread : rows.visible) out.push_back(std::to_string(thread->messages.back().uid));
    for (const auto& [tab, count] : rows.tabCounts) out.push_back(std::string(tab.rawValue()) + "=" + std::to_string(count.rows) + "/" + std::to_string(count.unread));
    return out;
}

// The conversations in order, each message by account and UID: accounts of the unified inbox
// use the same UIDs.
std::vector<std::string> spelledOut(const std::vector<SharedThread>& threads) {
    std::vector<std::string> out;
    for (const SharedThread& thread : threads) {
        std::string line;
        for (const MessageSummary& message : thread->messages)
            line += message.accountID->string().substr(0, 4) + ":" + std::to_string(message.uid) + " ";
        out.push_back(std::move(line));
    }
    return out;
}

// The list's input before an older page (`listed`) and after it (`listed`, then `page`).
std::pair<ListBaseInput, ListBaseInput> beforeAndAfter(const ListBaseInput& input, const std::vector<MessageSummary>& listed,
                                                       const std::vector<MessageSummary>& page) {
    std::vector<MessageSummary> all = listed;
    all.insert(all.end(), page.begin(), page.end());
    std::pair<ListBaseInput, ListBaseInput> inputs{input, input};
    inputs.first.messages = listed;
    inputs.second.messages = all;
    return inputs;
}

struct PageCase {
    std::string name;
    // Listed messages are UIDs 1 to 6 (newest first), the page 7 to 12 (older); each case
    // shapes them and the books.
    std::function<void(std::vector<MessageSummary>& listed, std::vector<MessageSummary>& page, ListBaseInput& input)>
        shape;
    bool merged;  // the page is merged rather than the base recomputed
};

TEST(ListPipelinePaging, AnOlderPageGivesTheBaseAFullRecomputeGives) {
    const Uuid account = Uuid::random();
    const Date now = VirtualClock::defaultStart();
    const auto replyTo = [](MessageSummary& reply, std::uint32_t uid) {
        const std::string id = "<m" + std::to_string(uid) + "@example.test>";
        reply.inReplyTo = id;
        reply.references = std::vector<std::string>{id};
    };
    const auto from = [](MessageSummary& message, std::string email) {
        message.from = {MailAddress(std::string_view("Someone"), std::move(email))};
    };
    const auto byID = [](std::vector<MessageSummary>& list, std::uint32_t uid) -> MessageSummary& {
        return *std::find_if(list.begin(), list.end(), [&](const MessageSummary& m) { return m.uid == uid; });
    };
    const auto snooze = [&](ListBaseInput& input, const MessageSummary& message, Date until) {
        const std::string key = *SnoozeBook::keyFor(message.messageID);
        SnoozeEntry entry;
        entry.messageID = key;
        entry.until = until;
        entry.snoozedAt = now - 48h;
        input.snoozes.books[account].entries[key] = entry;
    };
    const std::vector<PageCase> cases = {
        {"pages that start new conversations", [](auto&, auto&, auto&) {}, true},
        {"each message alone", [](auto&, auto&, ListBaseInput& input) { input.conversations = false; }, true},
        {"a page message that a listed reply answers joins its conversation",
         [&](auto& listed, auto&, auto&) { replyTo(byID(listed, 2), 8); }, true},
        {"a page message answering a page message of a listed conversation",
         [&](auto& listed, auto& page, auto&) {
             replyTo(byID(listed, 2), 8);
             replyTo(byID(page, 8), 11);
         },
         true},
        {"a page message that starts a listed reply's subject",
         [&](auto& listed, auto& page, auto&) {
             byID(listed, 3).subject = "Re: Plans";
             byID(page, 9).subject = "Plans";
         },
         true},
        {"a page message that takes a subject's lead from a listed conversation",
         [&](auto& listed, auto& page, auto&) {
             byID(listed, 5).subject = "Plans";
             byID(listed, 3).subject = "Re: Plans";
             byID(page, 9).subject = "Plans";
         },
         false},
        {"a page message joining two listed conversations",
         [&](auto& listed, auto& page, auto&) {
             replyTo(byID(listed, 3), 9);
             replyTo(byID(page, 9), 2);
         },
         false},
        {"a page message from a sender with a tab of its own joins a listed conversation",
         [&](auto& listed, auto& page, ListBaseInput& input) {
             replyTo(byID(listed, 2), 8);
             from(byID(page, 8), "news@shop.example");
             from(byID(listed, 2), "news@shop.example");
             from(byID(page, 10), "news@shop.example");
             input.tabOverrides.set(InboxTab::promotions, "news@shop.example", false);
         },
         true},
        {"custom tabs and a conversation's tab set by hand",
         [&](auto& listed, auto& page, ListBaseInput& input) {
             replyTo(byID(listed, 2), 8);
             CustomTab tab;
             tab.id = Uuid::random();
             tab.name = "Work";
             input.customTabs = {tab};
             input.tabAssignments["m8@example.test"] = TabTarget::custom(tab.id);
             input.tabAssignments["m10@example.test"] = TabTarget::builtIn(InboxTab::updates);
             (void)page;
         },
         true},
        {"snoozed page messages stay hidden",
         [&](auto&, auto& page, ListBaseInput& input) { snooze(input, byID(page, 9), now + 5h); }, true},
        {"a page message back from a snooze comes first",
         [&](auto&, auto& page, ListBaseInput& input) { snooze(input, byID(page, 9), now - 1h); }, false},
        {"a listed message whose snooze ended since the base",
         [&](auto& listed, auto&, ListBaseInput& input) {
             snooze(input, byID(listed, 4), now + 1h);
             input.now = now + 2h;
         },
         false},
        {"muted page messages and the listed conversation they would join stay hidden",
         [&](auto& listed, auto& page, ListBaseInput& input) {
             replyTo(byID(listed, 2), 8);
             replyTo(byID(page, 11), 10);
             input.mutes = MuteBook({MuteEntry("<m2@example.test>", "Hello", now, {"<m2@example.test>"}),
                                     MuteEntry("<m10@example.test>", "Hello", now, {"<m10@example.test>"})});
         },
         true},
        // Screening began before the listed mail (10 hours ago) or within the page (8.5 hours
        // ago); the usual sender is known.
        {"the Screener keeps out a page's unknown senders, and lets through its known ones",
         [&](auto& listed, auto& page, ListBaseInput& input) {
             input.screenerBook.enabledSince = now - 20h;
             input.screenerBook.known = {"sender@example.test"};
             from(byID(listed, 1), "new@example.test");
             from(byID(page, 11), "stranger@example.test");
         },
         true},
        {"a page grandfathers a sender the Screener kept out",
         [&](auto& listed, auto& page, ListBaseInput& input) {
             input.screenerBook.enabledSince = now - 8h - 30min;
             input.screenerBook.known = {"sender@example.test"};
             from(byID(listed, 1), "new@example.test");
             from(byID(page, 10), "new@example.test");
         },
         false},
        {"the Screener's further mail grandfathers a sender, and a page brings more of theirs",
         [&](auto& listed, auto& page, ListBaseInput& input) {
             input.screenerBook.enabledSince = now - 20h;
             input.screenerBook.known = {"sender@example.test"};
             from(byID(listed, 1), "new@example.test");
             from(byID(page, 10), "new@example.test");
             auto older = message(40, "INBOX", std::nullopt, {}, "Long ago");
             from(older, "new@example.test");
             older.date = now - 30h;
             input.screenerCorpus = {MessageSnapshot(std::vector<MessageSummary>{older})};
         },
         true},
        {"a page brings the let-through message a screened listed reply answers",
         [&](auto& listed, auto& page, ListBaseInput& input) {
             input.screenerBook.enabledSince = now - 20h;
             input.screenerBook.known = {"sender@example.test"};
             from(byID(listed, 1), "new@example.test");
             replyTo(byID(listed, 1), 9);
             (void)page;
         },
         false},
        {"a page message not older than the listed ones",
         [&](auto&, auto& page, auto&) { byID(page, 9).date = now + 1h; }, false},
        {"the unified inbox", [](auto&, auto&, ListBaseInput& input) { input.unified = true; }, false},
    };
    for (const PageCase& each : cases) {
        SCOPED_TRACE(each.name);
        asio::io_context io;
        std::vector<MessageSummary> listed;
        std::vector<MessageSummary> page;
        for (std::uint32_t uid = 1; uid <= 12; ++uid) {
            auto summary = message(uid, "INBOX", account, {}, "Subject " + std::to_string(uid));
            (uid <= 6 ? listed : page).push_back(std::move(summary));
        }
        ListBaseInput input;
        input.conversations = true;
        input.inboxView = true;
        input.now = now;
        input.snoozes.fallbackAccount = account;
        input.account = account;
        each.shape(listed, page, input);
        auto [first, second] = beforeAndAfter(input, listed, page);
        first.now = now;

        auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
        ListPipeline::BaseKey key;
        key.messagesRevision = 1;
        key.messageCount = listed.size();
        key.unified = input.unified;
        (void)pipeline->base(key, [&] { return first; });
        auto after = key;
        after.messagesRevision = 2;
        after.messageCount = listed.size() + page.size();
        EXPECT_EQ(pipeline->appended(1, after, [&] { return second; }), each.merged);
        const ListBase full = ListProjection::base(second);
        const ListBase& got = pipeline->base(after, [&] { return second; });
        EXPECT_EQ(described(got), described(full));
        EXPECT_EQ(shown(got), shown(full));
        if (each.merged) {
            EXPECT_EQ(pipeline->computations(), 1u);
            ASSERT_TRUE(got.digest);
            EXPECT_TRUE(got.digest->describes(got.threads));
        }
    }
}

// An account's inbox in conversations, as the pages below are read.
ListBaseInput pagedInboxInput(const Uuid& account) {
    ListBaseInput input;
    input.conversations = true;
    input.inboxView = true;
    input.now = VirtualClock::defaultStart();
    input.account = account;
    return input;
}

// Hands the pipeline the list grown by one page: the first page computes the base, each later one
// is merged into it; whether it merged, for a later page.
std::optional<bool> readPage(ListPipeline& pipeline, ListPipeline::BaseKey& key, ListBaseInput& input,
                             const std::vector<MessageSummary>& all, std::uint32_t page) {
    input.messages = all;
    const auto from = key.messagesRevision;
    key.messagesRevision = page + 1;
    key.messageCount = all.size();
    if (page == 0) {
        (void)pipeline.base(key, [&] { return input; });
        return std::nullopt;
    }
    return pipeline.appended(from, key, [&] { return input; });
}

// Page after page, each merged into the base the one before left: the base stays the full
// recompute's, and a page whose message joins a conversation of an earlier page finds it.
TEST(ListPipelinePaging, PageAfterPageKeepsTheBaseAFullRecomputeGives) {
    asio::io_context io;
    const Uuid account = Uuid::random();
    auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
    std::vector<MessageSummary> all;
    ListBaseInput input = pagedInboxInput(account);
    ListPipeline::BaseKey key;
    for (std::uint32_t page = 0; page < 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        for (std::uint32_t uid = page * 10 + 1; uid <= page * 10 + 10; ++uid) {
            auto summary = message(uid, "INBOX", account, {}, "Subject " + std::to_string(uid % 7));
            // Every third message answers one ten older: the next page's.
            if (uid % 3 == 0) {
                const std::string id = "<m" + std::to_string(uid + 10) + "@example.test>";
                summary.inReplyTo = id;
                summary.references = std::vector<std::string>{id};
            }
            all.push_back(std::move(summary));
        }
        const auto merged = readPage(*pipeline, key, input, all, page);
        if (!merged) continue;
        const ListBase full = ListProjection::base(input);
        const ListBase& got = pipeline->base(key, [&] { return input; });
        EXPECT_EQ(described(got), described(full));
        EXPECT_EQ(shown(got), shown(full));
        EXPECT_EQ(*merged, pipeline->computations() == 1u);
    }
    EXPECT_EQ(pipeline->computations(), 1u);
}

// Everything the rows stage hands the list: sections, rows, what is on screen and every count.
std::vector<std::string> spelled(const ListRows& rows) {
    std::vector<std::string> out;
    const auto uids = [](const char* name, const std::vector<SharedThread>& threads) {
        std::string line = name;
        for (const SharedThread& thread : threads) line += " " + std::to_string(thread->messages.back().uid);
        return line;
    };
    out.push_back(uids("vips", rows.vips));
    out.push_back(uids("pinned", rows.pinned));
    out.push_back(rows.pinnedOpen ? "open" : "folded");
    std::string main = "rows";
    for (const ListRow& row : rows.rows)
        main += " " + (row.threadValue() ? std::to_string(row.threadValue()->messages.back().uid) : std::string("group"));
    out.push_back(main);
    out.push_back(uids("visible", rows.visible));
    out.push_back(uids("all", rows.all));
    for (const auto& [filter, count] : rows.filterCounts)
        out.push_back(std::string(filter.rawValue()) + "=" + std::to_string(count));
    for (const auto& [tab, count] : rows.tabCounts)
        out.push_back(std::string(tab.rawValue()) + "=" + std::to_string(count.rows) + "/" + std::to_string(count.unread));
    std::vector<std::string> targets;
    for (const auto& [target, count] : rows.targetCounts)
        targets.push_back((target.customID() ? std::string("custom") : std::string(target.builtInTab()->rawValue())) + "=" +
                          std::to_string(count.rows) + "/" + std::to_string(count.unread));
    std::ranges::sort(targets);
    out.insert(out.end(), targets.begin(), targets.end());
    return out;
}

// Page after page, the senders judged and described for the pages before serve the next: with
// the Screener holding new senders' mail and senders written in other cases on every page, the
// base, what it screens and the rows grouped by sender are those of a full recompute.
TEST(ListPipelinePaging, PageAfterPageKeepsScreeningAndSenderGroupsAsAFullRecomputeGives) {
    asio::io_context io;
    const Uuid account = Uuid::random();
    auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
    std::vector<MessageSummary> all;
    ListBaseInput input = pagedInboxInput(account);
    // Mail of the last 5 hours is screened unless its sender has older mail.
    input.screenerBook.enabledSince = VirtualClock::defaultStart() - 5h;
    ListRowsOptions grouped;
    grouped.showsTabs = true;
    grouped.groupBySender = true;
    ListPipeline::BaseKey key;
    const char* const senders[] = {"ann@example.test", "Bob@Example.test", "ANN@example.TEST", "carl@example.test"};
    for (std::uint32_t page = 0; page < 5; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        for (std::uint32_t uid = page * 10 + 1; uid <= page * 10 + 10; ++uid) {
            auto summary = message(uid, "INBOX", account, {}, "Subject " + std::to_string(uid));
            // A first-time sender now and then, the others over and over.
            const std::string email = uid % 7 == 1 ? "new" + std::to_string(uid) + "@example.test" : senders[uid % 4];
            summary.from = {MailAddress(std::string_view("Someone"), email)};
            all.push_back(std::move(summary));
        }
        const auto merged = readPage(*pipeline, key, input, all, page);
        if (!merged) continue;
        EXPECT_TRUE(*merged);
        const ListBase full = ListProjection::base(input);
        const ListBase& got = pipeline->base(key, [&] { return input; });
        EXPECT_EQ(described(got), described(full));
        ASSERT_TRUE(full.screened);
        EXPECT_FALSE(full.screened->empty());
        EXPECT_EQ(got.screened, full.screened);
        EXPECT_EQ(spelled(ListProjection::rows(got, grouped)), spelled(ListProjection::rows(full, grouped)));
    }
    EXPECT_EQ(pipeline->computations(), 1u);
}

// The rows shown move on with a merged page: whatever the options, they are the rows a full rows
// stage gives for the grown base, and where the page's conversations fit the shown sections as
// they stand only those are placed.
TEST(ListPipelinePaging, AnOlderPageMovesTheShownRowsOnAsAFullRowsStageDoes) {
    const Uuid account = Uuid::random();
    const Date now = VirtualClock::defaultStart();
    struct RowsCase {
        std::string name;
        std::function<void(std::vector<MessageSummary>& listed, std::vector<MessageSummary>& page, ListRowsOptions&)> shape;
        bool patched;  // only the page's conversations are placed
    };
    const auto byID = [](std::vector<MessageSummary>& list, std::uint32_t uid) -> MessageSummary& {
        return *std::find_if(list.begin(), list.end(), [&](const MessageSummary& m) { return m.uid == uid; });
    };
    const auto from = [](MessageSummary& message, std::string email) {
        message.from = {MailAddress(std::string_view("Someone"), std::move(email))};
    };
    const auto pin = [&](ListRowsOptions& options, const MessageSummary& message) {
        options.pinsApply = true;
        ASSERT_TRUE(options.pins.pin(MessageThread{{message}}, account, now));
    };
    const std::vector<RowsCase> cases = {
        {"every conversation listed", [](auto&, auto&, auto&) {}, true},
        {"the primary tab of several", [](auto&, auto&, ListRowsOptions& options) { options.showsTabs = true; }, true},
        {"unread only, with read and unread page mail",
         [&](auto&, auto& page, ListRowsOptions& options) {
             options.quickFilter = QuickFilter::unread;
             byID(page, 9).flags = {"\\Seen"};
         },
         true},
        {"a kept message the page's reply joins",
         [&](auto& listed, auto&, ListRowsOptions& options) {
             options.quickFilter = QuickFilter::flagged;
             options.keeping = {byID(listed, 2).id()};
         },
         true},
        {"a pinned conversation the page grows",
         [&](auto& listed, auto&, ListRowsOptions& options) { pin(options, byID(listed, 2)); }, true},
        {"a folded pinned section",
         [&](auto& listed, auto&, ListRowsOptions& options) {
             pin(options, byID(listed, 4));
             options.pinnedFolded = true;
         },
         true},
        {"a VIP's listed conversation and a VIP's page conversation",
         [&](auto& listed, auto& page, ListRowsOptions& options) {
             options.vipsFirst = true;
             options.vips.insert("vip@example.test");
             from(byID(listed, 3), "vip@example.test");
             from(byID(page, 11), "vip@example.test");
         },
         false},
        {"a page conversation that is pinned",
         [&](auto&, auto& page, ListRowsOptions& options) { pin(options, byID(page, 10)); }, false},
        {"rows grouped by sender",
         [&](auto&, auto&, ListRowsOptions& options) {
             options.showsTabs = true;
             options.groupBySender = true;
         },
         false},
    };
    for (const RowsCase& each : cases) {
        SCOPED_TRACE(each.name);
        asio::io_context io;
        std::vector<MessageSummary> listed;
        std::vector<MessageSummary> page;
        for (std::uint32_t uid = 1; uid <= 12; ++uid)
            (uid <= 6 ? listed : page).push_back(message(uid, "INBOX", account, {}, "Subject " + std::to_string(uid)));
        // Page message 8 is answered by listed message 2: their conversation grows.
        byID(listed, 2).inReplyTo = "<m8@example.test>";
        byID(listed, 2).references = std::vector<std::string>{"<m8@example.test>"};
        ListRowsOptions options;
        each.shape(listed, page, options);
        ListBaseInput input;
        input.conversations = true;
        input.inboxView = true;
        input.now = now;
        input.account = account;
        input.vips = options.vips;
        const auto [first, second] = beforeAndAfter(input, listed, page);

        auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
        ListPipeline::BaseKey key;
        key.messagesRevision = 1;
        key.messageCount = listed.size();
        key.vips = options.vips;
        (void)pipeline->rows(pipeline->base(key, [&] { return first; }), options);
        const std::size_t placedBefore = pipeline->placements();
        auto after = key;
        after.messagesRevision = 2;
        after.messageCount = second.messages.size();
        ASSERT_TRUE(pipeline->appended(1, after, [&] { return second; }));
        const ListRows& got = pipeline->rows(pipeline->base(after, [&] { return second; }), options);
        const ListBase full = ListProjection::base(second);
        EXPECT_EQ(spelled(got), spelled(ListProjection::rows(full, options)));
        EXPECT_EQ(pipeline->placements() - placedBefore < full.threads.size(), each.patched);
    }
}

// The unified inbox takes a page of each account's inbox: each account's conversations are
// threaded on their own, and the page's new conversations are slotted by date among the listed
// ones, however unevenly the accounts reach back; with each message alone, the page's messages
// go where the merged list puts them, dates tied across accounts too. Base and rows (the kept
// selection's included) are those a full recompute gives.
TEST(ListPipelinePaging, AUnifiedPageGivesTheBaseAndRowsAFullRecomputeGives) {
    const Uuid first = Uuid::random();
    const Uuid second = Uuid::random();
    const std::vector<Uuid> order = {first, second};
    const Date now = VirtualClock::defaultStart();
    // One account's mail at the given hours ago, its UIDs counting up from the newest.
    const auto mail = [&](const Uuid& account, std::uint32_t uid, int hoursAgo) {
        auto summary = message(uid, "INBOX", std::nullopt, {}, "Subject " + std::to_string(uid));
        summary.messageID = "<" + account.string().substr(0, 4) + "-" + std::to_string(uid) + "@example.test>";
        summary.date = now - std::chrono::minutes(30 * hoursAgo);
        return summary;
    };
    const auto replyTo = [](MessageSummary& reply, const MessageSummary& original) {
        reply.inReplyTo = original.messageID;
        reply.references = std::vector<std::string>{*original.messageID};
    };
    struct Lists {
        UnifiedInbox::AccountLists listed, page;
    };
    struct UnifiedCase {
        std::string name;
        std::function<void(Lists&, ListBaseInput&)> shape;
        bool merged;       // with conversations
        bool mergedAlone;  // each message alone
    };
    const auto from = [](MessageSummary& message, std::string email) {
        message.from = {MailAddress(std::string_view("Someone"), std::move(email))};
    };
    const auto at = [](std::vector<MessageSummary>& list, std::uint32_t uid) -> MessageSummary& {
        return *std::find_if(list.begin(), list.end(), [&](const MessageSummary& m) { return m.uid == uid; });
    };
    const std::vector<UnifiedCase> cases = {
        // Both pages hold mail of the same date in each account: 14 and 20 half-hours ago.
        {"uneven accounts: the second's page falls among the first's listed mail", [](auto&, auto&) {}, true, true},
        {"a page only one account fills", [&](Lists& lists, auto&) { lists.page[second].clear(); }, true, true},
        {"a page only the other account fills", [&](Lists& lists, auto&) { lists.page[first].clear(); }, true, true},
        {"the second's listed mail reaching back as far as the first's page, its oldest as old as the first's newest",
         [&](Lists& lists, auto&) {
             auto& page = lists.page[second];
             lists.listed[second].insert(lists.listed[second].end(), page.begin(), page.begin() + 3);
             page.erase(page.begin(), page.begin() + 3);
         },
         true, true},
        {"conversations spanning both pages, in each account",
         [&](Lists& lists, auto&) {
             replyTo(at(lists.listed[first], 2), at(lists.page[first], 7));
             replyTo(at(lists.listed[second], 1), at(lists.page[second], 4));
             replyTo(at(lists.page[second], 4), at(lists.page[second], 6));
         },
         true, true},
        {"the same message in both accounts stays in each account's conversation",
         [&](Lists& lists, auto&) {
             at(lists.page[second], 3).messageID = at(lists.listed[first], 2).messageID;
             at(lists.page[second], 3).subject = at(lists.listed[first], 2).subject;
             replyTo(at(lists.listed[first], 2), at(lists.page[first], 8));
         },
         true, true},
        {"a page message joining two listed conversations",
         [&](Lists& lists, auto&) {
             replyTo(at(lists.listed[first], 3), at(lists.page[first], 8));
             replyTo(at(lists.page[first], 8), at(lists.listed[first], 1));
         },
         false, true},
        {"a new conversation as new as a listed one of the other account, with the same UID",
         [&](Lists& lists, auto&) { at(lists.page[second], 5).date = at(lists.listed[first], 5).date; }, true, true},
        {"a page message as new as a listed one of the other account and a snoozed one between them",
         [&](Lists& lists, ListBaseInput& input) {
             at(lists.page[second], 5).date = at(lists.listed[first], 5).date;
             at(lists.listed[first], 4).date = at(lists.listed[first], 5).date;
             const std::string key = *SnoozeBook::keyFor(at(lists.listed[first], 4).messageID);
             SnoozeEntry entry;
             entry.messageID = key;
             entry.until = now + std::chrono::hours(1);
             entry.snoozedAt = now - std::chrono::hours(48);
             input.snoozes.books[first].entries[key] = entry;
         },
         true, true},
        {"a listed conversation back from a snooze stays first",
         [&](Lists& lists, ListBaseInput& input) {
             const MessageSummary& back = at(lists.listed[second], 2);
             const std::string key = *SnoozeBook::keyFor(back.messageID);
             SnoozeEntry entry;
             entry.messageID = key;
             entry.until = now - std::chrono::hours(1);
             entry.snoozedAt = now - std::chrono::hours(48);
             input.snoozes.books[second].entries[key] = entry;
         },
         true, true},
        // Screening began before all this mail, or between the first account's listed mail and
        // its page; the usual sender is known.
        {"the Screener keeps out unknown senders, listed and on the page, in both accounts",
         [&](Lists& lists, ListBaseInput& input) {
             input.screenerBook.enabledSince = now - std::chrono::hours(200);
             input.screenerBook.known = {"sender@example.test"};
             from(at(lists.listed[first], 6), "stranger@example.test");
             from(at(lists.page[second], 4), "other@example.test");
             from(at(lists.page[first], 9), "other@example.test");
         },
         true, true},
        {"a page grandfathers a sender the Screener kept out",
         [&](Lists& lists, ListBaseInput& input) {
             input.screenerBook.enabledSince = now - std::chrono::minutes(30 * 13);
             input.screenerBook.known = {"sender@example.test"};
             from(at(lists.listed[first], 6), "new@example.test");
             from(at(lists.page[first], 8), "new@example.test");
         },
         false, false},
    };
    for (const bool conversations : {true, false}) {
        for (const UnifiedCase& each : cases) {
            SCOPED_TRACE(each.name + (conversations ? ", with conversations" : ", each message alone"));
            const bool merged = conversations ? each.merged : each.mergedAlone;
            asio::io_context io;
            // In half-hours ago: the first account lists mail down to 12 and pages to 24; the second,
            // with less mail, lists down to 5 and pages to 23, among the first's listed mail and past it.
            Lists lists;
            for (std::uint32_t uid = 1; uid <= 12; ++uid)
                lists.listed[first].push_back(mail(first, uid, static_cast<int>(uid * 2)));
            lists.page[first].assign(lists.listed[first].begin() + 6, lists.listed[first].end());
            lists.listed[first].resize(6);
            for (std::uint32_t uid = 1; uid <= 8; ++uid) {
                auto summary = mail(second, uid, static_cast<int>(uid * 3) - 1);
                (uid <= 2 ? lists.listed[second] : lists.page[second]).push_back(std::move(summary));
            }
            ListBaseInput input;
            input.unified = true;
            input.conversations = conversations;
            input.inboxView = true;
            input.now = now;
            each.shape(lists, input);

            ListBaseInput before = input;
            std::vector<MessageSummary> grown = UnifiedInbox::mergedMessages(lists.listed, order);
            before.messages = grown;
            const std::size_t listedCount = grown.size();
            const std::vector<std::uint32_t> page = UnifiedInbox::mergeInto(grown, lists.page, order);
            // The page merged into the list is the merge of the accounts' grown lists.
            UnifiedInbox::AccountLists whole = lists.listed;
            for (auto& [account, list] : lists.page) whole[account].insert(whole[account].end(), list.begin(), list.end());
            std::vector<std::string> want, got;
            for (const auto& message : UnifiedInbox::mergedMessages(whole, order)) want.push_back(message.id() + message.accountID->string());
            for (const auto& message : grown) got.push_back(message.id() + message.accountID->string());
            EXPECT_EQ(got, want);
            ListBaseInput after = input;
            after.messages = grown;

            ListRowsOptions options;
            options.showsTabs = true;
            options.keeping = {at(lists.listed[first], 2).id()};
            auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
            ListPipeline::BaseKey key;
            key.messagesRevision = 1;
            key.messageCount = listedCount;
            key.unified = true;
            (void)pipeline->rows(pipeline->base(key, [&] { return before; }), options);
            const std::size_t placedBefore = pipeline->placements();
            auto next = key;
            next.messagesRevision = 2;
            next.messageCount = grown.size();
            EXPECT_EQ(pipeline->appended(1, next, [&] { return after; }, page), merged);
            const ListBase full = ListProjection::base(after);
            const ListBase& base = pipeline->base(next, [&] { return after; });
            EXPECT_EQ(described(base), described(full));
            EXPECT_EQ(spelledOut(base.threads), spelledOut(full.threads));
            const ListRows& rows = pipeline->rows(base, options);
            const ListRows expected = ListProjection::rows(full, options);
            EXPECT_EQ(spelled(rows), spelled(expected));
            EXPECT_EQ(spelledOut(rows.all), spelledOut(expected.all));
            EXPECT_EQ(spelledOut(rows.visible), spelledOut(expected.visible));
            if (merged) {
                EXPECT_EQ(pipeline->computations(), 1u);
                EXPECT_LT(pipeline->placements() - placedBefore, full.threads.size());
                ASSERT_TRUE(base.digest);
                EXPECT_TRUE(base.digest->describes(base.threads));
            }
        }
    }
}

// The key of a first base, of `count` listed messages.
ListPipeline::BaseKey firstKey(std::size_t count, bool unified, const VIPList& vips) {
    ListPipeline::BaseKey key;
    key.messagesRevision = 1;
    key.messageCount = count;
    key.unified = unified;
    key.vips = vips;
    return key;
}

// A random view of an inbox: conversations or each message alone, tabs shown or not, any tab and
// quick filter, VIPs first or not; vip@example.test is the VIP.
std::pair<ListBaseInput, ListRowsOptions> randomView(std::mt19937& random, bool unified, Date now) {
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    ListBaseInput input;
    input.unified = unified;
    input.conversations = chance(70);
    input.inboxView = true;
    input.now = now;
    ListRowsOptions options;
    options.showsTabs = chance(70);
    options.tab = InboxTab::allCases()[random() % InboxTab::allCases().size()];
    options.quickFilter = QuickFilter::allCases()[random() % QuickFilter::allCases().size()];
    options.vipsFirst = chance(30);
    options.vips.insert("vip@example.test");
    input.vips = options.vips;
    return {std::move(input), std::move(options)};
}

// Random unified inboxes, paged back under random view options: the rows the pipeline moves on
// with the merged page are always those a full recompute of base and rows gives. Hidden new
// conversations (another tab's, or filtered out) ahead of a shown one are what this finds.
TEST(ListPipelinePaging, RandomUnifiedPagesGiveTheRowsAFullRecomputeGives) {
    const Uuid first = Uuid::random();
    const Uuid second = Uuid::random();
    const std::vector<Uuid> order = {first, second};
    const Date now = VirtualClock::defaultStart();
    const std::vector<std::string> senders = {"vip@example.test", "ann@example.test", "news@example.test"};
    std::mt19937 random(20261229);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    std::size_t merged = 0;
    for (int round = 0; round < 1500; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        UnifiedInbox::AccountLists listed, paged;
        for (const Uuid& account : order) {
            const std::uint32_t listedCount = random() % 7;
            const std::uint32_t pageCount = 1 + random() % 6;
            std::vector<int> halfHours;
            for (std::uint32_t n = 0; n < listedCount + pageCount; ++n) halfHours.push_back(1 + static_cast<int>(random() % 40));
            std::ranges::sort(halfHours);
            std::vector<MessageSummary> all;
            for (std::uint32_t n = 0; n < halfHours.size(); ++n) {
                const std::uint32_t uid = n + 1;
                auto summary = message(uid, "INBOX", std::nullopt, {}, "Subject " + std::to_string(random() % 5));
                summary.messageID = "<" + account.string().substr(0, 4) + "-" + std::to_string(uid) + "@example.test>";
                summary.date = now - std::chrono::minutes(30 * halfHours[n]);
                summary.from = {MailAddress(std::string_view("Someone"), senders[random() % senders.size()])};
                if (chance(50)) summary.flags.push_back("\\Seen");
                if (chance(20)) summary.flags.push_back("\\Flagged");
                if (n > 0 && chance(20)) {
                    const MessageSummary& original = all[random() % n];
                    summary.inReplyTo = original.messageID;
                    summary.references = std::vector<std::string>{*original.messageID};
                }
                all.push_back(std::move(summary));
            }
            // The page is older than every listed message of its account.
            while (listedCount < all.size() && listedCount > 0 && all[listedCount].date == all[listedCount - 1].date)
                all[listedCount].date -= std::chrono::minutes(1);
            listed[account].assign(all.begin(), all.begin() + listedCount);
            paged[account].assign(all.begin() + listedCount, all.end());
        }
        auto [input, options] = randomView(random, true, now);
        if (chance(30) && !listed[first].empty()) options.keeping = {listed[first].front().id()};

        ListBaseInput before = input;
        std::vector<MessageSummary> grown = UnifiedInbox::mergedMessages(listed, order);
        before.messages = grown;
        const std::size_t listedCount = grown.size();
        const std::vector<std::uint32_t> page = UnifiedInbox::mergeInto(grown, paged, order);
        ListBaseInput after = input;
        after.messages = grown;

        asio::io_context io;
        auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
        const auto key = firstKey(listedCount, true, options.vips);
        (void)pipeline->rows(pipeline->base(key, [&] { return before; }), options);
        auto next = key;
        next.messagesRevision = 2;
        next.messageCount = grown.size();
        if (pipeline->appended(1, next, [&] { return after; }, page)) ++merged;
        const ListRows& rows = pipeline->rows(pipeline->base(next, [&] { return after; }), options);
        const ListRows expected = ListProjection::rows(ListProjection::base(after), options);
        ASSERT_EQ(spelled(rows), spelled(expected));
        ASSERT_EQ(spelledOut(rows.all), spelledOut(expected.all));
        ASSERT_EQ(spelledOut(rows.visible), spelledOut(expected.visible));
    }
    // Most pages merge, so the patch is what is under test, not the full recompute.
    EXPECT_GT(merged, 750u);
}

// Random lists, one mailbox's or the unified inbox's, with messages read, unread, starred and
// unstarred at random: the base that takes the new flags gives the rows (every section, filter
// and count) that a full recompute gives, and its conversations keep their tabs and targets.
TEST(ListPipelineFlags, RandomFlagChangesGiveTheRowsAFullRecomputeGives) {
    const Uuid first = Uuid::random();
    const Uuid second = Uuid::random();
    const Date now = VirtualClock::defaultStart();
    const std::vector<std::string> senders = {"vip@example.test", "ann@example.test", "news@example.test"};
    std::mt19937 random(20261230);
    const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool unified = chance(50);
        std::vector<MessageSummary> listed;
        const std::uint32_t count = 1 + random() % 14;
        for (std::uint32_t uid = 1; uid <= count; ++uid) {
            const Uuid account = unified && chance(50) ? second : first;
            auto summary = message(uid, "INBOX", unified ? std::optional<Uuid>(account) : std::nullopt, {},
                                   "Subject " + std::to_string(random() % 4));
            summary.messageID = "<" + std::to_string(uid) + "@example.test>";
            summary.date = now - std::chrono::minutes(30 * uid);
            summary.from = {MailAddress(std::string_view("Someone"), senders[random() % senders.size()])};
            if (chance(50)) summary.flags.push_back("\\Seen");
            if (chance(20)) summary.flags.push_back("\\Flagged");
            if (uid > 1 && chance(30)) {
                const MessageSummary& original = listed[random() % listed.size()];
                summary.inReplyTo = original.messageID;
                summary.references = std::vector<std::string>{*original.messageID};
            }
            listed.push_back(std::move(summary));
        }
        auto [input, options] = randomView(random, unified, now);
        input.messages = listed;
        if (chance(30)) options.keeping = {listed[random() % listed.size()].id()};

        // Some messages change, each in one flag or both.
        std::vector<MessageSummary> changed = listed;
        std::set<std::uint32_t> changedUIDs;
        for (auto& summary : changed) {
            if (!chance(25)) continue;
            if (chance(70)) summary.setFlag("\\Seen", !summary.isSeen());
            if (chance(40)) summary.setFlag("\\Flagged", !summary.isFlagged());
            changedUIDs.insert(summary.uid);
        }
        ListBaseInput after = input;
        after.messages = changed;

        asio::io_context io;
        auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
        const auto key = firstKey(listed.size(), unified, options.vips);
        (void)pipeline->rows(pipeline->base(key, [&] { return input; }), options);
        auto next = key;
        next.messagesRevision = 2;
        ASSERT_TRUE(pipeline->reflagged(1, 0, next, [&](const MessageSummary& message) -> const FlagList* {
            if (!changedUIDs.contains(message.uid)) return nullptr;
            return &changed[message.uid - 1].flags;
        }));
        const ListBase& base = pipeline->base(next, [&] { return after; });
        EXPECT_EQ(pipeline->computations(), 1u);
        const ListBase full = ListProjection::base(after);
        EXPECT_EQ(described(base), described(full));
        const ListRows& rows = pipeline->rows(base, options);
        const ListRows expected = ListProjection::rows(full, options);
        ASSERT_EQ(spelled(rows), spelled(expected));
        ASSERT_EQ(rows.visible.size(), expected.visible.size());
        for (std::size_t i = 0; i < rows.visible.size(); ++i) EXPECT_EQ(*rows.visible[i], *expected.visible[i]);
    }
}

// A book changed since the last base, or another revision than the base's: neither an older page
// nor new flags are taken into the base, and the next base is recomputed.
TEST(ListPipelinePaging, RecomputesWhenAnythingButThePageOrTheFlagsChanged) {
    asio::io_context io;
    const Uuid account = Uuid::random();
    std::vector<MessageSummary> all;
    for (std::uint32_t uid = 1; uid <= 8; ++uid) all.push_back(message(uid, "INBOX", account));
    ListBaseInput input;
    input.conversations = true;
    input.inboxView = true;
    input.messages = std::vector<MessageSummary>(all.begin(), all.begin() + 4);
    ListBaseInput grown = input;
    grown.messages = all;
    const auto noFlags = [](const MessageSummary&) -> const FlagList* { return nullptr; };
    for (const bool flags : {false, true})
        for (const bool sameBooks : {true, false})
            for (const bool sameRevision : {true, false}) {
                SCOPED_TRACE(std::string(flags ? "new flags, " : "an older page, ") +
                             (sameBooks ? "same books" : "a book changed") +
                             (sameRevision ? ", from the base's revision" : ", from another revision"));
                auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
                const auto key = firstKey(4, false, {});
                (void)pipeline->base(key, [&] { return input; });
                auto after = key;
                after.messagesRevision = 3;
                if (!flags) after.messageCount = all.size();
                if (!sameBooks) after.tabOverrides.set(InboxTab::updates, "sender@example.test", false);
                const bool taken = flags ? pipeline->reflagged(sameRevision ? 1 : 2, 0, after, noFlags)
                                         : pipeline->appended(sameRevision ? 1 : 2, after, [&] { return grown; });
                EXPECT_EQ(taken, sameBooks && sameRevision);
                (void)pipeline->base(after, [&] { return flags ? input : grown; });
                EXPECT_EQ(pipeline->computations(), taken ? 1u : 2u);
            }
}

// Paging back in the store merges each page into the list's base: the base stage doesn't run
// again, and the rows shown are those a full recompute gives.
class MailStoreListPaging : public StoreHarness {};

TEST_F(MailStoreListPaging, PagingBackMergesEachPageIntoTheListsBase) {
    const auto account = makeAccount("one@example.test");
    std::vector<MessageSummary> stored;
    // Newest first, the highest UID newest; every fourth message answers one a page older.
    for (std::uint32_t n = 1; n <= 900; ++n) {
        auto summary = message(901 - n, "INBOX", std::nullopt, {}, "Subject " + std::to_string(n % 50));
        summary.date = VirtualClock::defaultStart() - std::chrono::hours(n);
        if (n % 4 == 0 && n + 290 <= 900) {
            const std::string id = "<m" + std::to_string(901 - n - 290) + "@example.test>";
            summary.inReplyTo = id;
            summary.references = std::vector<std::string>{id};
        }
        stored.push_back(std::move(summary));
    }
    writeLibrary(account.id, "INBOX", stored);
    // The sync brings the newest page; the older ones come from the message store.
    std::vector<MessageSummary> newest(stored.begin(), stored.begin() + 300);
    for (auto& summary : newest) summary.accountID = account.id;
    prepareSession = [newest](FakeSession& session) {
        session.syncResults["INBOX"] = MailboxSyncResult{7, newest, 900};
    };
    startSignedIn({account});
    store->setConversationView(true);
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    ASSERT_EQ(store->messages().size(), 300u);
    (void)store->computedRows();
    const std::size_t computations = store->listPipeline().computations();
    for (const std::size_t loaded : {600u, 900u}) {
        SCOPED_TRACE(loaded);
        store->loadOlder();
        settle();
        ASSERT_EQ(store->messages().size(), loaded);
        const ListBase full = ListProjection::base(store->listBaseInput());
        const ListRows& rows = store->computedRows();
        EXPECT_EQ(store->listPipeline().computations(), computations);
        ListRowsOptions options = store->listRowsOptions();
        const ListRows expected = ListProjection::rows(full, options);
        std::vector<std::string> got, want;
        for (const auto& thread : rows.all) got.push_back(thread->messages.back().id());
        for (const auto& thread : expected.all) want.push_back(thread->messages.back().id());
        EXPECT_EQ(got, want);
    }
}

// Two accounts' inboxes in the unified inbox, 300 messages of each listed and more stored: the
// first account has mail every hour, the second every two hours and half as much; every fourth
// message answers one a page older.
class UnifiedInboxPagingHarness : public StoreHarness {
protected:
    void startTwoInboxes(bool conversations, const std::function<void(FakeSession&)>& prepareMore = {}) {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        const auto stored = [](std::uint32_t count, int hoursApart) {
            std::vector<MessageSummary> list;
            for (std::uint32_t n = 1; n <= count; ++n) {
                auto summary = message(count + 1 - n, "INBOX", std::nullopt, {}, "Subject " + std::to_string(n % 50));
                summary.date = VirtualClock::defaultStart() - std::chrono::hours(n * hoursApart);
                if (n % 4 == 0 && n + 290 <= count) {
                    const std::string id = "<m" + std::to_string(count + 1 - n - 290) + "@example.test>";
                    summary.inReplyTo = id;
                    summary.references = std::vector<std::string>{id};
                }
                list.push_back(std::move(summary));
            }
            return list;
        };
        firstMail = stored(900, 1);
        secondMail = stored(450, 2);
        writeLibrary(first.id, "INBOX", firstMail);
        writeLibrary(second.id, "INBOX", secondMail);
        prepareSession = [this, prepareMore](FakeSession& session) {
            const bool isFirst = session.account.id == first.id;
            const auto& mail = isFirst ? firstMail : secondMail;
            std::vector<MessageSummary> newest(mail.begin(), mail.begin() + 300);
            session.syncResults["INBOX"] = MailboxSyncResult{7, newest, static_cast<std::int64_t>(mail.size())};
            if (prepareMore) prepareMore(session);
        };
        writeAccounts({first, second});
        givePassword(first);
        givePassword(second);
        start();
        store->setConversationView(conversations);
        settle();
        ASSERT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
        ASSERT_EQ(store->messages().size(), 600u);
    }

    // Pages back once, to `loaded` messages: the list is the merge of the sources, the base stage
    // ran no more than `computations` times, and the rows are the ones a full recompute gives.
    void pageBackMergingIntoTheBase(std::size_t loaded, std::size_t computations) {
        SCOPED_TRACE(loaded);
        store->loadOlder();
        settle();
        ASSERT_EQ(store->messages().size(), loaded);
        std::vector<Uuid> order = {first.id, second.id};
        const auto merged = UnifiedInbox::mergedMessages(store->unifiedSources(), order);
        ASSERT_EQ(store->messages(), merged);
        const ListBase full = ListProjection::base(store->listBaseInput());
        const ListRows& rows = store->computedRows();
        EXPECT_EQ(store->listPipeline().computations(), computations);
        const ListRows expected = ListProjection::rows(full, store->listRowsOptions());
        EXPECT_EQ(spelledOut(rows.all), spelledOut(expected.all));
        EXPECT_EQ(spelledOut(rows.visible), spelledOut(expected.visible));
    }

    static std::vector<std::string> spelledOut(const std::vector<SharedThread>& threads) {
        std::vector<std::string> out;
        for (const auto& thread : threads) out.push_back(thread->messages.back().id() + thread->messages.back().accountID->string());
        return out;
    }

    MailAccount first, second;
    std::vector<MessageSummary> firstMail, secondMail;
};

// Paging back in the unified inbox merges each account's page into the list's base, however
// unevenly the accounts reach back, with conversations or each message alone: the base stage
// doesn't run again, and the list is the one a full merge and recompute give.
class MailStoreUnifiedListPaging : public UnifiedInboxPagingHarness, public ::testing::WithParamInterface<bool> {};

TEST_P(MailStoreUnifiedListPaging, PagingBackTheUnifiedInboxMergesEachPageIntoTheListsBase) {
    ASSERT_NO_FATAL_FAILURE(startTwoInboxes(GetParam()));
    (void)store->computedRows();
    const std::size_t computations = store->listPipeline().computations();
    for (const std::size_t loaded : {1050u, 1350u}) pageBackMergingIntoTheBase(loaded, computations);
}

INSTANTIATE_TEST_SUITE_P(Views, MailStoreUnifiedListPaging, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Conversations" : "EachMessageAlone");
});

// A message opened, starred or marked unread in the unified inbox between two pages is written
// back to its account's source; the list still is the merge of the sources, so the next older
// page joins the list's base as well, and the changed message keeps its flags through it.
struct WriteBack {
    std::string name;
    std::function<void(MailStore&)> change;  // with the second account's newest message selected
    bool seen;
    bool starred;
};

void PrintTo(const WriteBack& writeBack, std::ostream* out) { *out << writeBack.name; }

class MailStoreUnifiedWriteBackPaging : public UnifiedInboxPagingHarness,
                                        public ::testing::WithParamInterface<std::tuple<bool, WriteBack>> {};

TEST_P(MailStoreUnifiedWriteBackPaging, PagingBackAfterAMessageChangedStillMergesEachPageIntoTheListsBase) {
    const auto& [conversations, writeBack] = GetParam();
    // The second account's newest message: no conversation holds another.
    const std::uint32_t uid = 450;
    ASSERT_NO_FATAL_FAILURE(startTwoInboxes(conversations, [this, uid](FakeSession& session) {
        if (session.account.id == second.id) session.bodies[uid] = rawMessage("Newest", "the newest body");
    }));
    const auto changedRow = [&]() -> std::optional<MessageSummary> {
        for (const auto& message : store->messages())
            if (message.accountID == second.id && message.uid == uid) return message;
        return std::nullopt;
    };
    (void)store->computedRows();
    const std::size_t computations = store->listPipeline().computations();
    pageBackMergingIntoTheBase(1050, computations);
    ASSERT_TRUE(changedRow());
    ASSERT_FALSE(changedRow()->isSeen());
    store->setSelectedMessageID(changedRow()->id());
    settle();
    ASSERT_TRUE(changedRow()->isSeen());
    const MessageSummary* sourceBefore = store->unifiedSources().at(second.id).data();
    writeBack.change(*store);
    settle();
    // Written back in place: each source is the list split up and each inbox list its source, as
    // a full write-back leaves them, without the source being copied.
    EXPECT_EQ(store->unifiedSources().at(second.id).data(), sourceBefore);
    const auto split = UnifiedInbox::split(store->messages(), {first.id, second.id});
    for (const Uuid& account : {first.id, second.id}) {
        EXPECT_EQ(store->unifiedSources().at(account), split.at(account));
        EXPECT_EQ(store->inboxLists().at(account), split.at(account));
    }
    // The list's base took the new flags without being computed again, and the rows show them as
    // a full recompute does.
    {
        const ListRows& rows = store->computedRows();
        EXPECT_EQ(store->listPipeline().computations(), computations);
        const ListRows expected = ListProjection::rows(ListProjection::base(store->listBaseInput()), store->listRowsOptions());
        ASSERT_EQ(rows.all.size(), expected.all.size());
        for (std::size_t i = 0; i < rows.all.size(); ++i) ASSERT_EQ(*rows.all[i], *expected.all[i]) << i;
    }
    pageBackMergingIntoTheBase(1350, computations);
    const auto row = changedRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->isSeen(), writeBack.seen);
    EXPECT_EQ(row->hasFlag("\\Flagged"), writeBack.starred);
    const auto& source = store->unifiedSources().at(second.id);
    EXPECT_EQ(std::ranges::count_if(source, [&](const MessageSummary& message) {
                  return message.uid == uid && message.isSeen() == writeBack.seen &&
                         message.hasFlag("\\Flagged") == writeBack.starred;
              }),
              1);
}

const WriteBack writeBacks[] = {
    {"Opened", [](MailStore&) {}, true, false},
    {"Starred", [](MailStore& store) { store.toggleStar(); }, true, true},
    {"MarkedUnread", [](MailStore& store) { store.toggleReadSelected(); }, false, false},
};

INSTANTIATE_TEST_SUITE_P(Views, MailStoreUnifiedWriteBackPaging,
                         ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(writeBacks)), [](const auto& info) {
                             return std::get<1>(info.param).name +
                                    (std::get<0>(info.param) ? "Conversations" : "EachMessageAlone");
                         });

}  // namespace
}  // namespace corvane::testing
