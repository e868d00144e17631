/*
 * Builds the tooltip text, leaving out the key hint when the key is empty.
 */
#include "List/core/NeedsReplyChip.h"

namespace corvane {

std::string NeedsReplyChip::help(std::string_view key) {
    if (key.empty()) return "Someone is waiting on your reply.";
    return "Someone is waiting on your reply. Press " + std::string(key) + " if it doesn\u2019t need one.";
}

}  // namespace corvane
