#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MessageList/CorrespondentIndex.h"

namespace corvane {
namespace {

const Uuid kWork = *Uuid::parse("11111111-1111-4111-8111-111111111111");
const Uuid kHome = *Uuid::parse("22222222-2222-4222-8222-222222222222");
const std::set<std::string> kOwn{"me@example.com"};

Date at(int day) { return dateFromSecondsSince1970(1'700'000'000.0 + day * 86'400.0); }

MessageSummary mail(int day, std::vector<MailAddress> from, std::vector<MailAddress> to,
                    std::vector<MailAddress> cc = {}, std::vector<std::string> flags = {}) {
    MessageSummary m;
    m.uid = static_cast<std::uint32_t>(day);
    m.mailbox = "INBOX";
    m.date = at(day);
    m.from = std::move(from);
    m.to = std::move(to);
    m.cc = std::move(cc);
    m.flags = std::move(flags);
    return m;
}

MailAddress addr(std::string email, std::optional<std::string> name = std::nullopt) {
    MailAddress a;
    a.email = std::move(email);
    a.name = std::move(name);
    return a;
}

TEST(CorrespondentIndex, CountsEachRoleAndLeavesOwnAndUnusableAddressesOut) {
    const MailAddress me = addr("Me@Example.com");
    const std::map<Uuid, std::vector<MessageSummary>> received{
        {kWork,
         {mail(1, {addr("Ann@Example.com", "Ann")}, {me, addr("bob@example.com")}, {addr("bob@example.com")}),
          mail(2, {me}, {addr("ann@example.com")}),  // own address in From of received mail
          mail(3, {addr("noat"), addr("@ann@x"), addr("ann@"), addr("")}, {me}),
          mail(4, {addr("ann@example.com")}, {me}, {}, {"\\DRAFT"}),
          mail(5, {addr("ann@example.com")}, {me}, {}, {"\\draft"})}}};
    const std::map<Uuid, std::vector<MessageSummary>> sent{
        {kHome, {mail(6, {me}, {addr("<ANN@example.com>")}, {me, addr("cy@example.com")}),
                 mail(0, {me}, {addr("ann@example.com"), addr("ann@example.com")})}}};
    const CorrespondentIndex index(received, sent, kOwn);

    ASSERT_EQ(index.people.size(), 3u);  // ann, bob, cy
    EXPECT_EQ(index.correspondent("me@example.com"), nullptr);

    const Correspondent& ann = index.people.at("ann@example.com");
    EXPECT_EQ(ann.email, "Ann@Example.com");  // as first written, never updated
    EXPECT_EQ(ann.receivedCount, 1);
    EXPECT_EQ(ann.seenCount, 1);
    EXPECT_EQ(ann.sentCount, 3);  // occurrences: twice in one message
    EXPECT_EQ(ann.firstDate, at(0));
    EXPECT_EQ(ann.lastDate, at(6));
    EXPECT_EQ(ann.lastSent, at(6));  // a later-processed older message does not move it back
    EXPECT_EQ(ann.accountID, kHome);
    EXPECT_EQ(ann.name, "Ann");

    // Only ever a fellow recipient of received mail.
    const Correspondent& bob = index.people.at("bob@example.com");
    EXPECT_EQ(bob.seenCount, 2);
    EXPECT_EQ(bob.receivedCount, 0);
    EXPECT_EQ(bob.sentCount, 0);
    EXPECT_EQ(bob.lastSent, std::nullopt);
    EXPECT_EQ(bob.accountID, kWork);

    EXPECT_EQ(index.people.at("cy@example.com").sentCount, 1);
}

TEST(CorrespondentIndex, BestNameAndAccount) {
    CorrespondentIndex index;
    // Names that are only quotes and blanks, or an address, never stick; a later one can.
    index.addReceived({mail(1, {addr("ann@example.com", " \"' \" ")}, {}),
                       mail(2, {addr("ann@example.com", "'ANN@example.com'")}, {}),
                       mail(3, {addr("ann@example.com", " \u00A0'Ann Lee'\t")}, {})},
                      kWork, kOwn);
    EXPECT_EQ(index.people.at("ann@example.com").name, "Ann Lee");

    // A newer message without a usable name leaves the name; an older one with a name does not
    // replace it; a newer one with a name does.
    index.addReceived({mail(4, {addr("ann@example.com")}, {}), mail(0, {addr("ann@example.com", "Old")}, {})},
                      kWork, kOwn);
    EXPECT_EQ(index.people.at("ann@example.com").name, "Ann Lee");
    index.addReceived({mail(5, {addr("ann@example.com", "\"Ann L.\"")}, {})}, kWork, kOwn);
    EXPECT_EQ(index.people.at("ann@example.com").name, "Ann L.");

    // The same instant: the one processed later (here the sent message) decides name and account.
    index.addSent({mail(5, {}, {addr("ann@example.com", "Annie")})}, kHome, kOwn);
    EXPECT_EQ(index.people.at("ann@example.com").name, "Annie");
    EXPECT_EQ(index.people.at("ann@example.com").accountID, kHome);

    // A message's own account beats the list's.
    MessageSummary tagged = mail(9, {addr("dee@example.com")}, {});
    tagged.accountID = kHome;
    index.addReceived({tagged}, kWork, kOwn);
    EXPECT_EQ(index.people.at("dee@example.com").accountID, kHome);
}

TEST(CorrespondentIndex, Lookup) {
    CorrespondentIndex index;
    index.addReceived({mail(1, {addr("zo\u00EB@b\u00FCcher.de", "Zo\u00EB")}, {})}, kWork, kOwn);
    for (const char* text : {"zo\u00EB@b\u00FCcher.de", "ZO\u00CB@B\u00DCCHER.DE", " <Zo\u00EB@b\u00FCcher.de> "}) {
        const Correspondent* found = index.correspondent(text);
        ASSERT_NE(found, nullptr) << text;
        EXPECT_EQ(found->address(), MailAddress("Zo\u00EB", "zo\u00EB@b\u00FCcher.de"));
    }
    EXPECT_EQ(index.correspondent("zo\u00EB"), nullptr);
    EXPECT_EQ(index.correspondent("other@b\u00FCcher.de"), nullptr);
}

}  // namespace
}  // namespace corvane
