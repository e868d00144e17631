// The store and a running background helper (the Corvane_Helper program) over the same support
// folder: snooze returns and follow-up reminders are announced once, by whichever process marks
// them, and neither saves over the other's marks. The helper's notices reach the desktop
// fixture's notice recorder; the store's go to the harness's recording hook-up.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include "Accounts/LocalJSONStore.h"
#include "MailStore/tests/StoreHarness.h"
#include "MessageList/SnoozeStore.h"
#include "desktop/DesktopEnv.h"
#include "desktop/RunningProgram.h"

namespace corvane::testing {
namespace {

using namespace std::chrono_literals;

// The background helper program, killed at the end of its scope.
class HelperProgram : public fixtures::RunningProgram {
public:
    HelperProgram() : RunningProgram(CORVANE_HELPER_PROGRAM) {}
};

using fixtures::eventually;

class MailStoreWithHelper : public StoreHarness {
protected:
    // The helper finds the support folder and the settings through the XDG folders; the store is
    // given the same ones. The store's virtual time runs an hour behind the helper's real time, so
    // whatever the store sees come due is due for the helper too.
    MailStoreWithHelper() {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config-home").c_str(), 1);
        defaults = std::make_shared<DefaultsDomain>(DefaultsDomain::defaultURL());
        clock = std::make_shared<VirtualClock>(context, std::chrono::floor<std::chrono::seconds>(corvane::currentDate()) - 1h);
    }
    ~MailStoreWithHelper() override {
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        for (const auto& [name, value] : saved) ::setenv(name.c_str(), value.c_str(), 1);
    }

    std::filesystem::path folder() const { return AccountStore::defaultDirectory(); }
    SnoozeStore snoozeFiles() { return SnoozeStore(folder() / "Snoozes", context.get_executor()); }
    LocalJSONStore<FollowUpBook> followUpFile() {
        return LocalJSONStore<FollowUpBook>(folder() / "FollowUps.json", context.get_executor());
    }

    SnoozeEntry snooze(const std::string& id, Date until, const std::string& sender) {
        SnoozeEntry entry;
        entry.messageID = id;
        entry.until = until;
        entry.snoozedAt = clock->now() - 1h;
        entry.mailbox = "INBOX";
        entry.uid = 7;
        entry.subject = "Lunch";
        entry.sender = sender;
        return entry;
    }
    FollowUp followUp(const std::string& id, Date due, const std::string& subject) {
        return FollowUp{id, account.id, subject, {"ann@example.test"}, clock->now() - 72h, due, false};
    }
    void addToSnoozeFile(const SnoozeEntry& entry) {
        SnoozeBook book = snoozeFiles().loadBook(account.id).value_or(SnoozeBook{});
        book.entries[entry.messageID] = entry;
        ASSERT_TRUE(snoozeFiles().write(book, account.id));
    }
    // The helper's notices of this run on the shared recorder: summary and first body line.
    int notices(const fixtures::DesktopEnv& env, const std::string& title, const std::string& subtitle) {
        int count = 0;
        for (const auto& line : env.noticeLines()) {
            const auto call = nlohmann::json::parse(line, nullptr, false);
            if (!call.is_object() || call.value("method", "") != "Notify") continue;
            if (call.value("summary", "") == title && call.value("body", "").starts_with(subtitle)) ++count;
        }
        return count;
    }
    bool snoozeMarked(const std::string& id) {
        const auto book = snoozeFiles().loadBook(account.id);
        return book && book->entries.contains(id) && book->entries.at(id).notified;
    }
    bool followUpMarked(const std::string& id) {
        const auto book = followUpFile().load();
        return book && book->items.contains(id) && book->items.at(id).notified;
    }

    std::vector<std::pair<std::string, std::string>> saved;
    MailAccount account = makeAccount("helper-" + Uuid::random().string() + "@example.test");
};

TEST_F(MailStoreWithHelper, EachReturnAndReminderIsAnnouncedOnceByTheProcessThatMarksIt) {
    const auto env = fixtures::DesktopEnv::load();
    env.useBus();
    // This run's notices on the shared recorder; lower case, as the books keep Message-IDs.
    std::string tag = Uuid::random().string();
    std::ranges::transform(tag, tag.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ASSERT_TRUE(AccountStore(folder()).save({account}));
    ASSERT_TRUE(defaults->set("backgroundHelperEnabled", true));

    // The app starts while a helper pass owns the books: it loads them, but marks nothing.
    const std::string returned = "<returned-" + tag + "@example.test>";
    const std::string waiting = "<waiting-" + tag + "@example.test>";
    addToSnoozeFile(snooze(returned, clock->now() - 1min, "Ann " + tag));
    const FollowUpBook followUps({followUp(waiting, clock->now() - 1min, "Numbers " + tag)});
    ASSERT_TRUE(followUpFile().save(followUps));
    auto lock = std::make_shared<OwnerLock>(folder() / "Outbox" / "owner.lock");
    auto startEnv = environment();
    startEnv.supportDirectory = folder();
    startEnv.ownerLock = lock;
    store = MailStore::create(std::move(startEnv));
    settle();
    store->changeBooks([&](StoreBooks& books) { books.followUps = followUps; });  // as loaded at start
    store->checkFollowUps();
    settle();
    ASSERT_TRUE(store->snoozes().contains(account.id));
    EXPECT_FALSE(snoozeMarked(returned));
    EXPECT_FALSE(followUpMarked(waiting));

    {
        HelperProgram helper;
        ASSERT_GT(helper.pid(), 0);
        ASSERT_TRUE(eventually([&] { return snoozeMarked(returned) && followUpMarked(waiting); }));
        EXPECT_TRUE(eventually([&] {
            return notices(env, "Snoozed: Ann " + tag, "Lunch") == 1 && notices(env, "No reply yet", "Numbers " + tag) == 1;
        }));

        // The helper lets go after its pass and the app takes the books: what it loaded before the
        // helper's marks is neither announced again nor saved over them.
        ASSERT_TRUE(lock->lock(30, 0.05));
        advance(std::chrono::seconds(MailStore::ownerRetrySeconds));
        EXPECT_TRUE(system->snoozeReminders.empty());
        EXPECT_TRUE(system->followUpReminders.empty());
        EXPECT_TRUE(snoozeMarked(returned));
        EXPECT_TRUE(followUpMarked(waiting));
        EXPECT_TRUE(store->snoozes().at(account.id).entries.at(returned).notified);
        EXPECT_TRUE(store->books().followUps.items.at(waiting).notified);

        // Now the app marks what comes due, while the helper keeps running beside it.
        auto later = message(9, "INBOX", account.id);
        later.messageID = "<later-" + tag + "@example.test>";
        later.from = {MailAddress(std::string_view("Bo " + tag), "bo@example.test")};
        store->changeSnoozes(account.id, [&](SnoozeBook& book) { book.snooze(later, clock->now() + 10s, clock->now()); });
        store->scheduleSnoozeWake();
        const std::string second = "<second-" + tag + "@example.test>";
        store->changeFollowUps([&](FollowUpBook& book) { book.add(followUp(second, clock->now() + 10s, "Budget " + tag)); });
        store->checkFollowUps();
        advance(10s);
        ASSERT_EQ(system->snoozeReminders.size(), 1u);
        EXPECT_EQ(system->snoozeReminders[0].first.at(0).messageID, later.messageID);
        ASSERT_EQ(system->followUpReminders.size(), 1u);
        EXPECT_EQ(system->followUpReminders[0].first.messageID, second);
        EXPECT_TRUE(snoozeMarked(*later.messageID));
        EXPECT_TRUE(followUpMarked(second));
    }

    // The app quits; a later helper pass finds the app's marks and announces only what is new.
    store.reset();
    settle();
    lock->unlock();
    addToSnoozeFile(snooze("<fresh-" + tag + "@example.test>", clock->now() - 1s, "Cy " + tag));
    HelperProgram helper;
    ASSERT_TRUE(eventually([&] { return notices(env, "Snoozed: Cy " + tag, "Lunch") == 1; }));
    EXPECT_EQ(notices(env, "Snoozed: Ann " + tag, "Lunch"), 1);
    EXPECT_EQ(notices(env, "No reply yet", "Numbers " + tag), 1);
    EXPECT_EQ(notices(env, "Snoozed: Bo " + tag, "Hello"), 0);
    EXPECT_EQ(notices(env, "No reply yet", "Budget " + tag), 0);
}

}  // namespace
}  // namespace corvane::testing
