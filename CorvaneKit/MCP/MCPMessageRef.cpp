/*
 * Converts a message reference to its slash-separated id text and back, and hashes it. The writer
 * puts the mailbox last, so the reader splits at the first two slashes only and takes everything
 * after them as the mailbox. The hash mixes the same three fields that equality compares, so equal
 * references hash alike.
 */
#include "MCP/MCPMessageRef.h"

#include <charconv>

#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

std::string MCPMessageRef::idString() const {
    std::string text = text::asciiLowercased(accountID.string());
    text += '/';
    text += std::to_string(uid);
    text += '/';
    text += mailbox;
    return text;
}

std::optional<MCPMessageRef> MCPMessageRef::fromIDString(std::string_view text) {
    const std::size_t first = text.find('/');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find('/', first + 1);
    if (second == std::string_view::npos) return std::nullopt;

    // The UUID ends at the first slash; a mailbox such as "Work/2024" keeps its own.
    const std::optional<Uuid> account = Uuid::parse(text.substr(0, first));
    if (!account) return std::nullopt;

    const std::string_view uidText = text.substr(first + 1, second - first - 1);
    if (uidText.empty()) return std::nullopt;
    for (const char c : uidText) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint32_t uid = 0;
    const auto [end, error] = std::from_chars(uidText.data(), uidText.data() + uidText.size(), uid);
    // 4294967296 overflows and fails here, as does 0. Leading zeros pass, so "007" reads as 7 and
    // is written back as "7".
    if (error != std::errc() || end != uidText.data() + uidText.size() || uid == 0) return std::nullopt;

    const std::string_view mailbox = text.substr(second + 1);
    if (mailbox.empty()) return std::nullopt;
    return MCPMessageRef{*account, std::string(mailbox), uid};
}

}  // namespace corvane

std::size_t std::hash<corvane::MCPMessageRef>::operator()(const corvane::MCPMessageRef& ref) const noexcept {
    std::size_t seed = std::hash<corvane::Uuid>{}(ref.accountID);
    corvane::hashCombine(seed, std::hash<std::string>{}(ref.mailbox));
    corvane::hashCombine(seed, std::hash<std::uint32_t>{}(ref.uid));
    return seed;
}
