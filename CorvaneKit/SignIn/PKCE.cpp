/*
 * Produces the verifier, challenge and state for a browser sign-in out of random bytes and
 * SHA-256. Raw bytes become text through base64URL, and the constructor derives the challenge from
 * the verifier, so a pair built that way matches.
 */
#include "SignIn/PKCE.h"

#include "Support/Base64Strict.h"
#include "Support/SHA256.h"

#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace corvane {

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> randomBytes() {
    std::array<std::uint8_t, N> bytes{};
    // The CSPRNG only fails when it cannot be seeded; a predictable verifier would be worse than
    // no sign-in.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The system's random source is unavailable");
    }
    return bytes;
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

// The initialisers run in declaration order: verifier first, then challenge from the member, as
// the parameter has been moved from by then. Declaring challenge first would hash a string not yet
// constructed.
PKCE::PKCE(std::string verifierText) : verifier(std::move(verifierText)), challenge(challengeFor(verifier)) {}

PKCE PKCE::generate() {
    const auto bytes = randomBytes<32>();
    return PKCE(base64URL(bytes));
}

std::string PKCE::challengeFor(std::string_view verifierText) {
    const SHA256::Digest digest = SHA256::hash(verifierText);
    return base64URL(digest);
}

bool PKCE::isValidVerifier(std::string_view text) {
    if (text.size() < 43 || text.size() > 128) return false;
    for (const char c : text) {
        if (!isUnreserved(c)) return false;
    }
    return true;
}

std::string PKCE::makeState() {
    const auto bytes = randomBytes<16>();
    return base64URL(bytes);
}

// Encodes with the ordinary alphabet, then swaps two characters and drops the padding. 32 bytes
// give 44 characters with one "=", leaving 43; 16 bytes give 24 with two, leaving 22.
std::string PKCE::base64URL(std::span<const std::uint8_t> bytes) {
    std::string text =
        Base64Strict::encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '+') {
            out += '-';
        } else if (c == '/') {
            out += '_';
        } else if (c != '=') {
            out += c;
        }
    }
    return out;
}

}  // namespace corvane
