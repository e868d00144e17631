#include "Compose/RichLink.h"

#include <array>

#include "MIME/MailAddress.h"
#include "Support/Text.h"

namespace corvane::RichLink {

std::optional<std::string> normalized(std::string_view target) {
    const std::string_view trimmed = text::trimWhitespaceAndNewlines(target);
    if (trimmed.empty()) return std::nullopt;
    for (std::size_t i = 0; i < trimmed.size();)
        if (text::isWhitespaceOrNewline(text::nextScalar(trimmed, i))) return std::nullopt;

    // Only the ASCII letters of a scheme or host matter to the tests below.
    const std::string lower = text::asciiLowercased(trimmed);
    static constexpr std::array<std::string_view, 4> kAllowed{"https://", "http://", "mailto:", "tel:"};
    for (const std::string_view prefix : kAllowed) {
        if (!lower.starts_with(prefix)) continue;
        if (trimmed.size() > prefix.size()) return std::string(trimmed);
        return std::nullopt;
    }

    // A scheme we do not allow (javascript:, ftp:); a colon after a dotted host is a port.
    if (const std::size_t colon = lower.find(':');
        colon != std::string::npos && lower.substr(0, colon).find('.') == std::string::npos)
        return std::nullopt;

    if (MailAddress::looksValid(trimmed) && trimmed.find('/') == std::string_view::npos)
        return "mailto:" + std::string(trimmed);

    const std::vector<std::string_view> pieces = text::nonEmptyPieces(lower, '/');
    if (pieces.empty()) return std::nullopt;
    const std::string_view host = pieces.front();
    if (host.find('.') != std::string_view::npos && !host.starts_with('.') && !host.ends_with('.'))
        return "https://" + std::string(trimmed);
    return std::nullopt;
}

}  // namespace corvane::RichLink
