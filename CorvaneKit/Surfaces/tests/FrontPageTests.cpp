/*
 * Checks the front page, which condenses the stored books, snoozes and outbox into a greeting,
 * counts and short lists, and the ranking of people the user writes to most. The clock, calendar
 * and locale are all passed in, so the results depend neither on the machine's time zone nor on
 * the day of the run. The helpers berlin() and at() supply one fixed winter day, and the entries
 * are placed just before, on and after the limits that decide whether they count.
 */
#include <gtest/gtest.h>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Accounts/FollowUpBook.h"
#include "Accounts/OutboxItem.h"
#include "Accounts/PileBook.h"
#include "Accounts/SnoozeEntry.h"
#include "Surfaces/FrequentRecipients.h"
#include "Surfaces/FrontPage.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;

// Berlin in winter (UTC+1): 2025-03-04 is a Tuesday.
std::unique_ptr<icu::Calendar> berlin() {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone that createTimeZone allocates, so nothing here
    // deletes it. The status must start as U_ZERO_ERROR, because ICU functions do nothing when
    // handed an earlier failure.
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone("Europe/Berlin"), icu::Locale("en_US"), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return calendar;
}
// A wall time on 2025-03-04 in Berlin.
Date at(int hour, int minute) { return Date(std::chrono::seconds(1741042800)) + std::chrono::hours(hour) + std::chrono::minutes(minute); }

TEST(FrontPage, GreetsByTheHourAndTheFirstName) {
    const auto calendar = berlin();
    // The times sit on both sides of each change, at 5, 12 and 18 o'clock. They are offsets from
    // 1741042800, which is 23:00 UTC on March 3 and so midnight in Berlin; a calendar in UTC would
    // read at(5, 0) as 4 o'clock and greet with "Good evening".
    const std::vector<std::pair<Date, std::string>> hours = {
        {at(4, 59), "Good evening"},    {at(5, 0), "Good morning"},     {at(11, 59), "Good morning"},
        {at(12, 0), "Good afternoon"},  {at(17, 59), "Good afternoon"}, {at(18, 0), "Good evening"},
    };
    for (const auto& [now, greeting] : hours) EXPECT_EQ(FrontPage::greetingFor(std::nullopt, now, *calendar), greeting);

    // With text after a comma, the first word of that text is the first name. "Lindqvist,  " has
    // only spaces there, so the first word of the whole is used, comma included. A name that is
    // really an address, or blank, gives the plain greeting.
    const std::vector<std::pair<std::optional<std::string>, std::string>> names = {
        {"Lindqvist, Maya Sofia", "Good morning, Maya"}, {" Maya Lindqvist\n", "Good morning, Maya"},
        {"Lindqvist,  ", "Good morning, Lindqvist,"},     {"maya@x.example", "Good morning"},
        {" \t", "Good morning"},                          {std::nullopt, "Good morning"},
    };
    for (const auto& [name, greeting] : names) EXPECT_EQ(FrontPage::greetingFor(name, at(9, 0), *calendar), greeting);
    EXPECT_EQ(FrontPage::dateLineFor(at(9, 0), *calendar, icu::Locale("en_US")), "Tuesday, March 4");
    EXPECT_EQ(FrontPage::dateLineFor(at(9, 0), *calendar, icu::Locale("de_DE")), "Dienstag, 4. März");
}

TEST(FrontPage, SummarisesTheBooks) {
    const auto calendar = berlin();
    const Date now = at(15, 0);
    PileBook piles;
    for (int i = 0; i < 4; ++i) {
        // Entry 0 is four hours old and entry 3 one hour old, so "<r0@x>" is the oldest and is
        // expected first on the page.
        piles.insert(PileEntry{"<r" + std::to_string(i) + "@x>", PileKind::replyLater, {}, "INBOX", 1, "", "", now - std::chrono::hours(4 - i)});
    }
    piles.insert(PileEntry{"<aside@x>", PileKind::setAside, {}, "INBOX", 1, "", "", now - 9h});
    FollowUpBook followUps;
    // Added first but due last, this entry still counts because of its final flag. The next one
    // counts because its time equals now, and the third, an hour ahead without the flag, does not.
    followUps.add(FollowUp{"<future-notified@x>", {}, "", {}, now - 9h, now + 5h, true});
    followUps.add(FollowUp{"<now@x>", {}, "", {}, now - 9h, now, false});
    followUps.add(FollowUp{"<future@x>", {}, "", {}, now - 9h, now + 1h, false});
    const std::vector<SnoozeEntry> snoozes = {
        {"<a@x>", at(23, 59), now, "INBOX", 1, "", "", false},  // later today
        {"<b@x>", at(24, 0), now, "INBOX", 1, "", "", false},   // midnight belongs to tomorrow
        {"<c@x>", now - 1min, now, "INBOX", 1, "", "", false},  // already back
    };
    // Only the first item ends up counted as scheduled: the failed and the sending one are left
    // out although their isScheduled is set.
    std::vector<OutboxItem> outbox(4);
    outbox[0].isScheduled = true;
    outbox[1].isScheduled = true;
    outbox[1].status = OutboxItem::Failed{"refused"};
    outbox[2].isScheduled = true;
    outbox[2].status = OutboxItem::Sending{};
    outbox[3].isScheduled = false;  // send later without a chosen time does not count
    const std::vector<MailAddress> people(7, MailAddress(std::nullopt, "p@x.example"));

    const FrontPage page = FrontPage::build(std::string("Maya Lindqvist"), piles, followUps, snoozes, outbox, people, now,
                                            *calendar, icu::Locale("en_US"));
    EXPECT_EQ(page.greeting, "Good afternoon, Maya");
    EXPECT_EQ(page.dateLine, "Tuesday, March 4");
    EXPECT_EQ(page.replyLaterCount, 4);
    // The count covers all four entries, while the list on the page is cut to three. The set-aside
    // entry is in neither.
    ASSERT_EQ(page.replyLater.size(), 3u);
    EXPECT_EQ(page.replyLater[0].messageID, "<r0@x>");
    EXPECT_EQ(page.dueFollowUpCount, 2);
    ASSERT_EQ(page.dueFollowUps.size(), 2u);
    // The list goes by due time, not by the order of adding: now comes before now + 5h.
    EXPECT_EQ(page.dueFollowUps[0].messageID, "<now@x>");
    EXPECT_EQ(page.snoozedToday, 1);
    EXPECT_EQ(page.scheduled, 1);
    EXPECT_EQ(page.writeTo.size(), FrontPage::writeToLimit);
    EXPECT_FALSE(page.isAllClear());
    EXPECT_TRUE(page.needsAttention());

    // One scheduled message is enough to keep the page from being all clear, yet it asks nothing
    // of the user. The two answers are therefore not opposites, and the page here gives false for
    // both.
    const FrontPage quiet = FrontPage::build(std::nullopt, {}, {}, {}, std::span(outbox).first(1), {}, now, *calendar, icu::Locale("en_US"));
    EXPECT_FALSE(quiet.isAllClear());
    EXPECT_FALSE(quiet.needsAttention());
    EXPECT_TRUE(FrontPage::build(std::nullopt, {}, {}, {}, {}, {}, now, *calendar, icu::Locale("en_US")).isAllClear());
}

MessageSummary sent(Date date, std::vector<MailAddress> to, std::vector<MailAddress> cc = {}) {
    MessageSummary message;
    message.date = date;
    message.to = std::move(to);
    message.cc = std::move(cc);
    return message;
}

TEST(FrequentRecipients, CountsPeopleOncePerMessageAndKeepsTheirNames) {
    const Date t = at(12, 0);
    const auto address = [](std::optional<std::string_view> name, std::string_view email) { return MailAddress(name, email); };
    const std::vector<MessageSummary> messages = {
        sent(t - 3h, {address("Ann Old", "ann@x.example")}, {address(std::nullopt, "<ANN@X.example>")}),
        sent(t - 2h, {address(std::nullopt, "ann@x.example"), address(std::nullopt, "me@x.example")}),
        sent(t - 1h, {address("Bob", "bob@x.example")}),
        sent(t - 1h, {address("Cat", "cat@x.example"), address("Bob B", "bob@x.example")}),
        sent(t - 5h, {address("Cat Early", "cat@x.example"), address("Dan", "dan@x.example")}),
        sent(t - 1h, {address("Eve", "eve@x.example")}),
    };
    const std::vector<std::string> own = {" <Me@X.example> ", "not an address"};
    const auto top = FrequentRecipients::top(messages, own, 10);
    // Ann, Bob and Cat twice (Ann last seen earliest); then Eve (newer) before Dan.
    EXPECT_EQ(top, (std::vector<MailAddress>{address("Bob B", "bob@x.example"), address("Cat", "cat@x.example"),
                                             address("Ann Old", "ann@x.example"), address("Eve", "eve@x.example"),
                                             address("Dan", "dan@x.example")}));
    EXPECT_EQ(FrequentRecipients::top(messages, own, 2).size(), 2u);
    EXPECT_TRUE(FrequentRecipients::top(messages, own, 0).empty());
    EXPECT_TRUE(FrequentRecipients::top({}, own, 5).empty());
}

}  // namespace
}  // namespace corvane
