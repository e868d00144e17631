/*
 * Runs the flags through the IMAP client's own sanitizer, then drops by lower-cased comparison
 * those a copy must not carry; the kept ones retain their original spelling.
 */
#include "Sync/TransferFlags.h"

#include "Protocols/IMAPClient.h"
#include "Support/Text.h"

namespace corvane::TransferFlags {

std::vector<std::string> forAppend(const std::vector<std::string>& flags) {
    std::vector<std::string> kept;
    for (std::string& flag : IMAPClient::sanitizedFlags(flags)) {
        const std::string lower = text::asciiLowercased(flag);
        if (lower == "\\recent" || lower == "\\deleted" || flag.empty()) continue;
        kept.push_back(std::move(flag));
    }
    return kept;
}

}  // namespace corvane::TransferFlags
