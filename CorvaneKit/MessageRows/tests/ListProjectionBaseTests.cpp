// The base stage: what is hidden where, conversations, the snooze lift and the tabs.
#include <gtest/gtest.h>

#include <random>

#include "MessageList/MessageThreader.h"
#include "MessageList/UnifiedInbox.h"
#include "MessageRows/ListProjection.h"
#include "Triage/Screener.h"
#include "Triage/SmartTabClassifier.h"
#include "MessageRows/tests/ListTestSupport.h"
#include "Support/Uuid.h"

namespace corvane {
namespace {

using listtest::at;
using listtest::firstUIDs;
using listtest::Mail;
using listtest::message;

// The input the tests below start from: an inbox view at minute 100. The account is random but
// shared by snooze() and fallbackAccount, so a snooze lands in the book that the lookup falls back
// to. Tests change `input` directly for everything else.
struct Books {
    Uuid account = Uuid::random();
    ListBaseInput input;

    Books() {
        input.inboxView = true;
        input.now = at(100);
        input.snoozes.fallbackAccount = account;
    }

    // Snoozes from minute 0 until the given minute; against now at 100, 200 is still pending and
    // 95 is over. ASSERT_TRUE leaves only this helper, so the calling test goes on after a
    // failure.
    void snooze(const MessageSummary& m, int untilMinute) {
        ASSERT_TRUE(input.snoozes.books[account].snooze(m, at(untilMinute), at(0)));
    }
    // Mutes a conversation made of this one message, so other messages are muted only through
    // their link to it.
    void mute(const MessageSummary& m) { ASSERT_TRUE(input.mutes.mute(MessageThread{{m}}, at(0))); }
    // Screening starts at minute 10, which leaves room for earlier mail to make its sender known.
    void screen() { input.screenerBook.enabledSince = at(10); }
};

// The custom tab makes this the input where targets could be filled; with no messages they must
// still stay empty, in and out of the inbox.
TEST(ListProjectionBase, NoMessagesGiveEmptyListsInEveryView) {
    for (const bool inbox : {false, true}) {
        Books books;
        books.input.inboxView = inbox;
        books.input.customTabs.emplace_back(Uuid::random(), "Work", "briefcase", ConditionSet());
        const ListBase base = ListProjection::base(books.input);
        EXPECT_TRUE(base.threads.empty());
        EXPECT_TRUE(base.tabs.empty());
        EXPECT_TRUE(base.targets.empty());
    }
    EXPECT_TRUE(ListBase::empty().threads.empty());
}

// Snoozed (until beyond now), muted and screened-out mail: which view hides which.
TEST(ListProjectionBase, HidesSnoozedMutedAndScreenedMailByView) {
    // The snoozed and the muted message keep the default sender, whom the message at minute 5
    // makes known. So the screener lets them through, and only the snooze or the mute can hide
    // them.
    const auto snoozed = message({.uid = 1, .minute = 50});
    const auto muted = message({.uid = 2, .minute = 51});
    const auto stranger = message({.uid = 3, .from = "new@elsewhere.test", .minute = 52});
    const auto plain = message({.uid = 4, .minute = 5});  // before screening: grandfathers ann
    struct Case {
        const char* name;
        bool searching;
        bool inbox;
        std::vector<std::uint32_t> shown;
    };
    // The uids are listed in the order expected, newest first: minutes 52, 51, 50 and 5 for 3, 2,
    // 1 and 4. Snoozes count in both views, mutes and the screener only in the inbox, and a search
    // turns all three off.
    for (const Case& c : {Case{"search shows everything", true, true, {3, 2, 1, 4}},
                          Case{"inbox hides all three", false, true, {4}},
                          Case{"outside an inbox only snoozes hide", false, false, {3, 2, 4}}}) {
        Books books;
        // Until minute 200, beyond now at 100, so the snooze is still pending.
        books.snooze(snoozed, 200);
        books.mute(muted);
        books.screen();
        books.input.searching = c.searching;
        books.input.inboxView = c.inbox;
        books.input.messages = {stranger, muted, snoozed, plain};
        const ListBase base = ListProjection::base(books.input);
        std::vector<std::uint32_t> shown;
        for (const auto& thread : base.threads) shown.push_back(thread->messages.front().uid);
        EXPECT_EQ(shown, c.shown) << c.name;
        // Outside an inbox no tabs are worked out: the tab list still has one entry per
        // conversation, all primary, and there are no targets.
        if (!c.inbox) {
            EXPECT_EQ(base.tabs, std::vector<InboxTab>(shown.size(), InboxTab::primary)) << c.name;
            EXPECT_TRUE(base.targets.empty()) << c.name;
        }
    }
}

// The end of a snooze is exclusive: at minute 100 a snooze until 100 is over. By date the order
// would be 1, 2, 3; the lift puts the returned ones on top, the latest ended first (3 at 100, 2 at
// 95), and 1 with no snooze last.
TEST(ListProjectionBase, SnoozeEndingNowShowsAndLiftsItsConversation) {
    Books books;
    const auto a = message({.uid = 1, .minute = 90});
    const auto b = message({.uid = 2, .minute = 80});
    const auto c = message({.uid = 3, .minute = 70});
    books.snooze(c, 100);  // ends exactly now
    books.snooze(b, 95);   // ended earlier
    books.input.messages = {a, b, c};
    // A search stops snoozes from hiding mail but doesn't stop the lift, so both passes expect the
    // same order.
    for (const bool searching : {false, true}) {
        books.input.searching = searching;
        const ListBase base = ListProjection::base(books.input);
        EXPECT_EQ(firstUIDs(base.threads), (std::vector<std::uint32_t>{3, 2, 1})) << searching;
    }
}

TEST(ListProjectionBase, ConversationsFollowTheModes) {
    Books books;
    // The reply names its parent as <ROOT@x> while the root's own ID is <root@x>, so the two join
    // only if identifiers are compared ignoring case.
    const auto root = message({.uid = 1, .minute = 10, .messageID = "<root@x>"});
    const auto reply = message({.uid = 2, .from = "bob@example.test", .minute = 20, .messageID = "<r@x>",
                                .inReplyTo = "<ROOT@x>", .subject = "Re: Hello"});
    const auto other = message({.uid = 3, .minute = 15, .subject = "Other"});
    books.input.messages = {reply, other, root};
    // With conversations off each message stands alone, reply or not: three messages, three rows.
    EXPECT_EQ(ListProjection::base(books.input).threads.size(), 3u);
    books.input.conversations = true;
    ListBase base = ListProjection::base(books.input);
    ASSERT_EQ(base.threads.size(), 2u);
    // The joined conversation comes first because its reply at minute 20 is newer than the other
    // message at 15. Inside it the messages run oldest first, so the reply is at the back.
    EXPECT_EQ(base.threads[0]->messages.size(), 2u);
    EXPECT_EQ(base.threads[0]->messages.back().uid, 2u);
    books.input.unified = true;
    base = ListProjection::base(books.input);
    EXPECT_EQ(base.threads.size(), 2u);
}

// A conversation is primary as soon as one message is, else it takes its last message's tab.
TEST(ListProjectionBase, ThreadTabIsPrimaryIfAnyMessageIsElseTheLastMessagesTab) {
    Books books;
    books.input.conversations = true;
    // Sender corrections fix the tab of every message used here, so the expected tabs don't hang
    // on how the classifier reads a subject or an address.
    books.input.tabOverrides.senders = {{"up@example.test", InboxTab::updates},
                                        {"promo@example.test", InboxTab::promotions},
                                        {"ann@example.test", InboxTab::primary}};
    // Builds one conversation: the first message is the root and the later ones refer to it. The
    // uid doubles as the minute, so base 10 with three senders gives uids and minutes 10, 11 and
    // 12, with the last sender's message the newest.
    const auto thread = [](std::uint32_t base, std::vector<std::string> senders) {
        std::vector<MessageSummary> out;
        for (std::size_t i = 0; i < senders.size(); ++i) {
            const auto uid = static_cast<std::uint32_t>(base + i);
            out.push_back(message({.uid = uid, .from = senders[i], .minute = static_cast<int>(uid),
                                   .messageID = "<t" + std::to_string(uid) + "@x>",
                                   .references = i == 0 ? std::nullopt
                                                        : std::optional<std::vector<std::string>>(
                                                              {"<t" + std::to_string(base) + "@x>"})}));
        }
        return out;
    };
    auto mixed = thread(10, {"up@example.test", "ann@example.test", "promo@example.test"});
    auto noPrimary = thread(1, {"up@example.test", "promo@example.test"});
    mixed.insert(mixed.end(), noPrimary.begin(), noPrimary.end());
    books.input.messages = mixed;
    const ListBase base = ListProjection::base(books.input);
    ASSERT_EQ(base.threads.size(), 2u);
    // The conversation from 10 to 12 is newer and comes first. Its last message is a promotion,
    // but ann's in the middle makes it primary. The one from 1 to 2 has no primary message, so its
    // last message, a promotion, decides.
    EXPECT_EQ(base.tabs, (std::vector<InboxTab>{InboxTab::primary, InboxTab::promotions}));
    EXPECT_TRUE(base.targets.empty());
    // Without custom tabs the targets stay empty, and target() answers from the tab at that index
    // instead.
    EXPECT_EQ(base.target(1), TabTarget::builtIn(InboxTab::promotions));
}

// Three messages cover the three ways to a target: no assignment, one to an existing custom tab,
// and one to a tab that isn't among customTabs. The first and the last fall back to the sender's
// corrected tab, updates.
TEST(ListProjectionBase, TargetsComeFromAssignmentsWithTheBuiltInTabAsFallback) {
    Books books;
    const CustomTab work(Uuid::random(), "Work", "briefcase", ConditionSet());
    books.input.customTabs = {work};
    books.input.tabOverrides.senders = {{"up@example.test", InboxTab::updates}};
    books.input.tabAssignments = {{"<m2@example.test>", TabTarget::custom(work.id)},
                                  {"<m3@example.test>", TabTarget::custom(Uuid::random())}};  // a deleted tab
    books.input.messages = {message({.uid = 1, .from = "up@example.test", .minute = 3}),
                            message({.uid = 2, .minute = 2}),
                            message({.uid = 3, .from = "up@example.test", .minute = 1})};
    const ListBase base = ListProjection::base(books.input);
    EXPECT_EQ(base.targets, (std::vector<TabTarget>{TabTarget::builtIn(InboxTab::updates), TabTarget::custom(work.id),
                                                    TabTarget::builtIn(InboxTab::updates)}));
    EXPECT_EQ(base.target(1), TabTarget::custom(work.id));
    // An index past the end or below zero gives primary instead of reading outside the lists; 3 is
    // the first index past three conversations.
    EXPECT_EQ(base.target(3), TabTarget::builtIn(InboxTab::primary));
    EXPECT_EQ(base.target(-1), TabTarget::builtIn(InboxTab::primary));
}

// The screener learns from every loaded message, even one the mute hides: a stranger's reply to
// a muted message of the user's own stays in the inbox.
TEST(ListProjectionBase, MutedMessageStillMakesItsConversationKnown) {
    Books books;
    books.screen();
    // Written in another case than the sender of `mine`, so the user's own mail is recognised only
    // when case is ignored.
    books.input.myAddresses = {"Me@Example.test"};
    const auto mutedRoot = message({.uid = 9, .minute = 1, .messageID = "<old@x>"});
    books.mute(mutedRoot);
    // Refers to the muted root, so the mute hides this message too. The answer names only <mine@x>
    // and isn't muted itself; it can pass the screener only if `mine` was learned from before
    // being dropped.
    const auto mine = message({.uid = 1, .from = "me@example.test", .minute = 40, .messageID = "<mine@x>",
                               .references = std::vector<std::string>{"<old@x>"}});
    const auto answer = message({.uid = 2, .from = "stranger@far.test", .minute = 50, .messageID = "<ans@x>",
                                 .inReplyTo = "<mine@x>"});
    const auto cold = message({.uid = 3, .from = "cold@far.test", .minute = 60});
    books.input.messages = {cold, answer, mine};
    const ListBase base = ListProjection::base(books.input);
    // `mine` goes by the mute and `cold` by the screener, being from a stranger who answers
    // nothing. Only the answer is left.
    EXPECT_EQ(firstUIDs(base.threads), (std::vector<std::uint32_t>{2}));
}

TEST(ListProjectionBase, ScreenerOffWithoutDecisionsDropsNothing) {
    Books books;
    // The second message has no sender address; it must get through both with no decisions and
    // with one about somebody else.
    books.input.messages = {message({.uid = 1, .from = "who@ever.test", .minute = 50}),
                            message({.uid = 2, .from = "", .minute = 40})};
    EXPECT_EQ(ListProjection::base(books.input).threads.size(), 2u);
    // A decision alone is enough to apply it, with screening off.
    books.input.screenerBook.decisions.emplace("who@ever.test", ScreenerDecision::blocked);
    EXPECT_EQ(firstUIDs(ListProjection::base(books.input).threads), (std::vector<std::uint32_t>{2}));
}

// The base stage against the same pipeline put together from the message-by-message rules, over
// a generated mailbox where every book is in use: snoozes ended and pending, mutes, the screener
// with decisions, further mail and replies, VIPs and tab corrections.
ListBase referenceBase(const ListBaseInput& input) {
    // These three conditions hold the view rules: snoozes hide mail in any view, mutes and the
    // screener only in the inbox, and none of them during a search. The screener also applies when
    // it is off but has decisions.
    const bool snoozing = !input.searching && input.snoozes.hasEntries();
    const bool muting = !input.searching && input.inboxView && !input.mutes.entries().empty();
    const bool screening = !input.searching && input.inboxView &&
                           (input.screenerBook.isEnabled() || !input.screenerBook.decisions.empty());
    // The screener learns from the further inboxes and from all loaded messages, before anything
    // is filtered out. Building this from the filtered list would forget the conversations of
    // muted and snoozed mail.
    std::vector<MessageSummary> corpus;
    for (const MessageSnapshot& list : input.screenerCorpus)
        corpus.insert(corpus.end(), list.begin(), list.end());
    corpus.insert(corpus.end(), input.messages.begin(), input.messages.end());
    const Screener screener = Screener(input.screenerBook, input.myAddresses,
                                       Screener::grandfatheredSenders(corpus, input.screenerBook), input.vips)
                                  .withConversations(corpus);
    std::vector<MessageSummary> list;
    for (const MessageSummary& message : input.messages) {
        // The book may be missing for a message, which then counts as not snoozed.
        const SnoozeBook* book = input.snoozes.book(message);
        if (snoozing && book && book->isSnoozed(message, input.now)) continue;
        // Each message is tested as a conversation of its own, because hiding comes before
        // threading: a muted message is dropped without taking an unlinked neighbour along.
        if (muting && input.mutes.isMuted(MessageThread{{message}})) continue;
        // Relies on the order of ScreenerVerdict: promotions and the verdicts before it stay in
        // the inbox, those after it are hidden.
        if (screening && screener.verdict(message) > ScreenerVerdict::promotions) continue;
        list.push_back(message);
    }
    std::vector<MessageThread> threads;
    // Unified comes first because it takes the conversations switch along; the other two branches
    // are for a single list, joined or one row per message.
    if (input.unified) {
        threads = UnifiedInbox::threads(list, input.conversations);
    } else if (input.conversations) {
        threads = MessageThreader::threads(list);
    } else {
        for (const MessageSummary& message : list) threads.push_back(MessageThread{{message}});
    }
    // Comes after threading since the lift moves whole conversations, and before the tabs are
    // worked out so that tabs and threads keep the same order. It runs during a search as well.
    threads = input.snoozes.returnedFirst(threads, input.now);
    ListBase out;
    for (const MessageThread& thread : threads) {
        out.threads.push_back(std::make_shared<const MessageThread>(thread));
        out.tabs.push_back(input.inboxView ? SmartTabClassifier::tabForMessages(thread.messages, input.tabOverrides,
                                                                                input.vips,
                                                                                input.screenerBook.promotionSenders())
                                           : InboxTab(InboxTab::primary));
    }
    // Only threads and tabs are filled in; the comparison below reads nothing else.
    return out;
}

TEST(ListProjectionBase, AgreesWithTheMessageByMessageRules) {
    // Includes one address in two spellings, a sender without an address and an empty one, so that
    // normalising and missing senders are compared too.
    const char* const senders[] = {"ann@example.test", "Ann@Example.TEST", "bob@far.test", "spam@ads.test",
                                   "deals@shop.test",  "news@em.shop.test", "vip@corp.test", "me@example.test",
                                   "new@stranger.test", "undisclosed",      ""};
    const char* const subjects[] = {"Plans", "Re: Plans", "Your order has shipped", "50% off", "Réunion"};
    const Uuid otherAccount = Uuid::random();
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // The engine's sequence is fixed by the standard, so a seed gives the same senders, dates
        // and links on each run, and a failure can be repeated from the seed in its message.
        std::mt19937 random(seed);
        Books books;
        books.screen();
        // Seeds 1, 3 and 5 join conversations, 4 searches and 5 is unified as well, which leaves
        // seed 2 as the plain inbox with one row per message.
        books.input.conversations = seed % 2 == 1;
        books.input.searching = seed == 4;
        books.input.unified = seed == 5;
        books.input.myAddresses = {"me@example.test"};
        books.input.vips = VIPList({"vip@corp.test"});
        books.input.tabOverrides.set(InboxTab::paperTrail, "bob@far.test", false);
        books.input.screenerBook.setDecision(ScreenerDecision::blocked, "spam@ads.test", at(0));
        // Unlike the blocked sender, this one stays in the inbox, and the decision also reaches
        // the tab classifier through promotionSenders().
        books.input.screenerBook.setDecision(ScreenerDecision::promotions, "deals@shop.test", at(0));
        std::vector<MessageSummary> messages;
        for (std::uint32_t uid = 1; uid <= 200; ++uid) {
            Mail mail{.uid = uid, .from = senders[random() % std::size(senders)],
                      .minute = static_cast<int>(random() % 200), .subject = subjects[random() % std::size(subjects)]};
            // The first message has no earlier one to answer, and uid - 1 would make the remainder
            // below divide by zero.
            if (uid > 1 && random() % 2 == 0) {
                // Parents come from lower uids, so links can't form a loop: uid 5 answers one of 1
                // to 4. Dates are drawn separately, so a reply may be older than its parent. The
                // capital M makes the match depend on ignoring case.
                const std::string parent = "<M" + std::to_string(1 + random() % (uid - 1)) + "@Example.test>";
                if (random() % 2 == 0)
                    mail.inReplyTo = parent;
                else
                    mail.references = std::vector<std::string>{parent};
            }
            // About one ID in seven is padded with spaces, so the keys of snoozes, mutes and
            // threads must come out the same with and without them.
            if (random() % 7 == 0) mail.messageID = " <m" + std::to_string(uid) + "@example.test> ";
            messages.push_back(message(mail));
            if (books.input.unified) messages.back().accountID = random() % 3 == 0 ? otherAccount : books.account;
        }
        for (int i = 0; i < 12; ++i) {
            // Half the snoozes have ended by now (minute 100), at different minutes.
            const MessageSummary& snoozed = messages[random() % messages.size()];
            books.snooze(snoozed, 1000);
            // Odd rounds move the end back to minutes 41, 43 and so on up to 51, all before now;
            // even rounds keep 1000 and stay hidden.
            if (i % 2) books.input.snoozes.books[books.account].entries.at(*SnoozeBook::keyFor(snoozed.messageID)).until = at(40 + i);
            books.mute(messages[random() % messages.size()]);
        }
        // Further mail of two accounts' inboxes, each its own list.
        books.input.screenerCorpus = {
            MessageSnapshot{message({.uid = 900, .from = "bob@far.test", .minute = 1})},
            MessageSnapshot{message({.uid = 901, .from = "spam@ads.test", .minute = 2})}};
        books.input.messages = messages;

        const ListBase base = ListProjection::base(books.input);
        const ListBase expected = referenceBase(books.input);
        // Stops here when the counts differ, since the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(base.threads.size(), expected.threads.size()) << seed;
        for (std::size_t i = 0; i < base.threads.size(); ++i)
            EXPECT_EQ(*base.threads[i], *expected.threads[i]) << seed << " conversation " << i;
        EXPECT_EQ(base.tabs, expected.tabs) << seed;
    }
}

}  // namespace
}  // namespace corvane
