#pragma once
// The XOAUTH2 SASL mechanism's two formats: the client's initial response and the server's
// base64 JSON error challenge, with the words shown for a refusal.
#include <optional>
#include <string>
#include <string_view>

namespace corvane::XOAUTH2 {

// base64("user=" user 0x01 "auth=Bearer " token 0x01 0x01), padded, on one line.
std::string initialResponse(std::string_view user, std::string_view accessToken);

struct ServerError {
    std::optional<std::string> status;   // such as "401"
    std::optional<std::string> schemes;  // the schemes the server accepts
    std::optional<std::string> scope;    // the scope it wanted

    // The challenge text without its protocol prefix: trimmed of spaces and tabs (not line
    // breaks), padded with "=" to a multiple of 4, strictly base64-decoded and read as a JSON
    // object; nullopt when any of that fails. "{}" gives a record with nothing in it.
    static std::optional<ServerError> fromChallenge(std::string_view challenge);

    // The sentence for the refusal, chosen by the status.
    std::string message() const;

    friend bool operator==(const ServerError&, const ServerError&) = default;
};

}  // namespace corvane::XOAUTH2
