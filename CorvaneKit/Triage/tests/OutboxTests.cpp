/*
 * Pins how an outbox sorts, claims, reschedules, fails and gives back its mail items, and how its
 * stored JSON is read when some entries are unreadable. Small helpers build items from a number
 * and turn item lists back into numbers, so an expected order reads as {2, 1, 3}. Tests fill an
 * Outbox either through upsert, which sorts, or by brace-initialising its items, which keeps the
 * given order; the choice matters wherever position is checked. Times are offsets in seconds from
 * one fixed instant that is passed into the calls, so results do not depend on the clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/Json.h"
#include "Triage/Outbox.h"

namespace corvane {
namespace {

using std::chrono::seconds;

// The parse result is dereferenced at once, so the literal has to stay valid ISO 8601.
const Date kT0 = *iso8601::parse("2025-03-01T09:00:00Z");
const Uuid kAccount = *Uuid::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

// Item number n: a fixed id, due at kT0 + sendAt s, created at kT0 + created s.
Uuid idOf(int n) {
    // Zeros fill the last UUID group up to twelve digits: 7 becomes 000000000007. n must not be
    // negative, as the minus sign would land among the digits and the text would no longer parse.
    const std::string digits = std::to_string(n);
    return *Uuid::parse("00000000-0000-4000-8000-" + std::string(12 - digits.size(), '0') + digits);
}

// With the defaults an item is Scheduled and can be claimed from kT0 + sendAt on, so a negative
// sendAt means already overdue at kT0. created matters only where two items share a sendAt.
// Calling this twice with the same n gives the same id, which is how a test replaces an item.
OutboxItem item(int n, int sendAt, OutboxItem::Status status = OutboxItem::Scheduled{}, int created = 0) {
    return OutboxItem(idOf(n), kAccount, "ann@example.com", "", "", "Subject " + std::to_string(n), "",
                      std::nullopt, {}, "<m" + std::to_string(n) + "@example.com>", {}, std::nullopt,
                      std::nullopt, false, false, std::nullopt, kT0 + seconds(created), kT0 + seconds(sendAt),
                      false, std::move(status), 0);
}

// Compares each id with idOf(0) to idOf(99) and keeps the order of the list. An id outside that
// range adds nothing, so callers that read order({i})[0] must use numbers below 100.
std::vector<int> order(const std::vector<OutboxItem>& items) {
    std::vector<int> numbers;
    for (const OutboxItem& i : items)
        for (int n = 0; n < 100; ++n)
            if (i.id == idOf(n)) numbers.push_back(n);
    return numbers;
}

// The pointer leads into outbox.items, so it holds only until that vector changes. It is null when
// no item has the id, and the callers dereference it only for items they put in.
const OutboxItem* find(const Outbox& outbox, int n) {
    for (const OutboxItem& i : outbox.items)
        if (i.id == idOf(n)) return &i;
    return nullptr;
}

TEST(Outbox, UpsertSortsBySendAtThenCreatedStablyAndReplacesById) {
    Outbox outbox;
    // Items 1, 2 and 3 share sendAt 10, so created decides: 2 (1 s) goes before 1 and 3 (5 s
    // each). Item 4 is added last but is due at 0 s, so it leads.
    outbox.upsert(item(1, 10, OutboxItem::Scheduled{}, 5));
    outbox.upsert(item(2, 10, OutboxItem::Scheduled{}, 1));
    outbox.upsert(item(3, 10, OutboxItem::Scheduled{}, 5));  // equal in both: after 1
    outbox.upsert(item(4, 0));
    EXPECT_EQ(order(outbox.items), (std::vector{4, 2, 1, 3}));
    // Same id, new time: the item has to move from first to last, not just be overwritten where it
    // stands, and the count stays four.
    outbox.upsert(item(4, 20));
    EXPECT_EQ(order(outbox.items), (std::vector{2, 1, 3, 4}));
    EXPECT_EQ(outbox.items.size(), 4U);
}

TEST(Outbox, ClaimTakesDueScheduledItemsOnceInOutboxOrder) {
    struct Case {
        const char* what;
        std::vector<OutboxItem> items;
        int now;
        std::vector<int> claimed;
    };
    // A sendAt equal to now counts as due: at now 0, offsets -5 and 0 are claimed and 1 is not.
    const Case cases[] = {
        {"empty", {}, 0, {}},
        {"due at the claim time and before", {item(1, -5), item(2, 0), item(3, 1)}, 0, {1, 2}},
        {"sending and failed are never claimed",
         {item(1, -100, OutboxItem::Sending{}), item(2, -100, OutboxItem::Failed{"x"}), item(3, -1)},
         0,
         {3}},
        {"file order is kept, not re-sorted", {item(1, -1), item(2, -9)}, 0, {1, 2}},
    };
    for (const Case& c : cases) {
        // Items are placed directly because upsert would sort -9 before -1 and so defeat the last
        // case.
        Outbox outbox{c.items};
        const std::vector<OutboxItem> claimed = outbox.claimDue(kT0 + seconds(c.now));
        EXPECT_EQ(order(claimed), c.claimed) << c.what;
        for (const OutboxItem& i : claimed) {
            EXPECT_TRUE(i.isSending()) << c.what;
            EXPECT_EQ(i.attempts, 1) << c.what;
            // The claimed list holds its own items, so this comparison shows that the stored item
            // was changed to Sending as well.
            EXPECT_EQ(*find(outbox, order({i})[0]), i) << c.what;
        }
        // The claimed items are Sending by now, so the same instant yields nothing more and no
        // item is handed out twice.
        EXPECT_TRUE(outbox.claimDue(kT0 + seconds(c.now)).empty()) << c.what << ": a second claim";
    }
}

TEST(Outbox, ClaimWithATestLeavesRefusedItemsAsTheyWere) {
    Outbox outbox{{item(1, 0), item(2, 0), item(3, 50)}};
    // A count other than zero shows whether a refused claim touches the attempts.
    outbox.items[0].attempts = 2;
    std::vector<int> asked;
    // The test is asked while the item is still waiting, before its status and attempts change;
    // false leaves it for a later claim.
    const auto claimed = outbox.claimDue(kT0, [&](const OutboxItem& i) {
        EXPECT_TRUE(i.isWaiting());
        asked.push_back(order({i})[0]);
        return i.id != idOf(1);
    });
    EXPECT_EQ(asked, (std::vector{1, 2}));  // only due items are asked about
    EXPECT_EQ(order(claimed), (std::vector{2}));
    EXPECT_TRUE(find(outbox, 1)->isWaiting());
    EXPECT_EQ(find(outbox, 1)->attempts, 2);
}

// What each operation does to one item in each state.
TEST(Outbox, OperationsOnOneItemByState) {
    const Date later = kT0 + seconds(600);
    // sendAt is in seconds from kT0: 600 equals `later`, and -60 means the starting time was kept.
    struct Expect {
        OutboxItem::Status status;
        int sendAt;
        std::int64_t attempts;
        std::optional<std::string> note;
        bool isScheduled;
    };
    struct Case {
        const char* what;
        OutboxItem::Status before;
        std::function<void(Outbox&)> operation;
        Expect after;
    };
    // These three lead back to Scheduled but keep different things. reschedule keeps the 3
    // attempts, sets the given note and also works on an item being sent. resetForRetry and
    // schedule zero the attempts, clear the note and leave a Sending item alone; of the two,
    // schedule also sets isScheduled.
    const auto reschedule = [&](Outbox& o) { o.reschedule(idOf(1), later, "Trying again at 9:10"); };
    const auto reset = [&](Outbox& o) { o.resetForRetry(idOf(1), later); };
    const auto schedule = [&](Outbox& o) { o.schedule(idOf(1), later); };
    // markFailed clears the note, while failInterruptedSends keeps it, changes Sending items only
    // and picks its reason by byHelper.
    const auto fail = [&](Outbox& o) { o.markFailed(idOf(1), "Refused"); };
    const Case cases[] = {
        {"reschedule failed",
         OutboxItem::Failed{"x"},
         reschedule,
         {OutboxItem::Scheduled{}, 600, 3, "Trying again at 9:10", false}},
        {"reschedule sending",
         OutboxItem::Sending{},
         reschedule,
         {OutboxItem::Scheduled{}, 600, 3, "Trying again at 9:10", false}},
        {"reset failed",
         OutboxItem::Failed{"x"},
         reset,
         {OutboxItem::Scheduled{}, 600, 0, std::nullopt, false}},
        {"reset scheduled",
         OutboxItem::Scheduled{},
         reset,
         {OutboxItem::Scheduled{}, 600, 0, std::nullopt, false}},
        // An item being sent is left alone: a reset would let it be claimed and sent twice.
        {"reset sending", OutboxItem::Sending{}, reset, {OutboxItem::Sending{}, -60, 3, "note", false}},
        {"schedule failed",
         OutboxItem::Failed{"x"},
         schedule,
         {OutboxItem::Scheduled{}, 600, 0, std::nullopt, true}},
        {"schedule sending", OutboxItem::Sending{}, schedule, {OutboxItem::Sending{}, -60, 3, "note", false}},
        {"fail sending",
         OutboxItem::Sending{},
         fail,
         {OutboxItem::Failed{"Refused"}, -60, 3, std::nullopt, false}},
        {"fail interrupted: sending",
         OutboxItem::Sending{},
         [](Outbox& o) { o.failInterruptedSends(); },
         {OutboxItem::Failed{std::string(Outbox::kInterruptedReason)}, -60, 3, "note", false}},
        {"fail interrupted: sending by the helper",
         OutboxItem::Sending{.byHelper = true},
         [](Outbox& o) { o.failInterruptedSends(); },
         {OutboxItem::Failed{std::string(Outbox::kHelperInterruptedReason)}, -60, 3, "note", false}},
        {"fail interrupted: failed",
         OutboxItem::Failed{"x"},
         [](Outbox& o) { o.failInterruptedSends(); },
         {OutboxItem::Failed{"x"}, -60, 3, "note", false}},
        {"clear note",
         OutboxItem::Scheduled{},
         [](Outbox& o) { o.setRetryNote(idOf(1), std::nullopt); },
         {OutboxItem::Scheduled{}, -60, 3, std::nullopt, false}},
    };
    for (const Case& c : cases) {
        Outbox outbox{{item(1, -60, c.before)}};
        // Attempts and note start with values of their own, so a field that was kept (3, "note")
        // can be told from one that was cleared (0, none).
        outbox.items[0].attempts = 3;
        outbox.items[0].retryNote = "note";
        c.operation(outbox);
        const OutboxItem& after = outbox.items.at(0);
        EXPECT_EQ(after.status, c.after.status) << c.what;
        EXPECT_EQ(after.sendAt, kT0 + seconds(c.after.sendAt)) << c.what;
        EXPECT_EQ(after.attempts, c.after.attempts) << c.what;
        EXPECT_EQ(after.retryNote, c.after.note) << c.what;
        EXPECT_EQ(after.isScheduled, c.after.isScheduled) << c.what;

        // failInterruptedSends takes no id and works on the whole outbox, so the unknown-id check
        // does not apply to it.
        if (std::string_view(c.what).starts_with("fail interrupted")) continue;
        Outbox unknown{{item(1, -60, c.before)}};
        // The operations ask for id 1 while the only item now has id 9.
        unknown.items[0].id = idOf(9);
        const Outbox untouched = unknown;
        c.operation(unknown);
        EXPECT_EQ(unknown, untouched) << c.what << ": an unknown id changes nothing";
    }
}

TEST(Outbox, FailedItemIsClaimedAgainOnlyAfterARetry) {
    // An hour overdue, yet the Failed status alone keeps it from being claimed.
    Outbox outbox{{item(1, -3600, OutboxItem::Failed{"Refused"})}};
    EXPECT_TRUE(outbox.claimDue(kT0).empty());
    outbox.resetForRetry(idOf(1), kT0);
    const auto claimed = outbox.claimDue(kT0);
    ASSERT_EQ(claimed.size(), 1U);
    EXPECT_EQ(claimed[0].attempts, 1);
}

// resetForRetry changes sendAt where the item stands: 2 is then due at 0 s but still follows 1,
// due at 10 s. Items may therefore be out of time order, and nextSendDate cannot just take the
// first one. reschedule does sort, so 1 at 30 s drops behind 2.
TEST(Outbox, ResetMovesTheTimeButNotThePosition) {
    Outbox outbox{{item(1, 10), item(2, 20)}};
    outbox.resetForRetry(idOf(2), kT0);
    EXPECT_EQ(order(outbox.items), (std::vector{1, 2}));
    EXPECT_EQ(outbox.nextSendDate(), kT0);
    outbox.reschedule(idOf(1), kT0 + seconds(30), std::nullopt);
    EXPECT_EQ(order(outbox.items), (std::vector{2, 1}));
}

TEST(Outbox, TakeBackRefusesAnItemBeingSent) {
    Outbox outbox{{item(1, 0, OutboxItem::Sending{}), item(2, 0, OutboxItem::Failed{"x"})}};
    // This copy serves twice: it shows that a refusal changes nothing, and it still holds item 2
    // after takeBack has removed it.
    const Outbox before = outbox;
    EXPECT_FALSE(outbox.takeBack(idOf(1)));
    EXPECT_FALSE(outbox.takeBack(idOf(7)));
    EXPECT_EQ(outbox, before);
    EXPECT_EQ(outbox.takeBack(idOf(2)), before.items[1]);
    EXPECT_EQ(order(outbox.items), (std::vector{1}));
    // remove does not refuse as takeBack does: item 1 is still Sending and goes all the same.
    outbox.remove(idOf(1));
    EXPECT_TRUE(outbox.items.empty());
}

TEST(Outbox, QuestionsOfTheQueue) {
    OutboxItem later = item(4, 30);
    later.isScheduled = true;
    Outbox outbox{
        {item(1, -50, OutboxItem::Sending{}), item(2, -40, OutboxItem::Failed{"x"}), item(3, 5), later}};
    // Items 1 and 2 have earlier times but are not waiting; of the two that are, 5 s comes before
    // 30 s.
    EXPECT_EQ(outbox.nextSendDate(), kT0 + seconds(5));
    EXPECT_EQ(order(outbox.dueItems(kT0 + seconds(5))), (std::vector{3}));
    EXPECT_EQ(order(outbox.heldItems()), (std::vector{1, 2, 4}));  // not the immediate send
    EXPECT_FALSE((
        Outbox{{item(1, -50, OutboxItem::Sending{}), item(2, -40, OutboxItem::Failed{"x"})}}.nextSendDate()));
}

// --- Reading the file's value ---------------------------------------------------------------------

PersistedFile::DecodeResult<Outbox> readOutbox(const std::string& text) {
    // text must be well-formed JSON: EXPECT_TRUE only records a failure, and the document is
    // dereferenced below in either case.
    auto document = JsonDocument::parse(text, JsonOptions{.dates = JsonDateCoding::iso8601});
    EXPECT_TRUE(document) << text;
    return PersistedFile::TolerantJsonCodec<Outbox>::read(document->reader());
}

// Just three keys are enough for a readable item. The id equals idOf(1), so order() reports it as
// 1.
const std::string kItem = R"({"id":"00000000-0000-4000-8000-000000000001",)"
                          R"("accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","messageID":"<m1@x.org>"})";

TEST(Outbox, UnreadableItemsAreSteppedOverAndCounted) {
    const auto empty = readOutbox(R"({"items":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->items.empty());

    // A missing list or one of the wrong type fails the read, whereas an empty list is a valid
    // empty outbox.
    EXPECT_FALSE(readOutbox(R"({"schemaVersion":1})"));
    EXPECT_FALSE(readOutbox(R"({"items":{}})"));

    // Entries of which none can be read give an error, not an empty outbox, so lost items cannot
    // pass for an empty queue.
    const auto none = readOutbox(R"({"items":[1,2]})");
    ASSERT_FALSE(none);
    ASSERT_TRUE(std::holds_alternative<JsonError>(none.error()));
    EXPECT_EQ(std::get<JsonError>(none.error()).description(), "No readable outbox items");

    // The 1 is skipped and kItem is kept. The result is still an error, but one that carries the
    // readable outbox and the number of skipped entries.
    const auto partial = readOutbox(R"({"items":[1,)" + kItem + "]}");
    ASSERT_FALSE(partial);
    const auto* error = std::get_if<PersistedFile::PartialDecodeError<Outbox>>(&partial.error());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->skipped, 1);
    EXPECT_EQ(order(error->readable.items), (std::vector{1}));
}

}  // namespace
}  // namespace corvane
