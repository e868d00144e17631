/*
 * Checks the two time pickers of a compose window, one for sending later and one for a reminder,
 * against a fixed clock in UTC with an American English locale. A rig owns the clock and the
 * compose view. Each picker built from it offers presets, takes a custom or typed time, and on a
 * pick writes the result into that view, closes its popover and calls back. The send time is kept
 * as an exact moment, the reminder as a count of days. The callbacks point into the rig, so it has
 * to outlive its pickers.
 */
#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <chrono>
#include <string>

#include "Support/tests/TestCalendar.h"
#include "Writing/core/ComposeSchedulePickers.h"
#include "Writing/core/ComposeView.h"

namespace corvane {
namespace {

using testing::at;

struct SchedulePickerRig {
    Date now;
    std::unique_ptr<icu::Calendar> calendar = testing::calendarIn("UTC", icu::Locale("en_US"));
    icu::Locale locale{"en_US"};
    ComposeView view{ComposeDraft{}};
    int picked = 0;

    explicit SchedulePickerRig(const char* iso) : now(at(iso)) {}
    ComposeSchedulePickers::Calendar wording() {
        return {*calendar, locale, [this] { return now; }};
    }
    // Each call raises the popover's flag and builds a new picker, so a second call stands for
    // opening the popover again with whatever the view holds by then.
    WhenPicker sendLater() {
        view.showSendLater = true;
        return ComposeSchedulePickers::sendLater(view, wording(), [this] { ++picked; });
    }
    WhenPicker reminder() {
        view.showReminder = true;
        return ComposeSchedulePickers::reminder(view, wording(), [this] { ++picked; });
    }
};

TEST(ComposeSendLaterPicker, OffersTheSchedulersChoicesAndWritesThePickedTime) {
    // A Monday at 10:00: Monday Morning is a week on.
    SchedulePickerRig monday("2026-12-14T10:00:00Z");
    auto picker = monday.sendLater();
    ASSERT_EQ(picker.presets().size(), 4u);
    const struct {
        const char* title;
        const char* symbol;
        const char* date;
        const char* detail;
    } expected[] = {
        {"In 1 Hour", "clock", "2026-12-14T11:00:00Z", "Today 11:00\u202FAM"},
        {"Tomorrow Morning", "sunrise", "2026-12-15T09:00:00Z", "Tomorrow 9:00\u202FAM"},
        {"Tomorrow Afternoon", "sun.max", "2026-12-15T13:00:00Z", "Tomorrow 1:00\u202FPM"},
        {"Monday Morning", "calendar", "2026-12-21T09:00:00Z", "Dec 21 9:00\u202FAM"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        // The outer parentheses keep the commas inside the braces from being read as separators of
        // the macro's arguments.
        EXPECT_EQ(picker.presets()[i], (WhenPreset{expected[i].title, expected[i].symbol,
                                                   at(expected[i].date), std::string(expected[i].detail)}));
    }
    EXPECT_EQ(picker.confirmTitle(), "Schedule");
    EXPECT_FALSE(picker.hasCancel());
    // The steppers start at the first choice; a pick sets the time and closes the popover.
    EXPECT_EQ(picker.custom(), at("2026-12-14T11:00:00Z"));
    picker.pickPreset(1);
    EXPECT_EQ(monday.view.sendAt, at("2026-12-15T09:00:00Z"));
    EXPECT_FALSE(monday.view.showSendLater);
    EXPECT_EQ(monday.picked, 1);

    // Opened again, it starts at the chosen time; less than a minute ahead can't be scheduled.
    auto again = monday.sendLater();
    EXPECT_EQ(again.custom(), at("2026-12-15T09:00:00Z"));
    // Exactly 60 s ahead is still refused, so a time has to lie beyond the minute; two minutes
    // ahead passes.
    again.setCustom(monday.now + std::chrono::seconds(60));
    EXPECT_FALSE(again.canConfirm());
    again.setCustom(monday.now + std::chrono::minutes(2));
    again.confirm();
    EXPECT_EQ(monday.view.sendAt, monday.now + std::chrono::minutes(2));
    // Seen from Monday, Dec 14, "fri 4pm" is Dec 18 at 16:00. submit() takes the typed time and
    // confirms it in one step.
    again.setText("fri 4pm");
    EXPECT_TRUE(again.submit());
    EXPECT_EQ(monday.view.sendAt, at("2026-12-18T16:00:00Z"));

    // Late in the evening, an hour on is tomorrow.
    SchedulePickerRig late("2026-12-16T23:30:00Z");
    const auto evening = late.sendLater();
    // 23:30 plus one hour is 00:30 on Dec 17, so the wording has to follow the new date and say
    // "Tomorrow", not "Today".
    EXPECT_EQ(evening.presets().front().date, at("2026-12-17T00:30:00Z"));
    EXPECT_EQ(evening.presets().front().detail, "Tomorrow 12:30\u202FAM");
}

TEST(ComposeReminderPicker, CountsWholeDaysAndStartsAtTheChosenReminder) {
    SchedulePickerRig rig("2026-12-16T10:00:00Z");
    const auto& calendar = *rig.calendar;
    // Days are counted by calendar date and never fall below 1. Dec 18 at 23:59 is over 61 hours
    // ahead but two dates on, so 2; Dec 26 at 09:00 is an hour short of ten full days and still
    // counts as 10.
    const struct {
        const char* until;
        int days;
    } counts[] = {
        {"2026-12-16T18:00:00Z", 1},  // later today
        {"2026-12-17T08:00:00Z", 1},  // tomorrow, earlier in the day than now
        {"2026-12-10T08:00:00Z", 1},  // already past
        {"2026-12-18T23:59:00Z", 2}, {"2026-12-26T09:00:00Z", 10},
    };
    for (const auto& c : counts)
        EXPECT_EQ(ComposeSchedulePickers::reminderDays(at(c.until), rig.now, calendar), c.days) << c.until;

    auto picker = rig.reminder();
    ASSERT_EQ(picker.presets().size(), 3u);
    EXPECT_EQ(picker.presets()[0],
              (WhenPreset{"In 1 day", "bell", at("2026-12-17T10:00:00Z"), std::string("Thu, Dec 17")}));
    EXPECT_EQ(picker.presets()[1].title, "In 3 days");
    EXPECT_EQ(picker.presets()[2],
              (WhenPreset{"In 1 week", "bell", at("2026-12-23T10:00:00Z"), std::string("Wed, Dec 23")}));
    EXPECT_EQ(picker.confirmTitle(), "Remind");
    // The typed date is worded with its count of days.
    picker.setText("dec 26");
    EXPECT_TRUE(picker.feedback().text.ends_with(" \u00B7 10 days")) << picker.feedback().text;
    picker.setText("tomorrow 8am");
    EXPECT_TRUE(picker.feedback().text.ends_with(" \u00B7 1 day")) << picker.feedback().text;
    EXPECT_TRUE(picker.submit());
    // "tomorrow 8am" is only 22 hours away but one date on, so it is stored as 1 day; the hour
    // typed is not kept.
    EXPECT_EQ(rig.view.followUpDays, 1);
    EXPECT_FALSE(rig.view.showReminder);

    // A reminder of 3 days reopens three days from now; a five-day pick is kept as 5.
    rig.view.followUpDays = 3;
    auto again = rig.reminder();
    EXPECT_EQ(again.custom(), at("2026-12-19T10:00:00Z"));
    // Dec 21 is five dates after Dec 16, and the two hours past the clock's 10:00 don't raise the
    // count.
    again.setCustom(at("2026-12-21T12:00:00Z"));
    again.confirm();
    EXPECT_EQ(rig.view.followUpDays, 5);
    EXPECT_EQ(ComposeView::reminderText(5), "5 days");
    // The two picks are the submit() and the confirm(); typing a text or setting a custom time
    // calls nothing back.
    EXPECT_EQ(rig.picked, 2);
}

}  // namespace
}  // namespace corvane
