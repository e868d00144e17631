#pragma once
// One logged MCP event: which AI app, which tool, what was done in one line, how it ended, and
// how to reverse it when it was a reversible change.
#include <optional>
#include <string>
#include <string_view>

#include "MCP/MCPScope.h"
#include "MCP/MCPUndoAction.h"
#include "Support/Date.h"
#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MCPActivityEntry {
    enum class Outcome { read, done, denied, failed, cancelled, undone };

    Uuid id;
    Date date;
    std::string client;   // the app's name as shown; cleaned by make()
    std::string tool;     // the tool name, or the host's word for another event
    std::string summary;  // one line; cleaned by make()
    Outcome outcome = Outcome::read;
    std::optional<MCPUndoAction> undo;
    std::optional<std::string> clientKey;
    std::optional<std::string> clientTrust;
    std::optional<MCPScope> scope;

    // A new entry: `client` and `summary` cleaned like every text an AI app controls (links and
    // codes hidden, one line, at most 160 characters); the rest stored as given. An entry read
    // from a file is kept as the file has it.
    static MCPActivityEntry make(Uuid id, Date date, std::string_view client, std::string tool,
                                 std::string_view summary, Outcome outcome, std::optional<MCPUndoAction> undo,
                                 std::optional<std::string> clientKey, std::optional<std::string> clientTrust,
                                 std::optional<MCPScope> scope);

    // A change that was carried out and can be reversed.
    bool canUndo() const { return outcome == Outcome::done && undo.has_value(); }

    friend bool operator==(const MCPActivityEntry&, const MCPActivityEntry&) = default;
};

// "read", "done", "denied", "failed", "cancelled", "undone".
std::string_view outcomeWord(MCPActivityEntry::Outcome outcome);

inline constexpr JsonEnumName<MCPActivityEntry::Outcome> kMCPActivityOutcomeNames[] = {
    {MCPActivityEntry::Outcome::read, "read"},           {MCPActivityEntry::Outcome::done, "done"},
    {MCPActivityEntry::Outcome::denied, "denied"},       {MCPActivityEntry::Outcome::failed, "failed"},
    {MCPActivityEntry::Outcome::cancelled, "cancelled"}, {MCPActivityEntry::Outcome::undone, "undone"}};
template <>
struct JsonCodec<MCPActivityEntry::Outcome>
    : JsonEnumCodec<MCPActivityEntry::Outcome, kMCPActivityOutcomeNames> {};

template <>
struct JsonCodec<MCPActivityEntry> {
    static void write(const JsonWriter& out, const MCPActivityEntry& entry);
    static JsonResult<MCPActivityEntry> read(const JsonReader& in);
};

}  // namespace corvane
