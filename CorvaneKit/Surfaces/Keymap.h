#pragma once
// The key sequences bound to each shortcut action, with the lookups the keyboard and the cheat
// sheet need and the conflict rules of the shortcut settings.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Support/Json.h"
#include "Surfaces/KeySequence.h"
#include "Surfaces/KeymapConflict.h"
#include "Surfaces/ShortcutAction.h"

namespace corvane {

class Keymap {
public:
    // Ordered by declaration order; the first sequence of a list is the action's primary key. An
    // action without an entry and one with an empty list are both unbound.
    using Bindings = std::map<ShortcutAction, std::vector<KeySequence>>;

    Keymap() = default;
    explicit Keymap(Bindings bindings) : bindings_(std::move(bindings)) {}

    // The table without its empty lists.
    static Keymap nonEmptyBindings(const Bindings& bindings);
    // Each list keeps, in order, only its texts that are valid key sequences; actions left with
    // none are dropped.
    static Keymap validating(const std::map<ShortcutAction, std::vector<std::string>>& table);

    const Bindings& bindings() const { return bindings_; }

    std::vector<KeySequence> sequences(ShortcutAction action) const;
    std::optional<KeySequence> primary(ShortcutAction action) const;
    // The display text of the primary sequence.
    std::optional<std::string> displayKey(ShortcutAction action) const;
    // The first action in declaration order whose list holds the sequence.
    std::optional<ShortcutAction> action(const KeySequence& sequence) const;
    // True when a bound sequence of two or more keys begins with this key.
    bool hasChord(std::string_view startingWith) const;

    // The first conflict binding `sequence` to `action` would raise: other actions in
    // declaration order first, then the action's own other sequences.
    std::optional<KeymapConflict> conflict(const KeySequence& sequence, ShortcutAction action) const;
    // Every conflict inside the keymap, each reported on the later binding.
    std::vector<KeymapConflict> conflicts() const;
    // No sequence: the action's entry goes. A sequence: checked against the keymap without the
    // action's own entry; on a conflict nothing changes and the conflict comes back, else the
    // sequence becomes the action's only one.
    std::optional<KeymapConflict> set(const std::optional<KeySequence>& sequence, ShortcutAction action);

    friend bool operator==(const Keymap&, const Keymap&) = default;

private:
    Bindings bindings_;
};

// {"bindings": ["archive", ["e"], "snooze", ["h", "b"]]}: action and list alternate. Reading
// fails on a missing key, an odd length, an unknown action, or a text that is not a key sequence
// ("Not a key sequence: abc").
template <>
struct JsonCodec<Keymap> {
    static void write(const JsonWriter& out, const Keymap& keymap);
    static JsonResult<Keymap> read(const JsonReader& in);
};

}  // namespace corvane

template <>
struct std::hash<corvane::Keymap> {
    std::size_t operator()(const corvane::Keymap& keymap) const noexcept;
};
