/*
 * The pieces here build on each other: a TempFolder supplies the path, PoolTest supplies a started
 * pool, and openStore puts a store on both. Tests are plain blocking code, so await and
 * whileWriterBusy bridge to the coroutines by waiting on futures from the test's thread. The
 * summary helpers derive their fields from the uid, which lets a test predict what it should read
 * back.
 */
#pragma once
// Shared by the store tests: a scratch folder, a running pool, a blocking wait for a coroutine,
// and summaries to store.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "Accounts/MessageSummary.h"
#include "Store/SQLiteDatabase.h"
#include "Store/SQLiteMessageStore.h"
#include "Support/ExecutorPool.h"

namespace corvane::testing {

// Owns one uniquely named directory and deletes it with everything inside. It cannot be copied,
// because the first copy destroyed would remove the folder under the other.
class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so the string must be writable and
        // path_ can take it only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        // With an error code, remove_all reports file system errors there instead of throwing out
        // of the destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Looks at a link itself, not at its target. The mask keeps the permission bits with setuid,
// setgid and sticky; 0 also stands for an item that cannot be examined.
inline unsigned modeOf(const std::filesystem::path& item) {
    struct stat st {};
    if (::lstat(item.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    // Earlier contents are replaced, and the stream closes on return, so the bytes can be read
    // back right after the call.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A started pool for the stores' strands and the library's tasks.
class PoolTest : public ::testing::Test {
protected:
    // Started in the constructor, so the pool already runs when a test body begins.
    PoolTest() { pool.start(); }
    asio::any_io_executor executor() const { return pool.executor(); }

    // Runs the coroutine on the pool and waits for it.
    template <class T>
    T await(asio::awaitable<T> work) {
        // get() blocks the calling thread and rethrows what the coroutine threw. Call it from the
        // test's thread, since on a pool thread it would occupy a worker the coroutine may need.
        return asio::co_spawn(pool.executor(), std::move(work), asio::use_future).get();
    }

    // A failed open is recorded as a test failure and gives null, so check the pointer before
    // using it.
    std::shared_ptr<SQLiteMessageStore> openStore(const std::filesystem::path& file,
                                                  const Uuid& account = Uuid::random()) {
        auto store = SQLiteMessageStore::open(account, file, StoreSchema::current(), pool.executor());
        if (!store) {
            ADD_FAILURE() << store.error().description();
            return nullptr;
        }
        return *store;
    }

    ExecutorPool pool{4};
};

inline MessageSummary summary(std::uint32_t uid, double seconds, std::string subject = "Subject",
                              std::string mailbox = "INBOX") {
    MessageSummary message;
    message.uid = uid;
    message.mailbox = std::move(mailbox);
    message.subject = std::move(subject);
    message.from = {MailAddress("Ann Example", "ann@example.com")};
    message.to = {MailAddress(std::nullopt, "bob@example.org")};
    message.date = dateFromSecondsSince1970(seconds);
    message.messageID = "<" + std::to_string(uid) + "@example.com>";
    message.flags = {"\\Seen"};
    message.size = 1000 + uid;
    message.snippet = "Snippet " + std::to_string(uid);
    return message;
}

inline std::vector<MessageSummary> summaries(std::uint32_t first, std::uint32_t last,
                                             double seconds = 1'700'000'000) {
    std::vector<MessageSummary> out;
    // Both ends are included and dates rise with the uid: 1 to 3 gives 1700000001, 1700000002 and
    // 1700000003 by default. A first uid above the last gives an empty list.
    for (std::uint32_t uid = first; uid <= last; ++uid) out.push_back(summary(uid, seconds + uid));
    return out;
}

// Keeps order and duplicates, so a comparison also checks the sorting.
inline std::vector<std::uint32_t> uidsOf(const std::vector<MessageSummary>& messages) {
    std::vector<std::uint32_t> uids;
    for (const MessageSummary& message : messages) uids.push_back(message.uid);
    return uids;
}

// Holds the store's writer busy while `makeRequests` runs, then lets it go: requests made
// meanwhile wait for the writer one behind another, as requests do that arrive during a write.
inline void whileWriterBusy(const std::shared_ptr<SQLiteMessageStore>& store, const asio::any_io_executor& executor,
                            const std::function<void()>& makeRequests) {
    // `holding` tells the test that the block has the writer, `release` lets the block end.
    std::promise<void> holding;
    std::promise<void> release;
    auto released = release.get_future();
    // The block refers to the promises by reference; they outlive it because holder.get() waits
    // for its end before this function returns.
    auto holder = asio::co_spawn(executor, store->onQueue([&](SQLiteDatabase&) {
        holding.set_value();
        released.wait();
    }), asio::use_future);
    // Without this wait the requests could reach the writer before the block does.
    holding.get_future().wait();
    makeRequests();
    release.set_value();
    EXPECT_TRUE(holder.get());
}

// A separate connection for looking into a database file.
inline std::int64_t countOf(const std::filesystem::path& file, const std::string& sql,
                            const std::vector<SQLValue>& values = {}) {
    SQLiteDatabase db(file.string(), true);
    // -1 means the query gave no value, which no count can equal.
    return db.scalarInt(sql, values).value_or(-1);
}

}  // namespace corvane::testing
