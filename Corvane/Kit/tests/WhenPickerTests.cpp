#include <gtest/gtest.h>

#include <unicode/locid.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Kit/core/DescribeWhen.h"
#include "Kit/core/WhenPicker.h"
#include "Support/tests/TestCalendar.h"
#include "Support/tests/TimeSettings.h"

namespace corvane {
namespace {

using testing::at;
using Kind = WhenPicker::Feedback::Kind;

struct PickerRig {
    Date now = at("2026-12-16T10:00:00Z");  // a Wednesday
    std::unique_ptr<icu::Calendar> calendar = testing::calendarIn("UTC", icu::Locale("en_US"));
    std::vector<Date> picks;
    int cancels = 0;

    WhenPicker make(std::vector<WhenPreset> presets, WhenPicker::Options options = {}) {
        options.onPick = [this](Date d) { picks.push_back(d); };
        if (!options.onCancel) options.onCancel = [this] { ++cancels; };
        return WhenPicker(WhenParser(
                              *calendar, icu::Locale("en_US"), [this] { return now; }, 9, 9, 14, 20),
                          std::move(presets), "Schedule", std::move(options));
    }
    std::vector<WhenPreset> threePresets() const {
        return {{"In 1 Hour", "clock", now + std::chrono::hours(1), std::nullopt},
                {"Tomorrow Morning", "sunrise", at("2026-12-17T09:00:00Z"), std::string("Tomorrow 9:00")},
                {"Monday Morning", "calendar", at("2026-12-21T09:00:00Z"), std::nullopt}};
    }
};

TEST(DescribeWhen, TodayTomorrowThenTheDateWithTheYearOnlyWhenItDiffers) {
    const auto calendar = testing::calendarIn("UTC", icu::Locale("en_US"));
    const icu::Locale english("en_US");
    const struct {
        const char* moment;
        const char* now;
        std::string words;
    } cases[] = {
        {"2026-12-16T08:05:00Z", "2026-12-16T10:00:00Z",
         "Today, 8:05\u202FAM"},  // earlier today still "Today"
        {"2026-12-17T13:00:00Z", "2026-12-16T23:59:00Z", "Tomorrow, 1:00\u202FPM"},
        {"2027-01-01T09:00:00Z", "2026-12-31T20:00:00Z", "Tomorrow, 9:00\u202FAM"},  // across the year's end
        {"2026-12-21T09:00:00Z", "2026-12-16T10:00:00Z", "Mon, Dec 21, 9:00\u202FAM"},
        {"2027-01-02T09:00:00Z", "2026-12-30T10:00:00Z", "Sat, Jan 2, 2027, 9:00\u202FAM"},
        {"2025-12-30T09:00:00Z", "2026-01-02T10:00:00Z", "Tue, Dec 30, 2025, 9:00\u202FAM"},
    };
    for (const auto& c : cases) {
        // ICU's English time may use a narrow no-break space before AM/PM, or a plain one.
        auto words = describeWhen(at(c.moment), at(c.now), *calendar, english);
        for (auto pos = words.find(' '); pos != std::string::npos; pos = words.find(' ', pos + 1))
            if (words.compare(pos + 1, 2, "AM") == 0 || words.compare(pos + 1, 2, "PM") == 0)
                words.replace(pos, 1, "\u202F");
        EXPECT_EQ(words, c.words) << c.moment;
    }
}

// In the person's own settings the words follow their time format, not their language.
TEST(DescribeWhen, ThePersonsMomentsTakeTheTimeFormatNotTheLanguage) {
    const testing::TimeSettings apart("UTC", "en_US.UTF-8", "en_GB.UTF-8");
    EXPECT_EQ(describeWhen(at("2026-12-16T23:59:00Z"), at("2026-12-16T10:00:00Z")), "Today, 23:59");
    EXPECT_EQ(describeWhen(at("2026-12-21T09:00:00Z"), at("2026-12-16T10:00:00Z")), "Mon, 21 Dec, 09:00");
}

TEST(DescribeWhen, AMinuteAloneKeepsItsTwoDigits) {
    const auto calendar = testing::calendarIn("UTC", icu::Locale("en_US"));
    const icu::Locale english("en_US");
    EXPECT_EQ(formattedMoment(at("2026-12-16T08:05:00Z"), "mm", *calendar, english), "05");
    EXPECT_EQ(formattedMoment(at("2026-12-16T08:00:00Z"), "mm", *calendar, english), "00");
    EXPECT_EQ(formattedMoment(at("2026-12-16T08:45:00Z"), "mm", *calendar, english), "45");
}

TEST(WhenPicker, TheLineUnderTheFieldSaysHowTheTextReadsAndTheEarliestMomentCounts) {
    PickerRig rig;
    WhenPicker::Options options;
    options.earliest = rig.now + std::chrono::minutes(30);
    options.describe = [](Date) { return std::string("described"); };
    auto picker = rig.make(rig.threePresets(), options);
    const struct {
        const char* typed;
        Kind kind;
        const char* text;
    } cases[] = {
        {"", Kind::empty, "Or choose below with \u2191 and \u2193"},
        {"tomorrow 9", Kind::understood, "described"},
        {"in 10 minutes", Kind::passed, nullptr},          // after now but before the earliest moment
        {"in 30 minutes", Kind::understood, "described"},  // exactly the earliest moment
        {"xq", Kind::unreadable, "Not sure when that is. Try \u201Ctomorrow 9\u201D or \u201Cdec 3\u201D."},
        {"12/1/26", Kind::passed, nullptr},
    };
    for (const auto& c : cases) {
        picker.setText(c.typed);
        const auto feedback = picker.feedback();
        EXPECT_EQ(feedback.kind, c.kind) << c.typed;
        if (c.text) {
            EXPECT_EQ(feedback.text, c.text) << c.typed;
        }
        // A passed moment is worded plainly, never by the caller's wording.
        if (c.kind == Kind::passed) {
            EXPECT_TRUE(feedback.text.ends_with(" has already passed")) << feedback.text;
            EXPECT_EQ(feedback.text.find("described"), std::string::npos);
        }
    }
    picker.setText("");
    picker.down();
    EXPECT_EQ(picker.feedback().text, "Return to choose");
}

TEST(WhenPicker, ArrowsStopAtTheEndsAndReturnPicksTheTypedMomentBeforeTheHighlight) {
    PickerRig rig;
    auto picker = rig.make(rig.threePresets());
    const auto presets = rig.threePresets();

    // Empty text and no highlight: Return has nothing to pick.
    EXPECT_FALSE(picker.submit());
    picker.up();  // from nothing, Up goes to the last row
    EXPECT_EQ(picker.highlighted(), 2u);
    picker.down();
    EXPECT_EQ(picker.highlighted(), 2u);
    picker.up();
    picker.up();
    picker.up();
    EXPECT_EQ(picker.highlighted(), 0u);
    EXPECT_TRUE(picker.submit());
    EXPECT_EQ(rig.picks.back(), presets[0].date);

    // Any edit clears the highlight, even a space.
    picker.down();
    picker.setText(" ");
    EXPECT_EQ(picker.highlighted(), std::nullopt);

    // A readable moment wins over the highlight; an unreadable or passed one gives the row's.
    picker.setText("fri 3pm");
    picker.down();
    EXPECT_TRUE(picker.submit());
    EXPECT_EQ(rig.picks.back(), at("2026-12-18T15:00:00Z"));
    for (const char* typed : {"gibberish", "12/1/26"}) {
        picker.setText(typed);
        picker.down();
        picker.down();
        EXPECT_TRUE(picker.submit()) << typed;
        EXPECT_EQ(rig.picks.back(), presets[1].date) << typed;
        picker.setText(typed);
        EXPECT_FALSE(picker.submit()) << typed;  // no highlight: nothing
    }
    picker.pickPreset(2);
    EXPECT_EQ(rig.picks.back(), presets[2].date);
    EXPECT_EQ(rig.picks.size(), 5u);

    // Without presets the arrows change nothing.
    auto bare = rig.make({});
    bare.down();
    bare.up();
    EXPECT_EQ(bare.highlighted(), std::nullopt);
    EXPECT_EQ(bare.feedback().text, "Or choose below with \u2191 and \u2193");
}

TEST(WhenPicker, TheSteppersFollowATypedMomentNeverGoBeforeNowAndConfirmOnlyLaterOnes) {
    PickerRig rig;
    // No presets and no initial date: an hour from now, and confirmable.
    auto picker = rig.make({});
    EXPECT_EQ(picker.custom(), rig.now + std::chrono::hours(1));
    EXPECT_TRUE(picker.canConfirm());

    // Presets: the first one's date; an initial date wins.
    EXPECT_EQ(rig.make(rig.threePresets()).custom(), rig.threePresets()[0].date);
    WhenPicker::Options initial;
    initial.initial = at("2026-12-24T18:00:00Z");
    EXPECT_EQ(rig.make(rig.threePresets(), initial).custom(), at("2026-12-24T18:00:00Z"));

    picker.setText("dec 20 4pm");
    EXPECT_EQ(picker.custom(), at("2026-12-20T16:00:00Z"));
    picker.setText("nonsense");
    picker.setText("12/1/26");
    EXPECT_EQ(picker.custom(), at("2026-12-20T16:00:00Z"));

    picker.step(WhenPicker::Step::day, 1);
    picker.step(WhenPicker::Step::hour, -2);
    EXPECT_EQ(picker.custom(), at("2026-12-21T14:00:00Z"));
    picker.step(WhenPicker::Step::minute, 1);
    EXPECT_EQ(picker.custom(), at("2026-12-21T14:05:00Z"));
    picker.setCustom(at("2026-12-21T14:07:00Z"));
    picker.step(WhenPicker::Step::minute, 1);  // onto the next multiple of five
    EXPECT_EQ(picker.custom(), at("2026-12-21T14:10:00Z"));
    picker.step(WhenPicker::Step::minute, -1);
    EXPECT_EQ(picker.custom(), at("2026-12-21T14:05:00Z"));
    picker.confirm();
    EXPECT_EQ(rig.picks.back(), at("2026-12-21T14:05:00Z"));

    // Stepped back past now: held at now, which can't be confirmed.
    picker.step(WhenPicker::Step::day, -30);
    EXPECT_EQ(picker.custom(), rig.now);
    EXPECT_FALSE(picker.canConfirm());
    picker.confirm();
    EXPECT_EQ(rig.picks.size(), 1u);

    // With an earliest moment, only later ones confirm.
    WhenPicker::Options later;
    later.earliest = rig.now + std::chrono::seconds(60);
    auto bounded = rig.make({}, later);
    bounded.setCustom(rig.now + std::chrono::seconds(60));
    EXPECT_FALSE(bounded.canConfirm());
    bounded.setCustom(rig.now + std::chrono::seconds(61));
    EXPECT_TRUE(bounded.canConfirm());
}

TEST(WhenPicker, CancelOnlyWhenTheCallerGaveOne) {
    PickerRig rig;
    auto picker = rig.make({});
    EXPECT_TRUE(picker.hasCancel());
    picker.cancel();
    EXPECT_EQ(rig.cancels, 1);
    auto without = WhenPicker(WhenParser(
                                  *rig.calendar, icu::Locale("en_US"), [&] { return rig.now; }, 9, 9, 14, 20),
                              {}, "Remind", {});
    EXPECT_FALSE(without.hasCancel());
    without.cancel();  // nothing to call
    EXPECT_EQ(without.confirmTitle(), "Remind");
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

// Text the parser cannot read is read with the locale's own date and time patterns, as long as
// the reading covers the whole text (or all of it but one character).
TEST(WhenPicker, TextTheParserCannotReadIsReadInTheLocalesOwnDateForms) {
    PickerRig rig;
    const struct {
        const char* typed;
        std::optional<const char*> moment;  // none: unreadable
        bool passed = false;
    } cases[] = {
        {"Thursday, December 17, 2026 at 3:30 PM", "2026-12-17T15:30:00Z"},
        {"December 24, 2026", "2026-12-24T09:00:00Z"},  // a date alone: the default hour
        {"12/24/26, 4:15 PM", "2026-12-24T16:15:00Z"},
        {"  Dec 24, 2026 \n", "2026-12-24T09:00:00Z"},  // trimmed first, line breaks included
        {"December 1, 2026", "2026-12-01T09:00:00Z", true},  // read, but over
        {"December 24, 2026 and then some", std::nullopt},   // the reading covers only a part
        {"zz", std::nullopt},                                // too short to try
    };
    for (const auto& c : cases) {
        auto picker = rig.make(rig.threePresets());
        picker.setText(c.typed);
        const auto result = picker.typedResult();
        if (!c.moment) {
            EXPECT_EQ(result.kind, WhenParser::Result::Kind::invalid) << c.typed;
            continue;
        }
        EXPECT_EQ(result.kind, c.passed ? WhenParser::Result::Kind::past : WhenParser::Result::Kind::valid) << c.typed;
        EXPECT_EQ(result.instant, at(*c.moment)) << c.typed;
    }
}

}  // namespace
}  // namespace corvane
