/*
 * Turns an undo action into a JSON object whose one key names its kind, and back again. Writing
 * picks the key from the type the variant holds; reading picks the type from the key it finds,
 * then requires every field that writing emits. The field names in both methods must therefore
 * stay identical, or written data no longer reads back.
 */
#include "MCP/MCPUndoAction.h"

namespace corvane {

void JsonCodec<MCPUndoAction>::write(const JsonWriter& out, const MCPUndoAction& undo) {
    if (const auto* move = std::get_if<MCPUndoAction::Move>(&undo.action)) {
        out.oneOf("move")
            .set("accountID", move->accountID)
            .set("from", move->from)
            .set("to", move->to)
            .set("messageIDs", move->messageIDs);
    } else if (const auto* flag = std::get_if<MCPUndoAction::Flag>(&undo.action)) {
        out.oneOf("flag")
            .set("accountID", flag->accountID)
            .set("mailbox", flag->mailbox)
            .set("uids", flag->uids)
            .set("flag", flag->flag)
            .set("on", flag->on);
    } else if (const auto* draft = std::get_if<MCPUndoAction::Draft>(&undo.action)) {
        out.oneOf("draft").set("accountID", draft->accountID).set("messageID", draft->messageID);
    }
}

JsonResult<MCPUndoAction> JsonCodec<MCPUndoAction>::read(const JsonReader& in) {
    // The index is the position in this list and the switch relies on it: 0 is move, 1 is flag, 2
    // is draft. Reordering the names means renumbering the cases.
    auto found = in.oneOf({"move", "flag", "draft"});
    if (!found) return std::unexpected(std::move(found.error()));
    JsonObjectReader& o = found->payload;
    switch (found->index) {
        case 0: {
            MCPUndoAction::Move move;
            o.required("accountID", move.accountID)
                .required("from", move.from)
                .required("to", move.to)
                .required("messageIDs", move.messageIDs);
            return o.result(MCPUndoAction{std::move(move)});
        }
        case 1: {
            MCPUndoAction::Flag flag;
            o.required("accountID", flag.accountID)
                .required("mailbox", flag.mailbox)
                .required("uids", flag.uids)
                .required("flag", flag.flag)
                .required("on", flag.on);
            return o.result(MCPUndoAction{std::move(flag)});
        }
        // Index 2, but also whatever name is appended to the list, so a new kind needs its own
        // case here and its own branch in write.
        default: {
            MCPUndoAction::Draft draft;
            o.required("accountID", draft.accountID).required("messageID", draft.messageID);
            return o.result(MCPUndoAction{std::move(draft)});
        }
    }
}

}  // namespace corvane
