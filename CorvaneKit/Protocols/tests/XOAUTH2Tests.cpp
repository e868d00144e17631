/*
 * Pins down both halves of XOAUTH2 sign-in: the initial response the client sends and the error
 * challenge the server sends back. Challenges are built by encoding JSON to base64, parsed with
 * fromChallenge and compared as whole ServerError values. The last test starts from such values
 * and checks the sentence that message() makes of status and scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "Protocols/XOAUTH2.h"
#include "Support/Base64Strict.h"

using namespace corvane;
using XOAUTH2::ServerError;

TEST(XOAUTH2, InitialResponse) {
    // The example of the mechanism's documentation.
    EXPECT_EQ(
        XOAUTH2::initialResponse("someuser@example.com", "ya29.vF9dft4qmTc2Nvb3RlckBhdHRhdmlzdGEuY29tCg"),
        "dXNlcj1zb21ldXNlckBleGFtcGxlLmNvbQFhdXRoPUJlYXJlciB5YTI5LnZGOWRmdDRxbVRjMk52YjNSbGNrQmhkSFJoZG1semRH"
        "RXVZMjl0Q2cBAQ==");
    // An empty user still gets its field, and the response ends with two \x01 bytes. The literal
    // is split because \x01 followed by "a" would be read as one longer hex escape.
    EXPECT_EQ(*Base64Strict::decode(XOAUTH2::initialResponse("", "t")), std::string("user=\x01"
                                                                                    "auth=Bearer t\x01\x01"));
}

TEST(XOAUTH2, ErrorChallenges) {
    const auto encode = [](const std::string& json) { return Base64Strict::encode(json); };
    const std::string google =
        encode(R"({"status":"401","schemes":"bearer","scope":"https://mail.google.com/"})");
    const ServerError expected{"401", "bearer", "https://mail.google.com/"};
    EXPECT_EQ(ServerError::fromChallenge(google), expected);

    std::string unpadded = encode(R"({"status":"400"})");
    // The JSON is 16 bytes, one more than a multiple of three, so its base64 has padding to strip.
    ASSERT_TRUE(unpadded.ends_with("="));
    while (unpadded.ends_with("=")) unpadded.pop_back();
    EXPECT_EQ(ServerError::fromChallenge(unpadded), (ServerError{"400", std::nullopt, std::nullopt}));
    EXPECT_EQ(ServerError::fromChallenge(" \t" + google + " "), expected);
    // Spaces and tabs around the challenge are accepted, a line ending isn't.
    EXPECT_FALSE(ServerError::fromChallenge(google + "\r\n"));
    EXPECT_FALSE(ServerError::fromChallenge(""));
    EXPECT_FALSE(ServerError::fromChallenge("  "));
    EXPECT_FALSE(ServerError::fromChallenge("not base64!"));
    EXPECT_FALSE(ServerError::fromChallenge(encode("[1,2]")));
    EXPECT_FALSE(ServerError::fromChallenge(encode("not json")));
    EXPECT_EQ(ServerError::fromChallenge(encode("{}")), (ServerError{}));
    // A numeric status becomes text, while a null or an array leaves its field empty without
    // failing the parse.
    EXPECT_EQ(ServerError::fromChallenge(encode(R"({"status":403,"scope":null,"schemes":["x"]})")),
              (ServerError{"403", std::nullopt, std::nullopt}));
}

TEST(XOAUTH2, Messages) {
    EXPECT_EQ((ServerError{"401", {}, {}}).message(), "The access token was rejected or has expired.");
    EXPECT_EQ((ServerError{"403", {}, {}}).message(), "The account didn't grant mail access.");
    EXPECT_EQ((ServerError{"403", {}, "https://outlook.office.com/IMAP.AccessAsUser.All"}).message(),
              "The account didn't grant mail access (https://outlook.office.com/IMAP.AccessAsUser.All).");
    EXPECT_EQ((ServerError{"400", {}, {}}).message(), "The server didn't accept the sign-in request.");
    EXPECT_EQ((ServerError{}).message(), "The server rejected the sign-in.");
    EXPECT_EQ((ServerError{"500", {}, {}}).message(), "The server rejected the sign-in (status 500).");
}
