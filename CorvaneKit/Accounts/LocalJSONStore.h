#pragma once
// One JSON book: a value of type T kept whole in one file of the support folder, with the
// envelope rules of PersistedFile, one fixed on-disk form for every book, a serial queue for
// background saves, and one promise: a file that exists but could not be read, and is still in
// place, is never overwritten.
//
// On disk: compact UTF-8 JSON, keys sorted, "/" escaped, dates as ISO 8601 in whole UTC seconds,
// "schemaVersion": 1 first in a top-level object; the file 0600 in owner-only folders.
//
// The synchronous calls (loadChecked, load, save, remove) run on the caller's thread, outside
// the queue. The queued ones (saveAsync, loadAsync, loadCheckedAsync, flush) run one at a time in
// the order queued, on a strand of the executor given; each job keeps the store's state alive
// until it has run. Copies of a store share that state.
#include <asio/any_io_executor.hpp>
#include <asio/awaitable.hpp>

#include <chrono>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Accounts/FileError.h"
#include "Accounts/PersistedFile.h"
#include "Support/Date.h"
#include "Support/Json.h"

namespace corvane {

namespace detail {

// The part of a book store that does not depend on the value type.
class BookFile {
public:
    BookFile(std::filesystem::path fileURL, const asio::any_io_executor& executor);
    ~BookFile();
    BookFile(const BookFile&) = delete;
    BookFile& operator=(const BookFile&) = delete;

    const std::filesystem::path& fileURL() const { return fileURL_; }
    const std::string& queueLabel() const { return queueLabel_; }

    // Sets the flags from a load's outcome.
    enum class LoadKind { safe, unreadableInPlace };
    void recordLoad(LoadKind kind);
    // The checks before a write: refuses while blocked, and copies a file the store never read
    // aside as "unread" (refusing when that copy fails, so the file is not lost).
    std::expected<void, FileError> prepareWrite(Date now);
    // Writes the encoded bytes and marks the file known.
    std::expected<void, FileError> write(std::string_view bytes);
    void remove() const;

    bool isKnown() const;
    bool isBlocked() const;

    // Queues a job and returns at once.
    void post(std::function<void()> job);
    // Queues a job and resumes the caller once it has run.
    asio::awaitable<void> run(std::function<void()> job);
    // "Corvane: couldn't save {file}: {error}" in the storage log.
    void logSaveFailure(const FileError& error) const;

private:
    struct Queue;
    std::filesystem::path fileURL_;
    std::string queueLabel_;
    std::unique_ptr<Queue> queue_;
    mutable std::mutex lock_;  // guards known_ and blocked_ only, never held for file work
    bool known_ = false;
    bool blocked_ = false;
};

// "{name}.json" in the support folder.
std::filesystem::path bookLocation(std::string_view name);

}  // namespace detail

template <class T>
class LocalJSONStore {
public:
    using Load = PersistedFile::Load<T>;

    // A store for the file at `fileURL`; touches nothing on disk.
    LocalJSONStore(std::filesystem::path fileURL, const asio::any_io_executor& executor)
        : file_(std::make_shared<detail::BookFile>(std::move(fileURL), executor)) {}
    // A store for "{name}.json" in the support folder.
    static LocalJSONStore named(std::string_view name, const asio::any_io_executor& executor) {
        return LocalJSONStore(detail::bookLocation(name), executor);
    }

    const std::filesystem::path& fileURL() const { return file_->fileURL(); }
    // "app.tandrel.corvane.store." and the file's name: the name of this book's queue.
    const std::string& queueLabel() const { return file_->queueLabel(); }

    // The options of every load: default settings, ISO 8601 dates.
    static JsonOptions makeDecoder() { return JsonOptions{.dates = JsonDateCoding::iso8601}; }
    // The options of every save: compact, sorted keys, "/" escaped, ISO 8601 dates.
    static JsonOptions makeEncoder() {
        return JsonOptions{.dates = JsonDateCoding::iso8601, .pretty = false, .escapeSlashes = true};
    }

    // Loads on the caller's thread and records the outcome: a file that exists but could not be
    // read or moved aside blocks every write until a later load finds it readable, missing or
    // moved aside.
    Load loadChecked() const { return loadChecked(file_); }
    // The value of loadChecked(): nothing for an unreadable or missing file.
    std::optional<T> load() const { return loadChecked().value(); }

    // Writes on the caller's thread. Fails without touching the file while the store is blocked
    // ("{file} couldn't be read, so it isn't overwritten."), and with the encoding, folder or
    // write error otherwise. A file the store never read is first copied aside as "unread".
    std::expected<void, FileError> save(const T& value) const { return save(*file_, value); }
    // save() of bytes the caller encoded as save() would (makeEncoder, stamped with version 1),
    // for a book that keeps the encoded form of parts that did not change: the same checks first.
    std::expected<void, FileError> saveEncoded(std::string_view bytes) const {
        if (auto ready = file_->prepareWrite(corvane::currentDate()); !ready) return ready;
        return file_->write(bytes);
    }

    // Queues save(value) and returns at once; a failure is logged, nothing else.
    void saveAsync(T value) const {
        file_->post([file = file_, value = std::move(value)] {
            if (auto saved = save(*file, value); !saved) file->logSaveFailure(saved.error());
        });
    }

    // load() and loadChecked() as jobs on the queue: they see every save queued before them.
    asio::awaitable<std::optional<T>> loadAsync() const {
        auto result = std::make_shared<std::optional<T>>();
        std::function<void()> job = [file = file_, result] { *result = loadChecked(file).value(); };
        auto done = file_->run(std::move(job));
        co_await std::move(done);
        co_return std::move(*result);
    }
    asio::awaitable<Load> loadCheckedAsync() const {
        auto result = std::make_shared<std::optional<Load>>();
        std::function<void()> job = [file = file_, result] { result->emplace(loadChecked(file)); };
        auto done = file_->run(std::move(job));
        co_await std::move(done);
        co_return std::move(**result);
    }

    // Resumes the caller once every job queued before the call has run.
    asio::awaitable<void> flush() const {
        std::function<void()> job = [file = file_] {};
        auto done = file_->run(std::move(job));
        co_await std::move(done);
    }

    // Deletes the file on the caller's thread; a failure is ignored and the flags stay.
    void remove() const { file_->remove(); }

private:
    static Load loadChecked(const std::shared_ptr<detail::BookFile>& file) {
        Load outcome = PersistedFile::load<T>(file->fileURL(), PersistedFile::Decoder<T>{makeDecoder(), {}}, 1,
                                              corvane::currentDate());
        const auto* unreadable = std::get_if<typename Load::Unreadable>(&outcome.outcome());
        file->recordLoad(unreadable && !unreadable->backup ? detail::BookFile::LoadKind::unreadableInPlace
                                                           : detail::BookFile::LoadKind::safe);
        return outcome;
    }

    static std::expected<void, FileError> save(detail::BookFile& file, const T& value) {
        if (auto ready = file.prepareWrite(corvane::currentDate()); !ready) return ready;
        auto bytes = PersistedFile::encode(value, makeEncoder(), 1);
        if (!bytes)
            return std::unexpected(FileError{{}, file.fileURL(), bytes.error().description()});
        return file.write(*bytes);
    }

    std::shared_ptr<detail::BookFile> file_;
};

}  // namespace corvane
