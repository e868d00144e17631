/*
 * Builds the base64 text a client sends to sign in with a bearer token, and turns a server's
 * refusal into a sentence for the user. A challenge goes through fromChallenge, which uses
 * textMember to bring three JSON members to text; message then picks the wording by comparing that
 * text. Nothing is kept between calls.
 */
#include "Protocols/XOAUTH2.h"

#include "Support/Base64Strict.h"
#include "Support/Text.h"

#include <nlohmann/json.hpp>

namespace corvane::XOAUTH2 {

namespace {

// Gives strings and numbers as text, so 401 and "401" compare alike in message(); a missing
// member, null, boolean, array or object gives nullopt.
std::optional<std::string> textMember(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    if (found->is_number_unsigned()) return std::to_string(found->get<std::uint64_t>());
    if (found->is_number_float()) {
        // A number written with a fraction or exponent: its shortest decimal form ("401" for
        // 401.0, as JSON numbers print).
        const double value = found->get<double>();
        nlohmann::json number = value;
        std::string text = number.dump();
        if (text.ends_with(".0")) text.resize(text.size() - 2);
        return text;
    }
    return std::nullopt;
}

}  // namespace

std::string initialResponse(std::string_view user, std::string_view accessToken) {
    std::string raw = "user=";
    raw += user;
    // Added apart from "auth": in one literal, "\x01a" would be read as the single byte 0x1A,
    // because a hex escape takes in the hex digits that follow.
    raw += '\x01';
    raw += "auth=Bearer ";
    raw += accessToken;
    raw += "\x01\x01";
    return Base64Strict::encode(raw);
}

std::optional<ServerError> ServerError::fromChallenge(std::string_view challenge) {
    std::string text(text::trimSpacesAndTabs(challenge));
    if (text.empty()) return std::nullopt;
    while (text.size() % 4 != 0) text += '=';
    const auto bytes = Base64Strict::decode(text);
    if (!bytes) return std::nullopt;
    const nlohmann::json json = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return ServerError{textMember(json, "status"), textMember(json, "schemes"), textMember(json, "scope")};
}

std::string ServerError::message() const {
    // An empty optional equals no string, so a missing status falls through to the !status check,
    // which must stay ahead of the final dereference.
    if (status == "401") return "The access token was rejected or has expired.";
    if (status == "403") {
        std::string text = "The account didn't grant mail access";
        if (scope) text += " (" + *scope + ")";
        return text + ".";
    }
    if (status == "400") return "The server didn't accept the sign-in request.";
    if (!status) return "The server rejected the sign-in.";
    return "The server rejected the sign-in (status " + *status + ").";
}

}  // namespace corvane::XOAUTH2
