#pragma once
// Readers for the `arguments` object of a tools/call: each finds one argument by its key, checks
// its shape and limits, and returns the value or a Problem whose message is written for the model
// (the tool dispatcher returns it word for word as a failed tool result). A member that is JSON
// null counts as missing. No reader changes the arguments.
//
// Mailbox paths named by an AI app, inside message ids or as a mailbox argument, are only taken
// when they name one of the account's known mailboxes: the overloads below that take the known
// mailboxes refuse any other path.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MCP/MCPJSON.h"
#include "MCP/MCPMessageRef.h"
#include "Support/Date.h"

namespace corvane {

struct MCPToolDefinition;

namespace MCPArguments {

struct Problem {
    std::string message;
    friend bool operator==(const Problem&, const Problem&) = default;
};

using Arguments = MCPJSON::Object;
template <class T>
using Result = std::expected<T, Problem>;

// Whether a mailbox path (as the server names it) is one of an account's known mailboxes.
using KnownMailbox = std::function<bool(const Uuid& accountID, std::string_view mailbox)>;

// A text of at most maxLength characters (grapheme clusters); nullopt for a missing optional
// argument. A required text must not be blank, but is returned untrimmed.
Result<std::optional<std::string>> string(const Arguments& arguments, std::string_view key, bool required,
                                          std::size_t maxLength);
// A list of texts (other elements skipped) or one text as a list of one; empty when a missing
// argument is optional.
Result<std::vector<std::string>> strings(const Arguments& arguments, std::string_view key, bool required);
// A required, non-empty list of at most 200 message ids, parsed, repeats dropped (first kept).
Result<std::vector<MCPMessageRef>> messageRefs(const Arguments& arguments, std::string_view key);
// The same, each id's mailbox checked against the account's known mailboxes: an id whose
// mailbox is not one of them is not a message id of ours.
Result<std::vector<MCPMessageRef>> messageRefs(const Arguments& arguments, std::string_view key,
                                               const KnownMailbox& known);
// An ISO 8601 date-time to the second with a zone ("2026-11-01T09:30:00Z") or a full date
// ("2026-11-01", midnight UTC); nullopt when missing.
Result<std::optional<Date>> date(const Arguments& arguments, std::string_view key);
// A boolean, or the text "true" or "false"; the default when missing.
Result<bool> boolean(const Arguments& arguments, std::string_view key, bool defaultValue);
// A whole number (MCPJSON::intValue) clamped into [minimum, maximum]; the default, unclamped,
// when missing.
Result<std::int64_t> integer(const Arguments& arguments, std::string_view key, std::int64_t defaultValue,
                             std::int64_t minimum, std::int64_t maximum);
// Refuses the first argument, in sorted key order, that the tool's schema does not list.
Result<void> rejectUnknown(const Arguments& arguments, const MCPToolDefinition& tool);
// A required mailbox path that must be one of `known` exactly ("INBOX" in any letter case);
// returns the known spelling.
Result<std::string> mailbox(const Arguments& arguments, std::string_view key,
                            std::span<const std::string> known);

}  // namespace MCPArguments

}  // namespace corvane
