/*
 * Takes sender keys from the email address alone; a failed normalisation reaches the caller as no
 * key.
 */
#include "Protocols/SenderKey.h"

#include "MIME/NormalizedAddress.h"

namespace corvane::SenderKey {

std::optional<std::string> key(const MessageSummary& summary) {
    if (summary.from.empty()) return std::nullopt;
    return key(summary.from.front());
}

std::optional<std::string> key(const MailAddress& address) { return normalizedAddress(address.email); }

std::string domainPart(std::string_view address) {
    // Searching from the end handles a quoted local part: "x@y"@c.org gives c.org.
    const auto at = address.rfind('@');
    if (at == std::string_view::npos) return std::string(address);
    return std::string(address.substr(at + 1));
}

}  // namespace corvane::SenderKey
