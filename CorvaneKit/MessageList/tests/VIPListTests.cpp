/*
 * Checks how a VIPList takes in, changes, matches and serialises addresses. The constructor and
 * insert() normalise what they are given, while JSON decoding keeps each text as written, so the
 * two ways in are tested apart. Most expectations compare sortedEmails(), whose fixed order makes
 * the contents comparable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageList/VIPList.h"

namespace corvane {
namespace {

MessageSummary from(std::vector<MailAddress> senders, std::vector<MailAddress> cc = {}) {
    MessageSummary m;
    m.from = std::move(senders);
    m.cc = std::move(cc);
    return m;
}

TEST(VIPList, HoldsNormalisedAddresses) {
    const VIPList list({"Ann@Example.com", " <ann@example.com>\n", "not an address", "@x", "< Bob@x>"});
    EXPECT_EQ(list.sortedEmails(), (std::vector<std::string>{" bob@x", "ann@example.com"}))
        << "a blank inside the brackets stays";
    EXPECT_TRUE(list.contains("ANN@EXAMPLE.COM"));
    EXPECT_TRUE(list.contains(MailAddress("Someone Else", "ann@example.com")));
    EXPECT_FALSE(list.contains("ann"));
    EXPECT_FALSE(list.contains(""));

    // Stored under the defaults key as the sorted array, and read back equal.
    const VIPList plain({"Ann@Example.com", "carl@example.org"});
    EXPECT_EQ(VIPList(plain.sortedEmails()), plain);
    EXPECT_TRUE(VIPList(VIPList().sortedEmails()).isEmpty());
    EXPECT_EQ(VIPList::defaultsKey, "vipSenders");
}

TEST(VIPList, InsertAndRemoveReportChanges) {
    VIPList list({"ann@example.com"});
    EXPECT_FALSE(list.insert("ANN@example.com")) << "already there in another case";
    EXPECT_FALSE(list.insert("no-at-sign"));
    EXPECT_TRUE(list.insert("<Carl@Example.org>"));
    EXPECT_TRUE(list.contains("carl@example.org"));
    EXPECT_TRUE(list.remove("Ann@Example.COM"));
    // The same address in another case was removed just above, so nothing is left to remove.
    EXPECT_FALSE(list.remove("ann@example.com"));
    EXPECT_FALSE(list.remove("nonsense"));
    EXPECT_EQ(list.sortedEmails(), std::vector<std::string>{"carl@example.org"});
}

TEST(VIPList, OnlyFromCounts) {
    const VIPList list({"boss@example.com"});
    const MailAddress boss(std::nullopt, "Boss@Example.com");
    const MailAddress other("Other", "other@example.com");
    EXPECT_TRUE(list.matches(from({other, boss}))) << "the second From address counts";
    EXPECT_FALSE(list.matches(from({other}, {boss}))) << "Cc does not";
    EXPECT_FALSE(list.matches(from({})));
    // The display name matches nothing, and an address without an at sign cannot equal a stored
    // one.
    EXPECT_FALSE(list.matches(from({MailAddress("Boss", "boss")})));
    EXPECT_FALSE(VIPList().matches(from({boss})));
}

TEST(VIPList, JsonFormTakesTextsAsTheyStand) {
    const VIPList list({"b@x", "a@x"});
    EXPECT_EQ(encodeJson(list), R"({"emails":["a@x","b@x"]})");
    const auto read = decodeJson<VIPList>(R"({"emails":["A@X"]})");
    ASSERT_TRUE(read);
    // The upper-case text survives, which shows that decoding does not normalise.
    EXPECT_EQ(read->emails.count("A@X"), 1u);
    // A missing field fails the decoding instead of giving an empty list.
    EXPECT_FALSE(decodeJson<VIPList>("{}"));
    // Lists that compare equal must hash equal, whatever order their addresses came in.
    EXPECT_EQ(std::hash<VIPList>{}(VIPList({"a@x", "b@x"})), std::hash<VIPList>{}(VIPList({"b@x", "a@x"})));
}

}  // namespace
}  // namespace corvane
