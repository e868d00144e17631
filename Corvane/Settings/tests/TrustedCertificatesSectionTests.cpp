#include "Settings/core/TrustedCertificatesSection.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Rows in ascending endpoint order, the fingerprint cut to eight groups with "…" and whole for
// the help tag, and the Remove button spoken with its endpoint.
TEST(TrustedCertificatesSection, RowsSortedWithEightGroupsAndTheirRemoveLabel) {
    EXPECT_TRUE(TrustedCertificatesSection::rows({}).empty());
    const std::string hex(64, 'a');
    const auto rows = TrustedCertificatesSection::rows(
        {{"mail.local:993", hex},
         {"127.0.0.1:1143", "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].endpoint, "127.0.0.1:1143");
    EXPECT_EQ(rows[0].shortFingerprint, "01:23:45:67:89:AB:CD:EF\u2026");
    EXPECT_EQ(rows[0].fingerprint.size(), 95u);  // 32 groups and 31 colons
    EXPECT_EQ(rows[0].fingerprint.substr(0, 23), "01:23:45:67:89:AB:CD:EF");
    EXPECT_EQ(rows[0].removeLabel, "Stop trusting 127.0.0.1:1143");
    EXPECT_EQ(rows[1].endpoint, "mail.local:993");
    EXPECT_EQ(rows[1].shortFingerprint, "AA:AA:AA:AA:AA:AA:AA:AA\u2026");
}

}  // namespace
}  // namespace corvane
