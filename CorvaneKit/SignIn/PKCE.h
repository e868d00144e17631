#pragma once
// Proof Key for Code Exchange (RFC 7636, method S256) for the browser sign-in, and the random
// state value that ties the redirect to the request.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

struct PKCE {
    std::string verifier;   // the random code verifier, sent with the code request
    std::string challenge;  // its S256 transform, sent in the authorisation URL

    static constexpr std::string_view method = "S256";

    PKCE() = default;
    // The pair for a given verifier; the verifier is not validated.
    explicit PKCE(std::string verifier);

    // A fresh verifier (32 random bytes: 43 base64url characters) and its challenge.
    static PKCE generate();
    // base64url(SHA-256(UTF-8 bytes of the verifier)): always 43 characters.
    static std::string challengeFor(std::string_view verifier);
    // 43 to 128 bytes, each an RFC 3986 unreserved character.
    static bool isValidVerifier(std::string_view verifier);
    // 16 random bytes as base64url: 22 characters.
    static std::string makeState();
    // Unpadded base64url (RFC 4648 section 5).
    static std::string base64URL(std::span<const std::uint8_t> bytes);

    friend bool operator==(const PKCE&, const PKCE&) = default;
};

}  // namespace corvane
