#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "Accounts/OwnerLock.h"
#include "Support/tests/ScratchFolder.h"
#include "Triage/OutboxStore.h"
#include "Triage/OutboxWork.h"

namespace corvane {
namespace {

using testing::entries;
using testing::readText;
using testing::writeText;

const Date kT0 = *iso8601::parse("2025-03-01T09:30:00Z");
const Uuid kID = *Uuid::parse("11111111-2222-4333-8444-555555555555");
const Uuid kAccount = *Uuid::parse("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");

OutboxItem makeItem(Uuid id = kID) {
    return OutboxItem(id, kAccount, "ann@example.com", "", "", "Hi", "", std::nullopt, {}, "<m1@example.com>",
                      {}, std::nullopt, std::nullopt, false, false, std::nullopt, kT0,
                      kT0 + std::chrono::milliseconds(900), false, OutboxItem::Scheduled{}, 0);
}

class OutboxStoreTest : public ::testing::Test {
protected:
    int countBackups(const std::string& tag) const {
        const std::regex pattern("outbox\\." + tag + "-\\d{8}-\\d{6}(-\\d+)?\\.json");
        int count = 0;
        for (const std::string& name : entries(folder_ / "Outbox"))
            if (std::regex_match(name, pattern)) ++count;
        return count;
    }

    testing::ScratchFolder folder_;
    asio::io_context context_;
    OwnerLock lock_{folder_ / "Outbox" / "owner.lock"};
    std::filesystem::path file_ = folder_ / "Outbox" / "outbox.json";
    OutboxStore store_{file_, lock_, context_.get_executor()};
};

TEST_F(OutboxStoreTest, WritesTheFixedFormAndReadsItBack) {
    ASSERT_TRUE(lock_.tryLock());
    Outbox outbox{{makeItem()}};
    ASSERT_TRUE(store_.save(outbox));
    EXPECT_EQ(
        readText(file_),
        R"({"schemaVersion":1,"items":[{"accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",)"
        R"("archiveOriginal":false,"attachments":[],"attempts":0,"bcc":"","body":"","cc":"",)"
        R"("created":"2025-03-01T09:30:00Z","id":"11111111-2222-4333-8444-555555555555",)"
        R"("isScheduled":false,"messageID":"<m1@example.com>","references":[],"savedAsDraft":false,)"
        R"("sendAt":"2025-03-01T09:30:00Z","status":{"scheduled":{}},"subject":"Hi","to":"ann@example.com"}]})");
    EXPECT_EQ(testing::modeOf(file_), 0600U);

    const auto loaded = store_.loadChecked();
    ASSERT_TRUE(loaded.isLoaded());
    outbox.items[0].sendAt = kT0;  // the file keeps whole seconds
    EXPECT_EQ(*loaded.value(), outbox);
}

TEST_F(OutboxStoreTest, AnItemOfANewerWriterStaysAsFailedBesideTheOthers) {
    ASSERT_TRUE(lock_.tryLock());
    std::filesystem::create_directories(file_.parent_path());
    writeText(
        file_,
        R"({"schemaVersion":1,"items":[)"
        R"({"id":"11111111-2222-4333-8444-555555555555","accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",)"
        R"("messageID":"<new@x.org>","created":"2025-03-01T08:00:00Z","sendAt":"2025-03-01T09:00:00Z","status":{"held":{"until":1}},"futureKey":true},)"
        R"({"id":"11111111-2222-4333-8444-555555555556","accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",)"
        R"("messageID":"<old@x.org>","created":"2025-03-01T08:00:00Z","sendAt":"2025-03-01T09:00:00Z"}]})");
    const auto loaded = store_.loadChecked();
    ASSERT_TRUE(loaded.isLoaded());
    Outbox outbox = *loaded.value();
    ASSERT_EQ(outbox.items.size(), 2U);
    EXPECT_EQ(outbox.items[0].status,
              OutboxItem::Status{OutboxItem::Failed{std::string(OutboxItem::kNewerVersionReason)}});
    // It is never sent on its own; the other one is.
    const auto claimed = outbox.claimDue(kT0);
    ASSERT_EQ(claimed.size(), 1U);
    EXPECT_EQ(claimed[0].messageID, "<old@x.org>");
    ASSERT_TRUE(store_.save(outbox));
    EXPECT_EQ(store_.loadChecked().value(), outbox);
}

TEST_F(OutboxStoreTest, OnlyTheHolderOfTheOwnerLockWrites) {
    EXPECT_FALSE(store_.save(Outbox{{makeItem()}}));
    EXPECT_FALSE(std::filesystem::exists(file_));

    OwnerLock other(folder_ / "Outbox" / "owner.lock");  // another process, as far as the lock goes
    ASSERT_TRUE(other.tryLock());
    EXPECT_FALSE(lock_.tryLock());
    EXPECT_FALSE(store_.save(Outbox{}));
    other.unlock();
    ASSERT_TRUE(lock_.tryLock());
    EXPECT_TRUE(store_.save(Outbox{}));
}

TEST_F(OutboxStoreTest, DamagedFilesAreSetAsideBeforeAnySave) {
    ASSERT_TRUE(lock_.tryLock());
    std::filesystem::create_directories(file_.parent_path());

    // Not decodable: moved aside by the load, then a fresh file is written.
    writeText(file_, R"({"items":[1,2]})");
    EXPECT_TRUE(store_.loadChecked().isUnreadable());
    EXPECT_EQ(countBackups("corrupt"), 1);
    ASSERT_TRUE(store_.save(Outbox{{makeItem()}}));

    // Readable in part: the readable items are used and the whole file is copied aside first.
    const std::string partial = R"({"items":["junk",{"id":"11111111-2222-4333-8444-555555555555",)"
                                R"("accountID":"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE","messageID":"<m>"}]})";
    writeText(file_, partial);
    const auto recovered = store_.loadChecked();
    ASSERT_TRUE(recovered.isRecovered());
    EXPECT_EQ(recovered.value()->items.size(), 1U);
    EXPECT_EQ(countBackups("corrupt"), 2);

    // A store that never read the file copies it aside before replacing it.
    writeText(file_, partial);
    const OutboxStore fresh(file_, lock_, context_.get_executor());
    ASSERT_TRUE(fresh.save(Outbox{}));
    EXPECT_EQ(countBackups("unread"), 1);
}

TEST_F(OutboxStoreTest, SendsInterruptedByAQuitFailAtTheNextStart) {
    // The app claims and saves before sending, then quits before the send reports back.
    {
        OwnerLock app(folder_ / "Outbox" / "owner.lock");
        ASSERT_TRUE(app.tryLock());
        const OutboxStore store(file_, app, context_.get_executor());
        Outbox outbox{{makeItem(), makeItem(*Uuid::parse("11111111-2222-4333-8444-555555555556"))}};
        outbox.items[1].sendAt = kT0 + std::chrono::hours(1);
        ASSERT_EQ(outbox.claimDue(kT0 + std::chrono::seconds(1)).size(), 1U);
        ASSERT_TRUE(store.save(outbox));
    }
    // The next start.
    ASSERT_TRUE(lock_.tryLock());
    Outbox outbox = *store_.loadChecked().value();
    const Outbox loaded = outbox;
    outbox.failInterruptedSends();
    EXPECT_NE(outbox, loaded);
    EXPECT_EQ(outbox.items[0].status,
              OutboxItem::Status{OutboxItem::Failed{std::string(Outbox::kInterruptedReason)}});
    EXPECT_EQ(outbox.items[0].attempts, 1);
    EXPECT_EQ(outbox.items[1], loaded.items[1]);
    ASSERT_TRUE(store_.save(outbox));

    Outbox again = *store_.loadChecked().value();
    EXPECT_EQ(again, outbox);
    again.failInterruptedSends();
    EXPECT_EQ(again, outbox);
    EXPECT_EQ(again.claimDue(kT0 + std::chrono::hours(2)).size(), 1U);  // only the other item
}


// Both processes change the file (the app queues and takes back, the helper claims and records
// outcomes), with or without the owner lock; each change reads the file inside the lock, so
// neither writes over the other. Two processes adding items as fast as they can lose none.
TEST_F(OutboxStoreTest, ChangesFromTwoProcessesAtOnceLoseNothing) {
    constexpr int perProcess = 150;
    const auto addItems = [this](std::uint8_t process) {
        for (int i = 0; i < perProcess; ++i) {
            std::array<std::uint8_t, 16> bytes{};
            bytes[0] = process;
            bytes[1] = static_cast<std::uint8_t>(i);
            const Uuid id(bytes);
            if (!store_.change([&](Outbox& outbox) { outbox.upsert(makeItem(id)); })) return false;
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(addItems(2) ? 0 : 1);
    EXPECT_TRUE(addItems(1));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(store_.loadChecked().value()->items.size(), 2U * perProcess);
}

TEST_F(OutboxStoreTest, AChangeNeedsNoOwnerLockAndWritesOnlyWhatChanged) {
    ASSERT_FALSE(lock_.isHeld());
    const auto first = store_.change([](Outbox& outbox) { outbox.upsert(makeItem()); });
    ASSERT_TRUE(first);
    EXPECT_EQ(first->items.size(), 1U);
    EXPECT_EQ(store_.loadChecked().value()->items.at(0).id, kID);
    // A missing file starts from what the caller stands in for it.
    std::filesystem::remove(file_);
    const Uuid other = *Uuid::parse("99999999-2222-4333-8444-555555555555");
    ASSERT_TRUE(store_.change([](Outbox&) {}, Outbox{{makeItem(other)}}));
    EXPECT_EQ(store_.loadChecked().value()->items.at(0).id, other);
    // An unreadable file is never written over.
    writeText(file_, "{not json");
    std::filesystem::permissions(file_, std::filesystem::perms::none);
    if (::access(file_.c_str(), R_OK) != 0) {
        EXPECT_FALSE(store_.change([](Outbox& outbox) { outbox.items.clear(); }));
        std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(readText(file_), "{not json");
    }
}

// An item of its own number, with text that needs escaping and, on some, an attachment.
OutboxItem numberedItem(std::uint8_t number) {
    std::array<std::uint8_t, 16> bytes{};
    bytes[0] = 0x42;
    bytes[1] = number;
    OutboxItem item = makeItem(Uuid(bytes));
    item.subject = "Re: 1/2 \"quoted\" \\ Gr\u00FC\u00DFe #" + std::to_string(number);
    item.body = "Line one\nhttps://example.com/a/b\tend\n";
    if (number % 3 == 0) item.htmlBody = "<p>caf\u00E9 </p>";
    if (number % 5 == 0)
        item.attachments.emplace_back(Uuid(bytes), "a/b.txt", "text/plain", std::string("\x00\x01\xff z", 5));
    if (number % 7 == 0) item.subject += "\xff";  // ill-formed UTF-8 is written as U+FFFD
    item.sendAt = kT0 + std::chrono::minutes(number);
    return item;
}

// What a plain save of the outbox writes.
std::string savedForm(const Outbox& outbox) {
    return *PersistedFile::encode(outbox, LocalJSONStore<Outbox>::makeEncoder(), 1);
}

// The outbox as a plain save of it reads back (ill-formed UTF-8 replaced, whole seconds).
Outbox asSaved(const Outbox& outbox) {
    return *decodeJson<Outbox>(savedForm(outbox), LocalJSONStore<Outbox>::makeDecoder());
}

// A change encodes again only the items it changed and keeps the text of the others. Items put,
// inserted or removed go to the change log as one line; anything else, and a change too large for
// the log, writes exactly the bytes a plain save of the whole outbox writes. Any reader sees the
// outcome of every change; a file another process changed is read again in full.
TEST_F(OutboxStoreTest, AChangeEncodesOnlyTheItemsItChangedAndWritesWhatASaveWrites) {
    constexpr int count = 60;
    ASSERT_TRUE(store_.change([](Outbox& outbox) {
        for (std::uint8_t i = 0; i < count; ++i) outbox.upsert(numberedItem(i));
    }));
    const auto nth = [this](std::size_t at) { return store_.loadChecked().value()->items.at(at).id; };
    const auto log = folder_ / "Outbox" / "outbox.log";
    struct Step {
        const char* what;
        std::function<void(Outbox&)> change;
        std::size_t encoded;
        std::size_t items;
        bool whole;  // the whole file written, the log dropped
    };
    const std::vector<Step> steps = {
        {"an item queued in the middle",
         [](Outbox& outbox) {
             OutboxItem item = numberedItem(200);
             item.sendAt = kT0 + std::chrono::seconds(30 * 60 + 1);
             outbox.upsert(item);
         },
         1, count + 1, false},
        {"an item queued last", [](Outbox& outbox) { outbox.upsert(numberedItem(201)); }, 1, count + 2, false},
        {"a note on one item", [&](Outbox& outbox) { outbox.setRetryNote(nth(10), "Waiting"); }, 1, count + 2, false},
        {"the first item taken back", [&](Outbox& outbox) { (void)outbox.takeBack(nth(0)); }, 0, count + 1, false},
        {"one item moved from the front to the end",
         [&](Outbox& outbox) { outbox.reschedule(nth(0), kT0 + std::chrono::hours(5), std::nullopt); }, 1,
         count + 1, true},
        {"two due items claimed", [](Outbox& outbox) { (void)outbox.claimDue(kT0 + std::chrono::minutes(3)); }, 2,
         count + 1, false},
        {"nothing changed", [](Outbox&) {}, 0, count + 1, false},
        {"an item larger than the log's room",
         [](Outbox& outbox) {
             OutboxItem item = numberedItem(203);
             item.body = std::string(70 * 1024, 'x');
             outbox.upsert(item);
         },
         1, count + 2, true},
        {"an item queued after the whole write", [](Outbox& outbox) { outbox.upsert(numberedItem(204)); }, 1,
         count + 3, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        OutboxWork::Counting counting;
        const auto changed = store_.change(step.change);
        ASSERT_TRUE(changed);
        EXPECT_EQ(counting.counts().fileReads, 0U);
        EXPECT_EQ(counting.counts().itemsEncoded, step.encoded);
        EXPECT_EQ(changed->items.size(), step.items);
        if (step.whole) {
            EXPECT_EQ(readText(file_), savedForm(*changed));
            EXPECT_FALSE(std::filesystem::exists(log));
        }
        // Another store (the other process) reads what the change gave, as the file form has it.
        EXPECT_EQ(OutboxStore(file_, lock_, context_.get_executor()).loadChecked().value(), asSaved(*changed));
    }
    EXPECT_TRUE(std::filesystem::exists(log));

    // Another process's change: read again inside the lock, and still only the new item encoded.
    const OutboxStore helper(file_, lock_, context_.get_executor());
    ASSERT_TRUE(helper.change([](Outbox& outbox) { outbox.remove(outbox.items.back().id); }));
    OutboxWork::Counting counting;
    const auto changed = store_.change([](Outbox& outbox) { outbox.upsert(numberedItem(202)); });
    ASSERT_TRUE(changed);
    EXPECT_EQ(counting.counts().fileReads, 1U);
    EXPECT_EQ(counting.counts().itemsEncoded, 1U);
    EXPECT_EQ(changed->items.size(), static_cast<std::size_t>(count + 3));
    EXPECT_EQ(helper.loadChecked().value(), asSaved(*changed));
}

// The log survives what a crash or an older writer leaves: a line cut short is ignored and cut
// off by the next change, a log that continues another version of the file is ignored (its
// changes are in that file already, or were written over by a whole save), and an unreadable line
// is stepped over. An item removed by a whole write never comes back from a log left behind.
TEST_F(OutboxStoreTest, TheChangeLogOnlyCountsWholeLinesThatContinueTheFile) {
    const OutboxItem first = numberedItem(1), second = numberedItem(2), third = numberedItem(9),
                     fourth = numberedItem(4);
    const auto log = folder_ / "Outbox" / "outbox.log";
    struct Case {
        const char* what;
        std::function<void()> damage;  // done to the file and log holding `first` and `second`
        std::vector<Uuid> read;
    };
    const std::vector<Case> cases = {
        {"a line cut short by a crash",
         [&] { writeText(log, *readText(log) + R"({"at":[2],"items":[{"id":)"); },
         {first.id, second.id}},
        {"the file written whole without the logged item, the log left behind",
         [&] {
             const std::string kept = *readText(log);
             ASSERT_TRUE(LocalJSONStore<Outbox>(file_, context_.get_executor()).save(Outbox{{first, fourth}}));
             writeText(log, kept);
         },
         {first.id, fourth.id}},
        {"an unreadable line between readable ones",
         [&] {
             const std::string text = *readText(log);
             const std::size_t header = text.find('\n') + 1;
             writeText(log, text.substr(0, header) + "{\"at\":1}\n" + text.substr(header));
         },
         {first.id, second.id}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::filesystem::remove_all(folder_ / "Outbox");
        const OutboxStore writer(file_, lock_, context_.get_executor());
        ASSERT_TRUE(writer.change([&](Outbox& outbox) { outbox.upsert(first); }));
        ASSERT_TRUE(writer.change([&](Outbox& outbox) { outbox.upsert(second); }));
        ASSERT_TRUE(std::filesystem::exists(log));
        test.damage();

        const OutboxStore reader(file_, lock_, context_.get_executor());
        const auto ids = [](const Outbox& outbox) {
            std::vector<Uuid> result;
            for (const auto& item : outbox.items) result.push_back(item.id);
            return result;
        };
        EXPECT_EQ(ids(*reader.loadChecked().value()), test.read);
        // The next change builds on what was read and is read back whole.
        const auto changed = reader.change([&](Outbox& outbox) { outbox.upsert(third); });
        ASSERT_TRUE(changed);
        auto expected = test.read;
        expected.push_back(third.id);
        EXPECT_EQ(ids(*changed), expected);
        EXPECT_EQ(ids(*OutboxStore(file_, lock_, context_.get_executor()).loadChecked().value()), expected);
    }
}

}  // namespace
}  // namespace corvane
