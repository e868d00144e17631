// Calendar invitations in the real app against the harness's servers. An invitation bea sends
// through Postfix shows its card with the start in the person's own time, right across a clock
// change the two zones make on different days; Accept sends the iMIP reply, which bea reads back
// from Dovecot. With the desktop's calendar server on the session bus, Add to Calendar puts the
// event in the calendar, a cancellation from anyone but bea leaves it there, and bea's own
// cancellation takes it out. Grabs of the card in light and dark.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "../window/WindowQueries.h"
#include "AppMappings.h"
#include "ImapFolder.h"
#include "ServerMail.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane {
namespace {

using testing::shows;
using viewtest::ViewItem;
using viewtest::ViewTestSession;

// New York's zone as calendar programs send it: summer time from the second Sunday of March,
// two weeks before Europe's.
constexpr const char* newYorkZone =
    "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
    "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\nDTSTART:20070311T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
    "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\nDTSTART:20071104T020000\r\n"
    "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";

std::optional<ViewItem> inviteItem(ViewTestSession& session, const std::string& objectName, const std::string& text = "") {
    for (const auto& item : session.itemsNamed(objectName))
        if (text.empty() || item.text == text) return item;
    return std::nullopt;
}

// An invitation (or its cancellation) for 22 March 2027, 10:00 in New York: bea organizes,
// `guest` is asked. `from` is the mail's From header, whoever the ORGANIZER says.
void sendInvite(const testing::SignedInApp& app, const std::string& guest, const std::string& from,
                const std::string& method, const std::string& uid, const std::string& summary) {
    const auto& bea = app.env.user("bea");
    const auto& to = app.env.user(guest);
    std::string calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Harness//Invites//EN\r\nMETHOD:" + method + "\r\n" +
                           newYorkZone + "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20261201T090000Z\r\nSEQUENCE:" +
                           (method == "CANCEL" ? "1" : "0") + "\r\nSUMMARY:" + summary +
                           "\r\nDTSTART;TZID=America/New_York:20270322T100000\r\n"
                           "DTEND;TZID=America/New_York:20270322T110000\r\nLOCATION:Room 4\r\n"
                           "ORGANIZER;CN=Bea:mailto:" + bea.address + "\r\n"
                           "ATTENDEE;CN=Bea;PARTSTAT=ACCEPTED:mailto:" + bea.address + "\r\n"
                           "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:" + to.address + "\r\n" +
                           (method == "CANCEL" ? "STATUS:CANCELLED\r\n" : "") + "END:VEVENT\r\nEND:VCALENDAR\r\n";
    const auto boundary = "b-" + Uuid::random().string();
    const auto subject = (method == "CANCEL" ? "Cancelled: " : "Invitation: ") + summary;
    testing::submitThroughPostfix(
        app.env, guest, app.session.home(),
        "From: " + from + "\r\nTo: " + to.address + "\r\nSubject: " + subject + "\r\nMessage-ID: <" +
            Uuid::random().string() + "@example.test>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative; boundary=\"" +
            boundary + "\"\r\n\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + summary +
            "\r\n--" + boundary + "\r\nContent-Type: text/calendar; charset=utf-8; method=" + method + "\r\n\r\n" + calendar +
            "--" + boundary + "--\r\n");
}

bool openMessage(ViewTestSession& session, const std::string& subject) {
    if (!session.waitUntil([&] { return inviteItem(session, "rowSubject", subject).has_value(); }, std::chrono::seconds(90)))
        return false;
    return session.click(inviteItem(session, "rowSubject", subject));
}

std::string inviteText(ViewTestSession& session, const std::string& objectName) {
    const auto item = inviteItem(session, objectName);
    return item && item->text ? *item->text : std::string();
}

// The calendar server's own store of the person's calendar.
std::string calendarFile(ViewTestSession& session) {
    std::ifstream env(session.home() / "eds.env");
    std::string line;
    std::string data;
    while (std::getline(env, line))
        if (line.starts_with("EDS_DATA_HOME=")) data = line.substr(14);
    if (data.empty()) return {};
    std::ifstream file(std::filesystem::path(data) / "evolution" / "calendar" / "system" / "calendar.ics");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class InviteCard : public ::testing::TestWithParam<std::string> {};

TEST_P(InviteCard, ShowsTheLocalTimeAcrossAClockChangeAndAcceptRepliesToTheOrganizer) {
    testing::SignedInApp app(
        "alma", "invite-card-" + GetParam(),
        nlohmann::json{{"corvane.onboardingShown", true}, {"tandrel.appearance", GetParam()}}.dump(),
        [](ViewTestSession::Options& o) {
            for (auto& [name, value] : o.environment)
                if (name == "TZ") value = "Europe/Berlin";
        });
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const auto summary = "Budget review " + tag;
    sendInvite(app, "alma", "Bea <" + app.env.user("bea").address + ">", "REQUEST", "budget-" + tag + "@example.test", summary);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    ASSERT_TRUE(openMessage(session, "Invitation: " + summary)) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return shows(session, "inviteTitle", summary); })) << session.logFile();
    // Once shown, the card asks the desktop's calendar (the session bus starts it) for the day:
    // its answer puts the day column beside the details, the time line wraps and the answers move
    // down a line's height. The card is read, grabbed and clicked once it has that layout.
    ASSERT_TRUE(session.waitUntil([&] { return inviteItem(session, "inviteDayColumn").has_value(); }))
        << session.logFile();

    // New York is already on summer time, Berlin not yet: five hours apart, not six.
    const auto time = inviteText(session, "inviteTimeText");
    EXPECT_TRUE(time.starts_with("Mon 22 Mar · 3:00")) << time;
    EXPECT_NE(time.find("–4:00"), std::string::npos) << time;
    EXPECT_NE(time.find("  (10:00"), std::string::npos) << time;
    EXPECT_EQ(inviteText(session, "inviteMonth"), "MAR");
    EXPECT_EQ(inviteText(session, "inviteDay"), "22");
    EXPECT_EQ(inviteText(session, "invitePlaceText"), "Room 4");
    EXPECT_EQ(inviteText(session, "inviteGuestsText"), "Bea and 1 guest");
    for (const auto* answer : {"inviteAnswer_accept", "inviteAnswer_maybe", "inviteAnswer_decline"})
        EXPECT_TRUE(inviteItem(session, answer)) << answer;
    EXPECT_TRUE(inviteItem(session, "inviteAddToCalendar"));
    EXPECT_FALSE(session.grab("invite-card", testing::mainWindowIndex(session)).empty());

    ASSERT_TRUE(session.click(inviteItem(session, "inviteAnswer_accept")));
    const testing::ImapFolder beaInbox{app.env, "bea", "INBOX"};
    ASSERT_TRUE(session.waitUntil([&] { return !beaInbox.uidsWithSubject("Accepted: " + summary).empty(); },
                                  std::chrono::seconds(90)))
        << session.logFile();
    const auto reply = beaInbox.raw(beaInbox.uidsWithSubject("Accepted: " + summary).front());
    EXPECT_NE(reply.find("method=REPLY"), std::string::npos) << reply;
    EXPECT_NE(reply.find(app.env.user("alma").address), std::string::npos) << reply;
    ASSERT_TRUE(session.waitUntil([&] {
        return session.request({{"cmd", "property"}, {"objectName", "inviteAnswer_accept"}, {"name", "selected"}})
            .value("value", false);
    })) << session.logFile();
    EXPECT_FALSE(session.grab("invite-card-accepted", testing::mainWindowIndex(session)).empty());
}

INSTANTIATE_TEST_SUITE_P(Appearances, InviteCard, ::testing::Values("light", "dark"));

TEST(InviteCalendar, AddedEventsLeaveOnlyOnTheOrganizersOwnCancellation) {
    testing::SignedInApp app("arne", "invite-calendar", nlohmann::json{{"corvane.onboardingShown", true}}.dump(), {}, false,
                             true);
    auto& session = app.session;
    const auto tag = Uuid::random().string().substr(0, 8);
    const auto summary = "Planning day " + tag;
    const auto uid = "planning-" + tag + "@example.test";
    const auto bea = "Bea <" + app.env.user("bea").address + ">";
    sendInvite(app, "arne", bea, "REQUEST", uid, summary);
    // Then a cancellation from someone else naming bea as organizer, and bea's own.
    sendInvite(app, "arne", "Mallory <mallory@example.test>", "CANCEL", uid, summary + " (forged)");
    sendInvite(app, "arne", bea, "CANCEL", uid, summary);
    const auto failed = session.start();
    ASSERT_FALSE(failed) << *failed;
    // The calendar's client library waits for the first invitation that asks for the calendar.
    ASSERT_TRUE(session.waitUntil([&] { return !testing::appMappings(session).empty(); }));
    EXPECT_EQ(testing::appMappings(session).find("libecal-2.0"), std::string::npos);
    ASSERT_TRUE(openMessage(session, "Invitation: " + summary)) << session.logFile();
    // The calendar server answers: the day column stands beside the card.
    ASSERT_TRUE(session.waitUntil([&] { return inviteItem(session, "inviteDayColumn").has_value(); }, std::chrono::seconds(60)))
        << session.logFile();
    EXPECT_NE(testing::appMappings(session).find("libcorvane_eds_calendar.so"), std::string::npos);
    EXPECT_TRUE(inviteItem(session, "inviteDayOwnRow"));

    ASSERT_TRUE(session.click(inviteItem(session, "inviteAddToCalendar")));
    ASSERT_TRUE(session.waitUntil([&] { return inviteItem(session, "inviteInCalendar").has_value(); }))
        << session.logFile() << " " << session.grab("not-in-calendar", testing::mainWindowIndex(session));
    ASSERT_TRUE(session.waitUntil([&] { return calendarFile(session).find("SUMMARY:" + summary) != std::string::npos; },
                                  std::chrono::seconds(30)))
        << calendarFile(session);
    // Now the calendar's own row, no longer the invitation's.
    ASSERT_TRUE(session.waitUntil([&] { return !inviteItem(session, "inviteDayOwnRow") && inviteItem(session, "inviteDayRow"); }));
    EXPECT_FALSE(session.grab("invite-card-in-calendar", testing::mainWindowIndex(session)).empty());

    // The cancellation from someone else is refused.
    ASSERT_TRUE(openMessage(session, "Cancelled: " + summary + " (forged)"))
        << session.logFile() << " " << session.grab("no-forged-row", testing::mainWindowIndex(session));
    ASSERT_TRUE(session.waitUntil([&] { return inviteItem(session, "inviteCancelledChip").has_value(); })) << session.logFile();
    EXPECT_FALSE(inviteItem(session, "inviteRemoveFromCalendar"));
    EXPECT_NE(calendarFile(session).find("SUMMARY:" + summary), std::string::npos);

    // Bea's own cancellation offers to take it out, and does.
    ASSERT_TRUE(openMessage(session, "Cancelled: " + summary)) << session.logFile();
    ASSERT_TRUE(session.waitUntil([&] { return inviteItem(session, "inviteRemoveFromCalendar").has_value(); }))
        << session.logFile();
    EXPECT_FALSE(session.grab("invite-card-cancelled", testing::mainWindowIndex(session)).empty());
    ASSERT_TRUE(session.click(inviteItem(session, "inviteRemoveFromCalendar")));
    ASSERT_TRUE(session.waitUntil([&] { return calendarFile(session).find("SUMMARY:" + summary) == std::string::npos; },
                                  std::chrono::seconds(30)))
        << calendarFile(session);
    ASSERT_TRUE(session.waitUntil([&] { return !inviteItem(session, "inviteRemoveFromCalendar"); }));
}

}  // namespace
}  // namespace corvane
