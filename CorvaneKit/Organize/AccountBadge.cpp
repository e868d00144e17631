#include "Organize/AccountBadge.h"

#include <unicode/uchar.h>

#include "Support/ControlCharacters.h"
#include "Support/HashCombine.h"
#include "Support/Text.h"

namespace corvane {

// clang-format off
const std::array<std::string_view, 12> AccountBadge::suggestedSymbols = {
    "briefcase", "house", "person", "building.2", "graduationcap", "heart",
    "star",      "leaf",  "cart",   "hammer",     "globe",         "bolt"};
// clang-format on

AccountBadge::AccountBadge(std::optional<std::string_view> symbol, std::optional<std::string_view> emoji,
                           std::optional<std::string_view> shortLabel) {
    if (symbol) this->symbol = std::string(*symbol);
    if (emoji) this->emoji = normalizedEmoji(*emoji);
    if (shortLabel) this->shortLabel = normalizedShortLabel(*shortLabel);
}

std::optional<std::string> AccountBadge::normalizedEmoji(std::string_view text) {
    const std::string first = text::characterPrefix(text::trimWhitespaceAndNewlines(text), 1);
    if (first.empty()) return std::nullopt;
    std::size_t scalars = 0;
    bool presentation = false;
    bool emojiAboveLatin1 = false;
    for (std::size_t pos = 0; pos < first.size();) {
        const char32_t scalar = text::nextScalar(first, pos);
        ++scalars;
        const auto c = static_cast<UChar32>(scalar);
        presentation = presentation || u_hasBinaryProperty(c, UCHAR_EMOJI_PRESENTATION);
        emojiAboveLatin1 = emojiAboveLatin1 || (scalar > 0xFF && u_hasBinaryProperty(c, UCHAR_EMOJI));
    }
    if (presentation || (scalars > 1 && emojiAboveLatin1)) return first;
    return std::nullopt;
}

std::optional<std::string> AccountBadge::normalizedShortLabel(std::string_view text) {
    std::string kept;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t scalar = text::nextScalar(text, pos);
        // Control characters include CR and LF; the other line breaks are removed with them.
        if (isControlCharacter(scalar) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029) continue;
        text::appendScalar(kept, scalar);
    }
    const std::string_view trimmed = text::trimSpacesAndTabs(kept);
    if (trimmed.empty()) return std::nullopt;
    return text::characterPrefix(trimmed, shortLabelLimit);
}

void JsonCodec<AccountBadge>::write(const JsonWriter& out, const AccountBadge& value) {
    out.object().set("symbol", value.symbol).set("emoji", value.emoji).set("shortLabel", value.shortLabel);
}

JsonResult<AccountBadge> JsonCodec<AccountBadge>::read(const JsonReader& in) {
    JsonObjectReader object(in);
    AccountBadge value;
    object.optional("symbol", value.symbol)
        .optional("emoji", value.emoji)
        .optional("shortLabel", value.shortLabel);
    return object.result(std::move(value));
}

}  // namespace corvane

std::size_t std::hash<corvane::AccountBadge>::operator()(const corvane::AccountBadge& value) const noexcept {
    const std::hash<std::optional<std::string>> part;
    std::size_t seed = part(value.symbol);
    corvane::hashCombine(seed, part(value.emoji));
    corvane::hashCombine(seed, part(value.shortLabel));
    return seed;
}
