/*
 * Checks how app links are read from text, built as URLs and matched against an account's
 * mailboxes. Reading judges only the form of a link, so a well-formed link may name a mailbox the
 * account lacks; knownMessage is the later step that compares the name with a given list. Building
 * has to percent-encode whatever would split or end a piece, so that reading the URL gives back an
 * equal link.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Accounts/Mailbox.h"
#include "Surfaces/CorvaneLink.h"

namespace corvane {
namespace {

const Uuid kAccount = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
// Repeats the id held in kAccount, in the upper case that url() writes, so the two must change
// together.
const std::string kMessagePrefix = "corvane://message/E621E1F8-C36C-495A-93FC-0C247A3E6E5F/";

TEST(CorvaneLink, ReadsInboxComposeAndMessageLinks) {
    struct Case {
        std::string text;
        std::optional<CorvaneLink> link;
    };
    // The path is split at slashes before escapes are decoded, so %2F stays inside a mailbox name:
    // "Archive%2F2024/7" is two pieces and gives "Archive/2024" with UID 7. Empty pieces are
    // skipped, which is why "INBOX//+4294967295/" still counts as mailbox and UID, while the
    // prefix followed by "/3" lacks a mailbox. The UID stops at 4294967295, the largest 32-bit
    // value.
    const std::vector<Case> cases = {
        {"CORVANE://INBOX", CorvaneLink::inbox()},
        {"corvane://Inbox/", CorvaneLink::inbox()},
        {"corvane:////inbox/more/pieces?x=1", CorvaneLink::inbox()},
        {"corvane://compose", CorvaneLink::compose({})},
        {"corvane://compose?", CorvaneLink::compose({})},
        {"corvane://compose/extra?to=a@x.example&subject=Hi%20there",
         CorvaneLink::compose({{"a@x.example"}, {}, {}, "Hi there", "", std::nullopt})},
        {kMessagePrefix + "Archive%2F2024/7", CorvaneLink::message(kAccount, "Archive/2024", 7)},
        {"corvane://MESSAGE/e621e1f8-c36c-495a-93fc-0c247a3e6e5f/INBOX/0?x=1", CorvaneLink::message(kAccount, "INBOX", 0)},
        {kMessagePrefix + "INBOX//+4294967295/", CorvaneLink::message(kAccount, "INBOX", 4294967295u)},
        {kMessagePrefix + "Entw%C3%BCrfe/3", CorvaneLink::message(kAccount, "Entwürfe", 3)},
        // Refused: wrong scheme, no place, unknown place, a bad UID, a wrong piece count, a
        // mailbox that does not decode, a bad account id, text that is no URL.
        {"mailto:a@x.example", std::nullopt},
        {"corvane:inbox", std::nullopt},
        {"corvane://", std::nullopt},
        {"corvane:///", std::nullopt},
        {"corvane://settings", std::nullopt},
        {kMessagePrefix + "INBOX/4294967296", std::nullopt},
        {kMessagePrefix + "INBOX/12a", std::nullopt},
        {kMessagePrefix + "INBOX/-1", std::nullopt},
        {kMessagePrefix + "INBOX", std::nullopt},
        {kMessagePrefix + "INBOX/3/extra", std::nullopt},
        {kMessagePrefix + "/3", std::nullopt},
        {kMessagePrefix + "%/3", std::nullopt},
        {kMessagePrefix + "%zz/3", std::nullopt},
        {kMessagePrefix + "%FF%FE/3", std::nullopt},
        {"corvane://message/E621E1F8C36C495A93FC0C247A3E6E5F/INBOX/3", std::nullopt},
        {"corvane://compose?subject=a b", std::nullopt},
        {"corvane://compose?to=j@x.example\xDF\xDF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CorvaneLink::fromString(c.text), c.link);
    }
}

TEST(CorvaneLink, BuildsLinksThatReadBack) {
    EXPECT_EQ(CorvaneLink::inbox().url().string(), "corvane://inbox");
    EXPECT_EQ(CorvaneLink::compose({}).url().string(), "corvane://compose");
    EXPECT_EQ(CorvaneLink::message(kAccount, "Archive/2024", 0).url().string(), kMessagePrefix + "Archive%2F2024/0");
    EXPECT_EQ(CorvaneLink::message(kAccount, "Entwürfe & Co", 12).url().string(), kMessagePrefix + "Entw%C3%BCrfe%20%26%20Co/12");
    EXPECT_EQ(CorvaneLink::compose({{"a@x.example"}, {}, {}, "Grüße", "", std::nullopt}).url().string(),
              "corvane://compose?to=a@x.example&subject=Gr%C3%BC%C3%9Fe");

    // The names and texts hold slashes, percent signs, question marks, hashes, a control
    // character, a direction mark and a line break. Left unencoded, a "?" or "#" would end the
    // path early and a "/" would add a piece.
    const std::vector<CorvaneLink> links = {
        CorvaneLink::message(kAccount, "[Gmail]/All Mail", 42),
        CorvaneLink::message(kAccount, "a%b?c#d\x1F\u202E", 4294967295u),
        CorvaneLink::compose({{"a@x.example"}, {"b@x.example"}, {}, "Hi #1?", "one\ntwo", "<id@x>"}),
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.url().string());
        EXPECT_EQ(CorvaneLink::fromURL(link.url()), link);
    }
}

TEST(CorvaneLink, MessageLinksActOnlyOnTheAccountsKnownMailboxes) {
    const std::vector<Mailbox> known = {Mailbox("INBOX", "/", {}, std::nullopt, 0, 0),
                                        Mailbox("Archive/2024", "/", {}, std::nullopt, 0, 0)};
    const auto archived = CorvaneLink::fromString(kMessagePrefix + "Archive%2F2024/9");
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->knownMessage(known), (CorvaneLink::Message{kAccount, "Archive/2024", 9}));
    // All three links can be read, but the decoded name has to match a known mailbox exactly:
    // "inbox" is refused although "INBOX" is in the list.
    for (const std::string mailbox : {"Archive%2F2025", "..%2F..%2Fetc", "inbox"}) {
        const auto link = CorvaneLink::fromString(kMessagePrefix + mailbox + "/9");
        ASSERT_TRUE(link) << mailbox;
        EXPECT_FALSE(link->knownMessage(known)) << mailbox;
    }
    // An inbox link carries no message, so there is nothing to look up.
    EXPECT_FALSE(CorvaneLink::inbox().knownMessage(known));
}

}  // namespace
}  // namespace corvane
