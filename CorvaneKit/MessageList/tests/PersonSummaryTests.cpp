#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MessageList/PersonSummary.h"

namespace corvane {
namespace {

Date at(int day) { return dateFromSecondsSince1970(1'700'000'000.0 + day * 86'400.0); }

MessageSummary mail(int day, std::string subject, std::vector<MailAddress> from, std::vector<MailAddress> to,
                    std::vector<MailAddress> cc = {}, std::vector<std::string> flags = {}) {
    MessageSummary m;
    m.uid = static_cast<std::uint32_t>(day);
    m.date = at(day);
    m.subject = std::move(subject);
    m.from = std::move(from);
    m.to = std::move(to);
    m.cc = std::move(cc);
    m.flags = std::move(flags);
    return m;
}

const MailAddress kMe(std::nullopt, "me@example.com");

TEST(PersonSummary, NoMail) {
    const PersonSummary s(" Ann@Example.com", {mail(1, "Hi", {MailAddress("Bob", "bob@example.com")}, {kMe})}, {}, 5);
    PersonSummary empty;
    empty.email = " Ann@Example.com";  // as passed
    EXPECT_EQ(s, empty);
}

TEST(PersonSummary, CountsDatesSubjectsAndName) {
    const MailAddress ann(std::nullopt, "ANN@example.com");
    const std::vector<MessageSummary> received{
        mail(3, "Re: Budget", {ann, MailAddress("Ann", "ann@example.com")}, {kMe}),  // counts once
        mail(5, "Fwd: RE: Budget", {MailAddress("Ann Lee", "ann@example.com")}, {kMe}),
        mail(9, "Secret", {ann}, {kMe}, {}, {"\\DRAFT"}),
        mail(8, "Not hers", {kMe}, {ann}),  // she is only a recipient here
    };
    const std::vector<MessageSummary> sent{
        mail(4, "  Lunch \u00E0 midi ", {kMe}, {}, {MailAddress("Annie", "<ann@example.com>")}),
        mail(1, "Budget", {kMe}, {ann}),
        mail(2, "", {kMe}, {ann}),
        mail(0, "Old news", {kMe}, {ann}),
    };
    const PersonSummary s("ann@example.com", received, sent, 3);
    EXPECT_EQ(s.received, 2);
    EXPECT_EQ(s.sent, 4);
    EXPECT_EQ(s.lastDate, at(5));
    EXPECT_EQ(s.firstDate, at(0));
    // Newest first, one entry per normalised subject, blanks skipped, cut at the limit.
    EXPECT_EQ(s.recentSubjects, (std::vector<std::string>{"Budget", "Lunch \u00E0 midi", "Old news"}));
    // The first received match, in the order given, whose first matching From has a usable name.
    EXPECT_EQ(s.name, "Ann Lee");

    // Only the first matching From of each message counts for the name: a nameless one there
    // passes over the message, and the sent mail's To, then Cc, comes next.
    EXPECT_EQ(PersonSummary("ann@example.com", {received[0]}, sent, 5).name, "Annie");
}

TEST(PersonSummary, DisplaySubject) {
    const struct {
        std::string subject, expected;
    } cases[] = {
        {"Re: Fwd: Hello", "Hello"},
        {"  RE:Hi \n", "Hi"},
        {"Re[2]: AW: Zahlen f\u00FCr \u00DCberpr\u00FCfung", "Zahlen f\u00FCr \u00DCberpr\u00FCfung"},
        {"Re (2): x", "x"},
        {"Hello: world", "Hello: world"},
        {"Re", "Re"},
        {"Re: ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PersonSummary::displaySubject(c.subject), c.expected) << c.subject;
}

}  // namespace
}  // namespace corvane
