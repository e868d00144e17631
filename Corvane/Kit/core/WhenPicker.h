#pragma once
// The panel in which a person chooses a moment (to snooze, to send later, to be reminded): typed
// in plain words and confirmed with Return, one of the caller's presets by pointer or arrow keys,
// or a date and time set with steppers and the confirm button. It knows nothing of what the
// moment is for and never closes itself: the caller hears the moment through `onPick`.
//
// "Now" is always what the parser's clock says at that moment. Main thread only.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Compose/WhenParser.h"
#include "Support/Date.h"

namespace corvane {

// A ready-made moment of a picker; its title is its identity in the list.
struct WhenPreset {
    std::string title;
    std::string symbol;
    Date date{};
    // Shown at the row's end instead of the worded date.
    std::optional<std::string> detail;
    friend bool operator==(const WhenPreset&, const WhenPreset&) = default;
};

class WhenPicker {
public:
    struct Options {
        // Earlier typed moments count as passed; none: now.
        std::optional<Date> earliest;
        // Words an understood typed moment; none: describeWhen.
        std::function<std::string(Date)> describe;
        std::function<void(Date)> onPick = [](Date) {};
        // Only when given: a Cancel button (and Escape).
        std::function<void()> onCancel;
        // Where the steppers start; none: the first preset, else an hour from now.
        std::optional<Date> initial;
    };

    // What the line under the field says of the typed text.
    struct Feedback {
        enum class Kind { understood, passed, empty, unreadable };
        Kind kind = Kind::empty;
        std::string text;
        friend bool operator==(const Feedback&, const Feedback&) = default;
    };

    enum class Step { day, hour, minute };

    WhenPicker(WhenParser parser, std::vector<WhenPreset> presets, std::string confirmTitle, Options options);

    const std::vector<WhenPreset>& presets() const { return presets_; }
    const std::string& confirmTitle() const { return confirmTitle_; }
    bool hasCancel() const { return static_cast<bool>(options_.onCancel); }
    Date now() const { return parser_.now(); }
    const WhenParser& parser() const { return parser_; }

    // The typed text: any change clears the highlight, and an understood moment moves the steppers
    // to it.
    const std::string& text() const { return text_; }
    void setText(std::string text);
    // Parsed afresh on every call, the earliest moment applied.
    WhenParser::Result typedResult() const;
    Feedback feedback() const;

    // The arrow keys of the field (both stop at the ends; nothing changes without presets).
    std::optional<std::size_t> highlighted() const { return highlighted_; }
    void down();
    void up();
    // Return in the field: the highlighted preset unless the text reads as a moment, else the typed
    // moment. False when there is nothing to pick (the caller beeps).
    bool submit();
    void pickPreset(std::size_t index);

    // The steppers' moment, never before now.
    Date custom() const { return custom_; }
    void setCustom(Date moment);
    // One step up or down of the day, the hour or the minute (minutes go by five).
    void step(Step what, int amount);
    // The confirm button: only for a moment later than the earliest one (or now).
    bool canConfirm() const;
    void confirm();
    void cancel();

    // A moment in the picker's words: describeWhen in the parser's calendar and locale.
    std::string words(Date moment) const;

private:
    bool textIsBlank() const;

    WhenParser parser_;
    std::vector<WhenPreset> presets_;
    std::string confirmTitle_;
    Options options_;
    std::string text_;
    std::optional<std::size_t> highlighted_;
    Date custom_{};
};

}  // namespace corvane
