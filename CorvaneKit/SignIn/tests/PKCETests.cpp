/*
 * Checks the PKCE helper against the RFC 7636 example and the rule for a verifier, 43 to 128
 * unreserved characters. The parts build on each other: base64URL turns bytes into text,
 * challengeFor hashes that text and encodes the hash the same way, and generate returns a matching
 * pair.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SignIn/PKCE.h"

using namespace corvane;

TEST(PKCE, RFC7636AppendixB) {
    const std::uint8_t octets[] = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                   125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                   191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
    // 32 bytes are 256 bits, which at 6 bits per character take 43 characters without padding. The
    // challenge is made from this text, not from the bytes.
    const std::string verifier = PKCE::base64URL(octets);
    EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ(PKCE::challengeFor(verifier), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const PKCE pair(verifier);
    EXPECT_EQ(pair.verifier, verifier);
    EXPECT_EQ(pair.challenge, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    EXPECT_EQ(PKCE::method, "S256");
}

TEST(PKCE, Base64URLIsUnpaddedWithTheURLAlphabet) {
    // In groups of six bits these bytes give 62, 63, 62, 63, the two values for which the URL
    // alphabet differs from plain base64.
    const std::uint8_t bytes[] = {0xFB, 0xFF, 0xBF};
    EXPECT_EQ(PKCE::base64URL(bytes), "-_-_");
    EXPECT_EQ(PKCE::base64URL(std::span<const std::uint8_t>(bytes, 1)), "-w");
    EXPECT_EQ(PKCE::base64URL(std::span<const std::uint8_t>(bytes, 2)), "-_8");
    EXPECT_EQ(PKCE::base64URL({}), "");
}

TEST(PKCE, FreshValues) {
    std::set<std::string> verifiers;
    std::set<std::string> states;
    for (int i = 0; i < 20; ++i) {
        const PKCE pair = PKCE::generate();
        EXPECT_EQ(pair.verifier.size(), 43u);
        EXPECT_EQ(pair.verifier.find_first_of("=+/"), std::string::npos);
        EXPECT_TRUE(PKCE::isValidVerifier(pair.verifier));
        EXPECT_EQ(pair.challenge, PKCE::challengeFor(pair.verifier));
        EXPECT_EQ(pair.challenge.size(), 43u);
        verifiers.insert(pair.verifier);
        const std::string state = PKCE::makeState();
        // 22 characters are what 16 bytes take without padding.
        EXPECT_EQ(state.size(), 22u);
        states.insert(state);
    }
    EXPECT_EQ(verifiers.size(), 20u);
    EXPECT_EQ(states.size(), 20u);
}

TEST(PKCE, VerifierRule) {
    EXPECT_FALSE(PKCE::isValidVerifier(std::string(42, 'a')));
    EXPECT_TRUE(PKCE::isValidVerifier(std::string(43, 'a')));
    EXPECT_TRUE(PKCE::isValidVerifier(std::string(128, '~')));
    EXPECT_FALSE(PKCE::isValidVerifier(std::string(129, 'a')));
    EXPECT_TRUE(PKCE::isValidVerifier(std::string(40, 'a') + "-._~"));
    for (const char bad : {'+', '/', '=', ' '}) {
        // 51 characters are within the length limit, so only the last one can cause the refusal.
        EXPECT_FALSE(PKCE::isValidVerifier(std::string(50, 'a') + bad)) << bad;
    }
    // 43 bytes but not unreserved characters.
    EXPECT_FALSE(PKCE::isValidVerifier(std::string(41, 'a') + "\xC3\xA9"));
}
