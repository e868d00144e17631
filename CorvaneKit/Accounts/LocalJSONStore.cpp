/*
 * Keeps one file from being overwritten before its contents are known. A load reports its outcome
 * to recordLoad, which sets two flags under a mutex. A save must call prepareWrite first and write
 * only if that succeeds. A successful write marks the file known, so later saves skip the copy
 * aside. Queued jobs share one strand and reach the same flags as direct calls.
 */
#include "Accounts/LocalJSONStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <asio/post.hpp>
#include <asio/strand.hpp>
#include <fmt/format.h>

#include <system_error>

#include "Accounts/AccountStore.h"
#include "Support/Strand.h"

namespace corvane::detail {

struct BookFile::Queue {
    Strand strand;
};

// queueLabel_ reads the member because the parameter has already been moved from, so fileURL_ must
// stay declared before it. A path ending in "drafts.json" gives a label ending in "drafts.json".
BookFile::BookFile(std::filesystem::path fileURL, const asio::any_io_executor& executor)
    : fileURL_(std::move(fileURL)),
      queueLabel_("app.tandrel.corvane.store." + fileURL_.filename().string()),
      queue_(std::make_unique<Queue>(Queue{asio::make_strand(executor)})) {}

// Defined here because unique_ptr needs the complete Queue to delete it.
BookFile::~BookFile() = default;

void BookFile::recordLoad(LoadKind kind) {
    const std::lock_guard guard(lock_);
    known_ = kind == LoadKind::safe;
    blocked_ = kind == LoadKind::unreadableInPlace;
}

bool BookFile::isKnown() const {
    const std::lock_guard guard(lock_);
    return known_;
}

bool BookFile::isBlocked() const {
    const std::lock_guard guard(lock_);
    return blocked_;
}

std::expected<void, FileError> BookFile::prepareWrite(Date now) {
    bool known = false;
    bool blocked = false;
    {
        const std::lock_guard guard(lock_);
        known = known_;
        blocked = blocked_;
    }
    const std::string name = fileURL_.filename().string();
    if (blocked)
        return std::unexpected(FileError{std::make_error_code(std::errc::permission_denied), fileURL_,
                                         fmt::format("{} couldn't be read, so it isn't overwritten.", name)});
    struct stat st {};
    // A new store has both flags false and gets here. lstat also finds a dangling link; if it
    // fails, as for a missing file, the copy is skipped.
    if (!known && ::lstat(fileURL_.c_str(), &st) == 0) {
        auto copy = PersistedFile::detail::copyFileAside(fileURL_, PersistedFile::kTagUnread, now);
        if (!copy) {
            // Writing now would lose a file nobody has read; keep it until it can be copied.
            PersistedFile::log(fmt::format("couldn't copy {} aside: {}", name, copy.error().message()));
            return std::unexpected(FileError{
                copy.error(), fileURL_,
                fmt::format("{} couldn't be copied aside ({}), so it isn't overwritten.", name,
                            copy.error().message())});
        }
    }
    return {};
}

std::expected<void, FileError> BookFile::write(std::string_view bytes) {
    if (auto written = PersistedFile::write(bytes, fileURL_); !written) return written;
    const std::lock_guard guard(lock_);
    // Set only after the write succeeded, so after a failure an unread file is still copied aside
    // next time.
    known_ = true;
    return {};
}

void BookFile::remove() const { ::unlink(fileURL_.c_str()); }

void BookFile::post(std::function<void()> job) { asio::post(queue_->strand, std::move(job)); }

asio::awaitable<void> BookFile::run(std::function<void()> job) {
    auto waiting = runOn(queue_->strand, std::move(job));
    auto ran = co_await std::move(waiting);
    // Only a failure reported by runOn is thrown; the job returns nothing, so its results travel
    // through state it captured.
    if (!ran) throw std::system_error(ran.error().code, ran.error().message);
}

void BookFile::logSaveFailure(const FileError& error) const {
    PersistedFile::log(fmt::format("Corvane: couldn't save {}: {}", fileURL_.filename().string(), error.description));
}

std::filesystem::path bookLocation(std::string_view name) {
    return AccountStore::defaultDirectory() / (std::string(name) + ".json");
}

}  // namespace corvane::detail
