#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "SignIn/PKCE.h"
#include "SignIn/SHA256.h"

using namespace corvane;

namespace {

std::string hex(const SHA256::Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const auto byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

// The digest the openssl command line computes for `bytes`, an independent implementation.
std::string opensslDigest(const std::string& bytes) {
    char path[] = "/tmp/corvane-sha256-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string command = std::string("openssl dgst -sha256 -r ") + path;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    std::remove(path);
    return output.substr(0, output.find(' '));
}

}  // namespace

TEST(SHA256, FIPS180Examples) {
    EXPECT_EQ(hex(SHA256::hash("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hex(SHA256::hash("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(hex(SHA256::hash("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hex(SHA256::hash(std::string(1'000'000, 'a'))),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(SHA256, PaddingBoundariesAgreeWithOpenSSLCommandLine) {
    // 55 bytes fit one block with the length; 56 and 64 need a second block.
    for (const std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u}) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>(i * 7 + 1);
        EXPECT_EQ(hex(SHA256::hash(bytes)), opensslDigest(bytes)) << length << " bytes";
    }
}

TEST(PKCE, RFC7636AppendixB) {
    const std::uint8_t octets[] = {116, 24,  223, 180, 151, 153, 224, 37,  79,  250, 96,
                                   125, 216, 173, 187, 186, 22,  212, 37,  77,  105, 214,
                                   191, 240, 91,  88,  5,   88,  83,  132, 141, 121};
    const std::string verifier = PKCE::base64URL(octets);
    EXPECT_EQ(verifier, "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ(PKCE::challengeFor(verifier), "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    const PKCE pair(verifier);
    EXPECT_EQ(pair.verifier, verifier);
    EXPECT_EQ(pair.challenge, "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
    EXPECT_EQ(PKCE::method, "S256");
}

TEST(PKCE, Base64URLIsUnpaddedWithTheURLAlphabet) {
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
        EXPECT_FALSE(PKCE::isValidVerifier(std::string(50, 'a') + bad)) << bad;
    }
    // 43 bytes but not unreserved characters.
    EXPECT_FALSE(PKCE::isValidVerifier(std::string(41, 'a') + "\xC3\xA9"));
}
