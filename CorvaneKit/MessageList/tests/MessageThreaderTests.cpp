/*
 * Checks how a flat list of messages is grouped into conversations, first by identifiers and then
 * by subject. mail() builds a summary, MessageThreader::threads() groups a list of them, and
 * uids() reduces the result to nested uid lists, so the order of conversations and the order
 * inside them are compared together. The two subject helpers are tested on their own, then whole
 * small mailboxes, and last a larger seeded mailbox that is threaded again after each shuffle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "MessageList/MessageThreader.h"

namespace corvane {
namespace {

using Ids = std::vector<std::string>;

// Dates in these tests are offsets from this fixed moment, so no result depends on the clock.
const Date kMonday = *iso8601::parse("2025-03-03T09:00:00Z");

Date day(int n) { return kMonday + std::chrono::hours(24 * n); }

// One summary; `messageID`, `inReplyTo` "" mean absent, `references` empty means absent.
MessageSummary mail(std::uint32_t uid, Date date, std::string subject, std::string messageID = "",
                    Ids references = {}, std::string inReplyTo = "", std::string mailbox = "INBOX") {
    MessageSummary m;
    m.uid = uid;
    m.mailbox = std::move(mailbox);
    m.date = date;
    m.subject = std::move(subject);
    if (!messageID.empty()) m.messageID = std::move(messageID);
    if (!references.empty()) m.references = std::move(references);
    if (!inReplyTo.empty()) m.inReplyTo = std::move(inReplyTo);
    return m;
}

// Absent Message-ID and In-Reply-To made present and empty.
MessageSummary blankIDs(MessageSummary m) {
    // mail() leaves a field absent when it is given "", so a header that is present but empty has
    // to be made here. Such messages must not be linked to one another just because they share the
    // empty identifier.
    if (!m.messageID) m.messageID = "";
    if (!m.inReplyTo) m.inReplyTo = "";
    return m;
}

// The conversations as UIDs, newest conversation first, each oldest message first.
std::vector<std::vector<std::uint32_t>> uids(const std::vector<MessageThread>& threads) {
    std::vector<std::vector<std::uint32_t>> out;
    for (const MessageThread& thread : threads) {
        out.emplace_back();
        // The mailbox is dropped, so two copies of one message show up as the same uid twice, as
        // in {7, 7, 9}.
        for (const MessageSummary& m : thread.messages) out.back().push_back(m.uid);
    }
    return out;
}

TEST(MessageThreader, NormalizedSubjects) {
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // one character, 5 scalars
    // With 38 families the closing bracket stands at position 39, counted from zero, the last
    // place where it still ends a tag. Counted in scalars it would stand at 1 + 38 * 5 = 191 and
    // the tag would stay.
    std::string familyTag = "[";
    for (int i = 0; i < 38; ++i) familyTag += family;
    familyTag += "]";
    // Prefixes and tags come off repeatedly, in any mix: "Re: Re: [team] Fwd:  Lunch   plans"
    // loses four of them, and the inner blanks shrink to one. A count must touch its prefix, so
    // "AW[2]:" is removed while "Re [2]:" stays.
    const struct {
        std::string subject;
        std::string expected;
    } cases[] = {
        {"Re: Re: [team] Fwd:  Lunch   plans", "lunch plans"},
        {"AW[2]: Termin", "termin"},
        {"SV : Hej", "hej"},
        {"Re [2]: Lunch", "re [2]: lunch"},  // the candidate "re " keeps its blank
        {"Meeting at 10:30", "meeting at 10:30"},
        {"RE\uFF1ALunch", "lunch"},  // the full-width colon counts here
        {"[team] Re: Lunch", "lunch"},
        {"  Antw: ODP: Rif:\tVS: tr: RV: Enc: WG: Ref: fw: Vergadering\r\n", "vergadering"},
        {"Re:\r\n  Lunch\t\u00A0 plans", "lunch plans"},
        {"Reply: Lunch", "reply: lunch"},
        {"Re (2): Lunch", "re (2): lunch"},
        {"Re:", ""},
        {"[tag]", ""},
        {" \r\n ", ""},
        {"[" + std::string(38, 'x') + "] Lunch", "lunch"},                                   // "]" at 39
        {"[" + std::string(39, 'x') + "] Lunch", "[" + std::string(39, 'x') + "] lunch"},  // "]" at 40
        {familyTag + " Lunch", "lunch"},  // positions count characters, not scalars or bytes
        {"[open Re: Lunch", "[open re: lunch"},
        {"Re:\u0301 Lunch", "re:\u0301 lunch"},     // a colon with a combining mark is no colon
        {"R\u00C9SUM\u00C9", "r\u00E9sum\u00E9"},  // lower-cased beyond ASCII
        {"Cafe\u0301", "caf\u00E9"},                // composed: canonically equivalent subjects meet
    };
    for (const auto& c : cases) EXPECT_EQ(MessageThreader::normalizedSubject(c.subject), c.expected) << c.subject;
}

TEST(MessageThreader, ReplyPrefixes) {
    // This check and normalizedSubject() follow separate rules. "Re [2]:" is a reply here though
    // normalising keeps it, and the full-width colon is none though normalising strips it. Leading
    // spaces are allowed, a leading line break is not.
    const struct {
        std::string subject;
        bool expected;
    } cases[] = {
        {"Re: Lunch", true},        {"RE: Lunch", true},       {"  Fwd: Lunch", true},   {"Re : Lunch", true},
        {"Re [2]: Lunch", true},    {"AW(3): Lunch", true},    {"Antw: Lunch", true},    {"odp: Lunch", true},
        {"RE\uFF1ALunch", false},   {"[team] Re: Lunch", false}, {"Reply: Lunch", false}, {"\nRe: Lunch", false},
        {"Re Lunch", false},        {"Lunch", false},          {"", false},              {"12345678Re: x", false},
        {"x Re: Lunch", false},     {"R\u00E9: Lunch", false}, {"Re:\u0301 Lunch", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageThreader::hasReplyPrefix(c.subject), c.expected) << c.subject;
    EXPECT_EQ(MessageThreader::replyPrefixes.size(), 14u);
    EXPECT_EQ(MessageThreader::replyPrefixes.front(), "re");
    EXPECT_EQ(MessageThreader::replyPrefixes.back(), "odp");
}

// Real mailboxes: partial and broken header chains, replies known only by subject, copies of one
// message, loops, and the orders that decide ties.
TEST(MessageThreader, ThreadsRealConversations) {
    // Identifiers link messages even through a parent that is not in the list: uids 2 and 3 both
    // name <gone@x>, one in References and one in In-Reply-To, and so form {2, 3}.
    const struct {
        const char* name;
        std::vector<MessageSummary> input;
        // The conversation with the latest last message comes first. In {{1, 3}, {2}} the first
        // one began before message 2, but its message 3 is newer.
        std::vector<std::vector<std::uint32_t>> expected;
    } cases[] = {
        {"empty", {}, {}},
        {"one message", {mail(1, day(0), "Hi")}, {{1}}},
        {"full chain, any input order",
         {mail(3, day(2), "Re: Plan", "<c@x>", {"<a@x>", "<b@x>"}, "<b@x>"),
          mail(1, day(0), "Plan", "<a@x>"), mail(2, day(1), "Re: Plan", "<b@x>", {"<a@x>"}, "<a@x>")},
         {{1, 2, 3}}},
        {"broken References: only In-Reply-To links the last reply",
         {mail(1, day(0), "Budget", "<a@x>"), mail(2, day(1), "Budget?", "<b@x>", {}, "<a@x>"),
          mail(3, day(2), "ok", "<c@x>", {"<zzz@lost>"}, "<b@x>")},
         {{1, 2, 3}}},
        {"two replies to a parent that is not in the list",
         {mail(1, day(0), "Other", "<o@x>"), mail(2, day(1), "A", "<b@x>", {"<gone@x>"}),
          mail(3, day(2), "B", "<c@x>", {}, "<gone@x>")},
         {{2, 3}, {1}}},
        {"identifiers compare lower-cased, brackets kept",
         {mail(1, day(0), "X", "<ABC@Example.COM>"), mail(2, day(1), "Y", "<b@x>", {}, "<abc@example.com>"),
          mail(3, day(2), "Z", "<c@x>", {}, "abc@example.com")},
         {{3}, {1, 2}}},
        {"canonically equivalent identifiers meet",
         {mail(1, day(0), "X", "<caf\u00E9@x>"), mail(2, day(1), "Y", "<y@x>", {"<cafe\u0301@x>"})},
         {{1, 2}}},
        {"the same message in two mailboxes, and a reply to it",
         {mail(7, day(0), "Report", "<r@x>", {}, "", "INBOX"), mail(7, day(0), "Report", "<r@x>", {}, "", "Archive"),
          mail(9, day(1), "Re: Report", "<s@x>", {"<r@x>"})},
         {{7, 7, 9}}},
        {"two unrelated messages with one Message-ID share a conversation",
         {mail(1, day(0), "Invoice", "<dup@x>"), mail(2, day(3), "Newsletter", "<dup@x>")},
         {{1, 2}}},
        {"a loop in References ends",
         {mail(1, day(0), "A", "<a@x>", {"<b@x>"}), mail(2, day(1), "B", "<b@x>", {"<a@x>"}),
          mail(3, day(2), "C", "<c@x>", {"<c@x>", "<c@x>"}, "<c@x>")},
         {{3}, {1, 2}}},
        {"empty identifiers are ignored and an id-less message reaches no one",
         {blankIDs(mail(1, day(0), "A", "", {"", ""})), blankIDs(mail(2, day(1), "B")),
          blankIDs(mail(3, day(2), "C", "<c@x>", {""})), mail(4, day(3), "D", "<d@x>")},
         {{4}, {3}, {2}, {1}}},
        {"subject only: a reply joins the earliest group, a repeat without prefix stays apart",
         {mail(1, day(0), "Lunch"), mail(2, day(1), "Lunch"), mail(3, day(2), "Re: Lunch")},
         {{1, 3}, {2}}},
        {"subject only: the earliest group is the anchor even with a prefix",
         {mail(1, day(0), "Re: Lunch"), mail(2, day(1), "Lunch")},
         {{2}, {1}}},
        {"foreign prefixes and a bracketed tag join the anchor",
         {mail(1, day(0), "[ops] Projekt"), mail(2, day(1), "AW: Projekt"), mail(3, day(2), "SV: Projekt"),
          mail(4, day(3), "Fwd: projekt"), mail(5, day(4), "WG:  PROJEKT ")},
         {{1, 2, 3, 4, 5}}},
        {"the full-width colon normalises but is no reply; a bracketed count is a reply elsewhere",
         {mail(1, day(0), "Lunch"), mail(2, day(1), "RE\uFF1ALunch"), mail(3, day(2), "Re [2]: Lunch")},
         {{3}, {2}, {1}}},
        {"a tag before the prefix hides it from the reply test",
         {mail(1, day(0), "Lunch"), mail(2, day(1), "[team] Re: Lunch")},
         {{2}, {1}}},
        {"the subject pass reads each group's first message",
         {mail(1, day(0), "Lunch"), mail(2, day(1), "Re: Lunch", "<b@x>"), mail(3, day(2), "Lunch", "<c@x>", {"<b@x>"}),
          mail(4, day(3), "Lunch", "<d@x>"), mail(5, day(4), "Re: Lunch", "<e@x>", {"<d@x>"})},
         {{4, 5}, {1, 2, 3}}},
        {"subjects that normalise to nothing are not joined",
         {mail(1, day(0), ""), mail(2, day(1), "Re:"), mail(3, day(2), "Re: [x]")},
         {{3}, {2}, {1}}},
        {"subject joins have no time limit and meet canonically equivalent text",
         {mail(1, day(0), "Caf\u00E9"), mail(2, day(900), "Re: Cafe\u0301")},
         {{1, 2}}},
        {"equal dates: by UID inside a conversation, newest UID first between conversations",
         {mail(5, day(1), "A", "<a@x>"), mail(3, day(1), "A", "<b@x>", {"<a@x>"}), mail(4, day(1), "B", "<c@x>"),
          mail(9, day(0), "C", "<d@x>")},
         {{3, 5}, {4}, {9}}},
    };
    // In the subject pass the earliest group with a given normalised subject is the anchor, and a
    // later group joins it if its own first message has a reply prefix. With "Lunch", "Lunch",
    // "Re: Lunch" message 1 is the anchor, 2 stays apart and 3 joins 1. The group {4, 5} also
    // stays apart, because it starts with a plain "Lunch" although 5 is a reply.
    for (const auto& c : cases) EXPECT_EQ(uids(MessageThreader::threads(c.input)), c.expected) << c.name;
}

// Date and uid both tie here, so nothing but the input order can decide. uids() would show 7 and 7
// either way, which is why the mailboxes are read instead.
TEST(MessageThreader, CopiesWithEqualDateAndUIDKeepInputOrder) {
    const auto threads = MessageThreader::threads({mail(7, day(0), "R", "<r@x>", {}, "", "Archive"),
                                                   mail(7, day(0), "R", "<r@x>", {}, "", "INBOX")});
    // An assertion that ends the test is needed, as the next lines index into the first
    // conversation.
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].messages[0].mailbox, "Archive");
    EXPECT_EQ(threads[0].messages[1].mailbox, "INBOX");
}

// Apart from ties, the input order must not change the conversations or their order: a seeded
// mailbox of reply trees, subject-only replies and stray references, threaded in many orders.
TEST(MessageThreader, ResultDoesNotDependOnInputOrder) {
    // The fixed seed makes the generator give the same numbers on each run, so a failure can be
    // repeated.
    std::mt19937 random(20250303);
    std::vector<MessageSummary> messages;
    const char* subjects[] = {"Lunch", "Budget", "Trip", "Offsite", "Hiring"};
    std::uint32_t uid = 1;
    int headerless = 0;
    for (int tree = 0; tree < 40; ++tree) {
        // Trees share subjects, for example 1 and 11 are both "Budget". Their first messages have
        // no prefix, so the subject pass must keep them apart.
        const std::string subject = std::string(subjects[tree % 5]) + (tree % 3 ? "" : " plans");
        std::vector<std::string> ids;
        const int size = 1 + static_cast<int>(random() % 6);
        for (int k = 0; k < size; ++k, ++uid) {
            const std::string id = "<m" + std::to_string(uid) + "@x>";
            Ids references;
            std::string parent;
            if (!ids.empty()) {
                parent = ids[random() % ids.size()];
                if (random() % 4) references = {ids.front(), parent};
            }
            // The first message of a tree always keeps its headers, so that replies have an
            // identifier to link to.
            const bool bare = k > 0 && random() % 5 == 0;  // a client that drops the headers
            headerless += bare;
            // Seven minutes per uid against at most four random ones keeps the dates distinct and
            // rising with the uid. No tie is left for the input order to decide, and the first
            // message of a tree is its oldest.
            messages.push_back(mail(uid, day(0) + std::chrono::minutes(uid * 7 + random() % 5),
                                    k == 0 ? subject : "Re: " + subject, bare ? "" : id, bare ? Ids{} : references,
                                    bare ? "" : parent));
            // The id is kept even when the message was built without it, so a later reply may name
            // a parent that is not in the list.
            ids.push_back(id);
        }
    }
    const auto expected = uids(MessageThreader::threads(messages));
    // Replies without headers join a tree by subject; trees sharing a subject stay apart.
    EXPECT_GT(headerless, 0);
    // One conversation per tree remains: a reply cut off from its tree still starts with "Re: "
    // and joins the earliest conversation with its subject, which need not be the tree it was made
    // for.
    EXPECT_EQ(expected.size(), 40u);
    for (int round = 0; round < 20; ++round) {
        // Each round shuffles the order left by the one before, and the result has to equal the
        // one from the unshuffled list.
        std::shuffle(messages.begin(), messages.end(), random);
        ASSERT_EQ(uids(MessageThreader::threads(messages)), expected) << "round " << round;
    }
}

}  // namespace
}  // namespace corvane
