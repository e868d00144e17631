#pragma once
// The fixed catalogue of the ten mail tools that AI apps may call over MCP, in catalogue order,
// and the rule that keeps junk and trash mailboxes away from AI apps. Built once on first use
// (thread-safe), then shared and never changed.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "Accounts/SpecialUse.h"
#include "MCP/MCPToolDefinition.h"

namespace corvane::MCPTools {

inline constexpr std::string_view listMailboxes = "list_mailboxes";
inline constexpr std::string_view listMessages = "list_messages";
inline constexpr std::string_view searchMessages = "search_messages";
inline constexpr std::string_view getThread = "get_thread";
inline constexpr std::string_view createDraft = "create_draft";
inline constexpr std::string_view archive = "archive";
inline constexpr std::string_view move = "move";
inline constexpr std::string_view flag = "flag";
inline constexpr std::string_view markRead = "mark_read";
inline constexpr std::string_view sendDraft = "send_draft";

inline constexpr std::int64_t defaultListLimit = 25;
inline constexpr std::size_t maxMessageIDs = 200;

// The `account` and `message_ids` property schemas that several tools share.
const MCPJSON& accountSchema();
const MCPJSON& messageIDsSchema();

// The ten definitions in catalogue order.
std::span<const MCPToolDefinition> all();
// Those whose access is `read`, and those whose access is `change` or `confirm`, in catalogue order.
const std::vector<MCPToolDefinition>& readTools();
const std::vector<MCPToolDefinition>& writeTools();
// The definition with exactly this name (letter case counts), or nullptr.
const MCPToolDefinition* definition(std::string_view name);

// Whether AI apps may see and use a mailbox, by its special use and its path as the server names
// it (modified UTF-7): junk and trash never, by role or by a well-known name of its last piece.
bool includesMailbox(std::string_view path, std::optional<SpecialUse> specialUse);

}  // namespace corvane::MCPTools
