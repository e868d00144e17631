#pragma once
// The drafts AI apps made, by draft_id, kept in memory and mirrored in mcp-drafts.json so they
// survive a restart. Loaded once; records two weeks old are forgotten then. Main executor only.
#include <asio/any_io_executor.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "AIAccess/core/MCPDraftRecord.h"
#include "Support/Date.h"
#include "Support/Uuid.h"

namespace corvane {

template <class T>
class LocalJSONStore;

class MCPDraftsBook {
public:
    static constexpr std::string_view fileName = "mcp-drafts.json";
    static constexpr auto maximumAge = std::chrono::seconds(1'209'600);

    // Reads the file in `supportDirectory` and drops records whose age at `now` is 14 days or more;
    // the file keeps them until the next save.
    MCPDraftsBook(const std::filesystem::path& supportDirectory, const asio::any_io_executor& executor, Date now);
    ~MCPDraftsBook();
    MCPDraftsBook(const MCPDraftsBook&) = delete;
    MCPDraftsBook& operator=(const MCPDraftsBook&) = delete;

    const std::map<Uuid, MCPDraftRecord>& records() const { return records_; }
    std::optional<MCPDraftRecord> record(const Uuid& id) const;
    // Each change writes the whole book.
    void add(MCPDraftRecord record);
    void remove(const Uuid& id);
    void removeMessageID(std::string_view messageID);
    // Waits for the writes queued so far.
    asio::awaitable<void> flush() const;

private:
    void save() const;

    std::map<Uuid, MCPDraftRecord> records_;
    std::unique_ptr<LocalJSONStore<MCPDraftRecordList>> store_;
};

}  // namespace corvane
