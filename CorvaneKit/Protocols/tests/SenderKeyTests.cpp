/*
 * Checks how a sender becomes a lookup key: the address of the first sender is trimmed and
 * lower-cased, its display name is ignored, and an empty sender list or an unusable first address
 * gives no key. The domain helper is checked separately, since it does no such normalising.
 */
#include "Protocols/SenderKey.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

MailAddress address(std::optional<std::string> name, std::string email) {
    MailAddress made;
    made.name = std::move(name);
    made.email = std::move(email);
    return made;
}

TEST(SenderKey, TheFirstSendersNormalisedAddress) {
    MessageSummary summary;
    EXPECT_EQ(SenderKey::key(summary), std::nullopt);
    summary.from = {address("Alice", " Alice@Example.COM "), address(std::nullopt, "bob@example.com")};
    EXPECT_EQ(SenderKey::key(summary), "alice@example.com");
    summary.from = {address(std::nullopt, "not an address"), address(std::nullopt, "bob@example.com")};
    EXPECT_EQ(SenderKey::key(summary), std::nullopt) << "only the first sender counts";

    EXPECT_EQ(SenderKey::key(address("Alice", "alice@example.com")),
              SenderKey::key(address("A. Person", "ALICE@example.com")));
}

TEST(SenderKey, DomainPart) {
    // The text is split at the last "@", and without one it comes back whole. Case and spaces are
    // kept.
    const std::pair<std::string, std::string> cases[] = {
        {"alice@Example.COM", "Example.COM"},
        {"a@b@Mail.Example", "Mail.Example"},
        {"no-at-sign", "no-at-sign"},
        {"alice@", ""},
        {" x@ y ", " y "},
    };
    for (const auto& [text, domain] : cases) EXPECT_EQ(SenderKey::domainPart(text), domain) << text;
}

}  // namespace
}  // namespace corvane
