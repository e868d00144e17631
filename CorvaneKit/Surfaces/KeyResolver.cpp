#include "Surfaces/KeyResolver.h"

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
        // Compared in double seconds: a timeout of any size (or a key from before the first
        // one) never overflows the clock's integer ticks.
        const double elapsed = std::chrono::duration<double>(at - first.at).count();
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
