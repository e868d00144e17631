/*
 * Checks how ReplyBuilder turns a ParsedMessage into a reply or forward draft, and how Signature
 * places a signature block in a body. Messages are either filled in field by field, when just the
 * recipients matter, or parsed from raw text, when subject, body and threading headers matter too.
 * The user's own addresses are passed in as a list and matched without regard to case. Attribution
 * dates follow the process time zone, so tests that expect a clock time set TZ first.
 */
#include "MIME/ParsedMessage.h"
#include "MIME/ReplyBuilder.h"
#include "MIME/Signature.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

using corvane::MailAddress;
using corvane::ParsedMessage;
using corvane::ReplyBuilder;
using corvane::Signature;

namespace {

// Leaving out the name gives an address with no display name. The arguments are in the opposite
// order to the MailAddress constructor's.
MailAddress addr(std::string_view email, std::optional<std::string_view> name = std::nullopt) {
    return MailAddress(name, email);
}

using Addresses = std::vector<MailAddress>;

// Runs a block with TZ set, restoring the previous value afterwards.
class ScopedTimeZone {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change. tzset makes the C library pick up the new zone. TZ belongs to
    // the whole process, so code running on other threads would see the change too.
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was unset is removed again instead of being set to an empty string, since
    // the two can mean different zones.
    ~ScopedTimeZone() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at construction.
    std::optional<std::string> previous_;
};

// A UTC instant, 18:26:50. The expected attributions show hours and minutes but no seconds.
const corvane::Date kDate = std::chrono::sys_days{std::chrono::December / 15 / 2026} +
                            std::chrono::hours(18) + std::chrono::minutes(26) + std::chrono::seconds(50);

}  // namespace

TEST(ReplyBuilderRecipients, ReplyToOwnSentMessageGoesToItsRecipients) {
    ParsedMessage sent;
    sent.from = {addr("me@example.com", "Me")};
    // The second entry is the user's own address in other letter case. It stays in the reply,
    // because the original To list is reused whole.
    sent.to = {addr("friend@example.com"), addr("ME@example.com")};
    sent.cc = {addr("other@example.com")};
    const std::vector<std::string> mine{"Me@Example.com"};

    EXPECT_EQ(ReplyBuilder::reply(sent, false, mine).to, sent.to);
    EXPECT_TRUE(ReplyBuilder::reply(sent, false, mine).cc.empty());
    const auto all = ReplyBuilder::reply(sent, true, mine);
    EXPECT_EQ(all.to, sent.to);
    EXPECT_EQ(all.cc, Addresses{addr("other@example.com")});
}

TEST(ReplyBuilderRecipients, ReplyToListAndFallbacks) {
    ParsedMessage m;
    m.from = {addr("sender@example.com")};
    m.to = {addr("me@example.com")};
    m.replyTo = {addr("me@example.com"), addr("list@example.com")};
    const std::vector<std::string> mine{"me@example.com"};
    // One entry that is not the user's own is enough to answer the whole list.
    EXPECT_EQ(ReplyBuilder::reply(m, false, mine).to, m.replyTo);

    // With nothing but the user's own address in Reply-To, the reply goes to the To list, not to
    // From. Once To is cleared as well, Reply-To is used after all.
    m.replyTo = {addr("ME@example.com")};
    m.to = {addr("a@example.com"), addr("b@example.com")};
    EXPECT_EQ(ReplyBuilder::reply(m, false, mine).to, m.to);
    m.to.clear();
    EXPECT_EQ(ReplyBuilder::reply(m, false, mine).to, m.replyTo);

    ParsedMessage anonymous;
    // With no From, Reply-To or To there is nobody to answer, and the draft simply has no
    // recipients.
    EXPECT_TRUE(ReplyBuilder::reply(anonymous, true, mine).to.empty());
}

TEST(ReplyBuilderRecipients, ReplyAllDropsDuplicatesIgnoringCase) {
    ParsedMessage m;
    m.from = {addr("ann@example.com", "Ann")};
    m.to = {addr("me@example.com"), addr("Bob@Example.com", "Bob"), addr("ANN@example.com")};
    m.cc = {addr("bob@example.com", "bob again"), addr("carol@example.com"), addr("me@EXAMPLE.com")};
    const auto draft = ReplyBuilder::reply(m, true, {"me@example.com"});
    EXPECT_EQ(draft.to, m.from);
    // Cc is gathered from To and then Cc. ANN is already in the draft's To, both spellings of "me"
    // are the user's own, and "bob again" repeats Bob, whose first entry keeps its name and
    // spelling. Carol remains.
    EXPECT_EQ(draft.cc, (Addresses{addr("Bob@Example.com", "Bob"), addr("carol@example.com")}));
}

TEST(ReplyBuilderSubject, PrefixesUnlessAlreadyPrefixed) {
    struct Case {
        const char* subject;
        const char* prefix;
        const char* expected;
    };
    // "RE:", "aw:" and "Sv:" already count as reply prefixes, with or without a space after the
    // colon, but "Fwd:" does not, so it gains "Re:" in front. In the same way "Re:" does not stop
    // a forward prefix. Surrounding spaces and tabs are trimmed, and an empty subject still gets
    // the prefix and its space.
    const Case cases[] = {
        {"Lunch", "Re:", "Re: Lunch"},
        {"  Lunch\t", "Re:", "Re: Lunch"},
        {"RE: Lunch", "Re:", "RE: Lunch"},
        {" aw: Mittag", "Re:", "aw: Mittag"},
        {"Sv: Lunsj", "Re:", "Sv: Lunsj"},
        {"Fwd: Lunch", "Re:", "Re: Fwd: Lunch"},
        {"Re:Lunch", "Re:", "Re:Lunch"},
        {"", "Re:", "Re: "},
        {"FW: Lunch", "Fwd:", "FW: Lunch"},
        {"fwd: Lunch", "Fwd:", "fwd: Lunch"},
        {"Re: Lunch", "Fwd:", "Fwd: Re: Lunch"},
        {"Lunch\n", "Re:", "Re: Lunch\n"},  // line breaks are not trimmed
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplyBuilder::prefixedSubject(c.subject, c.prefix), c.expected)
            << c.subject << " / " << c.prefix;
}

TEST(ReplyBuilderQuote, QuotesEveryLine) {
    // An empty line becomes a bare ">" without a trailing space, and a line that is already quoted
    // gets its new mark without a space between them.
    EXPECT_EQ(ReplyBuilder::quote("a\n\n> b"), "> a\n>\n>> b");
    // The text after the last line break counts as a line even when empty, which is also why an
    // empty input gives ">".
    EXPECT_EQ(ReplyBuilder::quote("a\n"), "> a\n>");
    EXPECT_EQ(ReplyBuilder::quote(""), ">");
    EXPECT_EQ(ReplyBuilder::quote("a\r\nb"), "> a\r\n> b");
}

TEST(ReplyBuilderDraft, ReplyBodyAndThreadingHeaders) {
    // Berlin is one hour ahead of UTC in December, so 18:26 +0000 appears as 19:26 in the
    // attribution. The zone must stay set until the draft is built.
    const ScopedTimeZone zone("Europe/Berlin");
    ParsedMessage m(
        "From: Ann Example <ann@example.com>\n"
        "To: me@example.com\n"
        "Subject: Lunch\n"
        "Date: Tue, 15 Dec 2026 18:26:50 +0000\n"
        "Message-ID: <m2@example.com>\n"
        "References: <m1@example.com>\n\n"
        "Are we on?\nTomorrow?");
    const auto draft = ReplyBuilder::reply(m, false, {"me@example.com"});
    EXPECT_EQ(draft.subject, "Re: Lunch");
    EXPECT_EQ(draft.body, "\n\nOn Tue, 15 Dec 2026 at 19:26, Ann Example wrote:\n> Are we on?\n> Tomorrow?");
    EXPECT_EQ(draft.inReplyTo, "<m2@example.com>");
    // The parent's own ID goes after its existing references, keeping the chain in order from
    // oldest to newest.
    EXPECT_EQ(draft.references, (std::vector<std::string>{"<m1@example.com>", "<m2@example.com>"}));

    // The Message-ID is not appended twice; a message without one keeps its References as they are.
    m.references = {"<m2@example.com>", "<m1@example.com>"};
    // The ID is found although it is not the last entry, and the order is left alone.
    EXPECT_EQ(ReplyBuilder::reply(m, false, {}).references, m.references);
    m.messageID.reset();
    const auto noID = ReplyBuilder::reply(m, false, {});
    EXPECT_FALSE(noID.inReplyTo);
    EXPECT_EQ(noID.references, m.references);

    // Without a From address the attribution names "someone"; with a bare address, the address.
    ParsedMessage bare("From: ann@example.com\n\nhi");
    // A missing date leaves its place empty, which gives "On ," before the sender.
    EXPECT_TRUE(ReplyBuilder::reply(bare, false, {}).body.starts_with("\n\nOn , ann@example.com wrote:\n"));
    // The leading line break ends an empty header block, so "hi" is the body.
    ParsedMessage nobody("\nhi");
    EXPECT_EQ(ReplyBuilder::reply(nobody, false, {}).body, "\n\nOn , someone wrote:\n> hi");
}

TEST(ReplyBuilderDraft, AttributionDateUsesTheCurrentZone) {
    {
        const ScopedTimeZone zone("UTC");
        EXPECT_EQ(ReplyBuilder::attributionDate(kDate), "Tue, 15 Dec 2026 at 18:26");
        // Ten days and 18 hours earlier is 00:26 on 5 December. The day has no leading zero, while
        // the hour does.
        EXPECT_EQ(ReplyBuilder::attributionDate(kDate - std::chrono::days(10) - std::chrono::hours(18)),
                  "Sat, 5 Dec 2026 at 00:26");
    }
    // The inner scope has restored TZ by now, so this object saves the original value and not
    // "UTC". New York is five hours behind in December, giving 13:26.
    const ScopedTimeZone zone("America/New_York");
    EXPECT_EQ(ReplyBuilder::attributionDate(kDate), "Tue, 15 Dec 2026 at 13:26");
    EXPECT_EQ(ReplyBuilder::attributionDate(std::nullopt), "");
}

TEST(ReplyBuilderDraft, ForwardEmbedsTheMessage) {
    const ScopedTimeZone zone("UTC");
    const ParsedMessage m(
        "From: Ann <ann@example.com>, bob@example.com\n"
        "To: \"Lee, C.\" <c@example.com>\n"
        "Cc: d@example.com\n"
        "Subject: Re: Plans\n"
        "Date: Tue, 15 Dec 2026 18:26:50 +0000\n"
        "Message-ID: <x@y>\n\n"
        "> old\nnew");
    const auto draft = ReplyBuilder::forward(m);
    EXPECT_EQ(draft.subject, "Fwd: Re: Plans");
    // The header lines have a fixed order that differs from the message's, the quotes around "Lee,
    // C." are gone, and the body is copied without quote marks.
    EXPECT_EQ(draft.body,
              "\n\n---------- Forwarded message ----------\n"
              "From: Ann <ann@example.com>, bob@example.com\n"
              "Date: Tue, 15 Dec 2026 at 18:26\n"
              "Subject: Re: Plans\n"
              "To: Lee, C. <c@example.com>\n"
              "Cc: d@example.com\n"
              "\n"
              "> old\nnew");
    // A forward starts with no recipients and does not join the original thread.
    EXPECT_TRUE(draft.to.empty());
    EXPECT_FALSE(draft.inReplyTo);
    EXPECT_TRUE(draft.references.empty());

    const ParsedMessage sparse("Subject: FW: note\n\nbody");
    const auto sparseDraft = ReplyBuilder::forward(sparse);
    EXPECT_EQ(sparseDraft.subject, "FW: note");
    // The "From:" line is written even when there is no sender, whereas absent Date, To and Cc
    // headers leave no line at all.
    EXPECT_EQ(sparseDraft.body,
              "\n\n---------- Forwarded message ----------\nFrom: \nSubject: FW: note\n\nbody");
}

TEST(SignatureApply, PlacesTheBlock) {
    struct Case {
        std::optional<std::string> signature;
        std::string body;
        std::string expected;
    };
    // A missing or blank signature leaves the body as it was, and other signatures are trimmed. A
    // blank body is replaced by two line breaks and the block. A body starting with two line
    // breaks, as reply drafts do, gets the signature above the quoted text, while one starting
    // with a single break gets it at the end.
    const Case cases[] = {
        {std::nullopt, "Hello", "Hello"},
        {"   \n", "Hello", "Hello"},
        {"\n Ann \n", "Hello", "Hello\n\n-- \nAnn"},
        {"Ann", " \n", "\n\n-- \nAnn"},
        {"Ann", "", "\n\n-- \nAnn"},
        {"Ann", "\n\nOn x, y wrote:\n> q", "\n\n-- \nAnn\n\nOn x, y wrote:\n> q"},
        {"Ann", "\nHello", "\nHello\n\n-- \nAnn"},
    };
    for (const auto& c : cases) EXPECT_EQ(Signature::apply(c.signature, c.body), c.expected) << c.body;
    // The trailing space is part of the conventional delimiter that mail programs look for, so it
    // must not be trimmed.
    EXPECT_EQ(Signature::delimiter, "-- ");
}

TEST(ReplyBuilderDraft, DraftsCompareAndHashByValue) {
    // The message has no date, so the drafts do not depend on the time zone.
    ParsedMessage m("From: a@example.com\nSubject: s\n\nbody");
    const auto one = ReplyBuilder::reply(m, false, {});
    auto two = ReplyBuilder::reply(m, false, {});
    EXPECT_EQ(one, two);
    EXPECT_EQ(std::hash<ReplyBuilder::Draft>{}(one), std::hash<ReplyBuilder::Draft>{}(two));
    two.cc.push_back(addr("x@example.com"));
    // One extra Cc address is enough to make the drafts unequal.
    EXPECT_NE(one, two);
}
