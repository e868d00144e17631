#include "Surfaces/KeyResolver.h"

#include <cmath>

#include "Support/Text.h"

namespace corvane {

namespace {

std::optional<ShortcutAction> bound(const Keymap& keymap, std::string_view text) {
    if (auto sequence = KeySequence::validatedKeyText(text)) return keymap.action(*sequence);
    return std::nullopt;
}

}  // namespace

KeyResolver::Result KeyResolver::resolve(std::string_view key, TimePoint at) {
    if (!text::isValidUtf8(key) || text::characterCount(key) != 1) {
        pending_.reset();
        return Result::unhandled();
    }
    if (pending_) {
        const Pending first = std::move(*pending_);
        pending_.reset();
        // The difference in whole ticks, so that a key exactly at the timeout compares equal;
        // two points too far apart to subtract are simply too late.
        TimePoint::rep ticks = 0;
        const bool overflow = __builtin_sub_overflow(at.time_since_epoch().count(),
                                                     first.at.time_since_epoch().count(), &ticks);
        const double elapsed =
            overflow ? HUGE_VAL : std::chrono::duration<double>(TimePoint::duration(ticks)).count();
        if (elapsed <= chordTimeout_) {
            if (auto action = bound(keymap_, first.key + std::string(key))) return Result::perform(*action);
        }
    }
    if (auto action = bound(keymap_, key)) return Result::perform(*action);
    if (keymap_.hasChord(key)) {
        pending_ = Pending{std::string(key), at};
        return Result::awaitingSecondKey();
    }
    return Result::unhandled();
}

}  // namespace corvane
