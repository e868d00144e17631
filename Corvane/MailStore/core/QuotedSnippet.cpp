#include "MailStore/core/QuotedSnippet.h"

#include "MailStore/core/OpenMessage.h"
#include "Support/Text.h"

namespace corvane {

std::string quotedSnippet(std::optional<std::string_view> subject) {
    if (!subject) return {};
    const std::string_view trimmed = text::trimWhitespace(*subject);
    if (trimmed.empty()) return {};
    std::string body(trimmed);
    if (text::characterCount(trimmed) > 48) body = text::characterPrefix(trimmed, 46) + "\u2026";
    return "\u201C" + body + "\u201D";
}

std::string threadSummaryKey(const std::vector<OpenMessage>& thread) {
    std::string key = thread.empty() ? std::string() : thread.front().summary.id();
    return key + "#" + std::to_string(thread.size());
}

}  // namespace corvane
