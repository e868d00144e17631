#pragma once
// A confirmation the list asks for before deleting messages for good: the messages that could not
// go to Trash (already there, or the account has none).
#include <string>
#include <vector>

#include "Support/Uuid.h"

namespace corvane {

struct BulkDeleteRequest {
    Uuid id;
    std::vector<std::string> messageIDs;

    friend bool operator==(const BulkDeleteRequest&, const BulkDeleteRequest&) = default;
};

}  // namespace corvane
