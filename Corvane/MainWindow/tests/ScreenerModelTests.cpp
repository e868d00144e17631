/*
 * Runs the screener's list model against a harness store and checks what a page would read from
 * it. A test turns screening on, gives the store an inbox list and attaches the model, which turns
 * the waiting messages into one card per sender, each card a map with its own list of message
 * lines. Calls on the model, such as a decision or an undo, change the store, so results are read
 * back after settle(), from the model and from the store's books. Cards are copied out of the
 * model, so each check after a change fetches them again.
 */
#include "MainWindow/qt/ScreenerModel.h"

#include <gtest/gtest.h>

#include "MainWindow/core/ScreenerPage.h"
#include "MainWindow/tests/MainWindowHarness.h"
#include "Triage/ScreenerDecision.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

class ScreenerModelTest : public MainWindowHarness {
protected:
    // A message from a first-time sender, dated after screening began.
    MessageSummary fresh(std::uint32_t uid, const std::string& sender, std::optional<std::string> name,
                         std::string subject) const {
        auto summary = message(uid, "INBOX", std::nullopt, {}, std::move(subject));
        summary.from = {MailAddress(name ? std::optional<std::string_view>(*name) : std::nullopt, sender)};
        // A higher uid means a later date, one minute apart, which fixes the order of the cards:
        // uid 6 is newer than uid 5.
        summary.date = clock->now() + std::chrono::minutes(uid);
        return summary;
    }
    void waiting(std::vector<MessageSummary> inbox) {
        store->setScreenerEnabled(true);
        settle();
        // Keeps each date's distance from the clock's default start and lays it on the present
        // time. A message built at the default start with uid 6 ends six minutes from now, and so
        // after screening was turned on just above.
        for (auto& m : inbox) m.date = clock->now() + (m.date - VirtualClock::defaultStart());
        store->setInboxList(inbox, account.id);
        settle();
    }
    QVariantMap card(const ScreenerModel& model, int index) const {
        return model.rows().at(static_cast<std::size_t>(index));
    }
    // A card without lines gives an empty list, as an absent value converts to one.
    QStringList lineSubjects(const ScreenerModel& model, int index) const {
        QStringList out;
        for (const auto& line : card(model, index).value("lines").toList())
            out << line.toMap().value("subject").toString();
        return out;
    }
    // Six messages from two senders: five from the shop, the fourth without a subject, and one
    // from a friend without a name.
    std::vector<MessageSummary> inbox() const {
        return {
            fresh(1, "deals@shop.test", "Shop", "Sale 1"), fresh(2, "deals@shop.test", "Shop", "Sale 2"),
            fresh(3, "deals@shop.test", "Shop", "Sale 3"), fresh(4, "deals@shop.test", "Shop", ""),
            fresh(5, "deals@shop.test", "Shop", "Sale 5"), fresh(6, "new@friend.test", std::nullopt, "Hi")};
    }
};

TEST_F(ScreenerModelTest, OffShowsTheSwitchAndTurningItOnShowsTheWaitingSenders) {
    store->setScreenerEnabled(false);
    settle();
    store->setInboxList(inbox(), account.id);
    settle();
    ScreenerModel model;
    model.setStore(object.get());
    EXPECT_EQ(model.body(), "off");
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.windowTitle(), "The Screener — Corvane");

    // No list is set after this call, so the waiting senders have to come from the inbox the store
    // already held.
    model.turnOn();
    settle();
    EXPECT_EQ(model.body(), "waiting");
    EXPECT_EQ(model.subtitle(), "2 waiting") << "senders, not messages";
    EXPECT_EQ(model.windowTitle(), "The Screener · 2 waiting — Corvane");
}

TEST_F(ScreenerModelTest, NobodyWaitingShowsTheAllClear) {
    // With screening on and an empty inbox the page says "nobody", not "off", and the subtitle is
    // empty rather than a count of zero.
    waiting({});
    ScreenerModel model;
    model.setStore(object.get());
    EXPECT_EQ(model.body(), "nobody");
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.subtitle(), "");
}

TEST_F(ScreenerModelTest, CardsShowThreeMessagesTheRestCountedAndTheNameOrAddress) {
    waiting(inbox());
    ScreenerModel model;
    model.setStore(object.get());
    ASSERT_EQ(model.count(), 2);
    // Newest waiting message first: the friend (6) before the shop (5).
    EXPECT_EQ(card(model, 0).value("displayName"), "new@friend.test") << "no name: the address twice";
    EXPECT_EQ(card(model, 0).value("email"), "new@friend.test");
    EXPECT_EQ(lineSubjects(model, 0), QStringList{"Hi"});
    EXPECT_EQ(card(model, 0).value("moreText"), "");
    EXPECT_EQ(card(model, 0).value("accessibleName"), "new@friend.test, 1 messages waiting");
    EXPECT_EQ(card(model, 1).value("displayName"), "Shop");
    EXPECT_EQ(card(model, 1).value("ringIndex").toInt(), store->colorIndex(account.id));
    EXPECT_EQ(lineSubjects(model, 1).size(), 3);
    // Five messages less the three lines shown leave two; the accessible name below counts all
    // five.
    EXPECT_EQ(card(model, 1).value("moreText"), "and 2 more");
    EXPECT_EQ(card(model, 1).value("accessibleName"), "Shop, 5 messages waiting");

    // Exactly three: no extra line; an empty subject reads "(no subject)".
    auto three = inbox();
    // Drops uids 1 and 2, so the shop keeps 3, 4 and 5, and the one without a subject is now among
    // the lines shown.
    three.erase(three.begin(), three.begin() + 2);
    store->setInboxList(three, account.id);
    settle();
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(card(model, 1).value("moreText"), "");
    EXPECT_TRUE(lineSubjects(model, 1).contains("(no subject)"));
}

TEST_F(ScreenerModelTest, PreviewSelectsTheMessageAndMarksItsCard) {
    waiting(inbox());
    ScreenerModel model;
    model.setStore(object.get());
    // The fifth message is not shown on the card, yet selecting it marks the card.
    const auto hidden = store->screenerWaiting().at(1).messages.at(4).id();
    model.preview(QString::fromStdString(hidden));
    settle();
    EXPECT_EQ(store->selectedMessageID(), hidden);
    EXPECT_TRUE(card(model, 1).value("selected").toBool());
    EXPECT_FALSE(card(model, 0).value("selected").toBool());

    // The id comes from the card's own line, so this also checks that a line carries what
    // preview() needs.
    const auto line = card(model, 0).value("lines").toList().at(0).toMap();
    model.preview(line.value("messageId").toString());
    settle();
    EXPECT_TRUE(card(model, 0).value("selected").toBool());
    EXPECT_TRUE(card(model, 0).value("lines").toList().at(0).toMap().value("selected").toBool());
    EXPECT_EQ(model.body(), "waiting") << "the page stays";
}

TEST_F(ScreenerModelTest, EachDecisionRemovesTheCardWithItsToastAndUndoBringsItBack) {
    struct Case {
        const char* decision;
        const char* toast;
        const char* symbol;
        ScreenerDecision recorded;
    };
    const std::vector<Case> cases{
        {"allowed", "Allowed Shop into your inbox", "checkmark.seal", ScreenerDecision::allowed},
        {"promotions", "Shop goes to Promotions from now on", "checkmark.seal", ScreenerDecision::promotions},
        {"blocked", "Blocked Shop: their mail goes to Blocked (nothing is deleted)", "hand.raised",
         ScreenerDecision::blocked},
    };
    waiting(inbox());
    ScreenerModel model;
    model.setStore(object.get());
    // One model goes through all the cases, so each round relies on the undo before it: the shop
    // must be back, and back at index 1, or the next decision would fall on another card.
    for (const auto& c : cases) {
        ASSERT_EQ(model.count(), 2) << c.decision;
        model.decide(card(model, 1).value("cardId").toString(), QString::fromLatin1(c.decision));
        settle();
        EXPECT_EQ(model.count(), 1) << c.decision;
        EXPECT_EQ(card(model, 0).value("displayName"), "new@friend.test") << c.decision;
        EXPECT_EQ(model.toastText(), c.toast);
        EXPECT_EQ(model.toastSymbol(), c.symbol);
        EXPECT_TRUE(model.toastCanUndo());
        EXPECT_EQ(store->books().screenerBook.decision("deals@shop.test"), c.recorded) << c.decision;
        model.undoToast();
        settle();
        EXPECT_EQ(model.toastText(), "");
        // Undo leaves no decision at all for the address, rather than a default one.
        EXPECT_FALSE(store->books().screenerBook.decision("deals@shop.test")) << c.decision;
    }
    EXPECT_EQ(model.count(), 2);
    model.decide(QStringLiteral("nobody@else.test"), QStringLiteral("allowed"));  // not waiting: nothing
    // The sender is waiting, but "maybe" is not a decision the model knows, so the card stays.
    model.decide(card(model, 0).value("cardId").toString(), QStringLiteral("maybe"));
    settle();
    EXPECT_EQ(model.count(), 2);
}

}  // namespace
}  // namespace corvane::testing
