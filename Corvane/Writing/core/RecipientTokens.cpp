/*
 * Converts between the text of a recipient line and the separate tokens shown in the field. Typed
 * text goes through split, which sends each finished piece through fromTyped and leaves the
 * unfinished end alone; fromLine and line convert a whole line each way. The functions keep no
 * state, and a piece that doesn't parse stays as text so that isBad can mark it.
 */
#include "Writing/core/RecipientTokens.h"

#include "Compose/ComposePreflight.h"
#include "MIME/MailAddress.h"
#include "MIME/NormalizedAddress.h"

namespace corvane {

namespace {

// The result is a view into the argument and lives only as long as that text does. " Ann, ; "
// gives "Ann".
std::string_view trimmedToken(std::string_view text) {
    constexpr std::string_view kTrim = " \t\r\n,;";
    const auto start = text.find_first_not_of(kTrim);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(kTrim) - start + 1);
}

}  // namespace

std::string RecipientTokens::tokenText(const MailAddress& address) { return address.recipientText(); }

std::vector<std::string> RecipientTokens::fromLine(std::string_view text) {
    std::vector<std::string> tokens;
    for (const MailAddress& address : MailAddress::parseList(text)) tokens.push_back(tokenText(address));
    return tokens;
}

std::string RecipientTokens::line(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& token : tokens) {
        const std::string_view piece = trimmedToken(token);
        if (piece.empty()) continue;
        // Testing the output instead of an index means a dropped first token leaves no leading
        // comma.
        if (!out.empty()) out += ", ";
        out += piece;
    }
    return out;
}

std::string RecipientTokens::fromTyped(std::string_view piece) {
    const std::string_view trimmed = trimmedToken(piece);
    if (trimmed.empty()) return {};
    const auto found = MailAddress::parseList(trimmed);
    // Of several addresses in one piece only the first is kept.
    if (!found.empty() && MailAddress::looksValid(found.front().email)) return tokenText(found.front());
    return std::string(trimmed);
}

RecipientTokens::Split RecipientTokens::split(std::string_view typed) {
    Split result;
    // For "a, b; c" the last separator is at 4: "a, b;" is cut into tokens and " c" stays as the
    // rest, its leading space included.
    const auto last = typed.find_last_of(",;\n");
    if (last == std::string_view::npos) {
        result.rest = std::string(typed);
        return result;
    }
    // The pieces are cut where the preflight cuts a line, so quoted names with commas hold.
    std::string head(typed.substr(0, last + 1));
    for (char& c : head)
        if (c == '\n' || c == '\r') c = ',';
    for (const std::string& piece : ComposePreflight::tokens(head)) {
        std::string token = fromTyped(piece);
        if (!token.empty()) result.tokens.push_back(std::move(token));
    }
    result.rest = std::string(typed.substr(last + 1));
    return result;
}

bool RecipientTokens::isBad(std::string_view token) { return !ComposePreflight::isAcceptableRecipient(token); }

std::string RecipientTokens::addressOf(std::string_view token) {
    const auto found = MailAddress::parseList(token);
    if (found.empty()) return {};
    // An address that can't be normalised gives the same empty result as no address.
    return normalizedAddress(found.front().email).value_or(std::string());
}

}  // namespace corvane
