/*
 * Checks how an account's addresses become sending identities, how one is chosen for a reply, how
 * that choice is remembered per correspondent, and how the signature in a body is exchanged. Small
 * builders make accounts, aliases and raw messages, and the numbers given to them come back as ids
 * that the tests compare. Id 0 is the account itself, so a result with that id means the own
 * identity and no alias. The tests share no state.
 */
#include <gtest/gtest.h>

#include "Compose/AccountIdentities.h"
#include "Compose/IdentityMatcher.h"
#include "Compose/IdentityMemory.h"
#include "Compose/SignatureSwap.h"
#include "MIME/ParsedMessage.h"

namespace corvane {
namespace {

// n must be a single digit, since the last group of the id has room for just one more character.
Uuid id(int n) { return *Uuid::parse("00000000-0000-4000-8000-00000000000" + std::to_string(n)); }

MailIdentity identity(int n, std::string email, bool catchAll = false, std::string replyTo = "") {
    return MailIdentity(id(n), "Alias " + std::to_string(n), email, std::nullopt, std::move(replyTo), "",
                        catchAll);
}

MailAccount account(std::vector<MailIdentity> stored) {
    MailAccount a;
    a.id = id(0);
    // The spaces around the address are there to be trimmed: the first test expects the identity
    // without them.
    a.email = " me@example.com ";
    a.name = "Me";
    a.signature = "Me, Example";
    a.identities = std::move(stored);
    return a;
}

ParsedMessage message(std::string raw) { return ParsedMessage(std::string_view(raw)); }

TEST(AccountIdentities, ListsTheOwnIdentityFirstAndOnlyPlausibleAliases) {
    EXPECT_EQ(AccountIdentities::allIdentities(account({})),
              (std::vector<MailIdentity>{
                  MailIdentity(id(0), "Me", "me@example.com", "Me, Example", "", "", false)}));

    // Identity 2 is the own address in other case, so it merges into the first entry. Identities 3
    // to 6 drop out for having no "@", no dot in the domain, a space, and angle brackets, which
    // leaves two.
    MailAccount a =
        account({identity(1, "sales@example.com"), identity(2, "ME@example.com", true, "desk@example.com"),
                 identity(3, "no-at-sign"), identity(4, "x@nodot"), identity(5, "a b@example.com"),
                 identity(6, "<c@example.com>")});
    a.email = "me@example.com";
    const auto all = AccountIdentities::allIdentities(a);
    ASSERT_EQ(all.size(), 2u);
    // The stored entry for the own address lends its reply-to and catch-all, not its name.
    EXPECT_EQ(all[0].name, "Me");
    EXPECT_EQ(all[0].replyTo, "desk@example.com");
    EXPECT_TRUE(all[0].catchAll);
    EXPECT_EQ(all[1].email, "sales@example.com");
    EXPECT_EQ(AccountIdentities::identityAddresses(a),
              (std::vector<std::string>{"me@example.com", "sales@example.com"}));
}

TEST(AccountIdentities, MatchesAnAddress) {
    // Both catch-alls cover the same domain, so the result shows that the order of listing
    // decides.
    const MailAccount a = account({identity(1, "sales@example.com"), identity(2, "any@shop.example", true),
                                   identity(3, "other@shop.example", true)});
    const struct {
        std::optional<std::string_view> address;
        std::optional<int> identity;
        std::string sendsAs;
    } cases[] = {
        {"SALES@example.com", 1, "sales@example.com"},            // case only: unchanged
        {"sales+news@example.com", 1, "sales+news@example.com"},  // +tag: carries the tagged address
        {"bob@shop.example", 2, "bob@shop.example"},              // catch-all: the first one listed
        {"", std::nullopt, ""},
        {std::nullopt, std::nullopt, ""},
        {"stranger@elsewhere.example", std::nullopt, ""},
        {"shop.example", std::nullopt, ""},  // no "@": never a catch-all match
    };
    for (const auto& c : cases) {
        const auto found = AccountIdentities::identityMatching(a, c.address);
        ASSERT_EQ(found.has_value(), c.identity.has_value()) << c.address.value_or("(none)");
        if (!found) continue;
        EXPECT_EQ(found->id, id(*c.identity));
        EXPECT_EQ(found->email, c.sendsAs);
        EXPECT_FALSE(found->catchAll && found->email != "any@shop.example");
    }
}

TEST(AccountIdentities, ChoosesTheFromOfAReply) {
    const MailAccount a = account({identity(1, "alias@example.com"), identity(2, "any@shop.example", true)});
    // A message the user sent from the alias: the From decides before any recipient.
    EXPECT_EQ(AccountIdentities::replyIdentity(
                  a, message("From: alias@example.com\r\nTo: me@example.com\r\n\r\n"), {})
                  .id,
              id(1));
    // Delivered to the alias through a list address.
    EXPECT_EQ(
        AccountIdentities::replyIdentity(
            a, message("From: ann@x.org\r\nTo: list@lists.org\r\nDelivered-To: alias@example.com\r\n\r\n"),
            {})
            .id,
        id(1));
    // The catch-all carries the very address the message was sent to.
    EXPECT_EQ(
        AccountIdentities::replyIdentity(a, message("From: ann@x.org\r\nTo: Orders@shop.example\r\n\r\n"), {})
            .email,
        "Orders@shop.example");
    // A remembered From that matches nothing falls back to the own identity.
    EXPECT_EQ(AccountIdentities::replyIdentity(a, message("From: ann@x.org\r\nTo: z@y.org\r\n\r\n"),
                                               "gone@old.example")
                  .id,
              id(0));
    // No address in the message matches, so the remembered From decides; it matches identity 1
    // through its tag and keeps that tag.
    EXPECT_EQ(AccountIdentities::replyIdentity(a, message("From: ann@x.org\r\nTo: z@y.org\r\n\r\n"),
                                               "alias+r@example.com")
                  .email,
              "alias+r@example.com");
}

TEST(IdentityMatcher, CandidatesAreListedOnceAsFirstWritten) {
    // To and Cc come first, then Delivered-To ahead of X-Original-To, although the message has
    // those two the other way round. The Cc address differs from the first only in case and is
    // dropped.
    EXPECT_EQ(IdentityMatcher::candidateAddresses(
                  message("To: Ann@X.org, b@y.org\r\nCc: ANN@x.org\r\nX-Original-To: "
                          "c@z.org\r\nDelivered-To: d@z.org\r\n\r\n")),
              (std::vector<std::string>{"Ann@X.org", "b@y.org", "d@z.org", "c@z.org"}));
    EXPECT_EQ(IdentityMatcher::normalizedAddress(" Ann+tag@Example.ORG\n"), "ann@example.org");
    // Without an "@" nothing is taken for a tag, so only the case changes.
    EXPECT_EQ(IdentityMatcher::normalizedAddress("Plain+Text"), "plain+text");
}

TEST(IdentityMemory, RemembersPerCorrespondent) {
    IdentityMemory memory;
    // The correspondent's address is normalized to make the key, while the From keeps its
    // spelling; text that is no address leaves no entry.
    memory.remember("Me@Example.com", {"Ann@X.org", "not an address"});
    EXPECT_EQ(memory.lastFrom, (std::map<std::string, std::string>{{"ann@x.org", "Me@Example.com"}}));
    // The same correspondent again: the later From replaces the earlier one.
    memory.remember("alias@example.com", {"ann@x.org"});
    EXPECT_EQ(memory.lastFromFor("ANN@x.org"), "alias@example.com");
    EXPECT_EQ(memory.lastFromFor(std::nullopt), std::nullopt);
    EXPECT_EQ(decodeJson<IdentityMemory>(encodeJson(memory).value()).value(), memory);
    // An object without the field is refused rather than read as an empty memory.
    EXPECT_FALSE(decodeJson<IdentityMemory>("{}").has_value());
}

TEST(SignatureSwap, ReplacesTheOldSignature) {
    // The blanks around the new signature must not reach the body. With no new signature, the
    // separator and the blank line before it go as well; a body that had none gets the new one
    // appended.
    const std::optional<std::string> oldSig = "Ann\nSales", newSig = " Ann\nSupport ", none;
    const struct {
        const char* body;
        std::optional<std::string> from, to;
        const char* expected;
    } cases[] = {
        {"Hello\n\n-- \nAnn\nSales", oldSig, newSig, "Hello\n\n-- \nAnn\nSupport"},
        {"Hello\n\n-- \nAnn\nSales\n\n> quoted", oldSig, newSig, "Hello\n\n-- \nAnn\nSupport\n\n> quoted"},
        {"Hello\n\n-- \nAnn\nSales", oldSig, none, "Hello"},
        {"Hello", oldSig, newSig, "Hello\n\n-- \nAnn\nSupport"},
        {"Hello", none, none, "Hello"},
    };
    for (const auto& c : cases) EXPECT_EQ(SignatureSwap::swap(c.body, c.from, c.to), c.expected) << c.body;
}

}  // namespace
}  // namespace corvane
