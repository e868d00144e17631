#include "Triage/OutboxStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "Accounts/AccountStore.h"
#include "Accounts/OwnerLock.h"
#include "Support/AtomicFile.h"
#include "Support/FileChangeLock.h"

namespace corvane {

OutboxStore::OutboxStore(std::filesystem::path fileURL, const OwnerLock& lock,
                         const asio::any_io_executor& executor)
    : store_(std::move(fileURL), executor), lock_(lock) {}

std::filesystem::path OutboxStore::defaultURL() {
    return AccountStore::defaultDirectory() / "Outbox" / "outbox.json";
}

std::expected<void, FileError> OutboxStore::save(const Outbox& outbox) const {
    if (!lock_.isHeld())
        return std::unexpected(
            FileError{{}, store_.fileURL(), "the outbox owner lock isn't held, so the outbox isn't written"});
    return store_.save(outbox);
}

std::optional<OutboxStore::Known> OutboxStore::identify(const std::filesystem::path& file) const {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;
    Known known;
    known.device = static_cast<std::uint64_t>(info.st_dev);
    known.inode = static_cast<std::uint64_t>(info.st_ino);
    known.size = static_cast<std::uint64_t>(info.st_size);
    known.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    known.changed = static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec;
    return known;
}

std::expected<Outbox, FileError> OutboxStore::change(const std::function<void(Outbox&)>& change,
                                                     const Outbox& whenMissing) const {
    const std::filesystem::path& file = store_.fileURL();
    if (auto made = AtomicFile::createFolders(file.parent_path(), 0700); !made)
        return std::unexpected(FileError{{}, file, made.error()});
    const FileChangeLock held(file);
    if (!held.held()) return std::unexpected(FileError{{}, file, "the outbox lock file: " + held.error()});
    const std::lock_guard guard(knownMutex_);
    const auto same = [](const Known& a, const Known& b) {
        return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified == b.modified &&
               a.changed == b.changed;
    };
    // Read again inside the lock, unless the file is exactly the one this store last saw.
    Outbox before;
    bool missing = false;
    const auto now = identify(file);
    if (now && known_ && same(*now, *known_)) {
        before = known_->outbox;
    } else {
        auto loaded = loadChecked();
        if (loaded.isUnreadable())
            return std::unexpected(FileError{{}, file, "the outbox couldn't be read, so it isn't written"});
        missing = loaded.isMissing();
        before = missing ? whenMissing : loaded.value().value_or(Outbox{});
        known_.reset();
        if (now && loaded.isLoaded()) {
            known_ = *now;
            known_->outbox = before;
        }
    }
    Outbox after = before;
    change(after);
    if (after == before && !missing) return after;
    known_.reset();
    if (auto saved = store_.save(after); !saved) return std::unexpected(saved.error());
    if (auto written = identify(file)) {
        known_ = *written;
        known_->outbox = after;
    }
    return after;
}

std::size_t OutboxStore::failInterruptedSends() const {
    if (!lock_.isHeld()) return 0;
    std::size_t sending = 0;
    auto changed = change([&sending](Outbox& outbox) {
        sending = static_cast<std::size_t>(
            std::ranges::count_if(outbox.items, [](const OutboxItem& item) { return item.isSending(); }));
        outbox.failInterruptedSends();
    });
    return changed ? sending : 0;
}

}  // namespace corvane
