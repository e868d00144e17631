#include "Triage/OutboxStore.h"

#include <algorithm>
#include <utility>

#include "Accounts/AccountStore.h"
#include "Accounts/OwnerLock.h"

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

std::size_t OutboxStore::failInterruptedSends() const {
    if (!lock_.isHeld()) return 0;
    auto loaded = loadChecked().value();
    if (!loaded) return 0;
    const auto sending =
        std::ranges::count_if(loaded->items, [](const OutboxItem& item) { return item.isSending(); });
    if (sending == 0) return 0;
    loaded->failInterruptedSends();
    if (!save(*loaded)) return 0;
    return static_cast<std::size_t>(sending);
}

}  // namespace corvane
