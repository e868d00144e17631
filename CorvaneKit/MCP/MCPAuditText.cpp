#include "MCP/MCPAuditText.h"

#include "AI/SensitiveTextRedactor.h"
#include "Support/Text.h"
#include "Trust/RecipientGuard.h"

namespace corvane::MCPAuditText {

std::string clean(std::string_view text) {
    const std::string redacted = SensitiveTextRedactor::redact(SensitiveTextRedactor::hideSignInLinks(text));
    // One character past the limit tells a text that fits from one that must be cut.
    std::string cleaned = RecipientGuard::cleaned(redacted, maxLength + 1);
    if (text::characterCount(cleaned) <= maxLength) return cleaned;
    return text::characterPrefix(cleaned, maxLength - 1) + "…";
}

}  // namespace corvane::MCPAuditText
