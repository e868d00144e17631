/*
 * Checks how typed text becomes a ranked list of recipients. Person rows are turned by peopleOf()
 * into the correspondent index, which goes to RecipientSuggester together with contacts, excluded
 * addresses, the user's own addresses and a limit, in that order; ids() then reduces the result to
 * addresses. The tests cover ranking, the quality of a single match, merging with contacts,
 * exclusion and ties.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "MessageRows/RecipientSuggester.h"
#include "Support/Text.h"

namespace corvane {
namespace {

// parse() gives an optional that is dereferenced unchecked, so these literals have to stay
// well-formed UUIDs.
const Uuid kWork = *Uuid::parse("11111111-1111-4111-8111-111111111111");
const Uuid kHome = *Uuid::parse("22222222-2222-4222-8222-222222222222");

Date at(int day) { return dateFromSecondsSince1970(1'700'000'000.0 + day * 86'400.0); }

struct Person {
    std::string email;
    std::optional<std::string> name;
    std::int64_t sent = 0, received = 0, seen = 0;
    int lastDay = 0;
    std::optional<int> lastSentDay = std::nullopt;
    std::optional<Uuid> account = std::nullopt;
};

// Keys the index by lower-case address while email keeps its spelling. emplace() ignores a second
// person with the same key, so the first one in the list stays.
std::unordered_map<std::string, Correspondent> peopleOf(const std::vector<Person>& list) {
    std::unordered_map<std::string, Correspondent> people;
    for (const Person& p : list) {
        Correspondent c;
        c.key = text::lowercased(p.email);
        c.email = p.email;
        c.name = p.name;
        c.sentCount = p.sent;
        c.receivedCount = p.received;
        c.seenCount = p.seen;
        c.firstDate = at(0);
        c.lastDate = at(p.lastDay);
        // Left unset for people never written to, unlike lastDate, which each person gets.
        if (p.lastSentDay) c.lastSent = at(*p.lastSentDay);
        c.accountID = p.account;
        people.emplace(c.key, c);
    }
    return people;
}

std::vector<std::string> ids(const std::vector<RecipientSuggestion>& suggestions) {
    std::vector<std::string> out;
    for (const auto& s : suggestions) out.push_back(s.id());
    return out;
}

// For "ann", Ann Smith leads with 1 sent because her whole name matches; lee.b (3 sent) beats lee
// (1 sent) on the same kind of match; jo.ann comes after them despite 9 sent, as only a part of
// the address matches.
const auto kPeople = peopleOf({
    {"ann.smith@example.com", "Ann Smith", 1, 0, 0, 1},
    {"lee@example.com", "Lee-Ann Park", 1, 0, 0, 1},
    {"lee.b@example.com", "Lee (Ann)", 3, 0, 0, 1},
    {"jo.ann@example.com", std::nullopt, 9, 0, 0, 9},
    {"annette@example.org", "Annette", 0, 4, 0, 2},  // only received from: seen
    {"zoe@example.fr", "Zo\u00EB \u00C9lise", 2, 0, 0, 3},
    {"noreply@shop.example", std::nullopt, 0, 50, 0, 5},
    {"news@paper.example", std::nullopt, 1, 50, 0, 5},
});

TEST(RecipientSuggester, PrefixesRankBySourceQualityWeightAndDate) {
    const struct {
        std::string typed;
        std::vector<std::string> expected;
    } cases[] = {
        // Sent first; inside it a whole-name prefix, then name words (heavier first), then an
        // address part; the seen correspondent last although its whole name matches.
        {"ann", {"ann.smith@example.com", "lee.b@example.com", "lee@example.com", "jo.ann@example.com",
                 "annette@example.org"}},
        {"  ANN\n", {"ann.smith@example.com", "lee.b@example.com", "lee@example.com", "jo.ann@example.com",
                     "annette@example.org"}},
        {"zoe", {"zoe@example.fr"}},
        {"ZO\u00CB", {"zoe@example.fr"}},
        {"elise", {"zoe@example.fr"}},
        {"example.fr", {}},  // address parts are matched one by one
        {"fr", {"zoe@example.fr"}},
        // An automated sender only when the user wrote to it.
        {"noreply", {}},
        {"news", {"news@paper.example"}},
        {" \n\t", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(RecipientSuggester::suggestions(c.typed, kPeople, {}, {}, {}, 6)), c.expected) << c.typed;
    // A limit of 0 gives nothing, and a limit of 2 keeps the first two of the ranked order, so the
    // cut comes after sorting.
    EXPECT_TRUE(RecipientSuggester::suggestions("ann", kPeople, {}, {}, {}, 0).empty());
    EXPECT_EQ(ids(RecipientSuggester::suggestions("ann", kPeople, {}, {}, {}, 2)),
              (std::vector<std::string>{"ann.smith@example.com", "lee.b@example.com"}));
}

// Lower is better: 0 for a prefix of the whole name or address, 1 for a later word of the name, 2
// for a later part of the address, and no value when the text sits inside a word, as in "Joann".
TEST(RecipientSuggester, MatchQuality) {
    EXPECT_EQ(RecipientSuggester::matchQuality("ann", "Ann Smith", "x@y.z"), 0);
    EXPECT_EQ(RecipientSuggester::matchQuality("ann", "Bob", "Ann@y.z"), 0);
    EXPECT_EQ(RecipientSuggester::matchQuality("ann", "Lee,Ann", "x@y.z"), 1);
    EXPECT_EQ(RecipientSuggester::matchQuality("ann", "Bob", "x+ann@y.z"), 2);
    EXPECT_EQ(RecipientSuggester::matchQuality("ann", std::nullopt, "x_ann@y.z"), 2);
    EXPECT_EQ(RecipientSuggester::matchQuality("ann", "Joann", "joann@y.z"), std::nullopt);
    // Folding without locale, beyond Latin too.
    EXPECT_EQ(RecipientSuggester::matchQuality("strasse", "Hans Stra\u00DFe", "h@y.z"), 1);
    EXPECT_EQ(RecipientSuggester::matchQuality("istanbul", "\u0130STANBUL Ofis", "x@y.z"), 0);
    EXPECT_EQ(RecipientSuggester::matchQuality("\u03B1\u03BD\u03BD", std::nullopt, "x.\u0386\u039D\u039D\u0391@y.gr"), 2);
    // Drops the accent whether it is part of the letter (Ü) or a separate combining mark after it
    // (e plus U+0301).
    EXPECT_EQ(RecipientSuggester::matchQuality("uber", "\u00DCber\u0301", "x@y.z"), 0);
}

TEST(RecipientSuggester, ContactsMergeWithThePeopleIndex) {
    const auto people = peopleOf({
        {"pat@example.com", std::nullopt, 2, 0, 0, 4, 4, kWork},   // written to, no name
        {"sam@example.com", "Sam", 0, 1, 3, 4, std::nullopt, kHome},  // seen only
        {"support@vendor.example", std::nullopt, 0, 9, 0, 4},
    });
    const std::vector<ContactEntry> contacts{
        {"Pat Quinn", {"PAT@example.com"}},
        {"Sam Ray", {"sam@example.com", "sam.ray@other.example"}},
        {"Samuel", {"samuel@example.com"}},
        {"", {"support@vendor.example"}},
        {"Sam Nobody", {}},
    };
    const auto s = RecipientSuggester::suggestions("s", people, contacts, {}, {}, 10);
    // An automated address comes back as a contact (weight 9 + 0). Contacts outrank seen, so sam@
    // becomes a contact (weight 1 + 3, not doubled), ahead of the contact addresses without mail
    // (weight 0, then by address).
    EXPECT_EQ(ids(s), (std::vector<std::string>{"support@vendor.example", "sam@example.com", "sam.ray@other.example",
                                                "samuel@example.com"}));
    // The merged entry takes its name from the contact ("Sam Ray", not "Sam") and its account from
    // the index.
    EXPECT_EQ(s[1], (RecipientSuggestion{MailAddress("Sam Ray", "sam@example.com"),
                                         RecipientSuggestion::Source::contacts, kHome}));

    // Written to beats the contact; the nameless winner shows the contact's name.
    const auto p = RecipientSuggester::suggestions("pat", people, contacts, {}, {}, 6);
    // One result, not two: the contact and the correspondent are the same address. ASSERT stops
    // here, since p[0] is read next.
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0], (RecipientSuggestion{MailAddress("Pat Quinn", "pat@example.com"),
                                         RecipientSuggestion::Source::sent, kWork}));
}

TEST(RecipientSuggester, ExcludedAndOwnAddressesNeverAppear) {
    const auto people = peopleOf({{"ann@example.com", "Ann", 1, 0, 0, 1}, {"ME@example.com", "Me", 5, 0, 0, 1}});
    // Blanks, angle brackets and capitals around an address must not let it slip past the plain
    // lower-case exclusions.
    const std::vector<ContactEntry> contacts{{"Ann", {" <ANN@Example.com> "}}, {"Me", {"<me@EXAMPLE.com>"}},
                                             {"Anna", {"anna@example.com"}}};
    EXPECT_EQ(ids(RecipientSuggester::suggestions("a", people, contacts, {"ann@example.com"}, {}, 6)),
              (std::vector<std::string>{"anna@example.com"}));
    EXPECT_TRUE(RecipientSuggester::suggestions("m", people, contacts, {}, {"me@example.com"}, 6).empty());
}

TEST(RecipientSuggester, FullTiesComeOutByAddress) {
    // The people differ in nothing but their address, and an unordered_map has no dependable
    // order, so without the final comparison by address the result could vary.
    const auto people = peopleOf({{"kim.c@example.com", "Kim"}, {"kim.a@example.com", "Kim"},
                                  {"kim.b@example.com", "Kim"}});
    EXPECT_EQ(ids(RecipientSuggester::suggestions("kim", people, {}, {}, {}, 6)),
              (std::vector<std::string>{"kim.a@example.com", "kim.b@example.com", "kim.c@example.com"}));
}

}  // namespace
}  // namespace corvane
