/*
 * Checks the outbox list model against a real store. Most tests queue items through the fixture,
 * let the store settle, then read the model's rows by role name or call one of its actions and
 * look at what the store holds afterwards. Rows come out in send order, so a test that reads row 0
 * or 1 relies on the send times it chose, not on the order of queueing. The times and labels come
 * from the harness's clock, which the tests can move forward.
 */
#include "MainWindow/qt/OutboxModel.h"

#include <gtest/gtest.h>

#include <unicode/calendar.h>

#include <algorithm>

#include "MainWindow/core/OutboxPage.h"
#include "MainWindow/core/SidebarContent.h"
#include "MainWindow/tests/MainWindowHarness.h"
#include "Triage/SendLaterScheduler.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

class OutboxModelTest : public MainWindowHarness {
protected:
    // Builds a fresh scheduler on ICU's default locale and time zone, so expected labels are
    // worded by the same code the model's chips are compared with.
    SendLaterScheduler scheduler() const {
        UErrorCode status = U_ZERO_ERROR;
        const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
        // The clock handle is copied into the lambda and read on each call, so a scheduler made
        // before the clock advances still sees the new time.
        return SendLaterScheduler(*calendar, [clock = clock] { return clock->now(); });
    }
    // Makes an item without queueing it, so a test can still change its status, note or account.
    // isScheduled tells a time the person picked (true) from the short undo delay (false). The
    // random id keeps items apart even when subject and time are equal.
    OutboxItem item(std::string subject, Date sendAt, bool isScheduled = true) const {
        OutboxItem made;
        made.id = Uuid::random();
        made.accountID = account.id;
        made.to = "ann@example.test";
        made.subject = std::move(subject);
        made.body = "Body";
        made.messageID = "<" + made.id.string() + "@example.test>";
        made.created = clock->now();
        made.sendAt = sendAt;
        made.isScheduled = isScheduled;
        return made;
    }
    // Inserts the item, or replaces the one with the same id, then settles so that the model's
    // rows can be read straight away.
    void queue(const OutboxItem& queued) {
        store->changeOutbox([queued](Outbox& outbox) { outbox.upsert(queued); });
        settle();
    }
    // Returns a copy, which stays valid when the model rebuilds its rows. An index out of range
    // throws from at(), and a negative one does too, as the cast turns it into a huge number.
    QVariantMap row(const OutboxModel& model, int index) const {
        return model.rows().at(static_cast<std::size_t>(index));
    }
    // Chip texts in display order. The first is the status or send time; the follow-up and
    // attachment chips come after it, which is why tests skip one with mid(1).
    QStringList chipTexts(const OutboxModel& model, int index) const {
        QStringList texts;
        for (const auto& chip : row(model, index).value("chips").toList())
            texts << chip.toMap().value("text").toString();
        return texts;
    }
};

TEST_F(OutboxModelTest, TheStatusChipFollowsTheItemsState) {
    const auto later = clock->now() + 26h;
    struct Case {
        const char* name;
        OutboxItem::Status status;
        std::optional<std::string> retryNote;
        bool isScheduled;
        OutboxPage::Chip expected;
    };
    // The status decides first, then the retry note, then isScheduled. The "ignored" notes prove
    // the first step: a failed item shows its own reason and a sending one shows none, though both
    // carry a note.
    const std::vector<Case> cases{
        {"failed for good",
         OutboxItem::Failed{"Mailbox full"},
         "ignored",
         true,
         {"Not sent", "exclamationmark.triangle", "alert", "Mailbox full"}},
        {"on its way", OutboxItem::Sending{}, "ignored", true, {"Sending…", "paperplane", "accent", ""}},
        {"retried later",
         OutboxItem::Scheduled{},
         "Trying again at 10:05",
         true,
         {"Not sent yet", "arrow.clockwise", "inkSoft", "Trying again at 10:05"}},
        {"scheduled by the person",
         OutboxItem::Scheduled{},
         std::nullopt,
         true,
         {scheduler().label(later), "clock", "ink", ""}},
        {"waiting out the undo window",
         OutboxItem::Scheduled{},
         std::nullopt,
         false,
         {"Undo window", "arrow.uturn.backward", "inkSoft", ""}},
    };
    // statusChip is called directly here, with no model or store involved.
    for (const auto& c : cases) {
        auto made = item("Plans", later, c.isScheduled);
        made.status = c.status;
        made.retryNote = c.retryNote;
        EXPECT_EQ(OutboxPage::statusChip(made, scheduler()), c.expected) << c.name;
    }
}

TEST_F(OutboxModelTest, RowsShowSubjectRecipientsFollowUpAndAttachments) {
    OutboxModel model;
    model.setStore(object.get());
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.subtitle(), "");
    EXPECT_EQ(model.windowTitle(), "Outbox — Corvane");

    // Due in 10 seconds, 2 hours and 3 hours, but queued as full, plain, two: the rows must come
    // out as plain, full, two.
    auto plain = item("", clock->now() + 10s, false);
    auto full = item("Quarterly numbers", clock->now() + 2h);
    full.followUpDays = 7;
    full.attachments = {OutgoingAttachment{}};
    auto two = item("Two files", clock->now() + 3h);
    two.attachments = {OutgoingAttachment{}, OutgoingAttachment{}};
    two.accountID = Uuid::random();  // its account was removed
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    queue(full);
    queue(plain);
    queue(two);
    // At least one reset is required, not one per queued item, so the model may rebuild as often
    // as it likes.
    EXPECT_GT(resets, 0) << "the rows follow the store";

    ASSERT_EQ(model.count(), 3);
    EXPECT_EQ(model.subtitle(), "3 waiting");
    EXPECT_EQ(model.windowTitle(), "Outbox · 3 waiting — Corvane");
    // In send order: the undo-window message first.
    EXPECT_EQ(row(model, 0).value("subject"), "(no subject)");
    EXPECT_EQ(row(model, 0).value("subjectTooltip"), "") << "an empty subject has no tooltip";
    EXPECT_EQ(chipTexts(model, 0), QStringList{"Undo window"});
    EXPECT_EQ(row(model, 1).value("subject"), "Quarterly numbers");
    EXPECT_EQ(row(model, 1).value("recipients"), "To ann@example.test · from one@example.test");
    EXPECT_EQ(row(model, 1).value("ringIndex").toInt(), store->colorIndex(account.id));
    // The skipped first chip is the send time, whose text depends on the clock and locale.
    EXPECT_EQ(chipTexts(model, 1).mid(1), (QStringList{"Remind if no reply in 7d", "1 attachment"}));
    EXPECT_EQ(row(model, 2).value("recipients"), "To ann@example.test") << "no account, no sender";
    // -1 stands for an account the store no longer knows, so no colour is picked for it.
    EXPECT_EQ(row(model, 2).value("ringIndex").toInt(), -1);
    EXPECT_EQ(chipTexts(model, 2).mid(1), QStringList{"2 attachments"});
    EXPECT_FALSE(row(model, 2).value("sending").toBool());
}

// A message that hasn't gone out says why in its row's text; one whose send failed (for good, or
// retried after an error) is drawn as a failure and marks the sidebar's Outbox badge, while one
// that only waits (for the network, a password, its time) does neither.
TEST_F(OutboxModelTest, TheRowSaysWhyAMessageHasNotGoneAndFailedSendsMarkTheSidebarsOutbox) {
    struct Case {
        const char* name;
        OutboxItem::Status status;
        std::optional<std::string> retryNote;
        std::string note;
        bool failure;
    };
    // The second and third cases differ in nothing but the note's wording, yet one is a failure
    // and the other is not. The wording therefore decides, and rephrasing such notes can change
    // how a row is drawn.
    const std::vector<Case> cases{
        {"failed for good", OutboxItem::Failed{"Mailbox full"}, std::nullopt, "Mailbox full", true},
        {"retried after an error", OutboxItem::Scheduled{}, "Certificate refused. Trying again at 10:05.",
         "Certificate refused. Trying again at 10:05.", true},
        {"waiting for the network", OutboxItem::Scheduled{}, "Waiting for the internet connection.",
         "Waiting for the internet connection.", false},
        {"on its way", OutboxItem::Sending{}, "Certificate refused. Trying again at 10:05.", "", false},
        {"waiting out the undo window", OutboxItem::Scheduled{}, std::nullopt, "", false},
    };
    OutboxModel model;
    model.setStore(object.get());
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    for (const auto& c : cases) {
        // Removes the previous case's item so that the count is 1 again; the settle inside queue()
        // covers this change too.
        store->changeOutbox([](Outbox& outbox) { outbox.items.clear(); });
        auto made = item("Plans", clock->now() + 1h, false);
        made.status = c.status;
        made.retryNote = c.retryNote;
        queue(made);
        ASSERT_EQ(model.count(), 1) << c.name;
        EXPECT_EQ(row(model, 0).value("note").toString().toStdString(), c.note) << c.name;
        EXPECT_EQ(row(model, 0).value("noteIsFailure").toBool(), c.failure) << c.name;

        // The sidebar is built from the store, not from the model, so this checks that both judge
        // the same item alike.
        const auto sidebar = SidebarContent::build(*store, false, clock->now(), *calendar);
        const auto outbox = std::ranges::find(sidebar.rows, std::string("outbox"), &SidebarRow::key);
        ASSERT_NE(outbox, sidebar.rows.end()) << c.name;
        EXPECT_EQ(outbox->count, 1) << c.name;
        EXPECT_EQ(outbox->attention, c.failure) << c.name;
        // A failed item counts in both numbers: one message gives "1 waiting, 1 not sent".
        EXPECT_EQ(outbox->accessibleName, c.failure ? "Outbox, 1 waiting, 1 not sent" : "Outbox, 1 waiting") << c.name;
    }
}

TEST_F(OutboxModelTest, TheSendTimeReadsTomorrowAndTheNextDayToday) {
    OutboxModel model;
    model.setStore(object.get());
    const auto nineTomorrow = *scheduler().date(SendLaterOption::tomorrowMorning());
    queue(item("Plans", nineTomorrow));
    ASSERT_EQ(model.count(), 1);
    EXPECT_TRUE(chipTexts(model, 0).at(0).startsWith("Tomorrow ")) << chipTexts(model, 0).at(0).toStdString();
    clock->advance(24h);
    // Moving the clock changes nothing in the store, so the labels are recomputed by an explicit
    // refresh. The item stays the same; 24 hours later its day is today.
    model.refresh();
    EXPECT_TRUE(chipTexts(model, 0).at(0).startsWith("Today ")) << chipTexts(model, 0).at(0).toStdString();
}

TEST_F(OutboxModelTest, SendNowAndRescheduleHandTheItemToTheStore) {
    OutboxModel model;
    model.setStore(object.get());
    auto failed = item("Failed one", clock->now() + 2h);
    failed.status = OutboxItem::Failed{"Refused"};
    // A count other than zero, so that the reset by Send Now can be seen.
    failed.attempts = 3;
    queue(failed);
    queue(item("Later one", clock->now() + 48h));

    // A title's position in this list is the number reschedule() takes: 0 is "In 1 Hour".
    const auto titles = model.rescheduleTitles();
    ASSERT_GE(titles.size(), 3);
    EXPECT_TRUE(titles[0].startsWith("In 1 Hour — ")) << titles[0].toStdString();
    EXPECT_TRUE(titles[1].startsWith("Tomorrow Morning — Tomorrow ")) << titles[1].toStdString();
    EXPECT_TRUE(titles[2].startsWith("Tomorrow Afternoon — Tomorrow ")) << titles[2].toStdString();

    // The later one, rescheduled to within the hour, moves to the top.
    const auto laterID = row(model, 1).value("itemId").toString();
    // The items were due in 2 and 48 hours. One hour from now puts the second ahead of the first.
    model.reschedule(laterID, 0);
    settle();
    EXPECT_EQ(row(model, 0).value("itemId"), laterID);
    EXPECT_EQ(chipTexts(model, 0).at(0), QString::fromStdString(scheduler().label(clock->now() + 1h)));
    model.reschedule(laterID, 9);  // no such entry: nothing
    model.reschedule(QStringLiteral("not-an-id"), 0);

    // Send Now starts the failed one afresh, due at once.
    model.sendNow(row(model, 1).value("itemId").toString());
    settle();
    const auto& items = store->books().outbox.items;
    // Looked up by id, because a new send time can change the item's place.
    const auto again = std::ranges::find(items, failed.id, &OutboxItem::id);
    ASSERT_NE(again, items.end());
    EXPECT_TRUE(std::holds_alternative<OutboxItem::Scheduled>(again->status));
    EXPECT_EQ(again->attempts, 0);
    EXPECT_LE(again->sendAt, clock->now());
}

TEST_F(OutboxModelTest, DiscardAsksFirstThenRemovesOrReopensTheHeldItem) {
    OutboxModel model;
    model.setStore(object.get());
    const auto first = item("Quarterly numbers", clock->now() + 2h);
    const auto second = item("", clock->now() + 3h);
    queue(first);
    queue(second);

    int asked = 0;
    QObject::connect(&model, &OutboxModel::discardChanged, [&] { ++asked; });
    model.askDiscard(row(model, 0).value("itemId").toString());
    EXPECT_TRUE(model.discardShown());
    EXPECT_EQ(model.discardTitle(), "Discard “Quarterly numbers”?");
    EXPECT_EQ(model.count(), 2) << "nothing goes before the person confirms";
    model.closeDiscard();
    EXPECT_FALSE(model.discardShown());
    EXPECT_EQ(model.count(), 2);

    // The answer acts on the message the question named, even when the rows moved meanwhile.
    model.askDiscard(row(model, 0).value("itemId").toString());
    // Due in a minute, this takes row 0 while the question about "Quarterly numbers" is open. A
    // discard that went by row number would remove the wrong message.
    queue(item("Sooner", clock->now() + 1min));
    model.discardMessage();
    settle();
    EXPECT_FALSE(model.discardShown());
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(row(model, 0).value("subject"), "Sooner");
    EXPECT_EQ(row(model, 1).value("subject"), "(no subject)");
    EXPECT_FALSE(store->requests().reopenDraft.has_value()) << "a discard opens nothing";

    model.askDiscard(row(model, 1).value("itemId").toString());
    // The question quotes the raw subject, so an empty one gives empty quotes, not the row's "(no
    // subject)".
    EXPECT_EQ(model.discardTitle(), "Discard “”?");
    // Takes the item out of the outbox and hands it over as a draft to reopen, leaving only
    // "Sooner" queued.
    model.editInstead();
    settle();
    EXPECT_EQ(model.count(), 1);
    ASSERT_TRUE(store->requests().reopenDraft.has_value());
    EXPECT_EQ(store->requests().reopenDraft->to, "ann@example.test");
    // Three questions were opened and three closed. Signals for the openings alone would give 3,
    // so closing has to notify as well.
    EXPECT_GE(asked, 4);
}

TEST_F(OutboxModelTest, AnItemOnItsWayCannotBeTakenBack) {
    OutboxModel model;
    model.setStore(object.get());
    auto sending = item("Going", clock->now());
    sending.status = OutboxItem::Sending{};
    queue(sending);
    ASSERT_EQ(model.count(), 1);
    EXPECT_TRUE(row(model, 0).value("sending").toBool());
    model.askDiscard(row(model, 0).value("itemId").toString());
    // The refusal comes with the answer: the item stays queued and the store's error message says
    // why.
    model.discardMessage();
    settle();
    EXPECT_EQ(model.count(), 1);
    EXPECT_EQ(store->errorMessage(), "It's already on its way and can't be stopped.");
    // Editing without the question first meets the same refusal, and no draft is opened, so the
    // message can't be both sent and edited.
    model.edit(row(model, 0).value("itemId").toString());
    settle();
    EXPECT_EQ(model.count(), 1);
    EXPECT_FALSE(store->requests().reopenDraft.has_value());
}

}  // namespace
}  // namespace corvane::testing
