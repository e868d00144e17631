#include "Triage/OutboxStore.h"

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

std::expected<Outbox, FileError> OutboxStore::change(const std::function<void(Outbox&)>& change,
                                                     const Outbox& whenMissing) const {
    const std::filesystem::path& file = store_.fileURL();
    if (auto made = AtomicFile::createFolders(file.parent_path(), 0700); !made)
        return std::unexpected(FileError{{}, file, made.error()});
    const FileChangeLock held(file);
    if (!held.held()) return std::unexpected(FileError{{}, file, "the outbox lock file: " + held.error()});
    auto loaded = loadChecked();
    if (loaded.isUnreadable())
        return std::unexpected(FileError{{}, file, "the outbox couldn't be read, so it isn't written"});
    const Outbox before = loaded.isMissing() ? whenMissing : loaded.value().value_or(Outbox{});
    Outbox after = before;
    change(after);
    if (after == before && !loaded.isMissing()) return after;
    if (auto saved = store_.save(after); !saved) return std::unexpected(saved.error());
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
