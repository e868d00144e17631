// The people card's texts and actions over a store holding one person's mail.
#include "Kit/qt/PeopleCardModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// Gives each test a store with one signed-in account and a card that reads it through a
// StoreObject. ICU's default locale and time zone belong to the whole process, so the fixture
// saves them on construction and puts them back in TearDown. Tests fill the store, set the card's
// address and call refresh() before reading its texts.
class PeopleCardModelTest : public StoreHarness {
protected:
    void SetUp() override {
        test::qtApp();
        // Dates are written in the user's locale and zone: fix both for the expected texts.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
        // adoptDefault takes ownership of the zone it is given, so the new zone is not deleted
        // here.
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
        account = makeAccount("me@example.test");
        startSignedIn({account});
        // The wrapper is built once the account is signed in, and the card gets only a raw pointer
        // to it.
        object = std::make_unique<StoreObject>(store);
        card.setStore(object.get());
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(savedLocale, status);
        // release() hands the saved zone over to ICU; keeping it in the unique_ptr as well would
        // delete it twice.
        icu::TimeZone::adoptDefault(savedZone.release());
    }
    // The message carries no flags, unlike the seen one from toAnn. Tests move the date to control
    // the order of recent subjects.
    MessageSummary fromAnn(std::uint32_t uid, std::string subject, Date date = march4()) {
        auto summary = message(uid, "INBOX", account.id, {}, std::move(subject));
        summary.from = {MailAddress(std::string_view("Ann Archer"), "ann@example.test")};
        summary.date = date;
        return summary;
    }
    // Dated two days after march4(), 6 March, which makes it newer than the messages from Ann in
    // the table below, so its subject comes first.
    MessageSummary toAnn(std::uint32_t uid, std::string subject) {
        auto summary = message(uid, "Sent", account.id, {"\\Seen"}, std::move(subject));
        summary.from = {MailAddress(std::string_view("Me"), "me@example.test")};
        summary.to = {MailAddress(std::string_view("Ann Archer"), "ann@example.test")};
        summary.date = march4() + 48h;
        return summary;
    }
    // The recipient is taken as raw text, so a caller can pass a bare address or one written with
    // a name. The sent date is set three days before the due date.
    FollowUp followUpTo(std::string id, std::string recipient, Date due) {
        FollowUp item;
        item.messageID = std::move(id);
        item.accountID = account.id;
        item.subject = "About " + item.messageID;
        item.recipients = {std::move(recipient)};
        item.sent = due - 72h;
        item.due = due;
        return item;
    }
    // Noon UTC on 4 March 2026.
    static Date march4() { return Date(std::chrono::seconds(1772625600)); }
    // 15:30 UTC on Tuesday 29 December 2026.
    static Date december29() { return Date(std::chrono::seconds(1798558200)); }
    // The card's statistics as "value caption" pieces.
    QStringList cells() const {
        QStringList texts;
        for (const auto& cell : card.statistics()) texts << cell.toMap().value("accessibleName").toString();
        return texts;
    }
    // Values of any type are read as text, so a boolean entry such as "ember" comes back as "true"
    // or "false".
    QStringList openTexts(const char* key) const {
        QStringList texts;
        for (const auto& item : card.openItems()) texts << item.toMap().value(key).toString();
        return texts;
    }
    // Member initialisers run before SetUp, so this copy and the locale below hold the defaults
    // from before the test changed them.
    std::unique_ptr<icu::TimeZone> savedZone{icu::TimeZone::createDefault()};
    icu::Locale savedLocale{icu::Locale::getDefault()};
    MailAccount account;
    // Declared before the card and so destroyed after it: the card never outlives the object it
    // was pointed at.
    std::unique_ptr<StoreObject> object;
    PeopleCardModel card;
};

TEST_F(PeopleCardModelTest, TheCardCountsTheMailListsRecentSubjectsAndWhatIsStillOpen) {
    // The dates set the order of recent subjects: lunch is noon on 5 March, aside 13:00 on 4 March
    // and plans noon that day, which gives Lunch, Set aside, Plans. The "Re: " is dropped in that
    // list but kept in the open items.
    const auto lunch = fromAnn(1, "Re: Lunch", march4() + 24h);
    const auto plans = fromAnn(30, "Plans");
    const auto aside = fromAnn(31, "Set aside", march4() + 1h);
    const auto later = december29();
    const struct {
        const char* name;
        std::vector<MessageSummary> inbox;
        std::vector<MessageSummary> sent;
        std::vector<FollowUp> followUps;
        QStringList cells;
        QString noMail;
        QStringList recent;
        QStringList open;
    } table[] = {
        {"a person who only wrote to the user",
         {lunch, plans},
         {},
         {},
         {"2 from them", "0 from you", "Mar 2026 first mail"},
         "",
         {"Lunch", "Plans"},
         {"Re: Lunch"}},
        {"mail both ways, the Set Aside entry not open",
         {lunch, plans, aside},
         {toAnn(40, "Budget")},
         {},
         {"3 from them", "1 from you", "Mar 2026 first mail"},
         "",
         {"Budget", "Lunch", "Set aside", "Plans"},
         {"Re: Lunch"}},
        {"no mail, but a follow-up to them (written with their name) is open",
         {},
         {},
         {followUpTo("<f1@x>", "Ann Archer <ann@example.test>", later)},
         {},
         "No mail with this person on this computer yet.",
         {},
         {"About <f1@x> \u00B7 Tue, Dec 29"}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // Both lists are set anew in each row, because the store lives through the whole loop and
        // would otherwise keep the previous row's mail.
        store->setInboxLists(account.id, c.inbox);
        store->setSentList(account.id, c.sent);
        store->changeBooks([&](StoreBooks& books) {
            // The piles are emptied and filled alike for each row. In the last row Reply Later
            // therefore still holds lunch, and the entry is missing from the card only because the
            // inbox list is empty.
            books.piles = {};
            books.piles.add(lunch, PileKind::replyLater, account.id, clock->now());
            books.piles.add(aside, PileKind::setAside, account.id, clock->now());
            books.followUps = FollowUpBook(c.followUps);
        });
        card.setAddress("ann@example.test");
        // The address is the same in each row, so the explicit refresh is what the checks below
        // rely on to see the new lists and books.
        card.refresh();
        EXPECT_EQ(cells(), c.cells);
        EXPECT_EQ(card.noMailText(), c.noMail);
        EXPECT_EQ(card.recentSubjects(), c.recent);
        // A Reply Later entry shows only while its message is in an inbox list.
        EXPECT_EQ(openTexts("text"), c.open);
    }

    // Reply Later rows are ember with their subject as help; follow-ups ring a bell and say when.
    store->setInboxLists(account.id, {lunch});
    // Only the follow-ups are replaced. The piles from the last row remain, so lunch counts as
    // open again now that its message is back in the inbox list.
    store->changeBooks([&](StoreBooks& books) {
        books.followUps = FollowUpBook({followUpTo("<f1@x>", "ann@example.test", later)});
    });
    card.refresh();
    EXPECT_EQ(openTexts("symbol"), (QStringList{"arrowshape.turn.up.left.circle", "bell"}));
    EXPECT_EQ(openTexts("ember"), (QStringList{"true", "false"}));
    // ICU writes a narrow no-break space, U+202F, before PM; an ordinary space would not match.
    // The due time of 15:30 UTC reads 3:30 because SetUp fixed the zone.
    EXPECT_EQ(openTexts("help"), (QStringList{"Reply Later: Re: Lunch", "Follow-up due Dec 29, 2026, 3:30\u202FPM"}));

    // Someone no loaded message names: the address stands for the name.
    card.setAddress("cy@example.test");
    // The books still hold the lunch entry and the follow-up to Ann, so the empty lists below also
    // show that open items are picked by address.
    card.refresh();
    EXPECT_EQ(card.title(), "cy@example.test");
    EXPECT_TRUE(card.statistics().isEmpty());
    EXPECT_TRUE(card.openItems().isEmpty());
}

// A comma or parentheses have a meaning of their own in an address header, so such names go in
// quotes. Double quotes inside the name become single ones, as they would end the quoted part
// early. A name of nothing but spaces leaves the bare address.
TEST_F(PeopleCardModelTest, NewMessageAddressesThePersonByNameQuotingANameThatNeedsIt) {
    const struct {
        std::string name;
        QString to;
    } table[] = {
        {"Ann Archer", "Ann Archer <ann@example.test>"},
        {"Archer, Ann", "\"Archer, Ann\" <ann@example.test>"},
        {"Ann Archer (work)", "\"Ann Archer (work)\" <ann@example.test>"},
        {"Ann \"Annie\" Archer", "\"Ann 'Annie' Archer\" <ann@example.test>"},
        {"   ", "ann@example.test"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        auto mail = fromAnn(1, "Hello");
        mail.from = {MailAddress(std::string_view(c.name), "ann@example.test")};
        // Replaces the previous row's message, so the name under test is the only one the inbox
        // list gives for this address.
        store->setInboxLists(account.id, {mail});
        card.setAddress("ann@example.test");
        card.refresh();
        // A new spy for each row counts only that row's request, which lets the check expect
        // exactly one.
        QSignalSpy composing(&card, &PeopleCardModel::composeRequested);
        card.newMessage();
        ASSERT_EQ(composing.size(), 1);
        EXPECT_EQ(composing[0][0].toMap().value("to").toString().toStdString(), c.to.toStdString());
    }
}

TEST_F(PeopleCardModelTest, TheCardsActionsMarkAVIPAndStartAMessage) {
    card.setAddress("ann@example.test");
    card.refresh();
    EXPECT_FALSE(card.isVIP());
    EXPECT_EQ(card.vipTitle(), "Add to VIPs");
    card.toggleVIP();
    // The store and the card are both checked without a refresh() in between: toggling must change
    // the store's list and the card's own state together.
    EXPECT_TRUE(store->vips().contains(std::string_view("ann@example.test")));
    EXPECT_TRUE(card.isVIP());
    EXPECT_EQ(card.vipTitle(), "Remove from VIPs");
    card.toggleVIP();
    EXPECT_FALSE(store->vips().contains(std::string_view("ann@example.test")));

    QSignalSpy composing(&card, &PeopleCardModel::composeRequested);
    card.newMessage();
    ASSERT_EQ(composing.size(), 1);
    // No mail has been loaded here, so there is no name to add, and the map holds the address
    // alone.
    EXPECT_EQ(composing[0][0].toMap(), (QVariantMap{{"to", "ann@example.test"}}));
}

TEST_F(PeopleCardModelTest, TheScreenerButtonBlocksAndUnblocksThePerson) {
    // Only a blocked person offers Unblock; allowed and promotions senders offer Block.
    for (const auto& [decision, title] : std::vector<std::pair<std::optional<ScreenerDecision>, QString>>{
             {std::nullopt, "Block"},
             {ScreenerDecision::allowed, "Block"},
             {ScreenerDecision::promotions, "Block"},
             {ScreenerDecision::blocked, "Unblock"}}) {
        store->changeScreener([&](ScreenerBook& book) { book.setDecision(decision, "ann@example.test", clock->now()); });
        // The decision is stored under the lower-case address while the card gets mixed case, so
        // the lookup must ignore case.
        card.setAddress("Ann@Example.test");
        card.refresh();
        EXPECT_EQ(card.screenerTitle(), title) << (decision ? decision->rawValue() : "none");
    }

    // The loop ends with the person blocked. Clearing that decision makes the next toggle block
    // them; without it, the toggle would unblock.
    store->changeScreener([](ScreenerBook& book) { book.setDecision(std::nullopt, "ann@example.test", {}); });
    card.setAddress("ann@example.test");
    card.refresh();
    EXPECT_EQ(card.screenerHelp(), "Hide their mail in Blocked on this computer (nothing is deleted)");
    card.toggleBlocked();
    EXPECT_EQ(store->books().screenerBook.decision("ann@example.test"), ScreenerDecision(ScreenerDecision::blocked));
    EXPECT_TRUE(card.isBlocked());
    EXPECT_EQ(card.screenerTitle(), "Unblock");
    EXPECT_EQ(card.screenerHelp(), "Let their mail into your Inbox again");
    // Asserted, not just expected, because the next line dereferences the toast.
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Blocked ann@example.test: their mail goes to Blocked (nothing is deleted)");

    // Unblock forgets the decision (it does not allow the person).
    card.toggleBlocked();
    EXPECT_FALSE(store->books().screenerBook.decision("ann@example.test"));
    EXPECT_EQ(card.screenerTitle(), "Block");
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Forgot the decision about ann@example.test");
}

}  // namespace
}  // namespace corvane
