/*
 * Keeps two candidate moments side by side: the one read from the typed text, worked out again
 * whenever it is needed, and `custom_`, which the steppers move. Understood text overwrites
 * `custom_`, but stepping never changes the text. Return goes through submit(), which weighs text
 * against the highlighted preset, and the confirm button through confirm(); both end in `onPick`.
 * The clock is the parser's throughout, so results can change between calls as time passes.
 */
#include "Kit/core/WhenPicker.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "Kit/core/DescribeWhen.h"
#include "Kit/core/WhenDateDetector.h"
#include "Support/Text.h"
#include "Support/WallCalendar.h"

namespace corvane {

WhenPicker::WhenPicker(WhenParser parser, std::vector<WhenPreset> presets, std::string confirmTitle,
                       Options options)
    : parser_(std::move(parser)),
      presets_(std::move(presets)),
      confirmTitle_(std::move(confirmTitle)),
      options_(std::move(options)) {
    // Reads the members, since the parameters have been moved from by now; now() also needs
    // `parser_` in place.
    if (options_.initial)
        custom_ = *options_.initial;
    else if (!presets_.empty())
        custom_ = presets_.front().date;
    else
        custom_ = now() + std::chrono::hours(1);
}

// The text must be stored before typedResult(), which reads `text_`. Empty, passed or unreadable
// text leaves the steppers where they were.
void WhenPicker::setText(std::string text) {
    text_ = std::move(text);
    highlighted_.reset();
    if (const auto result = typedResult(); result.kind == WhenParser::Result::Kind::valid)
        custom_ = result.instant;
}

WhenParser::Result WhenPicker::typedResult() const {
    auto result = parser_.parse(text_);
    // What the parser cannot read may still be a date as the locale writes one.
    if (result.kind == WhenParser::Result::Kind::invalid) {
        // One reading of the clock serves both the detection and the comparison below, so the two
        // can't disagree about now. A moment equal to it counts as past.
        const Date current = now();
        if (const auto detected = WhenDateDetector::detect(text_, parser_.calendar(), parser_.locale(), current,
                                                           parser_.defaultHour))
            result = *detected > current ? WhenParser::Result::valid(*detected) : WhenParser::Result::past(*detected);
    }
    // Applied to either source of a valid result. With the earliest at 10:00, a typed 9:30 becomes
    // past even if it is only 9:00 now; exactly 10:00 stays valid.
    if (result.kind == WhenParser::Result::Kind::valid && options_.earliest &&
        result.instant < *options_.earliest)
        return WhenParser::Result::past(result.instant);
    return result;
}

WhenPicker::Feedback WhenPicker::feedback() const {
    const auto result = typedResult();
    switch (result.kind) {
        case WhenParser::Result::Kind::valid:
            return {Feedback::Kind::understood,
                    options_.describe ? options_.describe(result.instant) : words(result.instant)};
        case WhenParser::Result::Kind::past:
            // The caller's wording is for moments it would take; a passed one is said plainly.
            return {Feedback::Kind::passed, words(result.instant) + " has already passed"};
        case WhenParser::Result::Kind::empty:
            return {Feedback::Kind::empty,
                    highlighted_ ? "Return to choose" : "Or choose below with \u2191 and \u2193"};
        case WhenParser::Result::Kind::invalid:
            break;
    }
    return {Feedback::Kind::unreadable,
            "Not sure when that is. Try \u201Ctomorrow 9\u201D or \u201Cdec 3\u201D."};
}

// From no highlight it starts at the first row: with three presets, repeated calls give 0, 1, 2,
// 2. The empty check also keeps the unsigned `size() - 1` from wrapping round.
void WhenPicker::down() {
    if (presets_.empty()) return;
    highlighted_ = highlighted_ ? std::min(*highlighted_ + 1, presets_.size() - 1) : 0;
}

// From no highlight it starts at the last row: with three presets 2, 1, 0, 0. Zero is tested first
// because the index is unsigned.
void WhenPicker::up() {
    if (presets_.empty()) return;
    highlighted_ = highlighted_ ? (*highlighted_ == 0 ? 0 : *highlighted_ - 1) : presets_.size() - 1;
}

bool WhenPicker::textIsBlank() const { return text::trimSpacesAndTabs(text_).empty(); }

bool WhenPicker::submit() {
    const bool highlightUsable = highlighted_ && *highlighted_ < presets_.size();
    // Blank text picks the highlighted preset without being read.
    if (highlightUsable && textIsBlank()) {
        options_.onPick(presets_[*highlighted_].date);
        return true;
    }
    // Arrow keys can set a highlight after typing, so both may be present; text that reads as a
    // valid moment wins.
    const auto result = typedResult();
    if (result.kind == WhenParser::Result::Kind::valid) {
        options_.onPick(result.instant);
        return true;
    }
    // Passed or unreadable text doesn't block a highlighted preset.
    if (highlightUsable) {
        options_.onPick(presets_[*highlighted_].date);
        return true;
    }
    return false;
}

void WhenPicker::pickPreset(std::size_t index) {
    if (index < presets_.size()) options_.onPick(presets_[index].date);
}

void WhenPicker::setCustom(Date moment) { custom_ = std::max(moment, now()); }

void WhenPicker::step(Step what, int amount) {
    WallCalendar wall(parser_.calendar());
    std::optional<Date> next;
    switch (what) {
        case Step::day:
            next = wall.addingDays(custom_, amount);
            break;
        case Step::hour:
            // Adds elapsed time, not a wall-clock hour, so across a daylight-saving change the
            // hour shown may move by none or by two.
            next = custom_ + std::chrono::hours(amount);
            break;
        case Step::minute: {
            // By five, landing on a multiple of five from wherever the minutes stand.
            const auto [hour, minute] = wall.hourMinute(custom_);
            // Stepping up starts from the multiple of five at or below, stepping down from the one
            // at or above. From 14:32, +1 gives 30 - 32 + 5 = 3 minutes, so 14:35; -1 gives 35 -
            // 32 - 5 = -2, so 14:30. The outer `% 5` keeps a minute already on a multiple, so
            // 14:30 goes down to 14:25.
            const int base = amount > 0 ? minute - minute % 5 : minute + (5 - minute % 5) % 5;
            next = custom_ + std::chrono::minutes(base - minute + 5 * amount);
            break;
        }
    }
    // Seconds are cut before setCustom() compares with now, so a result that falls behind the
    // clock through the cut is raised to now again. No result leaves `custom_` as it was.
    if (next) setCustom(std::chrono::time_point_cast<std::chrono::minutes>(*next));
}

// A given earliest moment takes the place of now in the comparison; equality isn't enough.
bool WhenPicker::canConfirm() const { return custom_ > options_.earliest.value_or(now()); }

void WhenPicker::confirm() {
    // Asked again at the press, since a moment that could be confirmed earlier may have passed
    // meanwhile.
    if (canConfirm()) options_.onPick(custom_);
}

void WhenPicker::cancel() {
    // `onCancel` has no default, unlike `onPick`, and calling an empty std::function throws.
    if (options_.onCancel) options_.onCancel();
}

std::string WhenPicker::words(Date moment) const {
    return describeWhen(moment, now(), parser_.calendar(), parser_.locale());
}

}  // namespace corvane
