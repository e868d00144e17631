#include "MessageList/SnoozeStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <asio/post.hpp>
#include <asio/strand.hpp>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "Accounts/AccountStore.h"
#include "Accounts/PersistedFile.h"
#include "Platform/SecureFileSystem.h"
#include "Support/AtomicFile.h"
#include "Support/FileContents.h"
#include "Support/Strand.h"

namespace corvane {

namespace fs = std::filesystem;

struct SnoozeStore::State {
    fs::path directory;
    Strand strand;

    fs::path fileOf(const Uuid& account) const { return directory / (account.string() + ".json"); }
};

namespace {

enum class Read { missing, unreadable, read };

// The whole file, quietly: a failure is just a state.
Read readQuietly(const fs::path& file, std::string& bytes) {
    auto contents = readFileContents(file);
    if (!contents) return contents.error() == std::errc::no_such_file_or_directory ? Read::missing : Read::unreadable;
    bytes = std::move(*contents);
    return Read::read;
}

std::optional<SnoozeBook> loadFile(const fs::path& file) {
    std::string bytes;
    if (readQuietly(file, bytes) != Read::read) return std::nullopt;
    auto book = decodeJson<SnoozeBook>(bytes, SnoozeStore::fileOptions());
    if (!book) return std::nullopt;
    return std::move(*book);
}

// Whether the file may be replaced or deleted: nothing is there, it decodes as a book, or it did
// not decode and the support folder's recovery has just moved it aside under a dated name.
bool safeToReplace(const fs::path& file) {
    std::string bytes;
    const Read state = readQuietly(file, bytes);
    if (state == Read::missing) return true;
    if (state == Read::read && decodeJson<SnoozeBook>(bytes, SnoozeStore::fileOptions())) return true;
    // The files carry no version, so a stray "schemaVersion" member must never count as newer.
    const auto outcome = PersistedFile::load<SnoozeBook>(
        file, PersistedFile::Decoder<SnoozeBook>{SnoozeStore::fileOptions(), {}},
        std::numeric_limits<std::int64_t>::max(), corvane::currentDate());
    if (const auto* unreadable = std::get_if<PersistedFile::Load<SnoozeBook>::Unreadable>(&outcome.outcome()))
        return unreadable->backup.has_value();
    return true;  // it read after all (changed in between): nothing would be lost
}

std::expected<void, FileError> writeFile(const fs::path& directory, const fs::path& file,
                                         const SnoozeBook& book) {
    if (!safeToReplace(file)) {
        if (book.entries.empty()) return {};  // deleting is best effort anyway
        return std::unexpected(FileError{
            std::make_error_code(std::errc::permission_denied), file,
            fmt::format("{} couldn't be read, so it isn't overwritten.", file.filename().string())});
    }
    if (book.entries.empty()) {
        ::unlink(file.c_str());
        return {};
    }
    if (auto made = SecureFileSystem::createPrivateDirectory(directory); !made)
        return std::unexpected(
            FileError{made.error(), directory,
                      fmt::format("couldn't create the snoozes folder: {}", made.error().message())});
    auto bytes = encodeJson(book, SnoozeStore::fileOptions());
    if (!bytes) return std::unexpected(FileError{{}, file, bytes.error().description()});
    // The folder is owner-only; the file keeps the process's default mode.
    if (auto written = AtomicFile::write(file, *bytes, SecureFileSystem::defaultFileMode()); !written)
        return std::unexpected(FileError{std::make_error_code(std::errc::io_error), file, written.error()});
    return {};
}

// Runs a job on the strand and resumes the caller when it is done; what the job threw is thrown
// here.
template <class Job>
auto runQueued(Strand strand, Job job) -> asio::awaitable<std::invoke_result_t<Job&>> {
    auto waiting = runOn(strand, std::move(job));
    auto ran = co_await std::move(waiting);
    if (!ran) throw std::system_error(ran.error().code, ran.error().message);
    if constexpr (!std::is_void_v<std::invoke_result_t<Job&>>) co_return std::move(*ran);
}

}  // namespace

SnoozeStore::SnoozeStore(fs::path directory, const asio::any_io_executor& executor)
    : state_(std::make_shared<State>(State{std::move(directory), asio::make_strand(executor)})) {}

fs::path SnoozeStore::defaultDirectory() { return AccountStore::defaultDirectory() / "Snoozes"; }

JsonOptions SnoozeStore::fileOptions() {
    // "/" escaped as the other JSON files of the support folder write it.
    return JsonOptions{.dates = JsonDateCoding::secondsSince1970, .pretty = false, .escapeSlashes = true};
}

const fs::path& SnoozeStore::directory() const { return state_->directory; }

std::optional<SnoozeBook> SnoozeStore::loadBook(const Uuid& account) const {
    return loadFile(state_->fileOf(account));
}

std::expected<void, FileError> SnoozeStore::write(const SnoozeBook& book, const Uuid& account) const {
    return writeFile(state_->directory, state_->fileOf(account), book);
}

void SnoozeStore::deleteFile(const Uuid& account) const { ::unlink(state_->fileOf(account).c_str()); }

asio::awaitable<std::unordered_map<Uuid, SnoozeBook>> SnoozeStore::loadAllAsync(
    std::vector<Uuid> accounts) const {
    std::function<std::unordered_map<Uuid, SnoozeBook>()> job = [state = state_,
                                                                 accounts = std::move(accounts)] {
        std::unordered_map<Uuid, SnoozeBook> books;
        for (const Uuid& account : accounts)
            if (auto book = loadFile(state->fileOf(account)))
                books.insert_or_assign(account, std::move(*book));
        return books;
    };
    auto loading = runQueued(state_->strand, std::move(job));
    co_return co_await std::move(loading);
}

void SnoozeStore::save(SnoozeBook book, const Uuid& account) const {
    asio::post(state_->strand, [state = state_, book = std::move(book), account] {
        if (auto written = writeFile(state->directory, state->fileOf(account), book); !written)
            PersistedFile::log("Corvane: couldn't save snoozes: " + written.error().description);
    });
}

void SnoozeStore::remove(const Uuid& accountID) const {
    asio::post(state_->strand, [state = state_, accountID] { ::unlink(state->fileOf(accountID).c_str()); });
}

asio::awaitable<void> SnoozeStore::flush() const {
    std::function<void()> job = [] {};
    auto done = runQueued(state_->strand, std::move(job));
    co_await std::move(done);
}

}  // namespace corvane
