#pragma once
// The move palette's request: it is open while the store's requests hold one.
#include <set>
#include <string>

#include "Support/Uuid.h"

namespace corvane {

struct MoveRequest {
    Uuid id;
    std::set<std::string> messageIDs;  // MessageSummary ids of the messages to act on
    bool copy = false;                 // copy instead of move
    std::string title;                 // the palette's heading

    friend bool operator==(const MoveRequest&, const MoveRequest&) = default;
};

}  // namespace corvane
