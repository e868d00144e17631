#pragma once
// The snooze books on disk: one JSON file per account, "<ACCOUNT-UUID>.json" in the support
// folder's "Snoozes" folder, holding {"entries": {key: entry}} with dates as seconds since 1970,
// keys sorted, compact. The app's store and the background helper each own one store; the two
// never write at the same time because the helper works only while it holds the outbox owner
// lock, and every write replaces the whole file atomically, so a reader sees old or new content.
//
// A file that exists but does not decode is the user's data: before a write replaces or deletes
// it, it is moved aside under a dated recovery name ("<UUID>.corrupt-yyyyMMdd-HHmmss.json"), and
// when that fails the write is refused.
//
// save, remove, loadAllAsync and flush run one at a time in the order of the calls, on one strand
// of the executor given (the queue "app.tandrel.corvane.snoozes"); each queued job keeps the
// store's state alive until it has run. loadBook, write and deleteFile run on the caller's thread,
// for a caller that alone writes the files at that moment (the background helper).
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Accounts/FileError.h"
#include "Accounts/SnoozeBook.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

class SnoozeStore {
public:
    static constexpr std::string_view kQueueLabel = "app.tandrel.corvane.snoozes";

    // A store for the files in `directory`; touches no file.
    SnoozeStore(std::filesystem::path directory, const asio::any_io_executor& executor);

    // The support folder's "Snoozes" folder.
    static std::filesystem::path defaultDirectory();
    // The coding of the files: seconds since 1970, compact, keys sorted.
    static JsonOptions fileOptions();

    const std::filesystem::path& directory() const;

    // The account's book; nullopt when its file is missing, cannot be read or does not decode
    // (strictly: one bad entry is enough). Reports nothing.
    std::optional<SnoozeBook> loadBook(const Uuid& account) const;
    // Writes the book (an empty book removes the file instead, ignoring failures). Fails with
    // the folder, encoding or write error, or when an undecodable file there could not be set
    // aside first.
    std::expected<void, FileError> write(const SnoozeBook& book, const Uuid& account) const;
    // Removes the account's file; every failure, a missing file included, is ignored.
    void deleteFile(const Uuid& account) const;

    // Queued: the book of every given account whose file exists and decodes.
    asio::awaitable<std::unordered_map<Uuid, SnoozeBook>> loadAllAsync(std::vector<Uuid> accounts) const;
    // Queues write(book, account) and returns at once; a failure is logged, nothing else.
    void save(SnoozeBook book, const Uuid& account) const;
    // Queues deleteFile(account) and returns at once.
    void remove(const Uuid& accountID) const;
    // Resumes the caller once every job queued before the call has run.
    asio::awaitable<void> flush() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace corvane
