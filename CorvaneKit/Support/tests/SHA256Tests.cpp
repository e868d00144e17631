/*
 * Checks SHA256 against known digests and against the openssl command line, both in one call and
 * through a Hasher fed in pieces. hex() gives the lowercase text that openssl prints too, so the
 * two can be compared directly. The comparison needs an openssl command that the shell can find.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Support/SHA256.h"

using namespace corvane;

namespace {

std::string hex(const SHA256::Digest& digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const auto byte : digest) {
        // High half first: 0xBA gives 'b' (11), then 'a' (10).
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    return out;
}

// The digest the openssl command line computes for `bytes`, an independent implementation.
std::string opensslDigest(const std::string& bytes) {
    char path[] = "/tmp/corvane-sha256-XXXXXX";
    // mkstemp fills in the X's in place, so path has to be a writable array.
    const int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    // The stream is a temporary that closes at the end of this statement, so the bytes are in the
    // file before openssl reads it.
    std::ofstream(path, std::ios::binary) << bytes;
    const std::string command = std::string("openssl dgst -sha256 -r ") + path;
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    std::remove(path);
    // With -r the digest comes before the first space. If openssl gave no output this is empty,
    // and the comparison fails instead of passing unnoticed.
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

TEST(SHA256, HasherFedInPiecesGivesTheOneShotDigestAndStartsAgain) {
    const std::string bytes(1'000'000, 'a');
    SHA256::Hasher hasher;
    // 4093 is no multiple of 64, so pieces end inside a block and the hasher has to carry the rest
    // over. substr cuts the last piece to 1308 bytes.
    for (std::size_t at = 0; at < bytes.size(); at += 4093)
        hasher.update(std::string_view(bytes).substr(at, 4093));
    EXPECT_EQ(hex(hasher.finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // No reset in between: anything left over from the first message would change this digest.
    hasher.update("abc");
    EXPECT_EQ(hasher.finish(), SHA256::hash("abc"));
}
