// Archiving from a listed inbox republishes the list by patching it: the rows lose the archived
// conversation, a new selection keeps them, and the Screener's list is kept while it learns the
// same; the result always equals the list built from scratch.
#include "MailStore/tests/StoreHarness.h"
#include "MessageRows/ListProjection.h"

namespace corvane::testing {
namespace {

class MailStoreListPatch : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("one@example.test");
        startSignedIn({account});  // a first start: the Screener is on
        store->setUndoSeconds(10);
        store->setConversationView(true);
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
        store->setSelectedMailbox(MailboxRef{account.id, "INBOX"});
        settle();
    }
    // Conversations of a message and a reply (uids 2c+1 and 2c+2), each from its own sender,
    // who also sends conversation c + 1: archiving one leaves older mail of its senders listed.
    static std::vector<MessageSummary> inbox(std::uint32_t conversations) {
        std::vector<MessageSummary> list;
        for (std::uint32_t c = 0; c < conversations; ++c)
            for (std::uint32_t part = 1; part <= 2; ++part) {
                MessageSummary summary = message(2 * c + part, "INBOX", std::nullopt, c % 3 == 0 ? std::vector<std::string>{} : std::vector<std::string>{"\\Seen"},
                                                 "Subject " + std::to_string(c));
                summary.from = {MailAddress(std::string_view("Sender"), "s" + std::to_string(c / 2) + "@example.test")};
                if (part == 2) summary.inReplyTo = "<m" + std::to_string(2 * c + 1) + "@example.test>";
                list.push_back(std::move(summary));
            }
        return list;
    }
    std::string idOf(std::uint32_t uid) const { return message(uid, "INBOX", std::nullopt).id(); }

    // The rows by their ids and every count, as the window reads them.
    struct Shown {
        std::vector<std::string> rows, visible, pinned;
        std::map<QuickFilter, std::int64_t> filters;
        std::map<InboxTab, ListRows::Count> tabs;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    static Shown shown(const ListRows& rows) {
        Shown out;
        for (const auto& row : rows.rows) out.rows.push_back(row.id());
        for (const auto& thread : rows.visible) out.visible.push_back(thread->latest().id());
        for (const auto& thread : rows.pinned) out.pinned.push_back(thread->latest().id());
        out.filters = rows.filterCounts;
        out.tabs = rows.tabCounts;
        return out;
    }
    // The list built from scratch from the store's inputs.
    Shown rebuilt() {
        return shown(ListProjection::rows(ListProjection::base(store->listBaseInput()), store->listRowsOptions()));
    }
    MailAccount account;
};

// The Screener's further mail reaches the base stage as the store's own inbox lists, list by
// list, not joined into a copy of its own.
TEST_F(MailStoreListPatch, TheScreenerCorpusSharesTheStoresInboxLists) {
    auto messages = inbox(40);
    store->setInboxLists(account.id, messages);
    store->setMessages(messages);
    ASSERT_TRUE(store->screenerCorpusNeeded());
    (void)store->listRows();
    const ListBaseInput input = store->listBaseInput();
    ASSERT_EQ(input.screenerCorpus.size(), 1u);
    EXPECT_EQ(&input.screenerCorpus[0].get(), &store->inboxLists().at(account.id));
    EXPECT_EQ(shown(store->listRows()), rebuilt());
}

// The list holds the pipeline's rows instead of copying them: the archive's patch leaves the
// held rows as they were and gives the pipeline rows of its own.
TEST_F(MailStoreListPatch, RowsHeldWhileAnArchivePatchesThemStayAsTheyWere) {
    auto messages = inbox(40);
    store->setInboxLists(account.id, messages);
    store->setMessages(messages);
    store->setSelectedMessageID(idOf(30));
    const Shown before = shown(store->listRows());
    const auto held = store->listPipeline().sharedRows();
    const std::size_t placements = store->listPipeline().placements();
    store->archiveSelected();
    const Shown after = shown(store->listRows());
    EXPECT_LE(store->listPipeline().placements() - placements, 4u);  // still patched, not rebuilt
    EXPECT_EQ(shown(*held), before);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, rebuilt());
}

TEST_F(MailStoreListPatch, ArchivingAConversationPlacesAHandfulOfRowsAndUndoPutsThemBack) {
    auto messages = inbox(40);
    store->setInboxLists(account.id, messages);
    store->setMessages(messages);
    // A pinned conversation and a muted one (hidden from the inbox).
    store->changeBooks([&](StoreBooks& books) {
        books.pinBook.pin(MessageThread{{messages[10], messages[11]}}, account.id, clock->now());
    });
    store->changeMutes([&](MuteBook& book) { book.mute(MessageThread{{messages[20], messages[21]}}, clock->now()); });
    store->setSelectedMessageID(idOf(30));  // conversation 14, in the middle of the list
    const Shown before = shown(store->listRows());
    ASSERT_EQ(before, rebuilt());
    ASSERT_EQ(before.visible.size(), 39u);  // the muted conversation is hidden
    ASSERT_TRUE(store->screenerCorpusNeeded());

    const std::size_t computations = store->listPipeline().computations();
    const std::size_t placements = store->listPipeline().placements();
    store->archiveSelected();
    const Shown after = shown(store->listRows());
    // Two placements for the archived conversation's counts, two for the new selection.
    EXPECT_LE(store->listPipeline().placements() - placements, 4u);
    EXPECT_EQ(store->listPipeline().computations(), computations);
    EXPECT_EQ(after, rebuilt());
    EXPECT_EQ(after.visible.size(), 38u);
    EXPECT_EQ(std::count(after.visible.begin(), after.visible.end(), idOf(30)), 0);
    EXPECT_EQ(store->selectedMessageID(), std::optional<std::string>(idOf(31)));  // the next row, older
    // The key is of the inbox lists as they are after the archive.
    ASSERT_TRUE(store->listPipeline().key());
    EXPECT_EQ(store->listPipeline().key()->inboxListsRevision, store->inboxListsRevision());
    EXPECT_EQ(store->inboxLists().at(account.id).size(), messages.size() - 2);

    store->performToastUndo();
    settle();
    EXPECT_EQ(shown(store->listRows()), rebuilt());
    EXPECT_EQ(store->listRows().visible.size(), 39u);
    EXPECT_EQ(store->selectedMessageID(), std::optional<std::string>(idOf(30)));
    EXPECT_EQ(store->listPipeline().key()->inboxListsRevision, store->inboxListsRevision());
}

TEST_F(MailStoreListPatch, TheScreenerKeepsTheListOnlyWhileItLearnsTheSame) {
    // The sender of conversation 0 has no other mail: once it is archived, a newer message of
    // theirs from after screening began is no longer grandfathered and goes to the Screener.
    auto messages = inbox(6);
    messages[0].from = messages[1].from = {MailAddress(std::string_view("Once"), "once@example.test")};
    MessageSummary later = message(50, "INBOX", std::nullopt, {}, "Later");
    later.from = messages[0].from;
    later.date = clock->now() + std::chrono::hours(1);
    messages.insert(messages.begin(), later);
    store->setMessages(messages);
    store->setSelectedMessageID(idOf(2));
    const Shown before = shown(store->listRows());
    ASSERT_EQ(before, rebuilt());
    ASSERT_EQ(std::count(before.visible.begin(), before.visible.end(), idOf(50)), 1);

    const std::size_t computations = store->listPipeline().computations();
    store->archiveSelected();
    const Shown after = shown(store->listRows());
    EXPECT_EQ(after, rebuilt());
    EXPECT_EQ(std::count(after.visible.begin(), after.visible.end(), idOf(50)), 0);
    EXPECT_EQ(store->listPipeline().computations(), computations + 1);
}

}  // namespace
}  // namespace corvane::testing
