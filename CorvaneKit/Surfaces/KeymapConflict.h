#pragma once
// Why a key sequence cannot be bound: it is bound already, or one of two bound sequences would
// start the other so that it could never be typed.
#include <string>
#include <variant>

#include "Surfaces/KeySequence.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

struct KeymapConflict {
    // `sequence` is bound, exactly, to `existing`.
    struct Duplicate {
        KeySequence sequence;
        ShortcutAction existing;
        friend bool operator==(const Duplicate&, const Duplicate&) = default;
    };
    // `sequence` and `existing` (bound to `action`) are a proper prefix one of the other.
    struct Prefix {
        KeySequence sequence;
        KeySequence existing;
        ShortcutAction action;
        friend bool operator==(const Prefix&, const Prefix&) = default;
    };

    std::variant<Duplicate, Prefix> value;

    static KeymapConflict duplicate(KeySequence sequence, ShortcutAction existing) {
        return {Duplicate{std::move(sequence), existing}};
    }
    static KeymapConflict prefix(KeySequence sequence, KeySequence existing, ShortcutAction action) {
        return {Prefix{std::move(sequence), std::move(existing), action}};
    }

    // “E” is already used for Archive. / “G” clashes with “G I” (Go to Inbox).
    std::string clashDescription() const;

    friend bool operator==(const KeymapConflict&, const KeymapConflict&) = default;
};

}  // namespace corvane

template <>
struct std::hash<corvane::KeymapConflict> {
    std::size_t operator()(const corvane::KeymapConflict& c) const noexcept;
};
