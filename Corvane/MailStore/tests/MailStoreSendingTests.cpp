// Sending from the store in virtual time: queueing with the undo window or a send-later date,
// taking a message back, the runner's claims and sleeps, failures and retries, what follows a
// send, and the outbox file shared with the background helper.
#include <sys/stat.h>

#include <algorithm>

#include "Accounts/OwnerLock.h"
#include "MailStore/core/OpenMessage.h"
#include "MailStore/core/QuotedSnippet.h"
#include "Protocols/MailErrorText.h"
#include "StoreHarness.h"
#include "MailStore/core/DraftJournalPort.h"
#include "Triage/OutboxStore.h"
#include "Triage/OutboxWork.h"
#include "Support/tests/TimeSettings.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

class RecordingNotices : public RecordingSystem {
public:
    std::vector<std::string> sendFailures;
    void notifySendFailure(const OutboxItem& item, const MailAccount&, const std::string& reason) override {
        sendFailures.push_back(item.subject + ": " + reason);
    }
};

class MailStoreSending : public StoreHarness {
protected:
    void SetUp() override {
        notices = std::make_shared<RecordingNotices>();
        system = notices;
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        writeAccounts({first, second});
        givePassword(first);
        givePassword(second);
        writeCachedMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Sent", SpecialUse::sent),
                                        folder("Drafts", SpecialUse::drafts), folder("Archive", SpecialUse::archive)});
        prepareSession = [this](FakeSession& session) {
            session.clock = clock;
            session.delay = sendTime;
        };
    }
    void startOwning() { lock = startOwningTheLock(); }

    ComposeDraft draft(std::string subject = "Quarterly numbers", std::string to = "ann@example.test") {
        ComposeDraft made;
        made.id = Uuid::random();
        made.accountID = first.id;
        made.to = std::move(to);
        made.subject = std::move(subject);
        made.body = "See attached.";
        return made;
    }
    OutboxStore fileStore() { return OutboxStore(support() / "Outbox" / "outbox.json", *lock, context.get_executor()); }
    Outbox onDisk() {
        settle();
        return fileStore().loadChecked().value().value_or(Outbox{});
    }
    const OutboxItem* published(const Uuid& id) {
        const auto& items = store->books().outbox.items;
        const auto found = std::ranges::find(items, id, &OutboxItem::id);
        return found == items.end() ? nullptr : &*found;
    }
    std::size_t sentCount(const Uuid& account) {
        auto session = sessionOf(account);
        return session ? session->sentMessages.size() : 0;
    }

    MailAccount first, second;
    std::shared_ptr<RecordingNotices> notices;
    std::shared_ptr<OwnerLock> lock;
    Clock::Duration sendTime = 500ms;
};

TEST_F(MailStoreSending, UndoWithinTheWindowSendsNothingAndReopensTheDraft) {
    startOwning();
    store->setUndoSeconds(10);
    auto composed = draft();
    composed.messageID = "<kept@example.test>";
    OutgoingAttachment attachment;
    attachment.filename = "numbers.csv";
    attachment.data = "a,b\n1,2\n";
    const auto queued = store->enqueueSend(composed, {attachment});
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->sendAt, clock->now() + 10s);
    EXPECT_FALSE(queued->isScheduled);
    settle();  // the toast follows the item into the file
    EXPECT_EQ(store->toast()->text, "Sending \u201CQuarterly numbers\u201D\u2026");
    EXPECT_EQ(store->toast()->symbol, "paperplane");
    EXPECT_EQ(onDisk().items.size(), 1u);  // saved before anything is sent

    advance(9s);
    store->performToastUndo();
    settle();
    EXPECT_EQ(published(queued->id), nullptr);
    EXPECT_TRUE(onDisk().items.empty());
    advance(20s);
    EXPECT_EQ(sentCount(first.id), 0u);

    const auto& reopened = store->requests().reopenDraft;
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->to, "ann@example.test");
    EXPECT_EQ(reopened->subject, "Quarterly numbers");
    EXPECT_EQ(reopened->body, "See attached.");
    EXPECT_EQ(reopened->messageID, "<kept@example.test>");
    EXPECT_TRUE(reopened->hasPendingAttachments);
    const auto attachments = store->takePendingAttachments(reopened->id);
    ASSERT_EQ(attachments.size(), 1u);
    EXPECT_EQ(attachments[0].filename, "numbers.csv");
}

TEST_F(MailStoreSending, AfterTheWindowTheRunnerClaimsSavesAndSendsOnce) {
    startOwning();
    store->setUndoSeconds(10);
    const auto queued = store->enqueueSend(draft(), {});
    ASSERT_TRUE(queued);
    advance(9900ms);
    EXPECT_EQ(sentCount(first.id), 0u);
    advance(200ms);  // due; the send takes 500 ms of server time
    ASSERT_NE(published(queued->id), nullptr);
    EXPECT_TRUE(published(queued->id)->isSending());
    EXPECT_TRUE(onDisk().items.at(0).isSending());  // the file says so before the server answers
    EXPECT_EQ(published(queued->id)->attempts, 1);
    // Too late to take it back.
    store->cancelSend(queued->id, true);
    EXPECT_EQ(store->errorMessage(), "It's already on its way and can't be stopped.");
    EXPECT_FALSE(store->requests().reopenDraft.has_value());

    advance(1s);
    EXPECT_EQ(sentCount(first.id), 1u);
    EXPECT_EQ(sessionOf(first.id)->sentMessages[0].messageID, queued->messageID);
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "send ")[0], "send " + queued->messageID + " Sent -");
    EXPECT_EQ(published(queued->id), nullptr);
    EXPECT_TRUE(onDisk().items.empty());
    EXPECT_FALSE(store->isOutboxRunning());  // nothing scheduled: the runner stops
    advance(10min);
    EXPECT_EQ(sentCount(first.id), 1u);
}

TEST_F(MailStoreSending, QueueingChecksTheAccountTheServerAndTheRecipients) {
    startOwning();
    auto noAccount = draft();
    noAccount.accountID = Uuid::random();
    EXPECT_EQ(MailErrorText::message(store->enqueueSend(noAccount, {}).error()), "Choose an account to send from.");
    EXPECT_EQ(MailErrorText::message(store->enqueueSend(draft("Hi", ""), {}).error()), "Add at least one recipient.");
    EXPECT_TRUE(store->books().outbox.items.empty());

    // Without an account id the first account sends.
    auto unaddressed = draft("");
    unaddressed.accountID.reset();
    store->setUndoSeconds(0);
    const auto queued = store->enqueueSend(unaddressed, {});
    ASSERT_TRUE(queued);
    EXPECT_EQ(queued->accountID, first.id);
    EXPECT_TRUE(queued->messageID.ends_with("@example.test>"));
    settle();
    EXPECT_FALSE(store->toast().has_value());  // no window, no toast
    advance(1s);
    EXPECT_EQ(sentCount(first.id), 1u);
}

// The Scheduled toast gives the time in the person's time format, whatever their language.
TEST_F(MailStoreSending, TheScheduledToastTakesThePersonsTimeFormat) {
    const testing::TimeSettings apart("UTC", "en_US.UTF-8", "en_GB.UTF-8");
    startOwning();
    const Date at = clock->now() + 2h;  // 02:00
    ASSERT_TRUE(store->enqueueSend(draft("Plans"), {}, at));
    settle();
    ASSERT_TRUE(store->toast());
    EXPECT_TRUE(store->toast()->text.starts_with("Scheduled \u201CPlans\u201D for ")) << store->toast()->text;
    EXPECT_TRUE(store->toast()->text.ends_with(" 02:00")) << store->toast()->text;
}

TEST_F(MailStoreSending, SendLaterWaitsForItsDateWithBoundedSleeps) {
    startOwning();
    const Date at = clock->now() + 2h;
    const auto queued = store->enqueueSend(draft(""), {}, at);
    ASSERT_TRUE(queued);
    EXPECT_TRUE(queued->isScheduled);
    settle();
    EXPECT_TRUE(store->toast()->text.starts_with("Scheduled  for "));
    EXPECT_EQ(store->toast()->symbol, "clock");
    advance(2h - 1s);
    EXPECT_EQ(sentCount(first.id), 0u);
    advance(2s);
    advance(1s);
    EXPECT_EQ(sentCount(first.id), 1u);
    // A message sent later is confirmed.
    EXPECT_EQ(store->toast()->text, "Sent ");
    EXPECT_EQ(store->toast()->symbol, "paperplane.fill");
}

TEST_F(MailStoreSending, ARefusedRecipientFailsTheItemWithTheServersTextAndItCanBeRetried) {
    prepareSession = [](FakeSession& session) {
        session.sendFailures.push_back(
            StoreSession::Error{TransportError{MailError::commandFailed("RCPT TO", "550 5.1.1 No such user")}});
    };
    startOwning();
    store->setUndoSeconds(0);
    const auto queued = store->enqueueSend(draft(), {});
    ASSERT_TRUE(queued);
    advance(1s);
    const auto* failed = published(queued->id);
    ASSERT_NE(failed, nullptr);
    const auto* status = std::get_if<OutboxItem::Failed>(&failed->status);
    ASSERT_NE(status, nullptr);
    EXPECT_NE(status->reason.find("No such user"), std::string::npos);
    EXPECT_EQ(store->toast()->text, "Couldn't send \u201CQuarterly numbers\u201D. It's in the Outbox.");
    ASSERT_EQ(notices->sendFailures.size(), 1u);
    EXPECT_FALSE(store->errorMessage().has_value());  // never the banner
    advance(1h);
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "send ").size(), 1u);  // a failure is not retried by itself

    store->sendNow(queued->id);
    advance(1s);
    EXPECT_EQ(sentCount(first.id), 1u);
    EXPECT_EQ(published(queued->id), nullptr);
}

TEST_F(MailStoreSending, TransientFailuresRetryOnTheirScheduleUntilTheAttemptsRunOut) {
    prepareSession = [](FakeSession& session) {
        for (int i = 0; i < 8; ++i)
            session.sendFailures.push_back(
                StoreSession::Error{TransportError{MailError::temporarilyRefused("421 Try later")}});
    };
    startOwning();
    store->setUndoSeconds(0);
    const auto queued = store->enqueueSend(draft(), {});
    ASSERT_TRUE(queued);
    advance(1s);
    ASSERT_TRUE(published(queued->id)->isWaiting());
    EXPECT_EQ(store->toast()->symbol, "arrow.clockwise");
    // 60, 300, 900 s, then hourly: the eighth attempt is the last.
    for (auto wait : {60s, 300s, 900s, 3600s, 3600s, 3600s, 3600s}) advance(wait + 1s);
    const auto* status = std::get_if<OutboxItem::Failed>(&published(queued->id)->status);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->reason.starts_with("Couldn't send after 8 tries. ")) << status->reason;
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "send ").size(), 8u);
}

TEST_F(MailStoreSending, AnUncertainOutcomeIsNeverRetriedAndNoticesFollowTheSetting) {
    prepareSession = [](FakeSession& session) {
        session.sendFailures.push_back(
            StoreSession::Error{TransportError{MailError::outcomeUnknown("The server didn't confirm.")}});
    };
    startOwning();
    store->setUndoSeconds(0);
    ASSERT_TRUE(defaults->set("notificationsEnabled", false));
    const auto queued = store->enqueueSend(draft(), {});
    advance(1s);
    ASSERT_TRUE(std::holds_alternative<OutboxItem::Failed>(published(queued->id)->status));
    // Notifications off: the toast still tells, no notice is posted.
    EXPECT_EQ(store->toast()->text, "Couldn't send \u201CQuarterly numbers\u201D. It's in the Outbox.");
    EXPECT_TRUE(notices->sendFailures.empty());
    advance(2h);
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "send ").size(), 1u);
}

TEST_F(MailStoreSending, WithoutTheOwnerLockTheAppQueuesAndLeavesTheSendToTheHelper) {
    auto helperLock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
    ASSERT_TRUE(helperLock->tryLock());  // the helper's pass holds it
    start();
    lock = helperLock;
    store->setUndoSeconds(0);
    const auto queued = store->enqueueSend(draft(), {});
    ASSERT_TRUE(queued);
    advance(5min);
    EXPECT_EQ(sentCount(first.id), 0u);
    ASSERT_EQ(onDisk().items.size(), 1u);  // written without the owner lock, under the file's own lock
    EXPECT_TRUE(onDisk().items[0].isWaiting());
    EXPECT_EQ(published(queued->id)->retryNote, "Waiting for Corvane's background helper to send it.");

    // The helper claims it: the app's Undo, reading the file again, refuses.
    ASSERT_TRUE(fileStore().change([](Outbox& outbox) { (void)outbox.claimDue(Date::max()); }));
    store->cancelSend(queued->id, true);
    settle();
    EXPECT_EQ(store->errorMessage(), "It's already on its way and can't be stopped.");
    EXPECT_FALSE(store->requests().reopenDraft.has_value());
    ASSERT_NE(published(queued->id), nullptr);
    EXPECT_TRUE(published(queued->id)->isSending());  // the store shows what the file holds
}

TEST_F(MailStoreSending, AReplyHidesItsConversationAndArchivesItOnceSent) {
    startOwning();
    store->setUndoSeconds(10);
    const MailboxRef inbox{first.id, "INBOX"};
    store->setSelectedMailbox(inbox);
    settle();
    auto original = message(41, "INBOX", std::nullopt, {}, "Plans");
    auto other = message(42, "INBOX", std::nullopt, {}, "Other");
    store->setMessages({original, other});
    store->setSelectedMessageID(original.id());
    auto reply = draft("Re: Plans");
    reply.replyMailbox = "INBOX";
    reply.replyUID = 41;
    reply.inReplyTo = original.messageID;
    const auto queued = store->enqueueSend(reply, {}, std::nullopt, 3, true);
    ASSERT_TRUE(queued);
    EXPECT_TRUE(queued->archiveOriginal);
    ASSERT_EQ(store->messages().size(), 1u);
    EXPECT_EQ(store->messages()[0].uid, 42u);
    EXPECT_NE(store->selectedMessageID(), original.id());

    advance(11s);
    auto session = sessionOf(first.id);
    ASSERT_EQ(sentCount(first.id), 1u);
    EXPECT_EQ(callsStarting(*session, "store ")[0], "store INBOX +\\Answered 41");
    EXPECT_EQ(callsStarting(*session, "move ")[0], "move INBOX Archive 41");
    EXPECT_TRUE(store->sendArchiveTargets().empty());
    // Its recipients are known, and the follow-up waits three calendar days.
    EXPECT_TRUE(store->books().screenerBook.known.contains("ann@example.test"));
    ASSERT_EQ(store->books().followUps.items.size(), 1u);
    const auto& followUp = store->books().followUps.items.begin()->second;
    EXPECT_GE(followUp.due - followUp.sent, 71h);
    EXPECT_LE(followUp.due - followUp.sent, 73h);

    // A second message to the same people makes no one new known: the Screener file stays as it is.
    settle();
    const auto screenerFile = support() / "Screener.json";
    ASSERT_TRUE(std::filesystem::exists(screenerFile));
    const auto inodeOf = [](const std::filesystem::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inodeOf(screenerFile);
    ASSERT_TRUE(store->enqueueSend(draft("Again"), {}));
    advance(11s);
    ASSERT_EQ(sentCount(first.id), 2u);
    EXPECT_EQ(inodeOf(screenerFile), before);
}

TEST_F(MailStoreSending, TakingBackAReplyBringsItsConversationBack) {
    startOwning();
    store->setUndoSeconds(10);
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    settle();
    auto original = message(41, "INBOX", std::nullopt, {}, "Plans");
    store->setMessages({original});
    auto reply = draft("Re: Plans");
    reply.replyMailbox = "INBOX";
    reply.replyUID = 41;
    const auto queued = store->enqueueSend(reply, {}, std::nullopt, std::nullopt, true);
    ASSERT_TRUE(queued);
    EXPECT_EQ(store->pendingRemovalCount(PendingRemoval::key(first.id, original)), 1u);
    advance(3s);
    store->cancelSend(queued->id, false);
    settle();
    EXPECT_EQ(store->pendingRemovalCount(PendingRemoval::key(first.id, original)), 0u);
    EXPECT_TRUE(store->sendArchiveTargets().empty());
    EXPECT_FALSE(store->requests().reopenDraft.has_value());
}

// A reply to a message the search found beyond the loaded list: sending it with archive takes the
// original out of the search's hits, so the list shown no longer holds it.
TEST_F(MailStoreSending, AReplyArchivedFromTheSearchHitsLeavesThem) {
    startOwning();
    store->setUndoSeconds(10);
    store->setSelectedMailbox(MailboxRef{first.id, "INBOX"});
    settle();
    store->setMessages({message(50, "INBOX", std::nullopt, {}, "Newer")});
    store->setSearchText("Plans");
    const auto original = message(41, "INBOX", first.id, {}, "Plans");
    const auto other = message(43, "INBOX", first.id, {}, "Plans again");
    store->setServerResults(std::vector<MessageSummary>{original, other});
    settle();
    auto reply = draft("Re: Plans");
    reply.replyMailbox = "INBOX";
    reply.replyUID = 41;
    ASSERT_TRUE(store->enqueueSend(reply, {}, std::nullopt, std::nullopt, true));
    ASSERT_TRUE(store->serverResults().has_value());
    std::vector<std::uint32_t> hits;
    for (const auto& hit : *store->serverResults()) hits.push_back(hit.uid);
    EXPECT_EQ(hits, std::vector<std::uint32_t>{43});
    EXPECT_EQ(store->pendingRemovalCount(PendingRemoval::key(first.id, original)), 1u);
}

TEST_F(MailStoreSending, QuittingSendsWhatIsInItsUndoWindowAndLeavesSendLaterAlone) {
    startOwning();
    store->setUndoSeconds(10);
    const auto now = store->enqueueSend(draft("Now"), {});
    const auto tomorrow = store->enqueueSend(draft("Tomorrow"), {}, clock->now() + 24h);
    ASSERT_TRUE(now && tomorrow);
    advance(3s);
    bool quitDone = false;
    store->prepareForQuit([&] { quitDone = true; });
    advance(2s);
    EXPECT_TRUE(quitDone);
    EXPECT_EQ(sentCount(first.id), 1u);
    EXPECT_EQ(onDisk().items.size(), 1u);
    EXPECT_EQ(onDisk().items.at(0).id, tomorrow->id);
}

TEST_F(MailStoreSending, RemovingAnAccountTakesBackItsItemsButNotOneBeingSent) {
    startOwning();
    store->setUndoSeconds(0);
    const auto sending = store->enqueueSend(draft("Sending"), {});
    advance(100ms);  // claimed, on the wire
    store->setUndoSeconds(10);
    const auto waiting = store->enqueueSend(draft("Waiting"), {});
    ASSERT_TRUE(sending && waiting);
    ASSERT_TRUE(published(sending->id)->isSending());
    store->forgetTriageEntries(first.id);
    settle();
    EXPECT_EQ(published(waiting->id), nullptr);
    EXPECT_NE(published(sending->id), nullptr);
}

// The helper sent one item and failed another as interrupted while this store did not own the
// outbox; the store's copy still shows both waiting when it takes the lock over. The file
// decides the claim, so neither goes out a second time; the third, still waiting, goes out once.
TEST_F(MailStoreSending, ClaimsFollowTheFileSoWhatTheHelperHandledIsNeverSentAgain) {
    auto appLock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
    auto env = environment();
    env.ownerLock = appLock;
    store = MailStore::create(std::move(env));
    settle();
    lock = appLock;
    store->setUndoSeconds(0);
    const auto sentByHelper = store->enqueueSend(draft("One"), {});
    const auto interrupted = store->enqueueSend(draft("Two"), {});
    const auto waiting = store->enqueueSend(draft("Three"), {});
    ASSERT_TRUE(sentByHelper && interrupted && waiting);
    settle();
    ASSERT_EQ(onDisk().items.size(), 3u);

    // The helper's passes, written to the file only.
    ASSERT_TRUE(fileStore().change([&](Outbox& outbox) {
        outbox.remove(sentByHelper->id);
        (void)outbox.claimDue(Date::max(), [&](const OutboxItem& item) { return item.id == interrupted->id; });
        outbox.failInterruptedSends();
    }));
    ASSERT_EQ(store->books().outbox.items.size(), 3u);  // the store has not read the file since

    ASSERT_TRUE(appLock->tryLock());
    store->restartOutboxTask();
    advance(1s);
    ASSERT_EQ(sentCount(first.id), 1u);
    EXPECT_EQ(sessionOf(first.id)->sentMessages[0].messageID, waiting->messageID);
    const Outbox after = onDisk();
    ASSERT_EQ(after.items.size(), 1u);
    EXPECT_EQ(after.items[0].id, interrupted->id);
    EXPECT_TRUE(std::holds_alternative<OutboxItem::Failed>(after.items[0].status));
    EXPECT_EQ(store->books().outbox, after);  // and the store shows what the file holds
}

TEST_F(MailStoreSending, DueItemsAreClaimedOneAtATimeJustBeforeEachSend) {
    startOwning();
    store->setUndoSeconds(0);
    const auto a = store->enqueueSend(draft("A"), {});
    const auto b = store->enqueueSend(draft("B"), {});
    ASSERT_TRUE(a && b);
    advance(100ms);  // A is on the wire for 500 ms
    const Outbox during = onDisk();
    ASSERT_EQ(during.items.size(), 2u);
    for (const auto& item : during.items) {
        if (item.id == a->id) {
            EXPECT_TRUE(item.isSending());
        } else {
            EXPECT_TRUE(item.isWaiting()) << "not claimed while A is being sent";
        }
    }
    advance(2s);
    EXPECT_EQ(sentCount(first.id), 2u);
    EXPECT_TRUE(onDisk().items.empty());
}

TEST(QuotedSnippet, TrimsCutsByCharacterAndQuotes) {
    const std::string fortyEight(48, 'x');
    const std::string fortyNine(49, 'y');
    struct Case {
        std::optional<std::string> subject;
        std::string quoted;
    };
    const std::vector<Case> cases{
        {std::nullopt, ""},
        {"", ""},
        {" \t\u00A0 ", ""},
        {"  Lunch\t", "\u201CLunch\u201D"},
        {fortyEight, "\u201C" + fortyEight + "\u201D"},
        {fortyNine, "\u201C" + std::string(46, 'y') + "\u2026\u201D"},
        {"\nLunch\n", "\u201C\nLunch\n\u201D"},  // line breaks stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(quotedSnippet(c.subject ? std::optional<std::string_view>(*c.subject) : std::nullopt), c.quoted)
            << c.subject.value_or("(none)");

    // 45 letters, then flags and a letter with a combining accent: each one character, never split.
    const std::string flag = "\U0001F1EB\U0001F1F7";
    const std::string accented = "e\u0301";
    const std::string subject = std::string(45, 'a') + flag + accented + flag + "b";
    EXPECT_EQ(quotedSnippet(subject), "\u201C" + std::string(45, 'a') + flag + "\u2026\u201D");
}

TEST(ThreadSummaryKey, IsTheFirstMessageAndTheCount) {
    EXPECT_EQ(threadSummaryKey({}), "#0");
    const auto a = message(1, "INBOX", std::nullopt), b = message(2, "INBOX", std::nullopt);
    const std::vector<OpenMessage> thread{OpenMessage::loading(a), OpenMessage::loading(b)};
    EXPECT_EQ(threadSummaryKey(thread), a.id() + "#2");
}

// The drafts the store lets go of once their message is in the Outbox.
class RemovalJournal : public DraftJournalPort {
public:
    std::vector<Uuid> removed;
    void remove(const ComposeDraft& draft) override { removed.push_back(draft.id); }
};

// Queueing into a full outbox costs one item's encoding (no read of the file, no encoding of the
// items already queued), and nothing confirms the message before the file holds it: until then
// there is no toast and the draft journal keeps its crash copy; when the file can't be written
// the copy stays.
TEST_F(MailStoreSending, QueueingEncodesOnlyTheNewItemAndConfirmsItOnceTheFileHoldsIt) {
    auto journal = std::make_shared<RemovalJournal>();
    lock = std::make_shared<OwnerLock>(support() / "Outbox" / "owner.lock");
    ASSERT_TRUE(lock->tryLock());
    auto env = environment();
    env.ownerLock = lock;
    env.draftJournal = journal;
    store = MailStore::create(std::move(env));
    settle();
    store->setUndoSeconds(10);
    constexpr std::size_t queued = 120;
    for (std::size_t i = 0; i < queued; ++i)
        ASSERT_TRUE(store->enqueueSend(draft("Later " + std::to_string(i)), {}, clock->now() + 24h));
    settle();
    store->dismissToast();

    const ComposeDraft composed = draft("Last");
    OutboxWork::Counting counting;
    ASSERT_TRUE(store->enqueueSend(composed, {}));
    EXPECT_FALSE(store->toast().has_value());
    EXPECT_EQ(std::ranges::count(journal->removed, composed.id), 0);
    settle();
    EXPECT_EQ(counting.counts().fileReads, 0u);
    EXPECT_EQ(counting.counts().itemsEncoded, 1u);
    ASSERT_TRUE(store->toast().has_value());
    EXPECT_EQ(store->toast()->text, "Sending \u201CLast\u201D\u2026");
    EXPECT_EQ(std::ranges::count(journal->removed, composed.id), 1);
    EXPECT_EQ(onDisk().items.size(), queued + 1);

    // A file that can't be read is never written: the message stays in this run's outbox only,
    // so its draft keeps its crash copy.
    const auto file = support() / "Outbox" / "outbox.json";
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    store->dismissToast();
    const ComposeDraft unsaved = draft("Unsaved");
    const auto kept = store->enqueueSend(unsaved, {});
    ASSERT_TRUE(kept);
    settle();
    EXPECT_NE(published(kept->id), nullptr);
    EXPECT_EQ(std::ranges::count(journal->removed, unsaved.id), 0);
    EXPECT_TRUE(store->toast().has_value());
}

}  // namespace
}  // namespace corvane::testing
