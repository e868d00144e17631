/*
 * Checks the decisions made around a TLS handshake using plain values and generated certificates,
 * with no server involved: the name to send, the address to check, the pins a handler starts with,
 * and whether a chain's leaf matches them. verifyPins returns its verdict and also writes to a
 * TLSVerificationCapture, which the tests read back through state(). The last test drives the
 * capture directly to fix how successive records combine.
 */
#include "Protocols/TLSClientHandler.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Protocols/TLSVerificationCapture.h"
#include "Protocols/tests/TransportTestSupport.h"

namespace corvane {
namespace {

// An empty optional means that no server name is sent. The typed case and trailing dot are kept.
// The test is broader than the one for IP literals: "1.2.3" is no valid address, yet it isn't
// offered as a name either.
TEST(TLSClientHandler, ServerNameIsTheHostAsTypedButNeverAnAddress) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"mail.example.com", "mail.example.com"},
        {"Mail.Example.COM.", "Mail.Example.COM."},
        {"my-host", "my-host"},
        {"127.0.0.1", std::nullopt},
        {"::1", std::nullopt},
        {"0:0:0:0:0:0:0:1", std::nullopt},
        {"1.2.3", std::nullopt},                                    // digits and dots only
        {"\u0661\u0662\u0667.\u0660.\u0660.\u0661", std::nullopt},  // Arabic-Indic digits are numbers too
        {"", std::nullopt},
        {"fe80::1", std::nullopt},  // an IPv6 literal with letters is still no name
        {"[::1]", std::nullopt},
        {"2001:db8::a", std::nullopt},
    };
    for (const auto& [host, expected] : cases)
        EXPECT_EQ(TLSClientHandler::serverName(host), expected) << host;
}

TEST(TLSClientHandler, IPLiteralsAreCheckedAsAddresses) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"::1", "::1"},
        {"[::1]", "::1"},
        {"fe80::1%eth0", "fe80::1"},
        {"localhost", std::nullopt},
        {"1.2.3", std::nullopt},
        {"300.1.1.1", std::nullopt},
    };
    for (const auto& [host, expected] : cases) EXPECT_EQ(TLSClientHandler::ipLiteral(host), expected) << host;
}

TEST(TLSClientHandler, HandlersCopyTheEndpointsPinsWhenMade) {
    TLSPinRegistry registry;
    const std::string pin(64, 'b');
    ASSERT_TRUE(registry.pin(pin, "mail.local", 993));
    auto capture = std::make_shared<TLSVerificationCapture>();
    // The two handlers differ only in port. Pins belong to a host and port together, so the one
    // for 143 gets none.
    auto pinned = TLSClientHandler::make("mail.local", 993, capture, registry);
    auto plain = TLSClientHandler::make("mail.local", 143, capture, registry);
    ASSERT_TRUE(pinned && plain);
    // Unpinning after creation must not reach the existing handler: its pins are those of the
    // moment it was made, and later registry changes affect only handlers made afterwards.
    registry.unpin("mail.local", 993);
    EXPECT_EQ(pinned->pins(), std::set<std::string>{pin});
    EXPECT_TRUE(plain->pins().empty());
    EXPECT_EQ(pinned->sni(), "mail.local");
    EXPECT_FALSE(TLSClientHandler::make("", 993, capture, registry)) << "no name would mean no name check";
}

TEST(TLSClientHandler, PinCheckComparesOnlyTheLeaf) {
    const auto authority =
        testing::makeCertificate({.commonName = "Test CA", .subjectAltName = "", .isCA = true});
    const auto leaf = testing::makeCertificate({}, &authority);
    const std::vector<std::vector<std::uint8_t>> chain{leaf.der, authority.der};

    TLSVerificationCapture accepted;
    EXPECT_TRUE(TLSClientHandler::verifyPins(chain, {leaf.fingerprint}, accepted, "localhost", 993));
    EXPECT_FALSE(accepted.state().pinMismatch);
    EXPECT_FALSE(accepted.state().report);

    TLSVerificationCapture refused;
    // The pinned authority is in the chain, but in second place, so it doesn't count. The report
    // still describes the leaf that was presented, with the host as typed.
    EXPECT_FALSE(TLSClientHandler::verifyPins(chain, {authority.fingerprint}, refused, "LocalHost", 993));
    const auto state = refused.state();
    EXPECT_TRUE(state.pinMismatch);
    ASSERT_TRUE(state.report);
    EXPECT_EQ(state.report->host, "LocalHost");
    EXPECT_EQ(state.report->port, 993);
    EXPECT_EQ(state.report->fingerprint, leaf.fingerprint);
    EXPECT_EQ(state.report->chainLength, 2);

    // Nothing readable: the mismatch is recorded without a report, and an earlier report stays.
    EXPECT_FALSE(TLSClientHandler::verifyPins({{0x30, 0x00}}, {leaf.fingerprint}, refused, "other", 1));
    EXPECT_EQ(refused.state().report->host, "LocalHost");
    TLSVerificationCapture empty;
    EXPECT_FALSE(TLSClientHandler::verifyPins({}, {leaf.fingerprint}, empty, "localhost", 993));
    EXPECT_TRUE(empty.state().pinMismatch);
    EXPECT_FALSE(empty.state().report);
}

TEST(TLSVerificationCapture, KeepsTheLatestReportAndAStickyFlag) {
    const auto leaf = testing::makeCertificate({});
    const auto first = TLSCertificateReport::fromChain("a", 1, {leaf.der});
    const auto second = TLSCertificateReport::fromChain("b", 2, {leaf.der});
    TLSVerificationCapture capture;
    EXPECT_FALSE(capture.state().pinMismatch);
    capture.record(first, true);
    // Neither argument erases anything: an empty report leaves the first in place, and false
    // doesn't clear the flag. A later real report does replace the earlier one.
    capture.record(std::nullopt, false);
    EXPECT_TRUE(capture.state().pinMismatch);
    EXPECT_EQ(capture.state().report, first);
    capture.record(second, false);
    EXPECT_EQ(capture.state().report, second);
    EXPECT_TRUE(capture.state().pinMismatch);
}

}  // namespace
}  // namespace corvane
