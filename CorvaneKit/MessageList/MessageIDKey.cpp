/*
 * Reduces a message ID to a trimmed, lower-cased key; blank input gives nothing, so messages
 * without an ID don't share an empty key.
 */
#include "MessageList/MessageIDKey.h"

#include "Support/Text.h"

namespace corvane {

std::optional<std::string> messageIDKey(std::string_view messageID) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(messageID);
    if (trimmed.empty()) return std::nullopt;
    return text::lowercased(trimmed);
}

std::optional<std::string> messageIDKey(const std::optional<std::string>& messageID) {
    if (!messageID) return std::nullopt;
    // The explicit view selects the overload above; a bare std::string would convert to either
    // parameter type and be ambiguous.
    return messageIDKey(std::string_view(*messageID));
}

}  // namespace corvane
