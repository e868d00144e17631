/*
 * Turns the redirect URL the browser comes back with into an authorization code or an OAuthError.
 * parse reads the query items once and judges them in a fixed order: a reported error first, then
 * the state, then the code, so a code is not returned unless the state matched.
 * shortenedDescription cuts the server's prose down to one sentence for the error detail and keeps
 * no state.
 */
#include "SignIn/OAuthCallback.h"

#include "SignIn/FormEncoding.h"

#include <optional>
#include <vector>

namespace corvane::OAuthCallback {

namespace {

// The value of the first item called `name`; an item without "=" counts as absent.
std::optional<std::string> itemValue(const std::vector<FormEncoding::QueryItem>& items,
                                     std::string_view name) {
    // The first item with the name decides, even when it has no value: in "code&code=x" the code
    // is absent.
    for (const auto& item : items) {
        if (item.name == name) return item.value;
    }
    return std::nullopt;
}

// Byte length of the line break starting at text[i], or 0: LF, VT, FF, CR, NEL, LS, PS.
std::size_t lineBreakLength(std::string_view text, std::size_t i) {
    // Unsigned, because bytes such as 0xC2 and 0xE2 would compare as negative numbers where char
    // is signed.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x0A && c <= 0x0D) return 1;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) return 2;
    if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80) {
        const auto last = static_cast<unsigned char>(text[i + 2]);
        if (last == 0xA8 || last == 0xA9) return 3;
    }
    return 0;
}

}  // namespace

std::string shortenedDescription(std::string_view description) {
    std::string_view line = description;
    for (std::size_t i = 0; i < description.size(); ++i) {
        if (lineBreakLength(description, i) > 0) {
            line = description.substr(0, i);
            break;
        }
    }
    // For "Consent needed. Ask again." the cut at ". " drops the full stop too, so it is put back:
    // "Consent needed." A dot without a space after it, as in "2.0", doesn't end a sentence.
    const std::size_t sentenceEnd = line.find(". ");
    if (sentenceEnd == std::string_view::npos) return std::string(line);
    return std::string(line.substr(0, sentenceEnd)) + ".";
}

std::expected<std::string, OAuthError> parse(std::string_view url, std::string_view expectedState) {
    const auto items = FormEncoding::queryItems(url);
    if (const auto error = itemValue(items, "error")) {
        const auto description = itemValue(items, "error_description");
        std::string detail = description ? shortenedDescription(*description) : std::string();
        if (*error == "access_denied" || *error == "consent_required" || *error == "interaction_required") {
            return std::unexpected(OAuthError::accessDenied(std::move(detail)));
        }
        if (*error == "temporarily_unavailable" || *error == "server_error") {
            return std::unexpected(OAuthError::temporary(std::move(detail)));
        }
        // An unlisted code is kept in the text, as in "invalid_scope. Bad scope."
        return std::unexpected(OAuthError::misconfigured(*error + ". " + detail));
    }
    const auto state = itemValue(items, "state");
    if (!state || *state != expectedState) {
        return std::unexpected(OAuthError::invalidCallback("The state didn't match."));
    }
    if (auto code = itemValue(items, "code"); code && !code->empty()) return std::move(*code);
    return std::unexpected(OAuthError::invalidCallback("No authorization code."));
}

}  // namespace corvane::OAuthCallback
