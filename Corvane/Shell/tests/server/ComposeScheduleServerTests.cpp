// The compose window's send options against the harness's servers: a time typed into the
// send-later picker and a date chosen in the reminder picker become the window's chips, a word
// made bold from the Format menu arrives bold, and the scheduled message reaches the recipient only
// once its time has come. (The app's clock is moved forward to a few seconds before that time, so
// the test doesn't wait out the picker's minute in real time.)
#include <gtest/gtest.h>

#include <cctype>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../AppDesktop.h"
#include "Accounts/AccountStore.h"
#include "ImapFolder.h"
#include "MIME/ParsedMessage.h"
#include "SignedInApp.h"
#include "Support/Uuid.h"
#include "ViewTexts.h"
#include "viewtest/ViewTestSession.h"

namespace corvane::testing {
namespace {

// Drives the compose window of an app signed in as "mats", checking send-later times, reminders
// and the choice of sender. The tests share one path: whatever the app must find at its start is
// written first, the session starts, a second launch with a mailto link opens the compose window,
// and that window's index then directs the keys and pictures. Controls are found by item name, and
// a wait for the next visible state stands between most steps, since the app reacts in its own
// time. The app's clock is steered through a file whose path goes into its environment before the
// start.
struct ScheduleApp : SignedInApp {
    explicit ScheduleApp(const std::string& name)
        : SignedInApp("mats", name, R"({"corvane.onboardingShown": true, "undoSendSeconds": 2})",
                      [](viewtest::ViewTestSession::Options& o) {
                          std::filesystem::create_directories(o.outputDirectory);
                          // A clock file left by an earlier run would put this run's app ahead
                          // from the outset. Removing a file that isn't there is no error, so a
                          // first run passes here too.
                          std::filesystem::remove(o.outputDirectory / "clock-ahead");
                          o.environment.push_back(
                              {"CORVANE_TEST_CLOCK_FILE", (o.outputDirectory / "clock-ahead").string()});
                      }) {}

    // Moves the app's wall clock this far ahead of the real one.
    void moveClockAhead(std::chrono::seconds ahead) {
        // The stream is a temporary, so the file is closed and its text written out by the end of
        // this statement. Opening it truncates the file: a second call replaces the first shift
        // and doesn't add to it.
        std::ofstream(options.outputDirectory / "clock-ahead") << ahead.count();
    }
    int composeWindow(const std::string& title) {
        // The whole title has to match, and compose windows are titled by their subject here. The
        // list is requested afresh on each call, so callers can poll this both for a window
        // opening (0 or more) and for its going away (-1).
        for (const auto& w : session.request({{"cmd", "windows"}}).value("windows", nlohmann::json::array()))
            if (w.value("visible", false) && w.value("title", "") == title) return w.value("index", -1);
        return -1;
    }
    bool clickNamed(const std::string& name) {
        // Looks once and doesn't wait: an item not drawn yet gives false at once. Callers
        // therefore wait for the item first when an earlier step has to bring it up.
        const auto items = session.itemsNamed(name);
        return !items.empty() && session.click(items[0]);
    }
    void snapshot(int window, const std::string& name) {
        const auto shots = session.request({{"cmd", "snapshot"},
                                            {"window", window},
                                            {"name", name},
                                            {"folder", options.outputDirectory.string()},
                                            {"theme", "Corvane.Kit/Theme"}});
        // A picture that couldn't be taken fails the test but lets it run on, so the steps after
        // it are still checked.
        EXPECT_TRUE(shots.value("ok", false)) << shots.dump();
    }
};

TEST(ComposeScheduleServer, ATypedSendTimeAndAPickedReminderBecomeChipsAndTheMessageWaitsForItsTime) {
    ScheduleApp app("compose-schedule");
    // A fresh tag in each run's subject lets the mailbox searches below count this run's message
    // alone, whatever else the recipient's Inbox holds.
    const auto tag = Uuid::random().string().substr(0, 8);
    const std::string subject = "Later " + tag;
    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(app.session);
    EXPECT_EQ(desktop.secondLaunch({"mailto:" + app.env.user("nele").address + "?subject=Later%20" + tag}),
              0);
    ASSERT_TRUE(app.session.waitUntil([&] { return app.composeWindow(subject) >= 0; }))
        << app.session.logFile();
    const int window = app.composeWindow(subject);
    ASSERT_TRUE(app.clickNamed("bodyField"));
    ASSERT_TRUE(app.session.type("See you ", window));
    // Format, Bold, from the window's menu bar: the next words are bold.
    const auto menuTitle = [&] {
        // Other items can show this word too, so only one in the compose window whose entire text
        // is "Format" counts. Both returns must have the same optional type, or the lambda's
        // return type couldn't be deduced.
        for (const auto& item : app.session.itemsShowing("Format"))
            if (item.window == window && item.text == "Format") return std::optional(item);
        return std::optional<viewtest::ViewItem>();
    };
    ASSERT_TRUE(menuTitle());
    ASSERT_TRUE(app.session.click(menuTitle()));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("formatMenuBold").empty(); }));
    app.snapshot(window, "ComposeFormatMenu");
    ASSERT_TRUE(app.clickNamed("formatMenuBold"));
    // The menu has to be gone before the typing goes on, so that the letters land in the body and
    // not in an open menu.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("formatMenuBold").empty(); }));
    ASSERT_TRUE(app.session.type("then", window));
    // Turns bold off again before the full stop. Without it the run would be "then." and the
    // search for "<b>then</b>" in the received message would find nothing.
    ASSERT_TRUE(app.session.key("Ctrl+B", window));
    ASSERT_TRUE(app.session.type(".", window));

    // Send options, Pick a Time…: the picker opens with its presets and the typed-time field.
    ASSERT_TRUE(app.clickNamed("sendOptionsButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("pickTimeItem").empty(); }));
    ASSERT_TRUE(app.clickNamed("pickTimeItem"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("whenPreset").size() >= 3; }))
        << app.session.logFile();
    EXPECT_TRUE(shows(app.session, "schedulePopoverTitle", "Send later"));
    EXPECT_TRUE(shows(app.session, "whenPresetTitle", "In 1 Hour"));
    EXPECT_TRUE(shows(app.session, "whenFeedbackText", "Or choose below with \u2191 and \u2193"));
    // Read before the words are typed, so a minute counted from when the app reads them can't end
    // before typedAt + 60 s. The timing checks further down rest on this lower bound.
    const auto typedAt = corvane::currentDate();
    ASSERT_TRUE(app.session.type("in 1 minute", window));
    ASSERT_TRUE(app.session.waitUntil([&] {
        const auto line = texts(app.session, "whenFeedbackText");
        // (Tomorrow only in the last minute of the day.)
        return line.size() == 1 && (line[0].starts_with("Today, ") || line[0].starts_with("Tomorrow, "));
    })) << app.session.logFile();
    app.snapshot(window, "ComposeSendLaterPicker");
    // Kept now because Return closes the picker, and the text is compared with the chip's
    // afterwards.
    const auto feedback = texts(app.session, "whenFeedbackText").at(0);
    ASSERT_TRUE(app.session.key("Return", window));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("whenPreset").empty(); }));
    ASSERT_TRUE(app.session.waitUntil([&] { return shows(app.session, "sendButton", "Schedule"); }));
    const auto chip = texts(app.session, "sendLaterChipLabel");
    ASSERT_EQ(chip.size(), 1u);
    EXPECT_TRUE(chip[0].starts_with("Today ") || chip[0].starts_with("Tomorrow ")) << chip[0];
    // The chip writes the picked time as the picker did, in the locale's one style ("10:16 PM"
    // here, never "22:16" beside it); the minute may have turned over between the two.
    const auto shape = [](const std::string& text) {
        // Each run of digits becomes one '#': "9:59 PM" and "10:00 PM" both give "#:# PM", so a
        // turned minute or an extra digit doesn't matter, while "22:16" gives "#:#" and differs.
        // The cast is needed because isdigit is undefined for negative values, which bytes outside
        // ASCII can be in a plain char.
        std::string out;
        for (const char c : text)
            if (!std::isdigit(static_cast<unsigned char>(c))) out += c;
            else if (out.empty() || out.back() != '#') out += '#';
        return out;
    };
    // Only the times are compared, as the day is punctuated differently: "Today 10:16 PM" is cut
    // after its first space and "Today, 10:16 PM" after its comma and space, both leaving "10:16
    // PM".
    EXPECT_EQ(shape(chip[0].substr(chip[0].find(' ') + 1)), shape(feedback.substr(feedback.find(", ") + 2)))
        << chip[0] << " | " << feedback;

    // Send options, Pick a Date…: Down and Return take the first preset, a day from now.
    ASSERT_TRUE(app.clickNamed("sendOptionsButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("pickDateItem").empty(); }));
    ASSERT_TRUE(app.clickNamed("pickDateItem"));
    // Both pickers use the same item names, so the wait is for a preset that tells the date picker
    // from the time picker.
    ASSERT_TRUE(app.session.waitUntil([&] { return shows(app.session, "whenPresetTitle", "In 1 week"); }));
    EXPECT_TRUE(shows(app.session, "schedulePopoverTitle", "Remind me if there's no reply by\u2026"));
    ASSERT_TRUE(app.session.key("Down", window));
    // The hint shows that the preset is highlighted; Return pressed sooner could reach the picker
    // before Down had taken effect.
    ASSERT_TRUE(
        app.session.waitUntil([&] { return shows(app.session, "whenFeedbackText", "Return to choose"); }));
    app.snapshot(window, "ComposeReminderPicker");
    ASSERT_TRUE(app.session.key("Return", window));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return texts(app.session, "reminderChipLabel") == std::vector<std::string>{"1 day"};
    })) << app.session.logFile();
    app.snapshot(window, "ComposeScheduledChips");

    // Schedule: the window goes, and the message waits for its time, a minute from the typing.
    ASSERT_TRUE(app.clickNamed("sendButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.composeWindow(subject) < 0; }));
    const ImapFolder inbox{app.env, "nele", "INBOX"};
    // A single look with no wait: the message must not have gone out merely because the window
    // closed.
    EXPECT_TRUE(inbox.uidsWithSubject(tag).empty());
    // The app's clock jumps to 5 s before the earliest the send time can be (unless that has come
    // already): the message still waits for its time, on the moved clock.
    const auto earliest = typedAt + std::chrono::seconds(60);
    // If 25.3 s have passed since the typing, 34.7 s remain, floored to 34, and the clock moves 29
    // s ahead. Flooring keeps the app's clock at least 5 s short of the send time. With 58 s gone
    // the result is 2 - 5 = -3, which the next line turns into 0, leaving the clock alone.
    auto ahead = std::chrono::floor<std::chrono::seconds>(earliest - corvane::currentDate()) -
                 std::chrono::seconds(5);
    if (ahead < std::chrono::seconds(0)) ahead = std::chrono::seconds(0);
    app.moveClockAhead(ahead);
    ASSERT_TRUE(app.session.waitUntil([&] { return inbox.uidsWithSubject(tag).size() == 1; },
                                      std::chrono::seconds(90)))
        << app.session.logFile();
    // The test's own clock isn't moved. The app's time is the real time plus `ahead`, so this says
    // that the app's clock had reached the send time when the message was seen; with 29 s ahead,
    // the real clock must show at least typedAt + 31 s.
    EXPECT_GE(corvane::currentDate(), earliest - ahead);
    const ParsedMessage received(inbox.raw(inbox.uidsWithSubject(tag)[0]));
    ASSERT_TRUE(received.htmlBody);
    // Either tag for bold will do, but it must enclose exactly the one word.
    EXPECT_TRUE(received.htmlBody->find("<b>then</b>") != std::string::npos ||
                received.htmlBody->find("<strong>then</strong>") != std::string::npos)
        << *received.htmlBody;
}

TEST(ComposeScheduleServer, TheFromListOffersEveryAddressAndAPickChangesTheSender) {
    ScheduleApp app("compose-from");
    // The account also sends as a second address.
    auto account = app.account;
    account.identities = std::vector<MailIdentity>{
        MailIdentity(Uuid::random(), "Lena at Sales", "sales@example.test", std::nullopt, "", "", false)};
    // Saved before the start, so that the app comes up with the second address already on the
    // account.
    ASSERT_TRUE(AccountStore(app.session.dataHome() / "Corvane").save({account}));
    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(app.session);
    EXPECT_EQ(desktop.secondLaunch({"mailto:" + app.env.user("nele").address + "?subject=From%20test"}), 0);
    ASSERT_TRUE(app.session.waitUntil([&] { return app.composeWindow("From test") >= 0; }))
        << app.session.logFile();
    const int window = app.composeWindow("From test");
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("fromButton").empty(); }));
    EXPECT_EQ(texts(app.session, "fromAddress"), std::vector<std::string>{app.user.address});

    ASSERT_TRUE(app.clickNamed("fromButton"));
    // Two options: the account's own address, which comes first, and the one identity added above.
    // That is why the pick below takes index 1.
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("fromOption").size() == 2; }))
        << app.session.logFile();
    EXPECT_TRUE(shows(app.session, "fromOptionTitle", "Lena at Sales"));
    app.snapshot(window, "ComposeFromList");
    ASSERT_TRUE(app.session.click(app.session.itemsNamed("fromOption").at(1)));
    ASSERT_TRUE(app.session.waitUntil([&] { return app.session.itemsNamed("fromOption").empty(); }));
    ASSERT_TRUE(app.session.waitUntil([&] {
        return texts(app.session, "fromAddress") == std::vector<std::string>{"sales@example.test"};
    })) << app.session.logFile();
    EXPECT_EQ(texts(app.session, "fromName"), std::vector<std::string>{"Lena at Sales"});
    app.snapshot(window, "ComposeFromChosen");
}

TEST(ComposeScheduleServer, TheArrowKeysKeepTheHighlightedAddressInViewInALongFromList) {
    ScheduleApp app("compose-from-long");
    auto account = app.account;
    std::vector<MailIdentity> identities;
    // Twelve aliases and the account's own address make 13 rows, with alias n at row n counted
    // from 0. The zero padding gives every title two digits: 3 becomes "03".
    for (int i = 1; i <= 12; ++i) {
        const auto n = (i < 10 ? "0" : "") + std::to_string(i);
        identities.emplace_back(Uuid::random(), "Alias " + n, "alias" + n + "@example.test", std::nullopt, "",
                                "", false);
    }
    account.identities = identities;
    ASSERT_TRUE(AccountStore(app.session.dataHome() / "Corvane").save({account}));
    auto failed = app.session.start();
    ASSERT_FALSE(failed) << *failed;
    const AppDesktop desktop(app.session);
    EXPECT_EQ(desktop.secondLaunch({"mailto:" + app.env.user("nele").address + "?subject=Long%20list"}), 0);
    ASSERT_TRUE(app.session.waitUntil([&] { return app.composeWindow("Long list") >= 0; }))
        << app.session.logFile();
    const int window = app.composeWindow("Long list");
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("fromButton").empty(); }));
    ASSERT_TRUE(app.clickNamed("fromButton"));
    ASSERT_TRUE(app.session.waitUntil([&] { return !app.session.itemsNamed("fromSearch").empty(); }))
        << app.session.logFile();
    // Wholly inside the list's visible part.
    const auto inView = [&](const std::string& title) {
        // A row counts only when its title lies inside the list's own rectangle, so one scrolled
        // out or cut off at the edge gives false. Anything but exactly one list gives false as
        // well, which lets this be polled while the list is still opening.
        const auto rows = app.session.itemsNamed("fromRows");
        if (rows.size() != 1) return false;
        for (const auto& item : app.session.itemsNamed("fromOptionTitle"))
            if (item.text == title && rows[0].contains(item)) return true;
        return false;
    };
    // Waiting for the first alias comes before the check on the last one: in a list not laid out
    // yet, "Alias 12" would be out of view for the wrong reason.
    ASSERT_TRUE(app.session.waitUntil([&] { return inView("Alias 01"); })) << app.session.logFile();
    ASSERT_FALSE(inView("Alias 12")) << "the list is long enough to scroll";

    // The highlight starts on the account's own address at row 0, so twelve presses reach "Alias
    // 12" at row 12.
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(app.session.key("Down", window));
    EXPECT_TRUE(app.session.waitUntil([&] { return inView("Alias 12"); }))
        << "the last address scrolled into view";
    app.snapshot(window, "ComposeFromListScrolled");
    // Eleven presses, one fewer than on the way down: row 12 - 11 is row 1, "Alias 01", and not
    // the account's own address above it.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(app.session.key("Up", window));
    EXPECT_TRUE(app.session.waitUntil([&] { return inView("Alias 01"); })) << "and back up";
    ASSERT_TRUE(app.session.key("Return", window));
    // The sender taken by Return shows where the highlight really stood, which the scroll position
    // alone wouldn't prove.
    ASSERT_TRUE(app.session.waitUntil([&] {
        return texts(app.session, "fromAddress") == std::vector<std::string>{"alias01@example.test"};
    })) << app.session.logFile();
}

}  // namespace
}  // namespace corvane::testing
