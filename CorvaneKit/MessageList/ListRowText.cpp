/*
 * Shortens a conversation's sender names to one line and decides whether a sender's address is
 * worth showing beside the name. The summary trims first, then shortens, then drops repeats, and
 * only then applies the limit, so repeated senders don't use up places. The address hint works on
 * the normalised address throughout.
 */
#include "MessageList/ListRowText.h"

#include <algorithm>

#include "MIME/NormalizedAddress.h"
#include "Support/Text.h"

namespace corvane::ListRowText {

namespace {

// An address gives its local part, a name its first word; a text of separators only stays.
std::string shortName(std::string_view name) {
    // An "@" anywhere makes the text count as an address. "Ann Lee" gives "Ann"; a lone "@" has no
    // pieces and comes back unchanged.
    const char separator = name.find('@') != std::string_view::npos ? '@' : ' ';
    const auto pieces = text::nonEmptyPieces(name, separator);
    return std::string(pieces.empty() ? name : pieces.front());
}

}  // namespace

std::string senderSummary(const std::vector<std::string>& names, std::int64_t limit) {
    // Views into `names`, valid for the length of this call; the result is copied out.
    std::vector<std::string_view> trimmed;
    for (const std::string& name : names) {
        const std::string_view t = text::trimSpacesAndTabs(name);
        if (!t.empty()) trimmed.push_back(t);
    }
    if (trimmed.empty()) return {};
    if (trimmed.size() == 1) return std::string(trimmed.front());

    std::vector<std::string> shortNames;
    for (std::string_view name : trimmed) {
        std::string s = shortName(name);
        // Compares the shortened forms, so "Ann Lee" and "Ann Moe" become a single "Ann". The
        // search keeps the order of first appearance.
        if (std::find(shortNames.begin(), shortNames.end(), s) == shortNames.end()) shortNames.push_back(std::move(s));
    }

    const std::size_t count = shortNames.size();
    const std::size_t shown = static_cast<std::size_t>(std::max<std::int64_t>(limit, 1));
    std::string out;
    // With a limit of 3 and five names A to E, head is 2 and the text is "A, B … E": the last name
    // takes one of the three places.
    const std::size_t head = shown >= count ? count : shown - 1;
    for (std::size_t i = 0; i < head; ++i) {
        if (i > 0) out += ", ";
        out += shortNames[i];
    }
    if (shown < count) {
        out += " \u2026 ";
        out += shortNames.back();
    }
    return out;
}

std::optional<std::string> addressHint(const std::optional<std::string>& name,
                                       const std::optional<std::string>& address,
                                       const std::function<bool(std::string_view)>& isOwn) {
    if (!address) return std::nullopt;
    std::optional<std::string> normalized = normalizedAddress(*address);
    // isOwn runs only on an address that was successfully normalised.
    if (!normalized || isOwn(*normalized) || !name) return std::nullopt;
    const std::string_view trimmed = text::trimSpacesAndTabs(*name);
    if (trimmed.empty()) return std::nullopt;
    if (text::lowercased(trimmed).find(*normalized) != std::string::npos) return std::nullopt;
    return normalized;
}

std::optional<std::string> addressHint(const std::optional<std::string>& name,
                                       const std::optional<std::string>& address, const std::set<std::string>& own) {
    // The set is keyed by std::string without a transparent comparator, so the view is copied for
    // the lookup.
    return addressHint(name, address, [&own](std::string_view normalized) {
        return own.find(std::string(normalized)) != own.end();
    });
}

}  // namespace corvane::ListRowText
