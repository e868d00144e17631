// The pile strip under an inbox, over a real store: what the bar and the open list show of the
// three piles, and that each row acts on its own item.
#include <gtest/gtest.h>

#include <QVariantMap>

#include "Accounts/SnoozeBook.h"
#include "Kit/tests/QtTestApp.h"
#include "List/qt/PileStackModel.h"
#include "MailStore/core/MailStore.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;

// Reads one field from each map in list order, as text. A number comes back as its digits, so a
// count of 2 compares equal to "2", and a missing field gives an empty string instead of stopping
// the test.
std::vector<std::string> keysOf(const QVariantList& items, const char* field) {
    std::vector<std::string> keys;
    for (const auto& item : items) keys.push_back(item.toMap().value(field).toString().toStdString());
    return keys;
}

// QList::at needs an index in range, so a caller must know that the section and the row exist. A
// section without "rows" gives an empty list, which has no row 0 either.
QVariantMap rowOf(const QVariantList& sections, int section, int row) {
    return sections.at(section).toMap().value("rows").toList().at(row).toMap();
}

class PileStackOverStore : public StoreHarness {
protected:
    MailAccount account = makeAccount("work@example.test");

    void SetUp() override { test::qtApp(); }

    void addToPile(MailStore& store, std::string id, PileKind kind, std::string subject, int daysAgo) {
        PileEntry entry;
        // The entry is keyed by what SnoozeBook makes of the Message-ID, not by the text passed
        // in. The dereference needs an id that yields a key, as the bracketed ids in these tests
        // do.
        entry.messageID = *SnoozeBook::keyFor(id);
        entry.kind = kind;
        entry.accountID = account.id;
        entry.mailbox = "INBOX";
        entry.subject = std::move(subject);
        entry.sender = "Ana Lima";
        // A larger daysAgo means an older entry: 5 puts it 120 hours before the virtual clock's
        // start, ahead of one added 2 days ago in an oldest-first pile.
        entry.added = VirtualClock::defaultStart() - std::chrono::hours(24 * daysAgo);
        // The entry is captured by value, so the change holds its own copy and does not depend on
        // this function's locals. Assigning through the key means that adding the same id twice
        // replaces the first entry.
        store.changePiles([entry](PileBook& book) { book.entries[entry.messageID] = entry; });
    }

    // Unlike addToPile, this keeps the Message-ID exactly as given. An empty recipient list is
    // allowed and shows up in the row's detail text.
    void addFollowUp(MailStore& store, std::string id, std::string subject, std::vector<std::string> to,
                     bool notified) {
        FollowUp item;
        item.messageID = id;
        item.accountID = account.id;
        item.subject = std::move(subject);
        item.recipients = std::move(to);
        item.sent = VirtualClock::defaultStart() - std::chrono::hours(72);
        // The flag also sets the due time, so a notified item is already an hour overdue and any
        // other is due 26 hours ahead. With one of each, the notified one therefore sorts first.
        item.due = VirtualClock::defaultStart() + std::chrono::hours(notified ? -1 : 26);
        item.notified = notified;
        store.changeFollowUps([item](FollowUpBook& book) { book.add(item); });
    }
};

// One model lives through both states, so the second half also shows that it follows a change made
// after setMailStore.
TEST_F(PileStackOverStore, EmptyPilesShowNothingButTheSpokenSummaryStillCountsEachPile) {
    auto& store = startShowingInbox(account, {message(1, "INBOX", account.id)});
    settle();
    PileStackModel piles;
    piles.setMailStore(&store);
    EXPECT_FALSE(piles.shown());
    EXPECT_TRUE(piles.groups().isEmpty());
    EXPECT_TRUE(piles.sections().isEmpty());
    EXPECT_EQ(piles.accessibleName(), "Piles: 0 to reply later, 0 set aside, 0 waiting for a reply");

    // Only follow-ups: only the Waiting group and its own section, the others still spoken as 0.
    addFollowUp(store, "<a@x.test>", "Contract", {"bo@x.test"}, false);
    settle();
    EXPECT_TRUE(piles.shown());
    EXPECT_EQ(keysOf(piles.groups(), "key"), std::vector<std::string>{"waiting"});
    EXPECT_EQ(keysOf(piles.sections(), "header"), std::vector<std::string>{"Waiting for a reply"});
    EXPECT_EQ(piles.accessibleName(), "Piles: 0 to reply later, 0 set aside, 1 waiting for a reply");
}

// The piles are filled in the reverse of the bar's order, waiting first and Reply Later last, so
// the order checked below can't come from the order of adding.
TEST_F(PileStackOverStore, GroupsSectionsAndRowsFollowTheBooksInTheBarsOrder) {
    auto& store = startShowingInbox(account, {message(1, "INBOX", account.id)});
    settle();
    PileStackModel piles;
    piles.setMailStore(&store);
    addFollowUp(store, "<late@x.test>", "Quote", {}, true);
    addFollowUp(store, "<soon@x.test>", "Invoice", {"bo@x.test", "cy@x.test"}, false);
    addToPile(store, "<s@x.test>", PileKind::setAside, "Receipts", 1);
    addToPile(store, "<old@x.test>", PileKind::replyLater, "", 5);
    addToPile(store, "<new@x.test>", PileKind::replyLater, "Lunch?", 2);
    settle();

    EXPECT_EQ(keysOf(piles.groups(), "key"), (std::vector<std::string>{"replyLater", "setAside", "waiting"}));
    EXPECT_EQ(keysOf(piles.groups(), "count"), (std::vector<std::string>{"2", "1", "2"}));
    const auto sections = piles.sections();
    EXPECT_EQ(keysOf(sections, "header"),
              (std::vector<std::string>{"Reply Later", "Set Aside", "Waiting for a reply"}));
    EXPECT_EQ(piles.accessibleName(), "Piles: 2 to reply later, 1 set aside, 2 waiting for a reply");

    // Oldest first; an empty subject is titled, while its tooltip and spoken name keep it as stored.
    const auto untitled = rowOf(sections, 0, 0);
    EXPECT_EQ(untitled.value("subject").toString(), "(no subject)");
    EXPECT_EQ(untitled.value("tooltip").toString(), "");
    // The two spaces are where the empty subject goes: "Remove ", then nothing, then " from Reply
    // Later".
    EXPECT_EQ(untitled.value("actionName").toString(), "Remove  from Reply Later");
    EXPECT_EQ(untitled.value("actionTip").toString(), "Done: take it off the pile");
    // Only the sender and the separator are fixed here; the rest of the detail text is left open.
    EXPECT_TRUE(untitled.value("detail").toString().startsWith("Ana Lima · "))
        << untitled.value("detail").toString().toStdString();
    // Added 2 days ago against 5 for the untitled entry, so it takes row 1.
    EXPECT_EQ(rowOf(sections, 0, 1).value("subject").toString(), "Lunch?");
    const auto aside = rowOf(sections, 1, 0);
    EXPECT_EQ(aside.value("actionSymbol").toString(), "xmark.circle");
    // The same kind of button reads differently per pile: on Reply Later the tip says the item is
    // done, here it names the pile.
    EXPECT_EQ(aside.value("actionTip").toString(), "Remove from Set Aside");
    EXPECT_EQ(aside.value("actionName").toString(), "Remove Receipts from Set Aside");

    // Earliest due first: the reported one in the alert colour, without recipients ending in "to ".
    const auto reported = rowOf(sections, 2, 0);
    EXPECT_TRUE(reported.value("detail").toString().startsWith("No reply yet · "));
    EXPECT_TRUE(reported.value("detail").toString().endsWith(" · to "))
        << reported.value("detail").toString().toStdString();
    EXPECT_TRUE(reported.value("alert").toBool());
    EXPECT_FALSE(reported.value("opens").toBool());
    const auto reminder = rowOf(sections, 2, 1);
    // Due in 26 hours and not yet notified, so the text announces a reminder where the overdue row
    // says that no reply has come.
    EXPECT_TRUE(reminder.value("detail").toString().startsWith("Reminder "));
    EXPECT_TRUE(reminder.value("detail").toString().endsWith(" · to bo@x.test"));
    EXPECT_FALSE(reminder.value("alert").toBool());
    EXPECT_EQ(reminder.value("actionName").toString(), "Stop the reminder for Invoice");
}

TEST_F(PileStackOverStore, EachRowsButtonTakesItsOwnItemOffWithAnUndoableToast) {
    auto& store = startShowingInbox(account, {message(2, "INBOX", account.id)});
    settle();
    PileStackModel piles;
    piles.setMailStore(&store);
    addToPile(store, "<one@x.test>", PileKind::replyLater, "First", 3);
    addToPile(store, "<two@x.test>", PileKind::replyLater, "Second", 2);
    addFollowUp(store, "<f@x.test>", "Proposal", {"bo@x.test"}, false);
    settle();

    // The row number counts in the order shown. "First" is 3 days old and takes row 0, "Second" is
    // 2 days old and takes row 1, so this must remove "Second" and leave "First".
    piles.remove("replyLater", 1);
    settle();
    // An ASSERT, because the next line calls front(), which needs a non-empty list.
    ASSERT_EQ(store.books().piles.entriesOf(PileKind::replyLater).size(), 1u);
    EXPECT_EQ(store.books().piles.entriesOf(PileKind::replyLater).front().subject, "First");
    ASSERT_TRUE(store.toast());
    EXPECT_NE(store.toast()->text.find("Removed from Reply Later"), std::string::npos) << store.toast()->text;
    // The subject in the toast ties it to the row that was removed, not just to the pile.
    EXPECT_NE(store.toast()->text.find("Second"), std::string::npos) << store.toast()->text;

    piles.remove("waiting", 0);
    settle();
    // The only follow-up is gone, so its group must leave the bar as well, while Reply Later stays
    // with its one remaining entry.
    EXPECT_TRUE(store.books().followUps.sortedItems().empty());
    ASSERT_TRUE(store.toast());
    EXPECT_NE(store.toast()->text.find("Stopped waiting for a reply to"), std::string::npos)
        << store.toast()->text;
    EXPECT_EQ(keysOf(piles.groups(), "key"), std::vector<std::string>{"replyLater"});

    // A Set Aside row opens its message; out-of-range rows and a follow-up row asked to open do nothing.
    const auto inbox = store.messages();
    ASSERT_FALSE(inbox.empty());
    // This id is meant to match the inbox's single message, number 2, so that opening the row can
    // find and select it. The check below compares with the message's own id(), not with this
    // Message-ID.
    addToPile(store, "<m2@example.test>", PileKind::setAside, "Later", 1);
    settle();
    piles.open("setAside", 0);
    settle();
    EXPECT_EQ(store.selectedMessageID(), std::optional<std::string>(inbox.front().id()));
    // Set Aside holds one entry, so row 1 is just past its end; row 7 of Reply Later is far past
    // it.
    piles.remove("setAside", 1);
    piles.open("waiting", 0);
    piles.remove("replyLater", 7);
    settle();
    EXPECT_EQ(store.books().piles.entriesOf(PileKind::replyLater).size(), 1u);
}

}  // namespace
}  // namespace corvane
