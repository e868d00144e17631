#pragma once
// How one change made by an MCP tool is reversed: messages moved back by Message-ID, a flag set
// back on the same UIDs, or a saved draft replaced by an empty one.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Support/Json.h"
#include "Support/Uuid.h"

namespace corvane {

struct MCPUndoAction {
    // The tool moved these messages (by Message-ID) from mailbox path `from` to `to`.
    struct Move {
        Uuid accountID;
        std::string from;
        std::string to;
        std::vector<std::string> messageIDs;
        friend bool operator==(const Move&, const Move&) = default;
    };
    // The tool set (`on`) or cleared the IMAP flag on these UIDs of the mailbox.
    struct Flag {
        Uuid accountID;
        std::string mailbox;
        std::vector<std::uint32_t> uids;
        std::string flag;
        bool on = false;
        friend bool operator==(const Flag&, const Flag&) = default;
    };
    // The tool saved a draft with this Message-ID in the account's Drafts mailbox.
    struct Draft {
        Uuid accountID;
        std::string messageID;
        friend bool operator==(const Draft&, const Draft&) = default;
    };

    std::variant<Move, Flag, Draft> action;

    friend bool operator==(const MCPUndoAction&, const MCPUndoAction&) = default;
};

// {"move":{...}}, {"flag":{...}} or {"draft":{...}}; other keys beside the one case are ignored.
template <>
struct JsonCodec<MCPUndoAction> {
    static void write(const JsonWriter& out, const MCPUndoAction& undo);
    static JsonResult<MCPUndoAction> read(const JsonReader& in);
};

}  // namespace corvane
