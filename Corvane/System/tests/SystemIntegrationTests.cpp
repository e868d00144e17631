// The widget and desktop-search feeds over a store in virtual time.
#include <gtest/gtest.h>

#include <atomic>

#include "Codes/AppLockSettings.h"
#include "MailStore/tests/StoreHarness.h"
#include "Surfaces/CorvaneLink.h"
#include "Surfaces/WidgetSnapshotFile.h"
#include "System/core/SearchIndex.h"
#include "System/core/SystemIntegration.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// Each call becomes one entry, so a test can tell how many times a refresh reached the index and
// exactly what each one handed over.
class RecordingIndex : public SearchIndex {
public:
    std::vector<std::vector<SpotlightRecord>> indexed;
    std::vector<std::vector<std::string>> removed;
    int removedAll = 0;

    void index(std::vector<SpotlightRecord> records) override { indexed.push_back(std::move(records)); }
    void remove(const std::vector<std::string>& identifiers) override { removed.push_back(identifiers); }
    void removeAll() override { ++removedAll; }
};

// SetUp leaves one account with a single unread inbox message, "First", and a folder count of 3
// unread. It doesn't start the feeds: each test calls startFeeds itself, after storing the
// settings it wants read at the start.
class SystemIntegrationTest : public StoreHarness {
protected:
    void SetUp() override {
        account = makeAccount("me@example.test");
        account.name = "Me";
        writeAccounts({account});
        start();
        store->setMailboxes(account.id, {folder("INBOX", SpecialUse::inbox, 3, 10)});
        store->setInboxLists(account.id, {message(1, "INBOX", account.id, {}, "First")});
        settle();
    }
    // Lets go of the feeds while the store, the index and the `writes` counter, which the snapshot
    // callback reaches through `this`, still exist.
    ~SystemIntegrationTest() override { integration.reset(); }

    // Starts the feeds at the current virtual time.
    void startFeeds() {
        SystemIntegration::Options options;
        options.container = root / "Shared";
        options.index = index;
        // Counts the call and then really writes, so tests can check both the number of writes and
        // the file that comes out.
        options.writeSnapshot = [this](const WidgetSnapshot& snapshot, const std::filesystem::path& container) {
            ++writes;
            return WidgetSnapshotFile::write(snapshot, container);
        };
        // A second call in one test replaces the earlier feeds, and the new ones start with no
        // refresh behind them.
        integration = SystemIntegration::create(std::move(options));
        integration->start(*store);
    }
    // A change of the inbox list that changes the snapshot.
    void addUnread(std::uint32_t uid) {
        // A copy, because the whole changed list is handed back to the store below.
        auto list = store->inboxLists().at(account.id);
        auto added = message(uid, "INBOX", account.id, {}, "Message " + std::to_string(uid));
        // Both the current virtual time and the place at the front make this the newest message,
        // so it leads the next snapshot.
        added.date = clock->now();
        list.insert(list.begin(), added);
        store->setInboxLists(account.id, std::move(list));
    }
    void enableSearch(bool on) {
        // The setting's change alone reaches the feed.
        ASSERT_TRUE(defaults->set("spotlightIndexing", on));
    }

    MailAccount account;
    std::shared_ptr<RecordingIndex> index = std::make_shared<RecordingIndex>();
    std::atomic<int> writes{0};
    std::shared_ptr<SystemIntegration> integration;
};

// With the start at 0, changes come at 100 ms and 200 ms. Each begins the half second again, so
// nothing has happened at 699 ms and both feeds refresh once at 700 ms.
TEST_F(SystemIntegrationTest, ChangesSettleForHalfASecondThenEachFeedRefreshesOnce) {
    // Without this setting the search feed would clear the index instead of filling it.
    ASSERT_TRUE(defaults->set("spotlightIndexing", true));
    startFeeds();
    advance(100ms);
    addUnread(50);
    advance(100ms);
    addUnread(51);
    advance(499ms);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(index->indexed.empty());
    advance(1ms);
    EXPECT_EQ(writes, 1);
    ASSERT_EQ(index->indexed.size(), 1u);
    // "First" and the two added messages.
    EXPECT_EQ(index->indexed[0].size(), 3u);

    // The widgets program reads what was written.
    const auto written = WidgetSnapshotFile::read(root / "Shared");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->totalUnread, 3);
    ASSERT_EQ(written->items.size(), 3u);
    EXPECT_EQ(written->items[0].subject, "Message 51");
    // SetUp gave the folder a count of 3 unread, and addUnread changes just the inbox list, not
    // that count.
    EXPECT_EQ(written->accounts, (std::vector<WidgetSnapshot::Account>{{account.id, "Me", store->colorIndex(account.id), 3}}));
}

// Both feeds first refresh at 0.5 s. From there the snapshot may be written again after 30 s, at
// 30.5 s, and the index filled again after 60 s, at 60.5 s; the two intervals run apart from each
// other.
TEST_F(SystemIntegrationTest, EachFeedWaitsForItsIntervalAndGathersChangesIntoOneRefresh) {
    ASSERT_TRUE(defaults->set("spotlightIndexing", true));
    startFeeds();
    advance(500ms);
    ASSERT_EQ(writes, 1);
    ASSERT_EQ(index->indexed.size(), 1u);

    advance(10s);
    addUnread(60);  // 10.5 s: served 30 s after the first write
    advance(10s);
    addUnread(61);  // 20.5 s: covered by the pending refresh
    // Now 30.499 s, the last millisecond in which the write still has to wait.
    advance(9999ms);
    EXPECT_EQ(writes, 1);
    advance(1ms);  // 30.5 s
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(integration->lastSnapshot()->items[0].subject, "Message 61");
    EXPECT_EQ(index->indexed.size(), 1u);
    advance(29999ms);
    EXPECT_EQ(index->indexed.size(), 1u);
    advance(1ms);  // 60.5 s
    ASSERT_EQ(index->indexed.size(), 2u);
    // "First", 60 and 61: both changes went into the one refresh.
    EXPECT_EQ(index->indexed[1].size(), 3u);
    // With no further change, two minutes pass without another refresh, so the feeds don't poll.
    advance(120s);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(index->indexed.size(), 2u);
}

TEST_F(SystemIntegrationTest, AnUnchangedSnapshotIsNotWrittenAndLeavesTheThrottleAlone) {
    startFeeds();
    advance(500ms);
    ASSERT_EQ(writes, 1);
    // 40.5 s, well past the 30 s interval, so the settling time is all that could delay the next
    // refresh.
    advance(40s);
    // A read message in the list changes no widget content (only the time stamp would differ).
    auto list = store->inboxLists().at(account.id);
    list.push_back(message(70, "INBOX", account.id, {"\\Seen"}, "Old news"));
    store->setInboxLists(account.id, list);
    advance(500ms);
    EXPECT_EQ(writes, 1);

    // The throttle did not move: the next real change is served as soon as it settles.
    advance(5s);
    // This is at 46 s. Had the unchanged refresh at 41 s counted as a write, the next could not
    // come before 71 s; it comes at 46.5 s.
    addUnread(71);
    advance(500ms);
    EXPECT_EQ(writes, 2);
}

TEST_F(SystemIntegrationTest, SubjectsAreHiddenBySettingOrByTheAppLock) {
    struct Case {
        bool hideSetting;
        bool appLock;
        bool hidden;
    };
    // Either switch alone is enough to hide the subjects; they show when both are off.
    for (const auto& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        ASSERT_TRUE(defaults->set("widgetHideSubjects", c.hideSetting));
        AppLockSettings lock;
        lock.isEnabled = c.appLock;
        const auto encoded = lock.encoded();
        // The lock's settings are kept in the defaults as raw bytes, so the encoded text is copied
        // byte for byte.
        const auto* bytes = reinterpret_cast<const std::byte*>(encoded.data());
        ASSERT_TRUE(defaults->set(AppLockSettings::defaultsKey, std::vector<std::byte>(bytes, bytes + encoded.size())));
        startFeeds();
        advance(500ms);
        const auto written = WidgetSnapshotFile::read(root / "Shared");
        ASSERT_TRUE(written);
        EXPECT_EQ(written->subjectsHidden, c.hidden) << c.hideSetting << c.appLock;
        ASSERT_EQ(written->items.size(), 1u);
        // A hidden subject is absent, not blank, and the item itself stays in the snapshot.
        EXPECT_EQ(written->items[0].subject, c.hidden ? std::nullopt : std::optional<std::string>("First"));
    }
}

TEST_F(SystemIntegrationTest, AnAccountShowsItsNameOrAddressAndItsInboxUnreadCount) {
    struct Case {
        std::string name;
        std::vector<Mailbox> folders;
        std::string shownName;
        std::int64_t unread;
    };
    // The folder marked as inbox wins over one merely named INBOX (2, not 7). The name counts when
    // no folder has the mark (4), and with neither the count is 0. An empty account name gives way
    // to the address.
    const std::vector<Case> cases{
        {"", {folder("INBOX", std::nullopt, 4), folder("Archive", SpecialUse::archive, 9)}, "me@example.test", 4},
        {"Ann", {folder("Posteingang", SpecialUse::inbox, 2), folder("INBOX", std::nullopt, 7)}, "Ann", 2},
        {"Ann", {folder("Archive", SpecialUse::archive, 9)}, "Ann", 0},
    };
    for (const auto& c : cases) {
        auto named = account;
        named.name = c.name;
        store->setMailboxes(account.id, c.folders);
        // Called directly on the store, so no feed has to run.
        const auto line = SystemIntegration::widgetAccount(named, *store);
        EXPECT_EQ(line.name, c.shownName);
        EXPECT_EQ(line.unread, c.unread) << c.folders[0].path;
    }
}

TEST_F(SystemIntegrationTest, SearchHoldsTheNewestPrimaryInboxMessagesOnlyWhileSwitchedOn) {
    startFeeds();
    advance(500ms);
    // With search off, the first refresh clears the index, which also drops whatever an earlier
    // run left there.
    EXPECT_EQ(index->removedAll, 1);
    EXPECT_TRUE(integration->lastIndexed().empty());

    // 500 Primary messages, read ones too, and three that never count.
    std::vector<MessageSummary> list;
    for (std::uint32_t uid = 1; uid <= 500; ++uid)
        list.push_back(message(uid, "INBOX", account.id, uid % 2 ? std::vector<std::string>{"\\Seen"} : std::vector<std::string>{}));
    list.push_back(message(1001, "INBOX", account.id, {"\\Deleted"}));
    auto blocked = message(1002, "INBOX", account.id);
    blocked.from = {MailAddress(std::string_view("Spam"), "spam@example.test")};
    list.push_back(blocked);
    auto promotion = message(1003, "INBOX", account.id);
    promotion.from = {MailAddress(std::string_view("Shop"), "shop@example.test")};
    list.push_back(promotion);
    store->setInboxLists(account.id, list);
    // The two senders are kept out by these entries, so the addresses must match the `from` fields
    // above.
    store->changeBooks([&](StoreBooks& books) {
        books.screenerBook.setDecision(ScreenerDecision::blocked, "spam@example.test", clock->now());
        books.tabOverrides.set(InboxTab::promotions, "shop@example.test", false);
    });
    enableSearch(true);
    // The clearing at 0.5 s did not start the 60 s interval: records arrive half a second after
    // the switch.
    advance(500ms);
    ASSERT_EQ(index->indexed.size(), 1u);
    const auto& records = index->indexed[0];
    ASSERT_EQ(records.size(), 500u);
    // The order is newest first, and here uid 1 is the newest and uid 500 the oldest, despite the
    // numbers.
    EXPECT_EQ(records.front().identifier, CorvaneLink::message(account.id, "INBOX", 1).url().string());
    EXPECT_EQ(records.back().identifier, CorvaneLink::message(account.id, "INBOX", 500).url().string());
    EXPECT_TRUE(index->removed.empty());  // nothing was indexed before

    // A newer message pushes the oldest out of the 500: it is removed as stale.
    advance(60s);
    addUnread(2000);
    advance(500ms);
    ASSERT_EQ(index->indexed.size(), 2u);
    EXPECT_EQ(index->indexed[1].front().identifier, CorvaneLink::message(account.id, "INBOX", 2000).url().string());
    // One call with one identifier: 501 messages now qualify, and just the one that fell out is
    // removed, not the whole index.
    EXPECT_EQ(index->removed,
              (std::vector<std::vector<std::string>>{{CorvaneLink::message(account.id, "INBOX", 500).url().string()}}));

    // Switched off, the index empties at once, without waiting for the refresh's interval, and
    // every refresh after keeps it empty.
    enableSearch(false);
    // A single millisecond, far less than the half second that other changes need to settle.
    advance(1ms);
    EXPECT_EQ(index->removedAll, 2);
    EXPECT_TRUE(integration->lastIndexed().empty());
    advance(60s);
    EXPECT_EQ(index->removedAll, 3);
    EXPECT_TRUE(integration->lastIndexed().empty());
    // Clearing isn't held back by the interval: another refresh clears again after the settling
    // time alone.
    integration->defaultsChanged();
    advance(500ms);
    EXPECT_EQ(index->removedAll, 4);
}

}  // namespace
}  // namespace corvane::testing
