#pragma once
// A pending move or copy of messages to a folder: while the list's state holds one, the folder
// palette is shown, and choosing a folder carries it out.
#include <string>
#include <vector>

#include "Support/Uuid.h"

namespace corvane {

struct MoveRequest {
    Uuid id;                              // new for every request
    std::vector<std::string> messageIDs;  // MessageSummary::id of the messages to move
    bool copy = false;                    // copy into the folder instead of moving
    std::string title;                    // what the palette shows

    friend bool operator==(const MoveRequest&, const MoveRequest&) = default;
};

}  // namespace corvane
