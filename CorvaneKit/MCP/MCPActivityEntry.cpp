/*
 * Builds activity entries, gives an outcome its word, and moves entries to and from JSON. A new
 * entry goes through make(), which cleans the two texts meant for display; one that comes back
 * through read() skips that step and keeps its stored texts. The outcome words come from one table
 * in the header, which the JSON codec of the outcome uses as well.
 */
#include "MCP/MCPActivityEntry.h"

#include <utility>

#include "MCP/MCPAuditText.h"

namespace corvane {

MCPActivityEntry MCPActivityEntry::make(Uuid id, Date date, std::string_view client, std::string tool,
                                        std::string_view summary, Outcome outcome,
                                        std::optional<MCPUndoAction> undo,
                                        std::optional<std::string> clientKey,
                                        std::optional<std::string> clientTrust,
                                        std::optional<MCPScope> scope) {
    // Positional initialisation: the order must follow the field order in the struct. Several
    // neighbours are strings or optional strings, so two swapped values would still compile.
    return MCPActivityEntry{id,
                            date,
                            MCPAuditText::clean(client),
                            std::move(tool),
                            MCPAuditText::clean(summary),
                            outcome,
                            std::move(undo),
                            std::move(clientKey),
                            std::move(clientTrust),
                            scope};
}

std::string_view outcomeWord(MCPActivityEntry::Outcome outcome) {
    for (const auto& entry : kMCPActivityOutcomeNames)
        if (entry.value == outcome) return entry.name;
    // Reached only by a value outside the enum, since the table lists all six outcomes.
    return "read";
}

void JsonCodec<MCPActivityEntry>::write(const JsonWriter& out, const MCPActivityEntry& entry) {
    out.object()
        .set("id", entry.id)
        .set("date", entry.date)
        .set("client", entry.client)
        .set("tool", entry.tool)
        .set("summary", entry.summary)
        .set("outcome", entry.outcome)
        .set("undo", entry.undo)
        .set("clientKey", entry.clientKey)
        .set("clientTrust", entry.clientTrust)
        .set("scope", entry.scope);
}

JsonResult<MCPActivityEntry> JsonCodec<MCPActivityEntry>::read(const JsonReader& in) {
    JsonObjectReader o(in);
    MCPActivityEntry entry;
    // The first six members must be there; undo, key, trust and scope may be absent, as for an
    // event that has nothing to reverse.
    o.required("id", entry.id)
        .required("date", entry.date)
        .required("client", entry.client)
        .required("tool", entry.tool)
        .required("summary", entry.summary)
        .required("outcome", entry.outcome)
        .optional("undo", entry.undo)
        .optional("clientKey", entry.clientKey)
        .optional("clientTrust", entry.clientTrust)
        .optional("scope", entry.scope);
    return o.result(std::move(entry));
}

}  // namespace corvane
