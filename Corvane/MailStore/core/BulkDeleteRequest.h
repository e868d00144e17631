#pragma once
// A pending confirmation for deleting messages for good, set when the messages of a selection or
// a swipe cannot go to Trash (they lie in it already, or the account has none).
#include <string>
#include <vector>

#include "Support/Uuid.h"

namespace corvane {

struct BulkDeleteRequest {
    Uuid id;                              // new for every request
    std::vector<std::string> messageIDs;  // MessageSummary::id of the messages to delete

    friend bool operator==(const BulkDeleteRequest&, const BulkDeleteRequest&) = default;
};

}  // namespace corvane
