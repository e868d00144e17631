/*
 * Keeps the drafts in a map by id, filled from the store at construction; each change edits the
 * map first and then queues a write of all of it.
 */
#include "AIAccess/core/MCPDraftsBook.h"

#include "Accounts/LocalJSONStore.h"

namespace corvane {

MCPDraftsBook::MCPDraftsBook(const std::filesystem::path& supportDirectory, const asio::any_io_executor& executor,
                             Date now)
    : store_(std::make_unique<LocalJSONStore<MCPDraftRecordList>>(supportDirectory / fileName, executor)) {
    const auto loaded = store_->load();
    // Without a readable file the book starts empty.
    if (!loaded) return;
    for (const auto& record : loaded->records) {
        // A record dated after now has a negative age and is kept.
        if (now - record.created >= maximumAge) continue;
        records_.try_emplace(record.id, record);  // the first of two records with one id wins
    }
}

MCPDraftsBook::~MCPDraftsBook() = default;

std::optional<MCPDraftRecord> MCPDraftsBook::record(const Uuid& id) const {
    const auto found = records_.find(id);
    if (found == records_.end()) return std::nullopt;
    return found->second;
}

void MCPDraftsBook::add(MCPDraftRecord record) {
    // The id is copied first because the record is moved from in the same call that needs the key.
    const auto id = record.id;
    records_.insert_or_assign(id, std::move(record));
    save();
}

void MCPDraftsBook::remove(const Uuid& id) {
    records_.erase(id);
    save();
}

void MCPDraftsBook::removeMessageID(std::string_view messageID) {
    // Several records can match and all of them go; drafts without a message ID stay.
    std::erase_if(records_, [&](const auto& item) {
        return item.second.draft.messageID && *item.second.draft.messageID == messageID;
    });
    save();
}

void MCPDraftsBook::save() const {
    MCPDraftRecordList list;
    for (const auto& [id, record] : records_) list.records.push_back(record);
    store_->saveAsync(std::move(list));
}

asio::awaitable<void> MCPDraftsBook::flush() const {
    auto done = store_->flush();
    co_await std::move(done);
}

}  // namespace corvane
