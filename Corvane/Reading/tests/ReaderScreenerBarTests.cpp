// The reader pane's notes and the Screener's question: a first-time sender's message read from
// the Screener, and the Outbox's note.
#include <gtest/gtest.h>

#include "Accounts/HelperIdentity.h"
#include "Kit/qt/StoreObject.h"
#include "Kit/tests/QtTestApp.h"
#include "MailStore/tests/StoreHarness.h"
#include "Reading/qt/ReaderModel.h"

namespace corvane::testing {
namespace {

// Starts a signed-in store with one account whose INBOX holds a single message from a sender it
// has not seen before, and wraps that store for the reader.
class ReaderScreenerBarTest : public StoreHarness {
protected:
    void SetUp() override {
        corvane::test::qtApp();
        account = makeAccount("one@example.test");
        startSignedIn({account});
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox)});
        auto summary = message(1, "INBOX", std::nullopt, {}, "Hello there");
        summary.from = {MailAddress(std::string_view("Pest Co"), "pest@spam.test")};
        // Dated a minute past the harness clock, so the message counts as newer than the start of
        // the store.
        summary.date = clock->now() + std::chrono::minutes(1);
        store->setInboxList({summary}, account.id);
        // The shared pointer is built from an empty owner, so it points at the store without
        // owning it and never deletes it. The harness keeps the ownership, and the store must
        // outlive this object.
        object = std::make_unique<StoreObject>(
            std::shared_ptr<MailStore>(std::shared_ptr<MailStore>{}, store.get()));
    }

    MailAccount account;
    // As a member of the derived fixture it is destroyed before the harness's own members, the
    // store among them.
    std::unique_ptr<StoreObject> object;
};

TEST_F(ReaderScreenerBarTest, AFirstTimeSendersMessageInTheScreenerAsksAndBlockDecides) {
    ReaderModel reader;
    reader.setStore(object.get());
    store->setSelectedMailbox(MailboxRef::screener());
    settle();
    // An assertion that ends the test, since front() below needs a message in the list.
    ASSERT_EQ(store->messages().size(), 1u);
    // The Screener with nothing open: its note, no question.
    EXPECT_EQ(reader.note().value("title").toString(), QStringLiteral("Who gets in is up to you"));
    EXPECT_EQ(reader.screenerSender(), QString());

    store->setSelectedMessageID(store->messages().front().id());
    settle();
    ASSERT_TRUE(reader.hasMessage());
    EXPECT_EQ(reader.screenerSender(), QStringLiteral("Pest Co"));
    EXPECT_EQ(reader.screenerAddress(), QStringLiteral("pest@spam.test"));
    // An open message replaces the pane's note: the question and the note are not shown together.
    EXPECT_TRUE(reader.note().isEmpty());

    // No sender is passed: the decision applies to the message open in the reader, and the toast
    // names that sender.
    reader.decideScreener(QStringLiteral("blocked"));
    settle();
    ASSERT_TRUE(store->toast());
    EXPECT_EQ(store->toast()->text, "Blocked Pest Co: their mail goes to Blocked (nothing is deleted)");

    // The same message read from the Inbox asks nothing.
    store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
    settle();
    EXPECT_EQ(reader.screenerSender(), QString());
}

// The Outbox's note says who sends the waiting mail, as the helper setting has it.
TEST_F(ReaderScreenerBarTest, TheOutboxNoteFollowsTheHelperSetting) {
    ReaderModel reader;
    reader.setStore(object.get());
    store->setSelectedMailbox(MailboxRef::outbox());
    settle();
    struct Case {
        std::optional<bool> helper;
        QString says;
    };
    // An unset helper setting reads the same as false, so the first two rows expect the same
    // sentence.
    const std::vector<Case> cases = {
        {std::nullopt, "Corvane sends them itself while this computer is awake and Corvane is running."},
        {false, "Corvane sends them itself while this computer is awake and Corvane is running."},
        {true, "Corvane's helper sends them on time, even while the app is closed."},
    };
    for (const auto& c : cases) {
        // The setting is changed under a reader that is already showing the Outbox. Removing the
        // key must also succeed in the first row, where this test has not set it yet.
        if (c.helper) ASSERT_TRUE(defaults->set(HelperIdentity::enabledKey, *c.helper));
        else ASSERT_TRUE(defaults->remove(HelperIdentity::enabledKey));
        // Asked for right after the change with no settle() between, so note() has to read the
        // setting at each call.
        const auto note = reader.note();
        EXPECT_EQ(note.value("title").toString(), QStringLiteral("Your outbox"));
        // Only the ending is compared, which leaves the text before the sentence about the sender
        // free to change.
        EXPECT_TRUE(note.value("text").toString().endsWith(c.says)) << note.value("text").toString().toStdString();
    }
}

}  // namespace
}  // namespace corvane::testing
