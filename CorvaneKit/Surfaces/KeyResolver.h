#pragma once
// Turns the main window's plain key presses into shortcut actions, holding the first key of a
// two-key chord until the next key arrives.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "Surfaces/Keymap.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

class KeyResolver {
public:
    // Key presses are timed on the monotonic clock: a chord must not break when the wall clock is
    // set.
    using TimePoint = std::chrono::steady_clock::time_point;

    struct Pending {
        std::string key;  // one character
        TimePoint at;
        friend bool operator==(const Pending&, const Pending&) = default;
    };

    struct Result {
        enum class Kind { perform, awaitingSecondKey, unhandled };
        Kind kind;
        std::optional<ShortcutAction> action;  // set exactly for perform

        static Result perform(ShortcutAction a) { return {Kind::perform, a}; }
        static Result awaitingSecondKey() { return {Kind::awaitingSecondKey, std::nullopt}; }
        static Result unhandled() { return {Kind::unhandled, std::nullopt}; }
        friend bool operator==(const Result&, const Result&) = default;
    };

    explicit KeyResolver(Keymap keymap, double chordTimeout = 1.0)
        : keymap_(std::move(keymap)), chordTimeout_(chordTimeout) {}

    // The typed characters of one key press at `at`. A single-key binding wins before a chord is
    // begun; a chord key that comes late, or makes no bound chord, is dropped and the new key is
    // taken on its own (a key exactly at the timeout still completes the chord).
    Result resolve(std::string_view key, TimePoint at);

    // True while a first chord key is held, expired or not: the timeout is applied at the next key.
    bool isAwaitingSecondKey() const { return pending_.has_value(); }
    void reset() { pending_.reset(); }

    const Keymap& keymap() const { return keymap_; }
    double chordTimeout() const { return chordTimeout_; }
    const std::optional<Pending>& pending() const { return pending_; }

private:
    Keymap keymap_;
    double chordTimeout_;
    std::optional<Pending> pending_;
};

}  // namespace corvane
