// The people card's texts and actions over a store holding one person's mail.
#include "Kit/qt/PeopleCardModel.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"

namespace corvane {
namespace {

using namespace testing;
using namespace std::chrono_literals;

class PeopleCardModelTest : public StoreHarness {
protected:
    void SetUp() override {
        test::qtApp();
        account = makeAccount("me@example.test");
        startSignedIn({account});
        object = std::make_unique<StoreObject>(store);
        card.setStore(object.get());
    }
    MessageSummary fromAnn(std::uint32_t uid, std::string subject) {
        auto summary = message(uid, "INBOX", account.id, {}, std::move(subject));
        summary.from = {MailAddress(std::string_view("Ann Archer"), "ann@example.test")};
        return summary;
    }
    MailAccount account;
    std::unique_ptr<StoreObject> object;
    PeopleCardModel card;
};

TEST_F(PeopleCardModelTest, TheCardNamesThePersonAndListsWhatTheLoadedMailSays) {
    const auto lunch = fromAnn(1, "Re: Lunch");
    store->setInboxLists(account.id, {lunch, fromAnn(30, "Plans")});
    store->changeBooks(
        [&](StoreBooks& books) { books.piles.add(lunch, PileKind::replyLater, account.id, clock->now()); });

    card.setAddress("ann@example.test");
    card.refresh();
    EXPECT_EQ(card.title(), "Ann Archer");
    EXPECT_EQ(card.email(), "ann@example.test");
    EXPECT_EQ(card.countsText(), "2 received \u00B7 0 sent");
    EXPECT_TRUE(card.datesText().startsWith("First message ")) << card.datesText().toStdString();
    EXPECT_TRUE(card.datesText().contains(" \u00B7 Latest ")) << card.datesText().toStdString();
    EXPECT_EQ(card.recentSubjects(), (QStringList{"Lunch", "Plans"}));
    ASSERT_EQ(card.replyLater().size(), 1);
    EXPECT_EQ(card.replyLater()[0].toMap().value("subject"), "Re: Lunch");
    EXPECT_TRUE(card.followUps().isEmpty());

    // One day's mail shows its date once.
    store->setInboxLists(account.id, {lunch});
    card.refresh();
    EXPECT_TRUE(card.datesText().startsWith("Latest ")) << card.datesText().toStdString();

    // Someone no loaded message names: the address stands for the name, and nothing is listed.
    card.setAddress("cy@example.test");
    card.refresh();
    EXPECT_EQ(card.title(), "cy@example.test");
    EXPECT_EQ(card.countsText(), "No mail with this person on this computer yet.");
    EXPECT_TRUE(card.datesText().isEmpty());
    EXPECT_TRUE(card.recentSubjects().isEmpty());
}

TEST_F(PeopleCardModelTest, TheCardsActionsMarkAVIPCopyTheAddressAndStartAMessage) {
    card.setAddress("ann@example.test");
    card.refresh();
    EXPECT_FALSE(card.isVIP());
    EXPECT_EQ(card.vipTitle(), "Add to VIPs");
    card.toggleVIP();
    EXPECT_TRUE(store->vips().contains(std::string_view("ann@example.test")));
    EXPECT_TRUE(card.isVIP());
    EXPECT_EQ(card.vipTitle(), "Remove from VIPs");
    card.toggleVIP();
    EXPECT_FALSE(store->vips().contains(std::string_view("ann@example.test")));

    card.copyAddress();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ann@example.test");

    QSignalSpy composing(&card, &PeopleCardModel::composeRequested);
    card.newMessage();
    ASSERT_EQ(composing.size(), 1);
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
        card.setAddress("Ann@Example.test");
        card.refresh();
        EXPECT_EQ(card.screenerTitle(), title) << (decision ? decision->rawValue() : "none");
    }

    store->changeScreener([](ScreenerBook& book) { book.setDecision(std::nullopt, "ann@example.test", {}); });
    card.setAddress("ann@example.test");
    card.refresh();
    EXPECT_EQ(card.screenerHelp(), "Hide their mail in Blocked on this computer (nothing is deleted)");
    card.toggleBlocked();
    EXPECT_EQ(store->books().screenerBook.decision("ann@example.test"), ScreenerDecision(ScreenerDecision::blocked));
    EXPECT_TRUE(card.isBlocked());
    EXPECT_EQ(card.screenerTitle(), "Unblock");
    EXPECT_EQ(card.screenerHelp(), "Let their mail into your Inbox again");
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
