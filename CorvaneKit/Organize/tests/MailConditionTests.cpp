/*
 * Pins down how one condition matches a message and how a set combines its conditions. Conditions
 * are built with condition(), run over the sample inbox with matchedBy(), and compared as a string
 * of ones and zeros in inbox order, so inserting or moving a sample message shifts the expected
 * strings here. Other tests look at the parts behind such a result: the account fallback,
 * usability, the texts a field yields, the all and any modes, and the JSON form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Organize/ConditionSet.h"
#include "Organize/MailCondition.h"
#include "Organize/tests/SampleMail.h"
#include "Support/Text.h"

namespace corvane {
namespace {

using Field = ConditionField;
using Op = ConditionOperator;

// Which messages of the sample inbox the condition holds for, one character per message.
std::string matchedBy(const MailCondition& condition, std::optional<Uuid> account = std::nullopt) {
    std::string out;
    for (const MessageSummary& message : sample::inbox())
        out += condition.matches(message, account) ? '1' : '0';
    return out;
}

// No fallback account is given, so an account condition sees only the account a message carries
// itself.
std::string matchedBy(const ConditionSet& set) {
    std::string out;
    for (const MessageSummary& message : sample::inbox())
        out += set.matches(message, std::nullopt) ? '1' : '0';
    return out;
}

// Assigns the fields one at a time, because the constructor would swap an operator the field
// doesn't offer, and a row such as a sender domain with beginsWith would then test something else.
MailCondition condition(Field field, Op op, std::string value) {
    MailCondition made;  // as stored: no operator substitution
    made.id = Uuid::random();
    made.field = field;
    made.op = op;
    made.value = std::move(value);
    return made;
}

// Read a row by position: 00101001 means the third, fifth and eighth messages match. A negative
// operator holds when the field has no matching text, so a message with no Cc passes isNot, and
// the blank message passes a To that must not contain ann.
TEST(MailCondition, EveryFieldAndOperatorOverTheSampleInbox) {
    // Columns: github list mail, reply, boss (attachment), Jürgen (non-ASCII), shop newsletter,
    // blank message, odd sender, unified message of the work account.
    const std::string work = text::lowercased(sample::kWorkAccount.string());
    // Values are trimmed and compared without regard to case or accents, so jurgen finds Jürgen.
    // The operator is needs the whole of one text: the address, the name or both together, which
    // is why notifications@github finds nothing. On the sender domain it also takes subdomains:
    // example.com holds for the shop, whose domain begins with mail., but not for badexample.com,
    // which endsWith does take.
    const struct {
        Field field;
        Op op;
        std::string value;
        const char* expected;
    } rows[] = {
        {Field::from, Op::contains, "github", "10000000"},
        {Field::from, Op::is, " NOTIFICATIONS@GITHUB.COM\n", "10000000"},
        {Field::from, Op::is, "github", "10000000"},
        {Field::from, Op::is, "github <Notifications@GitHub.com>", "10000000"},
        {Field::from, Op::is, "notifications@github", "00000000"},
        {Field::from, Op::is, "chef <boss@example.com>", "00100000"},
        {Field::from, Op::is, "<user@host@badexample.com>", "00000010"},  // an empty name counts
        {Field::from, Op::doesNotContain, "example.com", "11010100"},
        {Field::from, Op::beginsWith, "jurgen", "00010000"},
        {Field::from, Op::endsWith, "M\u00DCLLER", "00010000"},
        {Field::to, Op::contains, "ANN EXAMPLE", "11110011"},
        {Field::to, Op::doesNotContain, "ann", "00000100"},
        {Field::cc, Op::is, "Carol@Example.com", "01000000"},
        {Field::cc, Op::isNot, "carol@example.com", "10111111"},
        {Field::subject, Op::contains, "resume", "00010000"},
        {Field::subject, Op::is, "resume fur die uberprufung", "00010000"},
        {Field::subject, Op::is, "50% OFF EVERYTHING", "00001000"},
        {Field::subject, Op::beginsWith, "re:", "01000000"},
        {Field::subject, Op::endsWith, "(#412)", "10000000"},
        {Field::subject, Op::isNot, "budget review", "11011111"},
        {Field::body, Op::contains, "LEBENSLAUF", "00010000"},
        {Field::body, Op::doesNotContain, "attached", "11011111"},
        {Field::senderDomain, Op::is, "example.com", "00101001"},
        {Field::senderDomain, Op::is, " @Example.COM. ", "00101001"},
        {Field::senderDomain, Op::endsWith, "example.com", "00101011"},
        {Field::senderDomain, Op::contains, "SHOP", "00001000"},
        {Field::senderDomain, Op::is, "B\u00DCCHER.de", "00010000"},
        {Field::senderDomain, Op::is, "badexample.com", "00000010"},  // after the last at sign
        {Field::senderDomain, Op::isNot, "example.com", "11010110"},
        {Field::senderDomain, Op::beginsWith, "MAIL.", "00001000"},  // stored, never offered
        {Field::senderDomain, Op::endsWith, "@", "00000000"},        // names no domain
        {Field::senderDomain, Op::isNot, "@.", "11111111"},
        {Field::listID, Op::contains, "github", "10000000"},
        {Field::listID, Op::contains, "e", "10001000"},
        {Field::listID, Op::is, "newsletter.shop.example.com", "00001000"},
        {Field::listID, Op::isNot, "anything", "11111111"},
        {Field::hasAttachment, Op::is, "", "00100000"},
        {Field::hasAttachment, Op::isNot, "whatever", "11011111"},
        {Field::hasAttachment, Op::contains, "x", "00100000"},  // behaves as is
        {Field::account, Op::is, work, "00000001"},
        {Field::account, Op::isNot, sample::kWorkAccount.string(), "11111110"},
        {Field::account, Op::beginsWith, work, "00000001"},  // behaves as is
        {Field::account, Op::isNot, "not-a-uuid", "00000000"},
        {Field::account, Op::is, " " + work, "00000000"},  // not trimmed: no UUID
        {Field::subject, Op::contains, " \t\n", "00000000"},
        {Field::subject, Op::doesNotContain, "   ", "00000000"},
    };
    // Unusable values match nothing, even under negative operators: not-a-uuid with isNot and
    // blanks with doesNotContain give all zeros. A value such as @. that merely names no domain
    // differs, since isNot then holds for all eight messages.
    for (const auto& row : rows)
        EXPECT_EQ(matchedBy(condition(row.field, row.op, row.value)), row.expected)
            << row.field.rawValue() << " " << row.op.rawValue() << " \"" << row.value << "\"";
}

// The message's own account comes first, then the one passed in, then none; with none, is fails
// and isNot holds.
TEST(MailCondition, AccountFallsBackToTheGivenAccount) {
    const auto inbox = sample::inbox();
    const MailCondition home = condition(Field::account, Op::is, sample::kHomeAccount.string());
    const MailCondition notHome = condition(Field::account, Op::isNot, sample::kHomeAccount.string());
    EXPECT_TRUE(home.matches(inbox[sample::boss], sample::kHomeAccount));
    EXPECT_FALSE(home.matches(inbox[sample::boss], std::nullopt));
    EXPECT_TRUE(notHome.matches(inbox[sample::boss], std::nullopt)) << "no account at all";
    EXPECT_FALSE(home.matches(inbox[sample::unified], sample::kHomeAccount))
        << "the message's own account wins";
    EXPECT_TRUE(notHome.matches(inbox[sample::unified], sample::kHomeAccount));
}

TEST(MailCondition, UsabilityAndTheOfferedOperators) {
    // Usability depends on the field: an attachment condition needs no value, an account needs a
    // UUID in either case with nothing around it, and text needs a character that isn't white
    // space. U+2003 and U+2028 count as white space, so together they leave the subject blank.
    const struct {
        Field field;
        std::string value;
        bool usable;
    } usable[] = {
        {Field::hasAttachment, "", true},
        {Field::account, sample::kWorkAccount.string(), true},
        {Field::account, text::lowercased(sample::kWorkAccount.string()), true},
        {Field::account, sample::kWorkAccount.string() + "\n", false},
        {Field::account, "", false},
        {Field::subject, "\u2003x", true},
        {Field::subject, "\u2003\u2028 ", false},
        {Field::listID, "", false},
    };
    for (const auto& row : usable)
        EXPECT_EQ(condition(row.field, Op::is, row.value).isUsable(), row.usable)
            << row.field.rawValue() << row.value;

    // The editors' constructor puts the field's first operator in place of one it doesn't offer.
    const struct {
        Field field;
        Op asked;
        Op kept;
    } substitution[] = {
        {Field::senderDomain, Op::beginsWith, Op::is},
        {Field::senderDomain, Op::doesNotContain, Op::is},
        {Field::senderDomain, Op::endsWith, Op::endsWith},
        {Field::hasAttachment, Op::contains, Op::is},
        {Field::account, Op::isNot, Op::isNot},
        {Field::subject, Op::isNot, Op::isNot},
        {Field::listID, Op::endsWith, Op::endsWith},
    };
    // On a sender domain beginsWith becomes is, while endsWith is offered there and stays.
    for (const auto& row : substitution)
        EXPECT_EQ(MailCondition(Uuid::random(), row.field, row.asked, "v").op, row.kept)
            << row.field.rawValue();

    EXPECT_EQ(Field(Field::senderDomain).operators().front(), Op::is);
    EXPECT_EQ(Field(Field::listID).operators().size(), 6u);
    EXPECT_FALSE(Field(Field::account).takesText());
    EXPECT_TRUE(Field(Field::listID).takesText());
    EXPECT_EQ(Field(Field::listID).title(), "Mailing List");
    EXPECT_EQ(Op(Op::doesNotContain).title(), "doesn\u2019t contain");
    EXPECT_EQ(Op(Op::isNot).positive(), Op::is);
    EXPECT_EQ(Field::fromRawValue("senderDomain"), Field::senderDomain);
    EXPECT_EQ(Field::fromRawValue("SenderDomain"), std::nullopt);
}

// An address with a name yields three texts: address, name and both; one without a name yields the
// address alone. An empty name still counts as a name, so the odd sender gets an empty text and
// one that starts with a space, which trimming lets a value without the space equal.
TEST(MailCondition, FieldTexts) {
    const auto inbox = sample::inbox();
    EXPECT_EQ(
        Field(Field::from).texts(inbox[sample::reply]),
        (std::vector<std::string>{"bob@builders.co.uk", "Bob Builder", "Bob Builder <bob@builders.co.uk>"}));
    EXPECT_EQ(Field(Field::cc).texts(inbox[sample::reply]), std::vector<std::string>{"carol@example.com"});
    EXPECT_EQ(Field(Field::from).texts(inbox[sample::odd]),
              (std::vector<std::string>{"user@host@badexample.com", "", " <user@host@badexample.com>"}));
    EXPECT_EQ(Field(Field::senderDomain).texts(inbox[sample::boss]), std::vector<std::string>{"example.com"});
    EXPECT_EQ(Field(Field::senderDomain).texts(inbox[sample::juergen]),
              std::vector<std::string>{"b\u00FCcher.de"});
    // No texts at all is not the same as one empty text: a message without a list id gives an
    // empty list, and so does the attachment field even when there is an attachment.
    EXPECT_TRUE(Field(Field::listID).texts(inbox[sample::reply]).empty());
    EXPECT_TRUE(Field(Field::hasAttachment).texts(inbox[sample::boss]).empty());

    // Without an at sign the domain is one empty text, and an empty domain must not match a real
    // one.
    MessageSummary noAt;
    noAt.from = {MailAddress(std::nullopt, "postmaster")};
    EXPECT_EQ(Field(Field::senderDomain).texts(noAt), std::vector<std::string>{""});
    EXPECT_FALSE(Op(Op::is).test("", "example.com", Field::senderDomain));
    EXPECT_TRUE(Op(Op::is).test("  R\u00E9sum\u00E9 ", "Resume", Field::subject));
}

// A set leaves out its unusable conditions and combines the rest. The example.com sender gives
// 00101011 and the attachment 00100000, so all keeps 00100000; the mailing list gives 10000000 and
// bücher.de 00010000, so any gives 10010000.
TEST(ConditionSet, AllAnyAndSetsThatMatchNothing) {
    const MailCondition fromExample = condition(Field::from, Op::contains, "example.com");
    const MailCondition attachment = condition(Field::hasAttachment, Op::is, "");
    const MailCondition github = condition(Field::listID, Op::contains, "github");
    const MailCondition buecher = condition(Field::senderDomain, Op::is, "b\u00FCcher.de");
    const MailCondition blank = condition(Field::subject, Op::contains, "   ");
    const MailCondition noUUID = condition(Field::account, Op::is, "work");

    EXPECT_EQ(matchedBy(ConditionSet(ConditionSet::Match::all, {fromExample, attachment})), "00100000");
    EXPECT_EQ(matchedBy(ConditionSet(ConditionSet::Match::any, {github, buecher})), "10010000");
    // Blank conditions take no part, in either mode.
    EXPECT_EQ(matchedBy(ConditionSet(ConditionSet::Match::all, {blank, attachment})), "00100000");
    EXPECT_EQ(matchedBy(ConditionSet(ConditionSet::Match::any, {blank, github})), "10000000");

    // With nothing usable left, all would hold for everything by plain logic; the set must match
    // nothing instead, or an empty one would take in the whole inbox.
    for (const auto match : {ConditionSet::Match::all, ConditionSet::Match::any}) {
        for (const auto& conditions : {std::vector<MailCondition>{}, std::vector<MailCondition>{blank},
                                       std::vector<MailCondition>{noUUID, noUUID}}) {
            const ConditionSet set(match, conditions);
            EXPECT_EQ(matchedBy(set), "00000000");
            EXPECT_FALSE(set.hasUsableConditions());
            EXPECT_TRUE(set.usableConditions().empty());
        }
    }
    // The usable conditions keep their order, whatever sits between them.
    const ConditionSet mixed(ConditionSet::Match::any, {blank, github, noUUID, attachment});
    EXPECT_EQ(mixed.usableConditions(), (std::vector<MailCondition>{github, attachment}));

    const auto inbox = sample::inbox();
    const ConditionSet boss(ConditionSet::Match::all, {attachment});
    // No messages means no match, and one matching message among others is enough.
    EXPECT_FALSE(boss.matchesAny({}, std::nullopt));
    EXPECT_TRUE(boss.matchesAny(std::vector<MessageSummary>{inbox[sample::github], inbox[sample::boss]},
                                std::nullopt));
    EXPECT_FALSE(boss.matchesAny(std::vector<MessageSummary>{inbox[sample::github], inbox[sample::shop]},
                                 std::nullopt));
}

TEST(ConditionSet, JsonIsStrict) {
    const Uuid id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // condition() keeps this operator as given, so a round trip shows that decoding doesn't swap
    // it the way the constructor does.
    MailCondition stored = condition(Field::senderDomain, Op::beginsWith, "Example.com");
    stored.id = id;
    const ConditionSet set(ConditionSet::Match::any, {stored});
    const std::string json =
        R"({"conditions":[{"field":"senderDomain","id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",)"
        R"("op":"beginsWith","value":"Example.com"}],"match":"any"})";
    EXPECT_EQ(encodeJson(set), json);
    EXPECT_EQ(decodeJson<ConditionSet>(json), set) << "an operator the field doesn't offer stays";

    // The closing brace is left off so that a further key or the brace itself can be added below.
    // The id in small letters is accepted as well.
    const std::string good =
        R"({"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","field":"subject","op":"is","value":"x")";
    EXPECT_TRUE(decodeJson<MailCondition>(good + R"(,"note":1})")) << "an extra key is ignored";
    // Each entry breaks one thing: an unknown operator, a field in the wrong case, a missing
    // value, a number as the value, a bad id, no id.
    const char* bad[] = {
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","field":"subject","op":"startsWith","value":"x"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","field":"Subject","op":"is","value":"x"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","field":"subject","op":"is"})",
        R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","field":"subject","op":"is","value":5})",
        R"({"id":"nope","field":"subject","op":"is","value":"x"})",
        R"({"field":"subject","op":"is","value":"x"})",
    };
    for (const char* json : bad) {
        EXPECT_FALSE(decodeJson<MailCondition>(json)) << json;
        // The valid condition comes first, so a set that kept what it could read would decode and
        // fail this check.
        EXPECT_FALSE(decodeJson<ConditionSet>(std::string(R"({"match":"all","conditions":[)") + good + "}," +
                                              json + "]}"))
            << "one bad condition fails the set: " << json;
    }
    // The match word must be known and the list must be there; neither has a default.
    EXPECT_FALSE(decodeJson<ConditionSet>(R"({"match":"some","conditions":[]})"));
    EXPECT_FALSE(decodeJson<ConditionSet>(R"({"match":"all"})"));
}

}  // namespace
}  // namespace corvane
