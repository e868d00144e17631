/*
 * Maps the permission steps to their stored names and panel texts, and maps tool names to the step
 * they need. The lookups scan small constant tables, and text that matches no row comes back as
 * nullopt rather than as a default step, so the caller has to decide what an unknown name means.
 * Sets of scopes pass through the JSON codec at the end, which builds on the codec for a single
 * scope.
 */
#include "MCP/MCPScope.h"

#include <array>

namespace corvane {

namespace {
// Static storage, so the span from allCases() stays valid for the whole program.
constexpr std::array<MCPScope, 5> kMCPScopeCases{MCPScope::readMetadata, MCPScope::readBodies, MCPScope::draft,
                                         MCPScope::organize, MCPScope::send};

struct ToolScope {
    std::string_view tool;
    MCPScope scope;
};
// Archive, move, flag and mark_read share organize, so they are granted together. A tool without a
// row here gets nullopt from forTool().
constexpr ToolScope kToolScopes[] = {
    {"list_mailboxes", MCPScope::readMetadata},
    {"list_messages", MCPScope::readMetadata},
    {"search_messages", MCPScope::readMetadata},
    {"get_thread", MCPScope::readBodies},
    {"create_draft", MCPScope::draft},
    {"archive", MCPScope::organize},
    {"move", MCPScope::organize},
    {"flag", MCPScope::organize},
    {"mark_read", MCPScope::organize},
    {"send_draft", MCPScope::send},
};
}  // namespace

std::string_view MCPScope::rawValue() const {
    for (const auto& entry : kMCPScopeNames)
        if (entry.value == *this) return entry.name;
    // Reached only by a value with no row in kMCPScopeNames.
    return "readMetadata";
}

std::optional<MCPScope> MCPScope::fromRawValue(std::string_view text) {
    for (const auto& entry : kMCPScopeNames)
        if (entry.name == text) return entry.value;
    return std::nullopt;
}

std::span<const MCPScope> MCPScope::allCases() { return kMCPScopeCases; }

std::optional<MCPScope> MCPScope::forTool(std::string_view toolName) {
    for (const ToolScope& entry : kToolScopes)
        if (entry.tool == toolName) return entry.scope;
    return std::nullopt;
}

const std::set<MCPScope>& MCPScope::defaultScopes() {
    static const std::set<MCPScope> scopes{MCPScope::readMetadata};
    return scopes;
}

std::string_view MCPScope::title() const {
    switch (value_) {
        case readMetadata:
            return "See senders and subjects";
        case readBodies:
            return "Read message text";
        case draft:
            return "Write drafts";
        case organize:
            return "Archive, move and flag";
        case send:
            return "Ask to send";
    }
    return "";
}

std::string_view MCPScope::detail() const {
    switch (value_) {
        case readMetadata:
            return "Accounts, mailboxes, senders, recipients, subjects and dates.";
        case readBodies:
            return "The text of messages and previews. One-time codes and sign-in links stay hidden.";
        case draft:
            return "Saves drafts in your Drafts mailbox. Nothing is sent.";
        case organize:
            return "Archive, move, flag and mark read. Each change can be undone.";
        case send:
            return "Each send still waits for you to click Send in Corvane, showing every recipient.";
    }
    return "";
}

void JsonCodec<std::set<MCPScope>>::write(const JsonWriter& out, const std::set<MCPScope>& scopes) {
    JsonArrayWriter array = out.array();
    // A std::set iterates in ascending order, so {send, draft} is written as draft, then send.
    for (const MCPScope scope : scopes) array.add(scope);
}

JsonResult<std::set<MCPScope>> JsonCodec<std::set<MCPScope>>::read(const JsonReader& in) {
    auto list = in.read<std::vector<MCPScope>>();
    if (!list) return std::unexpected(std::move(list.error()));
    // Order and duplicates are lost: send, draft, send becomes {draft, send}. An empty array gives
    // an empty set, not defaultScopes().
    return std::set<MCPScope>(list->begin(), list->end());
}

}  // namespace corvane
