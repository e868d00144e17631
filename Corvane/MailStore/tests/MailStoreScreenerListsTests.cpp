// The inbox lists feed the Screener while an inbox is listed: any change of them republishes a
// list equal to one built from scratch, and changing them copies no list unless the base stage
// holds them at that momen
#include "MailStore/tests/StoreHarness.h"
#include "MessageRows/ListProjection.h"

namespace corvane::testing {
namespace {

class MailStoreScreenerLists : public StoreHarness {
protected:
    void SetUp() override {
        one = makeAccount("one@example.test");
        two = makeAccount("two@example.test");
        startSignedIn({one, two});  // a first start: the Screener is on
        store->setConversationView(true);
        store->setUndoSeconds(10);
        for (const auto& account : {one, two})
            store->setMailboxes(account.id,
                                {folder("INBOX", SpecialUse::inbox), folder("Archive", SpecialUse::archive)});
        store->setSelectedMailbox(MailboxRef{one.id, "INBOX"});
        settle();
        ASSERT_TRUE(store->screenerCorpusNeeded());
        // The listed inbox: known mail, and a newer message from a sender first met after
        // screening began, let through only while older mail of theirs is in an inbox lis
        for (std::uint32_t uid = 1; uid <= 6; ++uid)
            listed.push_back(sent(uid, "INBOX", one.id, "k" + std::to_string(uid)));
        listed.insert(listed.begin(), sent(50, "INBOX", one.id, "new"));
        listed.front().date = clock->now() + std::chrono::hours(1);
        store->setInboxLists(one.id, listed);
        store->setMessages(listed);
        for (std::uint32_t uid = 10; uid <= 14; ++uid)
            other.push_back(sent(uid, "INBOX", two.id, "o" + std::to_string(uid)));
    }
    static MessageSummary sent(std::uint32_t uid, std::string mailbox, const Uuid& account,
                               const std::string& sender) {
        MessageSummary summary =
            message(uid, std::move(mailbox), account, {}, "Subject " + std::to_string(uid));
        summary.from = {MailAddress(std::string_view("Sender"), sender + "@example.test")};
        return summary;
    }
    // The other account's older mail from the new message's sender.
    MessageSummary older() const { return sent(20, "INBOX", two.id, "new"); }
    std::vector<std::string> visible() {
        std::vector<std::string> ids;
        for (const auto& thread : store->listRows().visible) ids.push_back(thread->latest().id());
        return ids;
    }
    std::vector<std::string> rebuilt() {
        std::vector<std::string> ids;
        const auto rows =
            ListProjection::rows(ListProjection::base(store->listBaseInput()), store->listRowsOptions());
        for (const auto& thread : rows.visible) ids.push_back(thread->latest().id());
        return ids;
    }
    bool newShown() {
        const auto ids = visible();
        return std::ranges::count(ids, listed.front().id()) == 1;
    }
    MailAccount one, two;
    std::vector<MessageSummary> listed, other;
};

TEST_F(MailStoreScreenerLists, EveryInboxListChangeGivesTheListBuiltFromScratch) {
    struct Case {
        const char* name;
        bool olderAtFirst;  // the other account's list holds the older mail before the change
        std::function<void()> change;
        bool newShownAfter;
        std::size_t builds = 1;  // of the list, from scratch, for the change
    };
    const std::vector<Case> cases = {
        {"new mail in the other account", false,
         [this] {
             auto list = other;
             list.push_back(older());
             store->setInboxLists(two.id, list);
         },
         true},
        {"the older mail removed", true, [this] { store->setInboxLists(two.id, other); }, false},
        {"a flag change", true,
         [this] {
             auto list = other;
             list.push_back(older());
             list.back().flags = {"\\Seen", "\\Flagged"};
             store->setInboxLists(two.id, list);
         },
         true},
        {"the other account's lists forgotten", true, [this] { store->forgetTriageEntries(two.id); }, false},
        // The removal may keep the cached base only for the inbox lists it was made from (the
        // archived message's sender keeps older mail in the other account, so the Screener
        // learns the same).
        {"new mail, then an archive before the list is shown", false,
         [this] {
             auto list = other;
             list.push_back(older());
             list.push_back(sent(21, "INBOX", two.id, "k3"));
             store->setInboxLists(two.id, list);
             store->setSelectedMessageID(listed[3].id());
             store->archiveSelected();
             ASSERT_EQ(store->inboxLists().at(one.id).size(), listed.size() - 1);
         },
         true},
        // The archived message was its sender's only older mail: no longer grandfathered, so the
        // Screener learns otherwise and the list is built again from scratch.
        {"new mail, then an archive of a sender's only older mail", false,
         [this] {
             auto list = other;
             list.push_back(older());
             store->setInboxLists(two.id, list);
             store->setSelectedMessageID(listed[4].id());
             store->archiveSelected();
             ASSERT_EQ(store->inboxLists().at(one.id).size(), listed.size() - 2);
         },
         true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = other;
        if (c.olderAtFirst) list.push_back(older());
        store->setInboxLists(two.id, list);
        ASSERT_EQ(newShown(), c.olderAtFirst);
        ASSERT_EQ(visible(), rebuilt());
        const auto revision = store->inboxListsRevision();
        const std::size_t computations = store->listPipeline().computations();

        c.change();
        EXPECT_EQ(newShown(), c.newShownAfter);
        EXPECT_EQ(visible(), rebuilt());
        EXPECT_GT(store->inboxListsRevision(), revision);
        EXPECT_EQ(store->listPipeline().computations(), computations + c.builds);
        ASSERT_TRUE(store->listPipeline().key());
        EXPECT_EQ(store->listPipeline().key()->inboxListsRevision, store->inboxListsRevision());
        // Asked again with nothing changed, the list is not built again.
        (void)visible();
        EXPECT_EQ(store->listPipeline().computations(), computations + c.builds);
    }
}

TEST_F(MailStoreScreenerLists, NewMailCopiesNoInboxListUnlessTheBaseStageHoldsThem) {
    store->setInboxLists(two.id, other);
    (void)visible();
    const auto* lists = &store->inboxLists();
    const auto* otherList = store->inboxLists().at(two.id).data();
    auto arrived = listed;
    arrived.insert(arrived.begin(), sent(60, "INBOX", one.id, "k1"));
    store->setInboxLists(one.id, arrived);
    store->setMessages(arrived);
    EXPECT_EQ(&store->inboxLists(), lists);
    EXPECT_EQ(store->inboxLists().at(two.id).data(), otherList);
    EXPECT_EQ(visible(), rebuilt());

    // While an input holds the lists, a change leaves them as the input took them.
    const ListBaseInput held = store->listBaseInput();
    ASSERT_EQ(held.screenerCorpus.size(), 2u);
    const auto index = std::distance(store->inboxLists().begin(), store->inboxLists().find(one.id));
    const MessageSnapshot& took = held.screenerCorpus[static_cast<std::size_t>(index)];
    EXPECT_EQ(&took.get(), &store->inboxLists().at(one.id));
    arrived.insert(arrived.begin(), sent(61, "INBOX", one.id, "k2"));
    store->setInboxLists(one.id, arrived);
    EXPECT_NE(&store->inboxLists(), lists);
    EXPECT_EQ(took.size(), arrived.size() - 1);
    EXPECT_EQ(store->inboxLists().at(one.id).size(), arrived.size());
}

// A removal keeps the cached base only when the inbox lists it was made from are the ones the
// removal started from: lists changed in between make it recompute.
TEST(ListPipelineRemoval, KeepsTheBaseOnlyForTheInboxListsItWasMadeFrom) {
    asio::io_context io;
    const auto isRemoved = [](const MessageSummary& m) { return m.uid == 1; };
    for (const bool sameLists : {true, false}) {
        SCOPED_TRACE(sameLists ? "the same lists" : "lists changed in between");
        auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
        ListPipeline::BaseKey key;
        key.messagesRevision = 1;
        key.messageCount = 2;
        key.inboxListsRevision = 5;
        const std::vector<MessageSummary> listed = {message(1, "INBOX", std::nullopt, {}, "One"),
                                                    message(2, "INBOX", std::nullopt, {}, "Two")};
        (void)pipeline->base(key, [&] {
            ListBaseInput input;
            input.messages = listed;
            return input;
        });
        auto after = key;
        after.messagesRevision = 2;
        after.messageCount = 1;
        after.inboxListsRevision = 6;
        EXPECT_EQ(pipeline->removed(1, sameLists ? 5 : 4, after, 1, isRemoved, std::span(listed).subspan(1)),
                  sameLists);
        EXPECT_EQ(pipeline->key()->inboxListsRevision, sameLists ? 6u : 5u);
        if (sameLists) {
            EXPECT_EQ(pipeline->base(after, [] { return ListBaseInput{}; }).threads.size(), 1u);
        }
    }
}

// A base computed at once while a background one is still on its way is the newer list: the
// background result, of an older key, never replaces it when it lands.
TEST(ListPipelineDeferral, ABackgroundBaseNeverReplacesOneComputedAtOnceSinceItStarted) {
    asio::io_context io;
    auto pipeline = std::make_shared<ListPipeline>(io.get_executor(), io.get_executor());
    std::vector<MessageSummary> many;
    for (std::uint32_t uid = 1; uid <= ListPipeline::deferralThreshold + 10; ++uid)
        many.push_back(message(uid, "INBOX", std::nullopt, {}, "Message " + std::to_string(uid)));
    const auto inputOf = [](std::vector<MessageSummary> messages) {
        return [messages = std::move(messages)] {
            ListBaseInput input;
            input.messages = messages;
            return input;
        };
    };
    ListPipeline::BaseKey first;
    first.messagesRevision = 1;
    first.messageCount = many.size();
    first.search = SearchQuery::parse("message");
    (void)pipeline->base(first, inputOf(many));
    // The loaded messages filtered while the search waits: in the background.
    auto filtered = first;
    filtered.messagesRevision = 2;
    int ready = 0;
    (void)pipeline->base(filtered, true, inputOf(many), [&] { ++ready; });
    EXPECT_TRUE(pipeline->computing());
    // The search's own results arrive first and are threaded at once.
    auto results = first;
    results.messagesRevision = 3;
    const std::vector<MessageSummary> found(many.begin(), many.begin() + 3);
    EXPECT_EQ(pipeline->base(results, false, inputOf(found), [] {}).threads.size(), 3u);
    io.run();
    EXPECT_EQ(ready, 1) << "the list is still told, to ask again";
    EXPECT_FALSE(pipeline->computing());
    EXPECT_EQ(pipeline->key()->messagesRevision, 3u);
    EXPECT_EQ(pipeline->base(results, [] { return ListBaseInput{}; }).threads.size(), 3u);
}

}  // namespace
}  // namespace corvane::testing
