// Favourites, custom tabs and To Reply; the outbox's wait and retry notices, written over the
// outbox file as the helper left it; and quitting, which leaves every book on disk.
#include <deque>

#include "Accounts/LocalJSONStore.h"
#include "Accounts/OwnerLock.h"
#include "MailStore/core/MailOrganizer.h"
#include "MailStore/core/PostingExecutor.h"
#include "MailStore/core/ProfileCenter.h"
#include "MailStore/tests/StoreHarness.h"
#include "Triage/OutboxStore.h"

namespace corvane::testing {
namespace {

class MailStoreOrganize : public StoreHarness {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        second = makeAccount("two@example.test");
        startSignedIn({first, second});
    }
    SmartMailbox smart(std::string name) {
        SmartMailbox mailbox;
        mailbox.id = Uuid::random();
        mailbox.name = std::move(name);
        mailbox.symbol = "tray";
        return mailbox;
    }
    std::vector<std::string> favoriteIDs() {
        std::vector<std::string> ids;
        for (const auto& item : store->favoriteItems()) ids.push_back(item.id());
        return ids;
    }
    std::optional<MailOrganizer::Layout> layoutOnDisk() {
        settle();
        return LocalJSONStore<MailOrganizer::Layout>(support() / "Organizer.json", context.get_executor()).load();
    }
    MailAccount first, second;
};

TEST_F(MailStoreOrganize, FavouritesFollowTheSavedOrderAndLeaveOutWhatIsGone) {
    auto& organizer = store->organizer();
    const auto a = smart("A");
    const auto b = smart("B");
    const FolderPin pin(Uuid::random(), first.id, "Work", "Work");
    const FolderPin orphan(Uuid::random(), Uuid::random(), "Old", "Old");  // its account was removed
    organizer.layout.smartMailboxes = {a, b};
    organizer.layout.pins = {pin, orphan};
    const std::string deleted = "filter:" + Uuid::random().string();

    struct Case {
        std::vector<std::string> order;
        bool showToReply;
        std::vector<std::string> expected;
    };
    const std::string ra = "filter:" + a.id.string(), rb = "filter:" + b.id.string(), rp = "pin:" + pin.id.string();
    const std::vector<Case> cases{
        {{}, true, {"toReply", ra, rb, rp}},
        {{rp, deleted, "toReply"}, true, {rp, "toReply", ra, rb}},  // a deleted id still orders the rest
        {{rb, rp}, false, {rb, rp, ra}},                            // a new one follows the ordered ones
    };
    for (const auto& test : cases) {
        organizer.layout.order.ids = test.order;
        organizer.layout.showToReply = test.showToReply;
        EXPECT_EQ(favoriteIDs(), test.expected);
    }
    // The orphan pin is kept and listed again once its account is back.
    EXPECT_EQ(organizer.layout.pins.size(), 2u);

    organizer.layout.order.ids = {};
    organizer.layout.showToReply = true;
    store->moveFavorites({3}, 0);
    EXPECT_EQ(layoutOnDisk()->order.ids, (std::vector<std::string>{rp, "toReply", ra, rb}));
}

TEST_F(MailStoreOrganize, HidingOrDeletingTheShownFavouriteSelectsTheUnifiedInbox) {
    store->setSelectedMailbox(MailStore::toReply());
    store->setShowsToReply(false);
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_TRUE(store->favoriteItems().empty());

    const auto a = smart("A");
    store->saveSmartMailbox(a);
    EXPECT_EQ(store->selectedMailbox(), MailStore::smartMailboxRef(a.id));
    EXPECT_EQ(MailStore::smartMailboxID(*store->selectedMailbox()), a.id);
    EXPECT_TRUE(MailStore::isVirtual(*store->selectedMailbox()));
    EXPECT_FALSE(MailStore::isVirtual(MailboxRef::allInboxes()));

    store->deleteSmartMailbox(a.id);
    EXPECT_EQ(store->selectedMailbox(), MailboxRef::allInboxes());
    EXPECT_TRUE(layoutOnDisk()->smartMailboxes.empty());
}

// A smart mailbox's reference names a UUID: a path that only starts like one is no source of the
// store's own, and neither is that path under a real account.
TEST_F(MailStoreOrganize, OnlyAWholeSmartMailboxReferenceIsAVirtualSource) {
    const Uuid id = Uuid::random();
    const std::string filterPath = MailStore::smartMailboxRef(id).path;
    const std::pair<MailboxRef, bool> cases[] = {
        {MailStore::smartMailboxRef(id), true},
        {MailStore::toReply(), true},
        {MailboxRef::screener(), true},
        {MailboxRef{MailboxRef::virtualAccountID(), "\037Filter:"}, false},
        {MailboxRef{MailboxRef::virtualAccountID(), "\037Filter:not-a-filter"}, false},
        {MailboxRef{first.id, filterPath}, false},
        {MailboxRef::allInboxes(), false},
    };
    for (const auto& [ref, virtualSource] : cases) {
        EXPECT_EQ(MailStore::isVirtualSource(ref), virtualSource) << ref.path;
        EXPECT_EQ(MailStore::smartMailboxID(ref).has_value(), ref == MailStore::smartMailboxRef(id))
            << ref.path;
    }
}

TEST_F(MailStoreOrganize, APinFollowsItsRenamedFolderOnALaterTurn) {
    const FolderPin pin(Uuid::random(), first.id, "Projects/Old", "Old");
    store->organizer().layout.pins = {pin};
    // No folder list yet: nothing, and the pin stays.
    EXPECT_FALSE(store->mailbox(pin).has_value());

    store->setMailboxes(first.id, {folder("INBOX", SpecialUse::inbox), folder("Archive/Old", std::nullopt)});
    const auto opened = store->mailbox(pin);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->path, "Archive/Old");
    EXPECT_EQ(store->organizer().layout.pins[0].path, "Projects/Old");  // nothing written while views build
    settle();
    EXPECT_EQ(store->organizer().layout.pins[0].path, "Archive/Old");
    EXPECT_EQ(layoutOnDisk()->pins[0].path, "Archive/Old");
}

TEST_F(MailStoreOrganize, CustomTabsMoveInsideTheListAndTheirDeletionClearsTheSelection) {
    auto& organizer = store->organizer();
    CustomTab one, two;
    one.id = Uuid::random();
    two.id = Uuid::random();
    one.name = "One";
    two.name = "Two";
    organizer.layout.customTabs = {one, two};
    organizer.moveCustomTab(one.id, -1);
    organizer.moveCustomTab(two.id, 1);
    settle();
    EXPECT_FALSE(std::filesystem::exists(support() / "Organizer.json"));  // nothing changed, nothing saved

    organizer.saveCustomTab(two);
    EXPECT_EQ(store->selectedCustomTab()->id, two.id);
    organizer.deleteCustomTab(two.id);
    EXPECT_FALSE(store->isCustomTabSelected());

    organizer.saveCustomTab(one);
    store->selectInboxTab(InboxTab::updates);
    EXPECT_FALSE(store->isCustomTabSelected());
    EXPECT_EQ(defaults->text("inboxTab"), "updates");
}

// --- To Reply ------------------------------------------------------------------------------------

MessageSummary question(std::uint32_t uid, std::optional<std::string> messageID) {
    MessageSummary summary = message(uid, "INBOX", std::nullopt, {}, "Can you send the report?");
    summary.from = {MailAddress(std::string_view("Ann"), "ann@client.test")};
    summary.snippet = "Could you please send me the report by Friday?";
    summary.messageID = std::move(messageID);
    return summary;
}

TEST_F(MailStoreOrganize, ToReplyListsEachAccountsConversationAndDismissesWithUndo) {
    store->setInboxLists(first.id, {question(1, "<q@client.test>")});
    store->setInboxLists(second.id, {question(2, "<q@client.test>")});
    auto threads = store->toReplyThreads();
    ASSERT_EQ(threads.size(), 2u);  // the same conversation in two accounts: two entries
    EXPECT_NE(threads[0].latest().accountID, threads[1].latest().accountID);
    EXPECT_TRUE(store->needsReply(threads[0]));

    store->dismissToReply(threads[0]);
    ASSERT_TRUE(store->toast().has_value());
    EXPECT_EQ(store->toast()->text, "Doesn\u2019t need a reply \u201CCan you send the report?\u201D");
    EXPECT_TRUE(store->toReplyThreads().empty());
    store->performToastUndo();
    EXPECT_EQ(store->toReplyThreads().size(), 2u);

    store->setShowsToReply(false);
    EXPECT_TRUE(store->toReplyThreads().empty());
    EXPECT_FALSE(store->needsReply(threads[0]));
}

TEST_F(MailStoreOrganize, ToReplyLeavesOutScreenedAndDeletedMailAndIsWorkedOutAgainEachHour) {
    auto blocked = question(4, "<b@spam.test>");
    blocked.from = {MailAddress(std::string_view(""), "pest@spam.test")};
    auto deleted = question(5, "<d@client.test>");
    deleted.flags = {"\\Deleted"};
    store->changeBooks([&](StoreBooks& books) {
        books.screenerBook.setDecision(ScreenerDecision::blocked, "pest@spam.test", clock->now());
    });
    store->setInboxLists(first.id, {blocked, deleted, question(6, "<q6@client.test>")});
    auto threads = store->toReplyThreads();
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0].latest().uid, 6u);

    // A change the list's inputs don't show (the text) is picked up at the next hour, not before.
    auto answered = question(6, "<q6@client.test>");
    answered.subject = "Done";
    answered.snippet = "All sorted, thanks.";
    store->setInboxLists(first.id, {blocked, deleted, answered});
    const auto intoHour = clock->now().time_since_epoch() % std::chrono::hours(1);
    advance(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::hours(1) - intoHour) -
            std::chrono::seconds(1));
    // The hour's background syncs answer from an empty fake server: put the same list back.
    store->setInboxLists(first.id, {blocked, deleted, answered});
    EXPECT_EQ(store->toReplyThreads().size(), 1u);
    advance(std::chrono::seconds(2));
    store->setInboxLists(first.id, {blocked, deleted, answered});
    EXPECT_TRUE(store->toReplyThreads().empty());
}

TEST_F(MailStoreOrganize, ToReplyCorrectionsThatChangeNothingShowNoToastOrAnEmptyDomain) {
    MessageThread noID;
    noID.messages = {question(3, std::nullopt)};
    store->dismissToReply(noID);
    EXPECT_FALSE(store->toast().has_value());

    store->skipToReply(MailAddress(std::string_view(""), "nobody"), true);
    ASSERT_TRUE(store->toast().has_value());
    EXPECT_EQ(store->toast()->text, "To Reply will skip mail from anyone at ");
}

// --- Outbox notices ------------------------------------------------------------------------------

class MailStoreOutbox : public MailStoreOrganize {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        writeAccounts({first});
        givePassword(first);
        lock = startOwningTheLock();
    }
    OutboxItem item(std::string subject, bool scheduled = false, std::int64_t attempts = 0) {
        OutboxItem made;
        made.id = Uuid::random();
        made.accountID = first.id;
        made.subject = std::move(subject);
        made.sendAt = clock->now() - std::chrono::seconds(1);
        made.created = made.sendAt;
        made.isScheduled = scheduled;
        made.attempts = attempts;
        return made;
    }
    // The outbox as the store read it from the file.
    void load(Outbox outbox) {
        ASSERT_TRUE(OutboxStore(support() / "Outbox" / "outbox.json", *lock, context.get_executor()).save(outbox));
        store->changeBooks([&](StoreBooks& books) { books.outbox = std::move(outbox); });
    }
    Outbox onDisk() {
        settle();
        return *OutboxStore(support() / "Outbox" / "outbox.json", *lock, context.get_executor()).loadChecked().value();
    }
    std::shared_ptr<OwnerLock> lock;
};

TEST_F(MailStoreOutbox, DueMessagesWaitingForTheNetworkAreNotedAndAnnouncedOnce) {
    const auto a = item("Report"), b = item(""), later = item("Scheduled", true);
    load(Outbox{{a, b, later}});
    store->syncState().isOnline = false;
    store->reportOutboxWaits();
    EXPECT_EQ(store->toast()->text, "Not sent yet: your message is waiting in the Outbox");
    EXPECT_EQ(store->syncState().announcedWaiting, (std::set<Uuid>{a.id, b.id}));  // the scheduled one: no toast
    for (const auto& saved : onDisk().items) EXPECT_EQ(saved.retryNote, "Waiting for the internet connection.");

    store->reportOutboxWaits();
    EXPECT_EQ(store->syncState().announcedWaiting.size(), 2u);

    // Back online: the wait notes go, a failure's retry note stays.
    store->syncState().isOnline = true;
    store->changeOutbox([&](Outbox& outbox) { outbox.setRetryNote(b.id, "Timed out. Trying again at 10:00."); });
    store->reportOutboxWaits();
    const auto saved = onDisk();
    for (const auto& entry : saved.items)
        EXPECT_EQ(entry.retryNote, entry.id == b.id ? std::optional<std::string>("Timed out. Trying again at 10:00.")
                                                    : std::nullopt);
}

TEST_F(MailStoreOutbox, AHelpersChangeBetweenTheStoresReadAndWriteSurvives) {
    const auto a = item("Report");
    load(Outbox{{a}});
    // The helper, holding the lock before the app took it over, added a message and failed another.
    auto fromHelper = item("From the helper");
    Outbox helperOutbox{{a, fromHelper}};
    helperOutbox.markFailed(a.id, "The account was removed.");
    ASSERT_TRUE(OutboxStore(support() / "Outbox" / "outbox.json", *lock, context.get_executor()).save(helperOutbox));

    store->syncState().isOnline = false;
    store->reportOutboxWaits();
    auto saved = onDisk();
    ASSERT_EQ(saved.items.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<OutboxItem::Failed>(saved.items[0].status));
    EXPECT_EQ(saved.items[0].retryNote, std::nullopt);  // a failed item keeps its own text
    EXPECT_EQ(saved.items[1].id, fromHelper.id);
    EXPECT_EQ(store->books().outbox, saved);  // and the store shows what the file holds

    store->reportOutboxWaits();
    saved = onDisk();
    EXPECT_EQ(saved.items[1].retryNote, "Waiting for the internet connection.");
}

TEST_F(MailStoreOutbox, ATransientFailureIsRetriedUntilTheRetriesRunOut) {
    const auto fresh = item("Report", false, 1), spent = item("Old", false, 8);
    load(Outbox{{fresh, spent}});
    EXPECT_FALSE(store->outboxSendFailed(spent, "Timed out."));
    EXPECT_TRUE(store->outboxSendFailed(fresh, "Timed out."));
    EXPECT_EQ(store->toast()->text, "Not sent yet: \u201CReport\u201D \u2014 Corvane will retry");
    const auto saved = onDisk();
    const auto retried = std::ranges::find(saved.items, fresh.id, &OutboxItem::id);
    ASSERT_NE(retried, saved.items.end());
    EXPECT_TRUE(retried->retryNote->starts_with("Timed out. Trying again at "));
    EXPECT_EQ(std::ranges::find(saved.items, spent.id, &OutboxItem::id)->retryNote, std::nullopt);
}

// --- Quitting ------------------------------------------------------------------------------------

// A pool's threads take the files' queues in any order: this one runs the newest job first, the
// way a second thread can finish a later file's write before an earlier one starts.
class AnyOrderDisk : public MailStoreOrganize {
protected:
    void SetUp() override {
        first = makeAccount("one@example.test");
        writeAccounts({first});
        auto env = environment();
        auto poster = std::make_shared<const PostingExecutor::Poster>([this, open = open](std::function<void()> job) {
            if (*open) jobs.push_back(std::move(job));
        });
        env.background = PostingExecutor(context, poster);
        store = MailStore::create(std::move(env));
        runUntil([] { return false; });
    }
    // Runs the main loop and the disk until `done` holds or nothing is left; true when it held.
    bool runUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 10'000 && !done(); ++round) {
            settle();
            if (done()) return true;
            if (jobs.empty()) return done();
            auto job = std::move(jobs.back());
            jobs.pop_back();
            job();
        }
        return done();
    }
    // The store outlives `jobs` (the base class holds it) and may still post while it goes: what
    // comes after this fixture has gone is dropped, not pushed into a freed queue.
    ~AnyOrderDisk() override { *open = false; }
    std::shared_ptr<bool> open = std::make_shared<bool>(true);
    std::deque<std::function<void()>> jobs;
};

TEST_F(AnyOrderDisk, BooksChangedJustBeforeQuittingAreOnDisk) {
    MessageThread thread;
    thread.messages = {message(1, "INBOX", first.id)};
    store->changeBooks([&](StoreBooks& books) {
        books.pinBook.pin(thread, first.id, clock->now());
        books.muteBook.mute(thread, clock->now());
    });
    store->savePinBook();
    store->saveMuteBook();
    store->setShowsToReply(false);
    store->changePiles([](PileBook&) {});
    store->changeTabOverrides([](TabOverrides&) {});
    store->saveTemplate(MailTemplate{Uuid::random(), "Thanks", "", "Thank you!"});
    store->profileCenter().update(
        [&](ProfileBook& book) { book.save(book.makeProfile("Desk", {first.id})); });

    // What was queued before the quit runs only when the quit waits for nothing newer, oldest
    // first: a write the quit doesn't wait for may then never run.
    std::deque<std::function<void()>> earlier;
    std::swap(earlier, jobs);
    bool quitDone = false;
    store->prepareForQuit([&] { quitDone = true; });
    for (int round = 0; round < 10'000 && !quitDone; ++round) {
        settle();
        if (quitDone) break;
        std::function<void()> job;
        if (!jobs.empty()) {
            job = std::move(jobs.back());
            jobs.pop_back();
        } else if (!earlier.empty()) {
            job = std::move(earlier.front());
            earlier.pop_front();
        } else {
            break;
        }
        job();
    }
    ASSERT_TRUE(quitDone);
    earlier.clear();
    // The process ends here: jobs still queued are never run.
    auto read = [&](const char* name) { return std::filesystem::exists(support() / name); };
    EXPECT_TRUE(read("Pins.json"));
    EXPECT_TRUE(read("Mutes.json"));
    EXPECT_TRUE(read("Piles.json"));
    EXPECT_TRUE(read("TabCorrections.json"));
    EXPECT_TRUE(read("Templates.json"));
    EXPECT_TRUE(read("Profiles.json"));
    ASSERT_TRUE(read("Organizer.json"));
    EXPECT_FALSE(LocalJSONStore<MailOrganizer::Layout>(support() / "Organizer.json", context.get_executor())
                     .load()
                     ->showToReply);
    jobs.clear();
}

TEST_F(MailStoreOutbox, QuittingMakesUndoSendMessagesDueAndWaitsWhileOneIsSending) {
    auto undoable = item("Undoable"), tomorrow = item("Tomorrow", true), retrying = item("Retrying"),
         sending = item("Sending");
    undoable.sendAt = clock->now() + std::chrono::seconds(7);
    tomorrow.sendAt = clock->now() + std::chrono::hours(24);
    retrying.sendAt = clock->now() + std::chrono::minutes(5);
    retrying.retryNote = "Timed out. Trying again at 10:05.";
    sending.status = OutboxItem::Sending{};
    load(Outbox{{undoable, tomorrow, retrying, sending}});

    bool quitDone = false;
    store->prepareForQuit([&] { quitDone = true; });
    advance(std::chrono::milliseconds(300));
    EXPECT_FALSE(quitDone);  // still sending
    // Made due and sent at once.
    EXPECT_EQ(std::ranges::find(store->books().outbox.items, undoable.id, &OutboxItem::id),
              store->books().outbox.items.end());
    ASSERT_NE(sessionOf(first.id), nullptr);
    EXPECT_EQ(callsStarting(*sessionOf(first.id), "send ").size(), 1u);
    EXPECT_EQ(std::ranges::find(store->books().outbox.items, tomorrow.id, &OutboxItem::id)->sendAt, tomorrow.sendAt);
    EXPECT_EQ(std::ranges::find(store->books().outbox.items, retrying.id, &OutboxItem::id)->sendAt, retrying.sendAt);

    store->changeOutbox([&](Outbox& outbox) { outbox.remove(sending.id); });
    advance(std::chrono::milliseconds(100));
    EXPECT_TRUE(quitDone);
}

}  // namespace
}  // namespace corvane::testing
