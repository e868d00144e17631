// The code centre over new mail: which messages it looks at (and whose notices it holds back),
// the card a found code becomes and where it shows, Copy through the store's clipboard with the
// message marked read, the card gone once its code has run out, and the notch app taking it.
#include "MailStore/core/CodeCenter.h"

#include <asio/co_spawn.hpp>

#include "MailStore/core/ClipboardPort.h"
#include "MailStore/core/NotchBridge.h"
#include "MailStore/tests/NotchPeer.h"
#include "MailStore/tests/StoreHarness.h"
#include "Platform/DefaultsDomain.h"
#include "Support/Clock.h"

namespace corvane::testing {
namespace {

// Keeps the last text written in memory, where a test can read what a copy left behind; `content`
// is unset until the first write.
class CentreClipboard : public ClipboardPort {
public:
    std::optional<std::string> content;
    void writeSecret(const std::string& text) override { content = text; }
    // Clears only while the clipboard still holds that very text, so something copied since is
    // left alone. An empty clipboard never equals a text, so it answers false as well.
    bool clearIfHolding(const std::string& text) override {
        if (content != text) return false;
        content.reset();
        return true;
    }
};

// Builds a store with one account, its password and the fake clipboard. The surfaces read
// `placeable` and `locked` through `this` each time they are asked, so a test can change either
// after set-up, and `shown` collects the ids of the cards sent to the floating card.
class CodeCenterTest : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("me@example.test");
        writeAccounts({account});
        givePassword(account);
        auto env = environment();
        // Has to be set before the environment is moved into the store, which is created with it.
        env.clipboard = clipboard;
        store = MailStore::create(std::move(env));
        settle();
        store->codeCenter().setSurfaces(
            {.cardPlaceable = [this] { return placeable; },
             .appLocked = [this] { return locked; },
             .showCard = [this](const CodeCenter::Card& card) { shown.push_back(card.id); },
             .cardsChanged = {},
             .activate = {}});
    }
    // The age counts back from the harness's clock, not the system's, so advance() makes the mail
    // older. The code ends in the last digit of the UID: UID 1 gives 482911 and UID 20 gives
    // 482910, so UIDs a multiple of ten apart share a code.
    MessageSummary codeMail(std::uint32_t uid, std::chrono::minutes age,
                            std::vector<std::string> flags = {}) {
        MessageSummary summary =
            message(uid, "INBOX", account.id, std::move(flags), "Your Acme sign-in code");
        summary.from = {MailAddress(std::string_view("Acme Security"), "security@acme.test")};
        summary.date = clock->now() - age;
        summary.size = 2048;
        summary.snippet = "Your verification code is 48291" + std::to_string(uid % 10) + ".";
        return summary;
    }
    // Hands the messages over; with `scan` the scans run to their end.
    void ingest(const std::vector<MessageSummary>& messages, bool scan = true) {
        // The body has to be in the fake session before ingest, since the scan reads the message
        // from there. It repeats the snippet's code and adds the ten minutes it is good for, which
        // the snippet alone doesn't say.
        auto session = store->session(account.id);
        for (const auto& m : messages)
            if (auto fake = std::dynamic_pointer_cast<FakeSession>(session))
                fake->bodies[m.uid] =
                    rawMessage(m.subject, "Hello,\r\n\r\n" + m.snippet + "\r\nIt expires in 10 minutes.");
        store->codeCenter().ingest(messages, MailboxRef{account.id, "INBOX"});
        // Without this step the scans are still pending when the helper returns, which is how a
        // test gets to see a message while it is claimed.
        if (scan) advance(std::chrono::milliseconds(10));
    }
    // The assertion sits in a helper, so on failure it ends only this function; the calling test
    // is marked as failed but goes on.
    void setSurface(CodeSettings::Surface surface) {
        CodeSettings settings;
        settings.surface = surface;
        ASSERT_TRUE(settings.store(*defaults));
    }

    MailAccount account;
    std::shared_ptr<CentreClipboard> clipboard = std::make_shared<CentreClipboard>();
    std::vector<std::string> shown;
    bool placeable = true;
    bool locked = false;
};

TEST_F(CodeCenterTest, OnlyFreshUnreadCodeMailIsLookedAtAndItsCardIsCopiedThroughTheStore) {
    // Claimed while looked at: the ordinary notice waits.
    const auto fresh = codeMail(1, std::chrono::minutes(19));
    // The age limit is exclusive: at 19 minutes a message is still looked at, at 20 it no longer
    // is.
    const auto old = codeMail(2, std::chrono::minutes(20));
    const auto read = codeMail(3, std::chrono::minutes(1), {"\\Seen"});
    auto chat = codeMail(4, std::chrono::minutes(1));
    chat.subject = "Lunch on Friday";
    chat.snippet = "Shall we meet at noon?";
    // Left unscanned, so the claims can be checked before the scans settle them.
    ingest({fresh, old, read, chat}, false);
    EXPECT_TRUE(store->codeCenter().isClaimed(fresh.id()));
    EXPECT_FALSE(store->codeCenter().isClaimed(old.id()));
    EXPECT_FALSE(store->codeCenter().isClaimed(read.id()));
    // One code ran out nine minutes ago, the other mail holds none: no card, and both go back
    // to the notices.
    advance(std::chrono::milliseconds(10));
    EXPECT_TRUE(store->codeCenter().cards().empty());
    EXPECT_FALSE(store->codeCenter().isClaimed(fresh.id()));
    EXPECT_FALSE(store->codeCenter().isClaimed(chat.id()));

    // The same UID with a later date: one minute old, its code has about nine minutes left, so
    // this time a card appears.
    const auto recent = codeMail(1, std::chrono::minutes(1));
    ingest({recent});
    const auto& cards = store->codeCenter().cards();
    ASSERT_EQ(cards.size(), 1u);
    // A copy, not a reference: copying the code takes the card off the list, and its id is still
    // needed for that call.
    const auto card = cards.front();
    EXPECT_EQ(card.finding.code(), std::optional<std::string>("482911"));
    EXPECT_EQ(card.sender, "Acme Security");
    EXPECT_EQ(card.place, CodeCenter::Place::card);
    EXPECT_EQ(shown, std::vector<std::string>{card.id});
    EXPECT_EQ(card.id.size(), 32u);

    // Copy: the code on the clipboard, read on the server, the card and its claim gone.
    store->codeCenter().copy(card.id);
    settle();
    EXPECT_EQ(clipboard->content, std::optional<std::string>("482911"));
    EXPECT_TRUE(store->codeCenter().cards().empty());
    EXPECT_FALSE(store->codeCenter().isClaimed(recent.id()));
    auto session = sessionOf(account.id);
    ASSERT_TRUE(session);
    // The full list is compared, so marking the message read twice, or marking another one, would
    // fail as well.
    EXPECT_EQ(callsStarting(*session, "store INBOX +\\Seen"),
              std::vector<std::string>{"store INBOX +\\Seen 1"});
}

// The place is settled when the message comes in: a floating card needs that choice, a desktop
// that can place it and an unlocked app, and a notification stands in when either of the last two
// is missing. With the feature off the message isn't claimed, so its ordinary notice isn't held
// back. The notch choice falls back to a card here because the fixture's surfaces have no notch
// bridge.
TEST_F(CodeCenterTest, TheCardGoesToANoticeWhereTheDesktopCantPlaceItOrTheAppIsLockedAndNowhereWhenOff) {
    struct Case {
        const char* name;
        CodeSettings::Surface surface;
        bool placeable;
        bool locked;
        std::optional<CodeCenter::Place> place;
    } cases[] = {
        {"card", CodeSettings::Surface::card, true, false, CodeCenter::Place::card},
        {"no place for a card", CodeSettings::Surface::card, false, false, CodeCenter::Place::notification},
        {"locked", CodeSettings::Surface::card, true, true, CodeCenter::Place::notification},
        {"notification", CodeSettings::Surface::notification, true, false, CodeCenter::Place::notification},
        {"a notch choice from elsewhere", CodeSettings::Surface::pellory, true, false,
         CodeCenter::Place::card},
        {"off", CodeSettings::Surface::off, true, false, std::nullopt},
    };
    // Each case takes the next UID, so every message is a new one and its code differs from the
    // others in this test.
    std::uint32_t uid = 10;
    for (const auto& test : cases) {
        // Goes over a copy of the list, because dismiss takes cards out of the one the store
        // keeps.
        for (const auto& card : std::vector<CodeCenter::Card>(store->codeCenter().cards()))
            store->codeCenter().dismiss(card.id);
        shown.clear();
        setSurface(test.surface);
        placeable = test.placeable;
        locked = test.locked;
        const auto mail = codeMail(uid++, std::chrono::minutes(1));
        ingest({mail});
        const auto& cards = store->codeCenter().cards();
        if (!test.place) {
            EXPECT_TRUE(cards.empty()) << test.name;
            EXPECT_FALSE(store->codeCenter().isClaimed(mail.id())) << test.name;
            continue;
        }
        ASSERT_EQ(cards.size(), 1u) << test.name;
        EXPECT_EQ(cards.front().place, *test.place) << test.name;
        // showCard is called for the floating card alone; a card placed as a notification leaves
        // `shown` empty.
        EXPECT_EQ(shown.size(), *test.place == CodeCenter::Place::card ? 1u : 0u) << test.name;
    }
}

// With Pellory chosen and running, the card goes there and not to the floating card; its "copied"
// finishes the card as a copy does, and a link that breaks brings the card back as a card.
TEST_F(CodeCenterTest, WithPelloryChosenTheNotchAppTakesTheCardAndItsAnswerFinishesOrReturnsIt) {
    setSurface(CodeSettings::Surface::pellory);
    struct Case {
        const char* mode;     // the notch app's way of answering, none: it isn't running
        bool cardLeft;        // the card is gone at the end, else it shows as a card
    };
    const Case cases[] = {{"paired", true}, {"bad-frame", false}, {nullptr, false}};
    std::uint32_t uid = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode ? c.mode : "not running");
        shown.clear();
        // Declared before the bridge, so the bridge is destroyed first and the peer outlives its
        // link. With no mode there is no peer, and the bridge gets no socket to connect to.
        std::optional<NotchPeer> peer;
        if (c.mode) peer.emplace(c.mode);
        NotchBridge bridge(store->environment().main, defaults,
                           {.socket = peer ? std::optional(peer->socket()) : std::nullopt,
                            .peerExecutable = peer ? notchPeerProgram() : std::filesystem::path("/nonexistent/pellory"),
                            .appVersion = std::nullopt,
                            .connectDeadline = std::chrono::seconds(3)});
        // Replaces the fixture's surfaces as a whole, so `placeable` and `locked` have no say in
        // this test.
        store->codeCenter().setSurfaces({.cardPlaceable = [] { return true; },
                                         .appLocked = [] { return false; },
                                         .showCard = [this](const CodeCenter::Card& card) { shown.push_back(card.id); },
                                         .cardsChanged = {},
                                         .activate = {},
                                         .notch = &bridge});
        const auto mail = codeMail(uid++, std::chrono::minutes(1));
        ingest({mail});
        const auto& cards = store->codeCenter().cards();
        if (c.cardLeft) {
            // `cards` refers to the store's own list, so the condition sees it change while the
            // loop runs. The answer comes from the peer, which is why the test waits for a state
            // instead of stepping the clock.
            ASSERT_TRUE(runUntil([&] { return cards.empty(); }));
            EXPECT_TRUE(shown.empty()) << "the floating card never showed it";
            EXPECT_EQ(defaults->boolean(NotchBridge::pairedOnceKey), std::optional<bool>(true));
            auto session = sessionOf(account.id);
            ASSERT_TRUE(session);
            EXPECT_EQ(callsStarting(*session, "store INBOX +\\Seen " + std::to_string(mail.uid)).size(), 1u);
        } else {
            // Both remaining cases end the same way: the broken link gives the card back, and
            // without a running notch app it goes to the floating card. The exact list below also
            // rules out the card being shown twice.
            ASSERT_TRUE(runUntil([&] { return cards.size() == 1 && cards.front().place == CodeCenter::Place::card; }));
            EXPECT_EQ(shown, std::vector<std::string>{cards.front().id});
            store->codeCenter().dismiss(cards.front().id);
        }
        // Takes the pointer to this pass's bridge out of the store before the bridge is destroyed
        // at the end of the loop body.
        store->codeCenter().setSurfaces({});
    }
}

TEST_F(CodeCenterTest, ACardLeavesOnceItsCodeHasRunOut) {
    ingest({codeMail(20, std::chrono::minutes(1))});
    ASSERT_EQ(store->codeCenter().cards().size(), 1u);
    const auto id = store->codeCenter().cards().front().id;
    EXPECT_TRUE(store->codeCenter().liveCode(id));
    // The mail was a minute old, so it is now ten minutes old and the card is still listed. Two
    // minutes later it must be gone; the test leaves open when in between that happens.
    advance(std::chrono::minutes(9));
    EXPECT_EQ(store->codeCenter().cards().size(), 1u);
    advance(std::chrono::minutes(2));
    EXPECT_TRUE(store->codeCenter().cards().empty());
    EXPECT_FALSE(store->codeCenter().liveCode(id));
    // Part seconds round up, so 125.01 counts as 126 seconds and reads 2:06, while a full 120
    // stays 2:00. Below zero it stays at 0:00.
    EXPECT_EQ(CodeCenter::countdown(125.01), "2:06");
    EXPECT_EQ(CodeCenter::countdown(120), "2:00");
    EXPECT_EQ(CodeCenter::countdown(-3), "0:00");
}

TEST_F(CodeCenterTest, WithoutItsCardTheNoticesCopyReadsTheMessageAgain) {
    // As after a restart: no card, only the notice's route to the message.
    const auto mail = codeMail(30, std::chrono::minutes(1));
    auto session = std::dynamic_pointer_cast<FakeSession>(store->session(account.id));
    ASSERT_TRUE(session);
    // Put into the session directly and never passed to ingest, so the code centre has no card for
    // this message.
    session->bodies[mail.uid] =
        rawMessage(mail.subject, "Your verification code is 771204.\r\nIt expires in 10 minutes.");
    const MessageRoute route(account.id, "INBOX", mail.uid, mail.messageID);
    // Tidying needs somewhere to move the message to: the folder marked as the archive is the
    // target of the move checked below.
    store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
    store->setInboxLists(account.id, {mail});
    session->messageIDsByUID["INBOX"][mail.uid] = *mail.messageID;
    // Tidying is chosen per account, by a list of account ids in the defaults.
    ASSERT_TRUE(defaults->set("readerCodeTidyAccounts", std::vector<std::string>{account.id.string()}));
    // With no card to copy from this answers false, which leaves reading the message again as the
    // way to the code.
    EXPECT_FALSE(store->codeCenter().copyFromNotice(route));
    // Unset means the coroutine hasn't finished, which is different from finishing with false. If
    // it threw, `done` would be a default false, so an exception shows up as nothing copied.
    std::optional<bool> copied;
    asio::co_spawn(context, CodeCenter::copyFromMessage(store, route),
                   [&](std::exception_ptr, bool done) { copied = done; });
    advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(copied);
    EXPECT_TRUE(*copied);
    EXPECT_EQ(clipboard->content, std::optional<std::string>("771204"));
    // Not loaded: read on the server, and tidied later as the account asks.
    EXPECT_EQ(callsStarting(*session, "store "), std::vector<std::string>{"store INBOX +\\Seen 30"});
    EXPECT_FALSE(store->toast());
    // The toast is up once 900 seconds have passed, and the move is on the server's record by 60
    // seconds after that. Before the wait there is none, so the copy itself doesn't announce the
    // tidying.
    advance(std::chrono::seconds(900));
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Tidied code from Acme Security");
    advance(std::chrono::seconds(60));
    EXPECT_EQ(callsStarting(*session, "move "), std::vector<std::string>{"move INBOX Archive 30"});

    // A message without a code copies nothing.
    session->bodies[31] = rawMessage("Lunch", "Shall we meet at noon?");
    // Cleared so that the true from the first copy can't pass for this answer.
    copied.reset();
    asio::co_spawn(context, CodeCenter::copyFromMessage(store, MessageRoute(account.id, "INBOX", 31)),
                   [&](std::exception_ptr, bool done) { copied = done; });
    advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(copied);
    EXPECT_FALSE(*copied);
}

}  // namespace
}  // namespace corvane::testing
