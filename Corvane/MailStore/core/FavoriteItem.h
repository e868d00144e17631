#pragma once
// One entry of the sidebar's favourites: the To Reply list, a smart mailbox or a pinned folder.
// Its id is also its key in the favourites' saved order.
#include <string>
#include <variant>

#include "Organize/FolderPin.h"
#include "Organize/SmartMailbox.h"

namespace corvane {

struct FavoriteItem {
    struct ToReply {
        friend bool operator==(const ToReply&, const ToReply&) = default;
    };
    using Value = std::variant<ToReply, SmartMailbox, FolderPin>;

    Value value;

    // "toReply", "filter:" + the smart mailbox's id, "pin:" + the pin's id (upper-case UUID text).
    std::string id() const {
        if (const auto* filter = std::get_if<SmartMailbox>(&value)) return "filter:" + filter->id.string();
        if (const auto* pin = std::get_if<FolderPin>(&value)) return "pin:" + pin->id.string();
        return "toReply";
    }

    friend bool operator==(const FavoriteItem&, const FavoriteItem&) = default;
};

}  // namespace corvane
