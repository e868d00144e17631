#pragma once
// The log of what AI apps did and were refused, newest first, at most 500 entries through its own
// operations. A plain value: the host loads it, changes it and saves it (mcp-activity.json).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "MCP/MCPActivityEntry.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

class MCPActivityLog {
public:
    static constexpr std::size_t maxEntries = 500;

    MCPActivityLog() = default;
    // Sorted newest first (stable for equal dates) and cut to the newest 500.
    explicit MCPActivityLog(std::vector<MCPActivityEntry> entries);

    // As the newest entry; the oldest beyond 500 are dropped.
    void insert(MCPActivityEntry entry);
    // The first entry with this id becomes undone (its undo record stays); an unknown id does
    // nothing.
    void markUndone(const Uuid& id);
    void removeAll() { entries_.clear(); }

    const std::vector<MCPActivityEntry>& entries() const { return entries_; }
    const MCPActivityEntry* entry(const Uuid& id) const;
    // Entries that are not plain reads, and the refused ones, in log order.
    std::vector<MCPActivityEntry> changes() const;
    std::vector<MCPActivityEntry> refusals() const;

    // A header line and one line per entry with the date, app, identity key, tool, scope,
    // outcome and summary, separated by tabs; tabs inside a field become spaces, a missing key or
    // scope is "-". No line feed after the last line.
    std::string tsvExport() const;

    friend bool operator==(const MCPActivityLog&, const MCPActivityLog&) = default;

private:
    friend struct JsonCodec<MCPActivityLog>;
    std::vector<MCPActivityEntry> entries_;
};

// {"entries":[...]}; read as the file has it (no sorting or cut).
template <>
struct JsonCodec<MCPActivityLog> {
    static void write(const JsonWriter& out, const MCPActivityLog& log);
    static JsonResult<MCPActivityLog> read(const JsonReader& in);
};

}  // namespace corvane
